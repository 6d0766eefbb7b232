// A screenshot of the frame the renderer has just drawn, as the bytes of an opaque PNG. The
// frame is read and encoded a band of rows at a time, so a shot holds a band and the
// compressed picture instead of the frame several times over (read back, copied, converted,
// encoded): on the tour a shot taken while a scene's textures are all alive used to be the
// peak of the run.
#pragma once

#include <cstdint>
#include <vector>

namespace ve {

class FrameShot {
public:
    // Rows read back from the GPU in one go.
    static constexpr int kBandRows = 32;

    // The width × height frame, top row first; empty when the frame cannot be read or encoded
    // (`readable` tells which).
    static std::vector<uint8_t> encode(int width, int height, bool& readable);
};

} // namespace ve
