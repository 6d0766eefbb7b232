// Listeners: what a dispatcher calls for an event. Each kind holds plain callables that
// the owner sets (an unset one is skipped). A listener is tied either to a node (ordered
// by the node's place in the drawing order, silent while the node is not running or is
// paused) or to a fixed priority.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/RefCounted.h"
#include "engine/events/Event.h"

namespace ve {

class Node;

class EventListener : public RefCounted {
public:
    enum class Type { TouchOneByOne, TouchAllAtOnce, Keyboard, Custom };

    Type getType() const { return m_type; }
    // A disabled listener stays registered but hears nothing.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

    // Set by the dispatcher.
    Node* getAssociatedNode() const { return m_node; }
    int getFixedPriority() const { return m_fixedPriority; }
    bool isRegistered() const { return m_registered; }

protected:
    explicit EventListener(Type type) : m_type(type) {}

private:
    friend class EventDispatcher;

    Type m_type;
    bool m_enabled = true;
    bool m_registered = false;
    Node* m_node = nullptr;
    int m_fixedPriority = 0;
    unsigned long long m_order = 0;
};

// One touch at a time: began returns whether the listener takes the touch; only a taker
// hears that touch's moved, ended and cancelled, and a swallowing taker hides the touch
// from every listener after it.
class TouchListener : public EventListener {
public:
    static TouchListener* create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { m_swallow = swallow; }
    bool isSwallowTouches() const { return m_swallow; }
    // Ids of the touches this listener took and that have not ended.
    const std::vector<int>& getClaimedTouches() const { return m_claimed; }

private:
    friend class EventDispatcher;
    TouchListener() : EventListener(Type::TouchOneByOne) {}

    bool m_swallow = false;
    std::vector<int> m_claimed;
};

// All touches of a phase at once (those no one-by-one listener swallowed).
class MultiTouchListener : public EventListener {
public:
    static MultiTouchListener* create();

    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesCancelled;

private:
    MultiTouchListener() : EventListener(Type::TouchAllAtOnce) {}
};

class KeyListener : public EventListener {
public:
    static KeyListener* create();

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

private:
    KeyListener() : EventListener(Type::Keyboard) {}
};

class CustomListener : public EventListener {
public:
    static CustomListener* create(const std::string& eventName, std::function<void(EventCustom*)> callback);

    const std::string& getEventName() const { return m_eventName; }
    std::function<void(EventCustom*)> onEvent;

private:
    CustomListener() : EventListener(Type::Custom) {}

    std::string m_eventName;
};

} // namespace ve
