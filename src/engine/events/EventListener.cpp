#include "engine/events/EventListener.h"

namespace ve {

TouchListener* TouchListener::create() {
    auto* listener = new TouchListener();
    listener->autorelease();
    return listener;
}

MultiTouchListener* MultiTouchListener::create() {
    auto* listener = new MultiTouchListener();
    listener->autorelease();
    return listener;
}

KeyListener* KeyListener::create() {
    auto* listener = new KeyListener();
    listener->autorelease();
    return listener;
}

CustomListener* CustomListener::create(const std::string& eventName, std::function<void(EventCustom*)> callback) {
    auto* listener = new CustomListener();
    listener->m_eventName = eventName;
    listener->onEvent = std::move(callback);
    listener->autorelease();
    return listener;
}

} // namespace ve
