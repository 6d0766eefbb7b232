// Where a frame goes on screen, as the one who runs the frames (the director) hands it to
// the renderer: the frame in pixels, the part of it the design area covers (in pixels; it
// may reach outside the frame) and the size of the design area in points.
#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Size.h"

namespace ve {

struct FrameGeometry {
    Size frameSize;
    Rect viewport;
    Size designSize;
};

} // namespace ve
