/*
 * Keeps a counted list of listeners and passes each event to the matching ones in priority order.
 * dispatchEvent picks a path by event type; that path takes a sorted, retained snapshot, checks
 * each listener with isAvailable and calls its callback until the event is stopped. Callbacks may
 * add or remove listeners meanwhile: m_dispatching counts the nested dispatches, additions wait in
 * m_added, and removals only clear m_registered. endDispatch applies both once the outermost
 * dispatch is over.
 */
#include "engine/events/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace ve {

namespace {

constexpr const char* kTag = "EventDispatcher";

// Position of every node in the drawing order of the trees that hold listener nodes.
std::unordered_map<const Node*, size_t> visitRanks(const std::vector<EventListener*>& listeners) {
    std::vector<Node*> roots;
    for (EventListener* listener : listeners) {
        Node* node = listener->getAssociatedNode();
        if (!node) continue;
        while (node->getParent()) node = node->getParent();
        // Several listeners can share a tree; listing its root once keeps the tree from being
        // walked again for each of them.
        if (std::find(roots.begin(), roots.end(), node) == roots.end()) roots.push_back(node);
    }
    std::vector<Node*> order;
    for (Node* root : roots) root->collectVisitOrder(order);
    std::unordered_map<const Node*, size_t> ranks;
    for (size_t i = 0; i < order.size(); ++i) ranks[order[i]] = i;
    return ranks;
}

// Retains a set of listeners for the length of a dispatch.
struct Snapshot {
    std::vector<EventListener*> listeners;
    explicit Snapshot(std::vector<EventListener*> list) : listeners(std::move(list)) {
        for (EventListener* l : listeners) l->retain();
    }
    // Runs on each way out of a dispatch method, early returns included, and before endDispatch
    // drops the list's own references.
    ~Snapshot() {
        for (EventListener* l : listeners) l->release();
    }
};

} // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    for (EventListener* listener : m_listeners) {
        // Cleared so that a listener someone else still holds can be added to a dispatcher again.
        listener->m_registered = false;
        listener->release();
    }
    for (EventListener* listener : m_added) {
        listener->m_registered = false;
        listener->release();
    }
}

void EventDispatcher::addListener(EventListener* listener) {
    // This reference belongs to the list and is given back by purge or the destructor.
    listener->retain();
    listener->m_registered = true;
    listener->m_order = ++m_nextOrder;
    // A listener added by a callback is registered at once but waits in m_added, so it misses the
    // event under way and the vector does not grow during a dispatch.
    if (m_dispatching > 0)
        m_added.push_back(listener);
    else
        m_listeners.push_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) return;
    if (listener->m_registered) {
        VE_LOGW(kTag, "a listener can be added only once");
        return;
    }
    listener->m_node = node;
    listener->m_fixedPriority = 0;
    addListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener) return;
    // getOrderedListeners puts priorities below 0 before the node listeners and those above 0
    // after them, which leaves no place for 0.
    if (priority == 0) {
        VE_LOGW(kTag, "fixed priority 0 is reserved for the scene graph");
        return;
    }
    if (listener->m_registered) {
        VE_LOGW(kTag, "a listener can be added only once");
        return;
    }
    listener->m_node = nullptr;
    listener->m_fixedPriority = priority;
    addListener(listener);
}

CustomListener* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                        std::function<void(EventCustom*)> callback) {
    CustomListener* listener = CustomListener::create(eventName, std::move(callback));
    // Priority 1 comes after the node listeners; listeners added this way run in the order they
    // were added.
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->m_registered) return;
    // Clearing the flag is enough to stop further callbacks, as isAvailable tests it. purge then
    // drops the reference, or leaves that to endDispatch while a dispatch runs.
    listener->m_registered = false;
    purge();
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type) {
    // Both lists are searched, so a listener added earlier in the same dispatch is removed too.
    for (auto* list : {&m_listeners, &m_added})
        for (EventListener* listener : *list)
            if (listener->getType() == type) listener->m_registered = false;
    purge();
}

// Matches by the listener's node. Fixed-priority listeners have a null node, so they are not found
// here and need their own removal.
void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    for (auto* list : {&m_listeners, &m_added})
        for (EventListener* listener : *list)
            if (listener->m_node == node) listener->m_registered = false;
    if (recursive)
        for (Node* child : node->getChildren()) removeEventListenersForTarget(child, true);
    purge();
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    for (auto* list : {&m_listeners, &m_added})
        for (EventListener* listener : *list)
            if (listener->getType() == EventListener::Type::Custom &&
                static_cast<CustomListener*>(listener)->getEventName() == eventName)
                listener->m_registered = false;
    purge();
}

void EventDispatcher::removeAllEventListeners() {
    for (auto* list : {&m_listeners, &m_added})
        for (EventListener* listener : *list) listener->m_registered = false;
    purge();
}

