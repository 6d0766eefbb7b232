/*
 * Builds a WAV file in memory, a 44-byte header followed by zero samples, and hands it to the
 * test's temporary folder to write.
 */
#include "SoundFiles.h"

#include <cstdint>

namespace vt {

namespace {

std::string littleEndian(uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
    return out;
}

} // namespace

std::string writeSilence(const TempDir& folder, const std::string& name, double seconds) {
    const uint32_t rate = 8000;
    // The sample count is cut to a whole number before doubling, so a two-byte sample stays
    // complete: 0.5 seconds gives 4000 samples, 8000 bytes.
    const uint32_t dataBytes = static_cast<uint32_t>(seconds * rate) * 2;
    std::string wav = "RIFF" + littleEndian(36 + dataBytes, 4) + "WAVE";
    wav += "fmt " + littleEndian(16, 4) + littleEndian(1, 2) + littleEndian(1, 2) + littleEndian(rate, 4) +
           littleEndian(rate * 2, 4) + littleEndian(2, 2) + littleEndian(16, 2);
    wav += "data" + littleEndian(dataBytes, 4) + std::string(dataBytes, '\0');
    return folder.write(name, wav);
}

} // namespace vt
