/*
 * Encodes a mono 16-bit sine through libsndfile, choosing container and codec by format. The
 * encoder is opened only after the parent directories exist, and a failed open gives an empty
 * string.
 */
#include "ToneFiles.h"

#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <vector>

namespace vt {

const char* toneExtension(ToneFormat format) {
    switch (format) {
    case ToneFormat::Wav:
        return ".wav";
    case ToneFormat::Ogg:
        return ".ogg";
    case ToneFormat::Mp3:
        return ".mp3";
    }
    return "";
}

std::string writeTone(const std::string& path, ToneFormat format, double seconds, int sampleRate) {
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 1;
    switch (format) {
    case ToneFormat::Wav:
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        break;
    case ToneFormat::Ogg:
        info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
        break;
    case ToneFormat::Mp3:
        info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
        break;
    }
    std::error_code ignored;
    // The error can be ignored because a missing directory makes sf_open fail just below.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) return "";
    // Rounds instead of cutting off, so a product just under a whole number does not lose a
    // sample; 0.05 s at 8000 Hz gives 400.
    const auto frames = static_cast<size_t>(std::lround(seconds * sampleRate));
    std::vector<short> samples(frames);
    // The peak of 6000 fits well within a short.
    for (size_t i = 0; i < frames; ++i) samples[i] = static_cast<short>(6000.0 * std::sin(i * 0.2));
    sf_write_short(file, samples.data(), static_cast<sf_count_t>(frames));
    sf_close(file);
    return path;
}

} // namespace vt
