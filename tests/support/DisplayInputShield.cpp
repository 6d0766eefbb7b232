#include "support/DisplayInputShield.h"

namespace vt {

namespace {

// SDL runs the filter inside SDL_PushEvent on the pushing thread, so a flag set around the
// push tells the test's events from the display's.
thread_local bool g_pushing = false;

bool isPointerOrFocus(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        return true;
    case SDL_WINDOWEVENT:
        return event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
               event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
               event.window.event == SDL_WINDOWEVENT_ENTER || event.window.event == SDL_WINDOWEVENT_LEAVE;
    default:
        return false;
    }
}

int onlyPushedInput(void*, SDL_Event* event) {
    return g_pushing || !isPointerOrFocus(*event) ? 1 : 0;
}

} // namespace

DisplayInputShield::DisplayInputShield() {
    SDL_SetEventFilter(onlyPushedInput, nullptr);
}

DisplayInputShield::~DisplayInputShield() {
    SDL_SetEventFilter(nullptr, nullptr);
}

bool DisplayInputShield::push(SDL_Event& event) {
    g_pushing = true;
    const int queued = SDL_PushEvent(&event);
    g_pushing = false;
    return queued == 1;
}

} // namespace vt
