/*
 * Builds the four kinds of listener on the heap, since their constructors are private, and passes
 * each through created() before handing it out; a custom listener gets its event name and callback
 * first.
 */
#include "engine/events/EventListener.h"

namespace ve {

TouchListener* TouchListener::create() {
    auto* listener = new TouchListener();
    return created(listener);
}

MultiTouchListener* MultiTouchListener::create() {
    auto* listener = new MultiTouchListener();
    return created(listener);
}

KeyListener* KeyListener::create() {
    auto* listener = new KeyListener();
    return created(listener);
}

CustomListener* CustomListener::create(const std::string& eventName, std::function<void(EventCustom*)> callback) {
    auto* listener = new CustomListener();
    listener->m_eventName = eventName;
    listener->onEvent = std::move(callback);
    return created(listener);
}

} // namespace ve