void EventDispatcher::setPriority(EventListener* listener, int fixedPriority) {
    // Node listeners take their order from the scene, so they are left alone. The order is worked
    // out anew for each dispatch, so a change counts from the next one.
    if (!listener || !listener->m_registered || listener->m_node || fixedPriority == 0) return;
    listener->m_fixedPriority = fixedPriority;
}

bool EventDispatcher::hasEventListener(const EventListener* listener) const {
    // Looked up by address first: the caller may ask about a listener that is already gone
    // (removed and then freed), which must answer false without being read.
    for (auto* list : {&m_listeners, &m_added})
        if (std::find(list->begin(), list->end(), listener) != list->end()) return listener->m_registered;
    return false;
}

size_t EventDispatcher::getListenerCount() const {
    size_t count = 0;
    // Counts flags, not list sizes, because listeners removed during a dispatch stay in the lists
    // until it ends.
    for (auto* list : {&m_listeners, &m_added})
        for (EventListener* listener : *list)
            if (listener->m_registered) ++count;
    return count;
}

// Drops unregistered listeners, unless a dispatch is iterating (then at its end).
void EventDispatcher::purge() {
    if (m_dispatching > 0) return;
    std::vector<EventListener*> gone;
    // A partition and not remove_if, because the pointers moved to the end are still needed for
    // their release.
    auto keep = std::stable_partition(m_listeners.begin(), m_listeners.end(),
                                      [](EventListener* l) { return l->m_registered; });
    gone.assign(keep, m_listeners.end());
    m_listeners.erase(keep, m_listeners.end());
    // Released only after m_listeners is whole again, since a listener's destructor may lead back
    // into the dispatcher.
    for (EventListener* listener : gone) {
        listener->m_node = nullptr;
        listener->release();
    }
}

void EventDispatcher::endDispatch() {
    // Still above 0 when a callback dispatched an event itself; the outer dispatch then does the
    // clean-up.
    if (--m_dispatching > 0) return;
    // Merged before the purge, which looks only at m_listeners, so a listener both added and
    // removed during the dispatch is dropped too.
    for (EventListener* listener : m_added) m_listeners.push_back(listener);
    m_added.clear();
    purge();
}

// Asked just before each listener's turn, because an earlier callback may have removed or disabled
// it or paused its node while the snapshot still holds it.
bool EventDispatcher::isAvailable(const EventListener* listener) const {
    if (!listener->m_registered || !listener->m_enabled) return false;
    const Node* node = listener->m_node;
    if (!node) return true;
    return node->isRunning() && !node->isPaused();
}

std::vector<EventListener*> EventDispatcher::getOrderedListeners(EventListener::Type type) const {
    std::vector<EventListener*> list;
    for (EventListener* listener : m_listeners)
        if (listener->getType() == type && listener->m_registered) list.push_back(listener);
    auto ranks = visitRanks(list);
    // Three bands: negative fixed priorities, node listeners, positive ones. Fixed 3, a node
    // listener, fixed -5 and fixed 1 run as -5, node, 1, 3.
    auto band = [](const EventListener* l) {
        if (l->m_node) return 1;
        return l->m_fixedPriority < 0 ? 0 : 2;
    };
    std::stable_sort(list.begin(), list.end(), [&](const EventListener* a, const EventListener* b) {
        int bandA = band(a), bandB = band(b);
        if (bandA != bandB) return bandA < bandB;
        if (bandA != 1) {
            if (a->m_fixedPriority != b->m_fixedPriority) return a->m_fixedPriority < b->m_fixedPriority;
            return a->m_order < b->m_order;
        }
        float zA = a->m_node->getGlobalZOrder(), zB = b->m_node->getGlobalZOrder();
        // Global z outranks the tree order: the higher value gets the event first whatever the
        // ranks are.
        if (zA != zB) return zA > zB;
        // Front-most first: later in the drawing order; nodes outside any tree last.
        auto ra = ranks.find(a->m_node), rb = ranks.find(b->m_node);
        // Shifted by one so that 0 can mean "no rank": the first node drawn has rank 0 and sorts
        // as 1.
        size_t rankA = ra == ranks.end() ? 0 : ra->second + 1;
        size_t rankB = rb == ranks.end() ? 0 : rb->second + 1;
        if (rankA != rankB) return rankA > rankB;
        // Several listeners on one node: the later one first, as if drawn above.
        return a->m_order > b->m_order;
    });
    return list;
}

