// A look at the frames of an MP3 stream without decoding it. Decoders play a file whose end
// was cut off (an interrupted copy or download) without a word, up to the last whole frame;
// this tells that it happened.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ve {

// True when the bytes are an MPEG audio stream whose last frame runs past the end of the
// bytes. False for a whole stream, and for anything that is not MPEG audio.
bool isMp3CutShort(const uint8_t* bytes, size_t size);

} // namespace ve
