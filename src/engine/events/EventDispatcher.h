// Delivers touches, keys and custom events to listeners.
//
// Order: listeners with a fixed priority below 0 first (lower numbers first), then the
// listeners tied to nodes, front-most node first (highest global z-order, then latest in
// the drawing order of local z-orders), then fixed priorities above 0 (lower first).
// Equal fixed priorities keep their order of addition.
//
// Touches: one-by-one listeners see each touch first; began asks whether the listener
// takes it; only takers hear its moved, ended and cancelled; a swallowing taker hides the
// touch from every listener after it, all-at-once ones included. All-at-once listeners
// then get the remaining touches of the phase as one list.
//
// Changes during a dispatch: a listener added while a dispatch runs hears nothing of that
// dispatch; a listener removed while a dispatch runs hears nothing more. Listeners of
// nodes that are not running or are paused hear nothing.
#pragma once

#include <string>
#include <vector>

#include "engine/events/Event.h"
#include "engine/events/EventListener.h"

namespace ve {

class Node;

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // The listener is retained until removed; a listener can be added once.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // priority must not be 0 (that place belongs to the scene graph).
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    // A fixed-priority (1) listener for a named custom event.
    CustomListener* addCustomEventListener(const std::string& eventName,
                                           std::function<void(EventCustom*)> callback);

    void removeEventListener(EventListener* listener);
    void removeEventListenersForType(EventListener::Type type);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();
    // Changes a fixed-priority listener's priority.
    void setPriority(EventListener* listener, int fixedPriority);

    // Safe to ask about a listener that has been removed and freed since.
    bool hasEventListener(const EventListener* listener) const;
    size_t getListenerCount() const;

    // Off: nothing is dispatched.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // The listeners that would be offered an event of this type now, in order.
    std::vector<EventListener*> getOrderedListeners(EventListener::Type type) const;

private:
    void addListener(EventListener* listener);
    bool isAvailable(const EventListener* listener) const;
    void dispatchTouchEvent(EventTouch* event);
    void dispatchKeyboardEvent(EventKeyboard* event);
    void dispatchCustom(EventCustom* event);
    void endDispatch();
    void purge();

    std::vector<EventListener*> m_listeners; // retained, in order of addition
    std::vector<EventListener*> m_added;     // added during a dispatch
    int m_dispatching = 0;
    bool m_enabled = true;
    unsigned long long m_nextOrder = 0;
};

} // namespace ve