void EventDispatcher::dispatchEvent(Event* event) {
    // A disabled dispatcher drops the event; it is not queued.
    if (!event || !m_enabled) return;
    ++m_dispatching;
    switch (event->getType()) {
    case Event::Type::Touch: dispatchTouchEvent(static_cast<EventTouch*>(event)); break;
    case Event::Type::Keyboard: dispatchKeyboardEvent(static_cast<EventKeyboard*>(event)); break;
    case Event::Type::Custom: dispatchCustom(static_cast<EventCustom*>(event)); break;
    }
    endDispatch();
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    // The event lives in this stack frame, so a listener must not keep its pointer after the
    // callback.
    EventCustom event(eventName, userData);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchTouchEvent(EventTouch* event) {
    // Both orders are fixed before the first callback, so a z-order change made by a callback
    // counts from the next dispatch.
    Snapshot oneByOne(getOrderedListeners(EventListener::Type::TouchOneByOne));
    Snapshot allAtOnce(getOrderedListeners(EventListener::Type::TouchAllAtOnce));
    const TouchPhase phase = event->getPhase();
    std::vector<Touch*> remaining;

    // Each touch goes through the one-by-one listeners on its own. Returning true from
    // onTouchBegan claims the touch, and only a claim brings a listener its later phases.
    for (Touch* touch : event->getTouches()) {
        bool swallowed = false;
        for (EventListener* base : oneByOne.listeners) {
            if (!isAvailable(base)) continue;
            auto* listener = static_cast<TouchListener*>(base);
            event->setCurrentTarget(listener->m_node);
            auto& claimed = listener->m_claimed;
            auto it = std::find(claimed.begin(), claimed.end(), touch->getId());
            bool taken = false;
            if (phase == TouchPhase::Began) {
                // A touch id that began again without ending first starts over.
                if (it != claimed.end()) claimed.erase(it);
                if (listener->onTouchBegan && listener->onTouchBegan(touch, event)) {
                    // The callback may have removed this listener, in which case no claim is
                    // recorded.
                    if (listener->m_registered) listener->m_claimed.push_back(touch->getId());
                    taken = true;
                }
            } else if (it != claimed.end()) {
                taken = true;
                // Erased before the callback, since a touch dispatched from inside it could change
                // m_claimed and invalidate the iterator.
                if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) claimed.erase(it);
                if (phase == TouchPhase::Moved && listener->onTouchMoved) listener->onTouchMoved(touch, event);
                if (phase == TouchPhase::Ended && listener->onTouchEnded) listener->onTouchEnded(touch, event);
                if (phase == TouchPhase::Cancelled && listener->onTouchCancelled)
                    listener->onTouchCancelled(touch, event);
            }
            // A claim without m_swallow lets the listeners behind see the touch and claim it as
            // well.
            if (taken && listener->m_swallow) swallowed = true;
            if (swallowed || event->isStopped()) break;
        }
        // With touches 1, 2 and 3 and a swallowing claim on 2, the all-at-once listeners get 1 and
        // 3, while getTouches() still gives all three.
        if (!swallowed) remaining.push_back(touch);
        if (event->isStopped()) break;
    }
    if (remaining.empty() || event->isStopped()) return;

    for (EventListener* base : allAtOnce.listeners) {
        if (!isAvailable(base)) continue;
        auto* listener = static_cast<MultiTouchListener*>(base);
        event->setCurrentTarget(listener->m_node);
        switch (phase) {
        case TouchPhase::Began:
            if (listener->onTouchesBegan) listener->onTouchesBegan(remaining, event);
            break;
        case TouchPhase::Moved:
            if (listener->onTouchesMoved) listener->onTouchesMoved(remaining, event);
            break;
        case TouchPhase::Ended:
            if (listener->onTouchesEnded) listener->onTouchesEnded(remaining, event);
            break;
        case TouchPhase::Cancelled:
            if (listener->onTouchesCancelled) listener->onTouchesCancelled(remaining, event);
            break;
        }
        if (event->isStopped()) return;
    }
}

void EventDispatcher::dispatchKeyboardEvent(EventKeyboard* event) {
    Snapshot listeners(getOrderedListeners(EventListener::Type::Keyboard));
    // Keys are not claimed: a press and its release are offered separately, each to the available
    // listeners in order until one stops the event.
    for (EventListener* base : listeners.listeners) {
        if (!isAvailable(base)) continue;
        auto* listener = static_cast<KeyListener*>(base);
        event->setCurrentTarget(listener->m_node);
        if (event->isPressed() && listener->onKeyPressed) listener->onKeyPressed(event->getKeyCode(), event);
        if (!event->isPressed() && listener->onKeyReleased) listener->onKeyReleased(event->getKeyCode(), event);
        if (event->isStopped()) return;
    }
}

void EventDispatcher::dispatchCustom(EventCustom* event) {
    Snapshot listeners(getOrderedListeners(EventListener::Type::Custom));
    for (EventListener* base : listeners.listeners) {
        if (!isAvailable(base)) continue;
        auto* listener = static_cast<CustomListener*>(base);
        // The snapshot holds custom listeners of every name, so the name is matched here, before
        // the current target is changed.
        if (listener->getEventName() != event->getEventName() || !listener->onEvent) continue;
        event->setCurrentTarget(listener->m_node);
        listener->onEvent(event);
        if (event->isStopped()) return;
    }
}

} // namespace ve
