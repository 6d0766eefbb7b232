// Window tests share one X display (test.sh runs the suite under a single xvfb-run). When
// another test's window opens or closes over ours, the display hands our window focus changes
// and a motion of the real pointer; the desktop input takes a motion while a button is held as
// the finger moving there, and a lost focus as every finger lifted, so a scripted press slides
// or vanishes at a moment that depends on the other test. While a shield lives, mouse, finger
// and focus events reach the shell only when the test pushes them through `push`.
#pragma once

#include <SDL.h>

namespace vt {

class DisplayInputShield {
public:
    DisplayInputShield();
    ~DisplayInputShield();
    DisplayInputShield(const DisplayInputShield&) = delete;
    DisplayInputShield& operator=(const DisplayInputShield&) = delete;

    // SDL_PushEvent for the test's own input; true when the event was queued.
    static bool push(SDL_Event& event);
};

} // namespace vt
