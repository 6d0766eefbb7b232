// Touch order and swallowing, changes during a dispatch, paused nodes, all-at-once
// listeners, keys and custom events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/platform/Director.h"
#include "engine/platform/FrameDriver.h"
#include "engine/scene/Scene.h"
#include "support/TestSupport.h"

namespace {

using namespace ve;

// Fixture with a scene already running, since listeners tied to nodes hear touches only through
// it. Tests put input in the Director's queue and step the driver one frame to have it delivered;
// the listeners append what they heard to log, so comparing log checks both who was called and in
// which order.
class EventDispatcherTest : public vt::EngineTest {
protected:
    EventDispatcherTest() {
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        driver.step(1 / 60.0f);
        dispatcher = Director::getInstance()->getEventDispatcher();
    }
    Node* addNode(Node* parent, const std::string& name, int z = 0) {
        Node* n = Node::create();
        n->setName(name);
        parent->addChild(n, z);
        return n;
    }
    // A one-by-one listener that logs "<name> <phase>" and takes the touch when asked.
    TouchListener* listen(const std::string& name, bool takes, bool swallows) {
        TouchListener* l = TouchListener::create();
        l->setSwallowTouches(swallows);
        // The capture copies name and takes but reaches log through this, so these callbacks must
        // not run once the fixture is gone.
        l->onTouchBegan = [=](Touch*, Event*) {
            log.push_back(name + " began");
            return takes;
        };
        l->onTouchMoved = [=](Touch*, Event*) { log.push_back(name + " moved"); };
        l->onTouchEnded = [=](Touch*, Event*) { log.push_back(name + " ended"); };
        l->onTouchCancelled = [=](Touch*, Event*) { log.push_back(name + " cancelled"); };
        return l;
    }
    // Queues one touch and runs the frame that delivers it. The id tells fingers apart: a Moved or
    // Ended has to repeat the id of its Began, and a test that begins another touch while the
    // first is still down passes a new id.
    void touch(TouchPhase phase, int id = 0, float x = 10, float y = 10) {
        Director::getInstance()->queueTouches(phase, {TouchInput{id, x, y}});
        driver.step(1 / 60.0f);
    }

    FrameDriver driver;
    Scene* scene = nullptr;
    EventDispatcher* dispatcher = nullptr;
    std::vector<std::string> log;
};

// Negative fixed priorities come first in rising order, then the node listeners from front to
// back, then the positive fixed priorities. The listeners are added in a different order from the
// one expected, and none takes the touch, so each is offered it and the log shows the whole order.
TEST_F(EventDispatcherTest, OrderFrontMostFirstBetweenFixedPriorities) {
    Node* back = addNode(scene, "back", 0);
    Node* front = addNode(scene, "front", 1);
    // The 5 counts only among the children of back, so inBack stays behind front and everything
    // under it.
    Node* inBack = addNode(back, "inBack", 5); // high local z inside a lower sibling
    // A negative z puts this child behind its own parent, so it hears the touch after front but
    // still before inBack.
    Node* behindFront = addNode(front, "behindFront", -1);
    Node* global = addNode(scene, "global", -10);
    // The global order outranks the local one: with 1 against the others' default, this node comes
    // first among the nodes in spite of its local z of -10.
    global->setGlobalZOrder(1);
    dispatcher->addEventListenerWithSceneGraphPriority(listen("back", false, false), back);
    dispatcher->addEventListenerWithSceneGraphPriority(listen("front", false, false), front);
    dispatcher->addEventListenerWithSceneGraphPriority(listen("inBack", false, false), inBack);
    dispatcher->addEventListenerWithSceneGraphPriority(listen("behindFront", false, false), behindFront);
    dispatcher->addEventListenerWithSceneGraphPriority(listen("global", false, false), global);
    dispatcher->addEventListenerWithFixedPriority(listen("fixed 5", false, false), 5);
    dispatcher->addEventListenerWithFixedPriority(listen("fixed -1", false, false), -1);
    dispatcher->addEventListenerWithFixedPriority(listen("fixed -3", false, false), -3);
    dispatcher->addEventListenerWithFixedPriority(listen("fixed 1", false, false), 1);
    touch(TouchPhase::Began);
    EXPECT_EQ(log, (std::vector<std::string>{"fixed -3 began", "fixed -1 began", "global began", "front began",
                                             "behindFront began", "inBack began", "back began", "fixed 1 began",
                                             "fixed 5 began"}));
}

// Taking and swallowing are separate. The upper listener takes the touch without swallowing it, so
// lower is still asked; lower takes and swallows it, so neither "after" nor the all-at-once
// listener hears of it. Moves and ends then go to the two takers, again front first.
TEST_F(EventDispatcherTest, TakersHearTheRestAndSwallowingHidesTheTouch) {
    Node* lower = addNode(scene, "lower", 0);
    Node* upper = addNode(scene, "upper", 1);
    dispatcher->addEventListenerWithSceneGraphPriority(listen("upper", true, false), upper);
    dispatcher->addEventListenerWithSceneGraphPriority(listen("lower", true, true), lower);
    dispatcher->addEventListenerWithFixedPriority(listen("after", true, false), 1);
    MultiTouchListener* all = MultiTouchListener::create();
    all->onTouchesBegan = [&](const std::vector<Touch*>& t, Event*) { log.push_back("all " + std::to_string(t.size())); };
    dispatcher->addEventListenerWithFixedPriority(all, 2);
    touch(TouchPhase::Began);
    touch(TouchPhase::Moved);
    touch(TouchPhase::Ended);
    EXPECT_EQ(log, (std::vector<std::string>{"upper began", "lower began", "upper moved", "lower moved", "upper ended",
                                             "lower ended"}));
    // Not taken by anyone: every began is offered, no moves, the list reaches all-at-once.
    log.clear();
    // This listener has swallowing on but refuses the touch, and a refused touch is not swallowed.
    // It therefore goes on to "after", which takes it and gets the move, and then to the
    // all-at-once listener, which has no callback for moves and so logs only "all 1".
    TouchListener* refuser = listen("refuser", false, true);
    dispatcher->removeEventListenersForTarget(lower);
    dispatcher->removeEventListenersForTarget(upper);
    dispatcher->addEventListenerWithSceneGraphPriority(refuser, upper);
    touch(TouchPhase::Began, 1);
    touch(TouchPhase::Moved, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"refuser began", "after began", "all 1", "after moved"}));
}

