// The surface the director draws on: a window, an off-screen surface, or nothing at all.
// The director asks it for its size in pixels, whether drawing is possible, to show a
// finished frame, and to collect input.
#pragma once

#include "engine/base/Size.h"

namespace ve {

class View {
public:
    virtual ~View() = default;

    // Size in pixels.
    virtual Size getFrameSize() const = 0;
    // True when a graphics context is ready for drawing.
    virtual bool canDraw() const = 0;
    // Shows the frame just drawn.
    virtual void swapBuffers() = 0;
    // Collects pending input and window events (handing them to the director).
    virtual void pollEvents() = 0;
    // The user asked to close the window.
    virtual bool shouldClose() const { return false; }
};

} // namespace ve
