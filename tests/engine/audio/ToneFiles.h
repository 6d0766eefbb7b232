// Writes short sine tones as WAV, OGG or MP3 files, so every audio test states the exact
// length of the sound it plays.
#pragma once

#include <ostream>
#include <string>

namespace vt {

enum class ToneFormat { Wav, Ogg, Mp3 };

const char* toneExtension(ToneFormat format);
// Names the format in test output.
inline void PrintTo(ToneFormat format, std::ostream* out) {
    *out << toneExtension(format);
}
// Writes `seconds` of a mono tone to `path`; the path, or "" when the encoder refused.
std::string writeTone(const std::string& path, ToneFormat format, double seconds, int sampleRate = 8000);

} // namespace vt