TEST_F(EventDispatcherTest, NestedNodesAndTwoFingers) {
    Node* panel = addNode(scene, "panel");
    Node* button = addNode(panel, "button");
    dispatcher->addEventListenerWithSceneGraphPriority(listen("panel", true, true), panel);
    dispatcher->addEventListenerWithSceneGraphPriority(listen("button", true, true), button);
    // Both fingers go into one queue call, so a single frame delivers two separate began calls to
    // the button, and the panel gets neither.
    Director::getInstance()->queueTouches(TouchPhase::Began, {TouchInput{0, 1, 1}, TouchInput{1, 2, 2}});
    driver.step(1 / 60.0f);
    // The child is drawn after its parent, so it is in front; each finger is swallowed by it.
    EXPECT_EQ(log, (std::vector<std::string>{"button began", "button began"}));
    log.clear();
    // Only finger 1 is cancelled. Finger 0 stays down, which is why one active touch is still
    // counted below.
    Director::getInstance()->queueTouches(TouchPhase::Cancelled, {TouchInput{1, 2, 2}});
    driver.step(1 / 60.0f);
    EXPECT_EQ(log, std::vector<std::string>{"button cancelled"});
    EXPECT_EQ(Director::getInstance()->getActiveTouchCount(), 1u);
}

TEST_F(EventDispatcherTest, TouchesCarryLocations) {
    Node* n = addNode(scene, "n");
    TouchListener* l = TouchListener::create();
    std::vector<Vec2> seen;
    l->onTouchBegan = [&](Touch* t, Event* e) {
        EXPECT_EQ(e->getCurrentTarget(), n);
        seen.push_back(t->getLocation());
        // Without this true the touch would not be taken and onTouchMoved would never run.
        return true;
    };
    l->onTouchMoved = [&](Touch* t, Event*) {
        seen.push_back(t->getPreviousLocation());
        seen.push_back(t->getStartLocation());
        seen.push_back(t->getDelta());
    };
    dispatcher->addEventListenerWithSceneGraphPriority(l, n);
    touch(TouchPhase::Began, 3, 5, 6);
    touch(TouchPhase::Moved, 3, 8, 10);
    touch(TouchPhase::Moved, 3, 9, 12);
    // After the began at (5,6), the move to (8,10) gives previous (5,6), start (5,6) and delta
    // (3,4). The move to (9,12) gives previous (8,10), the unchanged start (5,6) and delta (1,2),
    // so the delta is measured from the last position and not from the start.
    EXPECT_EQ(seen, (std::vector<Vec2>{{5, 6}, {5, 6}, {5, 6}, {3, 4}, {8, 10}, {5, 6}, {1, 2}}));
}

