// A finger as the desktop shell produces it, from the mouse or from an autoplay script,
// before it becomes one of the director's touches.
#pragma once

namespace ve {

enum class ShellTouchPhase { Began, Moved, Ended, Cancelled };

struct ShellTouch {
    int id = 0;
    float x = 0; // design points, origin bottom-left
    float y = 0;
};

} // namespace ve
