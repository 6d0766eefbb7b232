#include "engine/audio/Mp3Frames.h"

namespace ve {

namespace {

// Bit rates in kbit/s by [MPEG-1 or not][layer 1..3][index]; 0 is "free", 15 invalid.
const int kBitRates[2][3][16] = {
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, -1},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, -1},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, -1}},
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, -1},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, -1},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, -1}},
};
const int kSampleRates[3] = {44100, 48000, 32000};

// The length in bytes of the frame whose header starts at `p` (4 bytes), or 0 when these
// bytes are no frame header we can measure (free bit rates included).
size_t frameLength(const uint8_t* p) {
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return 0;
    const int version = (p[1] >> 3) & 3;   // 0 MPEG-2.5, 1 reserved, 2 MPEG-2, 3 MPEG-1
    const int layerBits = (p[1] >> 1) & 3; // 3 layer I, 2 layer II, 1 layer III
    const int rateIndex = p[2] >> 4, sampleIndex = (p[2] >> 2) & 3, padding = (p[2] >> 1) & 1;
    if (version == 1 || layerBits == 0 || sampleIndex == 3) return 0;
    const int layer = 4 - layerBits;
    const bool mpeg1 = version == 3;
    const int bitRate = kBitRates[mpeg1 ? 0 : 1][layer - 1][rateIndex] * 1000;
    if (bitRate <= 0) return 0;
    const int sampleRate = kSampleRates[sampleIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    if (layer == 1) return static_cast<size_t>((12 * bitRate / sampleRate + padding) * 4);
    const int factor = layer == 3 && !mpeg1 ? 72 : 144;
    return static_cast<size_t>(factor * bitRate / sampleRate + padding);
}

} // namespace

bool isMp3CutShort(const uint8_t* bytes, size_t size) {
    size_t at = 0;
    // An ID3v2 tag first: "ID3", version, flags, then a size of four 7-bit bytes.
    if (size >= 10 && bytes[0] == 'I' && bytes[1] == 'D' && bytes[2] == '3') {
        at = 10 + ((static_cast<size_t>(bytes[6] & 0x7F) << 21) |
                   (static_cast<size_t>(bytes[7] & 0x7F) << 14) |
                   (static_cast<size_t>(bytes[8] & 0x7F) << 7) | static_cast<size_t>(bytes[9] & 0x7F));
        if (bytes[5] & 0x10) at += 10; // a footer
    }
    int frames = 0;
    while (at + 4 <= size) {
        const size_t length = frameLength(bytes + at);
        // Whatever follows the frames (an ID3v1 tag, padding, junk) is no frame: stop there.
        if (length == 0) return false;
        if (at + length > size) return frames > 0;
        at += length;
        ++frames;
    }
    // Ends inside a frame header.
    return frames > 0 && at < size && bytes[at] == 0xFF;
}

} // namespace ve
