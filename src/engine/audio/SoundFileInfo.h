// What a sound file holds, read from its bytes without playing it: sample rate, channels,
// frame count and so the decoded duration. WAV, OGG and MP3 are recognised by their
// content, not by the file's name, so a renamed file still reads.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ve {

struct SoundFileInfo {
    bool ok = false; // false when the bytes are not a sound we can decode
    int sampleRate = 0;
    int channels = 0;
    int64_t frames = 0;
    double duration = 0.0; // seconds

    static SoundFileInfo read(const uint8_t* bytes, size_t size);
};

} // namespace ve
