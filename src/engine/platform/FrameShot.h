// A screenshot of the frame the renderer has just drawn, written as an opaque PNG. The frame
// is read and encoded a band of rows at a time, so a shot holds a band in memory instead of
// the frame several times over (read back, copied, converted, encoded): on the tour a shot
// taken while a scene's textures are all alive used to be the peak of the run.
#pragma once

#include <string>

namespace ve {

class FrameShot {
public:
    // Rows read back from the GPU in one go.
    static constexpr int kBandRows = 32;

    enum class Result { Written, Unreadable, NotWritten };
    // The width × height frame from the top row down into `path` (a file in a folder that
    // exists); the file appears whole or not at all.
    static Result write(const std::string& path, int width, int height);
};

} // namespace ve