TEST_F(EventDispatcherTest, ChangesDuringADispatchTakeEffectAfterIt) {
    Node* a = addNode(scene, "a", 2);
    Node* b = addNode(scene, "b", 1);
    TouchListener* la = listen("a", false, false);
    TouchListener* lb = listen("b", false, false);
    // Removal and addition behave differently here. The listener of b would come next, but is not
    // called any more once removed, while "new" has to wait for the next touch even though its
    // priority of -1 would put it before a.
    la->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("a began");
        dispatcher->removeEventListener(lb);
        dispatcher->addEventListenerWithFixedPriority(listen("new", false, false), -1);
        return false;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(la, a);
    dispatcher->addEventListenerWithSceneGraphPriority(lb, b);
    touch(TouchPhase::Began);
    EXPECT_EQ(log, std::vector<std::string>{"a began"});
    // The callback is replaced so that the second touch does not remove and add listeners again.
    // This time "new" is heard first, ahead of the node listener.
    la->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("a again");
        return false;
    };
    touch(TouchPhase::Began, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"a began", "new began", "a again"}));
    EXPECT_FALSE(dispatcher->hasEventListener(lb));
}

TEST_F(EventDispatcherTest, PausedOrStoppedNodesHearNothing) {
    Node* n = addNode(scene, "n");
    Node* offStage = Node::create();
    offStage->setName("off");
    // No parent holds this node, so the test keeps its own reference. The release further down
    // drops it, and the listener count falls from two to one.
    offStage->retain();
    dispatcher->addEventListenerWithSceneGraphPriority(listen("n", false, false), n);
    dispatcher->addEventListenerWithSceneGraphPriority(listen("off", false, false), offStage);
    // Neither listener hears the first touch, each for its own reason: n is paused, and the other
    // node was never added to the scene.
    n->pause();
    touch(TouchPhase::Began);
    EXPECT_TRUE(log.empty());
    n->resume();
    touch(TouchPhase::Began, 1);
    EXPECT_EQ(log, std::vector<std::string>{"n began"});
    // A node's listeners go with the node.
    offStage->release();
    EXPECT_EQ(dispatcher->getListenerCount(), 1u);
    n->removeFromParent();
    driver.step(1 / 60.0f);
    EXPECT_EQ(dispatcher->getListenerCount(), 0u);
}

TEST_F(EventDispatcherTest, KeysAndCustomEvents) {
    KeyListener* keys = KeyListener::create();
    keys->onKeyReleased = [&](KeyCode key, Event*) { log.push_back(std::string("released ") + keyCodeName(key)); };
    keys->onKeyPressed = [&](KeyCode key, Event*) { log.push_back(std::string("pressed ") + keyCodeName(key)); };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, scene);
    // Each queued key yields a press followed by its release, so two keys handled in one frame
    // give four log entries, with the first key finished before the second begins.
    Director::getInstance()->queueKey(KeyCode::Back);
    Director::getInstance()->queueKey(KeyCode::Menu);
    driver.step(1 / 60.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"pressed back", "released back", "pressed menu", "released menu"}));

    log.clear();
    // The payload travels as an untyped pointer and the listener casts it back to int*, so sender
    // and listener must agree on the type. Custom events are delivered inside the dispatch call
    // itself, with no frame needed.
    int payload = 42;
    CustomListener* first = dispatcher->addCustomEventListener("kzMoreGameEvent", [&](EventCustom* e) {
        log.push_back("first " + std::to_string(*static_cast<int*>(e->getUserData())));
    });
    dispatcher->addCustomEventListener("kzMoreGameEvent", [&](EventCustom*) { log.push_back("second"); });
    dispatcher->addCustomEventListener("other", [&](EventCustom*) { log.push_back("other"); });
    dispatcher->dispatchCustomEvent("kzMoreGameEvent", &payload);
    EXPECT_EQ(log, (std::vector<std::string>{"first 42", "second"}));
    // Removing one listener leaves the other under the same name, so the next dispatch adds one
    // more "second". After the removal by name the third dispatch logs nothing, and "other" is
    // unaffected.
    dispatcher->removeEventListener(first);
    dispatcher->dispatchCustomEvent("kzMoreGameEvent", &payload);
    dispatcher->removeCustomEventListeners("kzMoreGameEvent");
    dispatcher->dispatchCustomEvent("kzMoreGameEvent", &payload);
    dispatcher->dispatchCustomEvent("other");
    EXPECT_EQ(log, (std::vector<std::string>{"first 42", "second", "second", "other"}));
}

} // namespace
