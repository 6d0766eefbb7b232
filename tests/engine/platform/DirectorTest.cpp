// The director: design-resolution policies, scene changes and their life cycle, the fade
// transition's sequence, end, purge handlers and the frame driver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/Director.h"
#include "engine/platform/FrameDriver.h"
#include "engine/platform/NoneView.h"
#include "engine/scene/FadeTransition.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "support/TestSupport.h"

namespace {

using namespace ve;

// Points to the log of the test that is running and is null otherwise. Scenes reach it through
// this global because they have no link to the fixture.
std::vector<std::string>* g_log = nullptr;

class LoggedScene : public Scene {
public:
    // The scene is autoreleased, so a caller that needs it beyond the current pool must hand it to
    // the director or retain it.
    static LoggedScene* create(const std::string& name) {
        auto* s = new LoggedScene();
        s->init();
        s->setName(name);
        s->autorelease();
        return s;
    }
    // Each override records before it calls the base class, so its own entry comes ahead of
    // whatever the base call sets off.
    void onEnter() override {
        record("enter");
        Scene::onEnter();
    }
    void onEnterTransitionFinished() override {
        record("finished");
        Scene::onEnterTransitionFinished();
    }
    void onExitTransitionStarted() override {
        record("exit started");
        Scene::onExitTransitionStarted();
    }
    void onExit() override {
        record("exit");
        Scene::onExit();
    }
    void cleanup() override {
        record("cleanup");
        Scene::cleanup();
    }

private:
    void record(const char* what) {
        // A scene torn down after the fixture's destructor has run finds null here and records
        // nothing, rather than writing into a destroyed vector.
        if (g_log) g_log->push_back(std::string(what) + " " + getName());
    }
};

class DirectorTest : public vt::EngineTest {
protected:
    DirectorTest() : director(Director::getInstance()) { g_log = &log; }
    // Runs before the log member is destroyed, which is why the pointer has to be cleared here.
    ~DirectorTest() override { g_log = nullptr; }
    Director* director;
    FrameDriver driver;
    std::vector<std::string> log;
};

TEST_F(DirectorTest, ResolutionPolicies) {
    struct Case {
        ResolutionPolicy policy;
        float frameW, frameH;
        Vec2 origin;
        Size visible;
        float scaleX, scaleY;
    };
    // No-border takes the larger of the two scales and cuts off the overflow. At 2048 × 1536 the
    // scales are 1.5026 and 2, so 2 wins: 2048 / 2 leaves 1024 of the 1363 visible, starting at
    // (1363 - 1024) / 2 = 169.5. At 1920 × 1080 the width wins and the height is cut instead.
    // Show-all takes the smaller scale, and exact-fit scales each axis by itself.
    const Case cases[] = {
        {ResolutionPolicy::NoBorder, 2048, 1536, {169.5f, 0}, {1024, 768}, 2, 2},
        {ResolutionPolicy::NoBorder, 1920, 1080, {0, 0.65625f}, {1363, 766.6875f}, 1.408657f, 1.408657f},
        {ResolutionPolicy::NoBorder, 1280, 800, {67.1f, 0}, {1228.8f, 768}, 1.041667f, 1.041667f},
        {ResolutionPolicy::ShowAll, 2048, 1536, {0, 0}, {1363, 768}, 1.502568f, 1.502568f},
        {ResolutionPolicy::ExactFit, 2048, 1536, {0, 0}, {1363, 768}, 1.502568f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.policy)) + " " + std::to_string(c.frameW));
        director->setFrameSize(c.frameW, c.frameH);
        director->setDesignResolutionSize(1363, 768, c.policy);
        EXPECT_TRUE(director->getVisibleOrigin().fuzzyEquals(c.origin, 1e-3f))
            << director->getVisibleOrigin().x << "," << director->getVisibleOrigin().y;
        EXPECT_TRUE(director->getVisibleSize().fuzzyEquals(c.visible, 1e-3f))
            << director->getVisibleSize().width << "x" << director->getVisibleSize().height;
        EXPECT_NEAR(director->getScaleX(), c.scaleX, 1e-5);
        EXPECT_NEAR(director->getScaleY(), c.scaleY, 1e-5);
        EXPECT_EQ(director->getWinSize(), Size(1363, 768));
    }
    // The show-all viewport leaves borders; the no-border one reaches past the frame.
    director->setFrameSize(2048, 1536);
    director->setDesignResolutionSize(1363, 768, ResolutionPolicy::ShowAll);
    // The picture is about 1154 pixels high in a frame of 1536, which leaves a border of about 191
    // above and below.
    EXPECT_NEAR(director->getViewportRect().origin.y, (1536 - 768 * 1.502568f) / 2, 1e-2);
    director->setDesignResolutionSize(1363, 768, ResolutionPolicy::NoBorder);
    // At scale 2 the design is 2726 pixels wide, so the viewport starts at -339 in a frame of
    // 2048.
    EXPECT_NEAR(director->getViewportRect().origin.x, (2048 - 2726) / 2.0f, 1e-2);
    // Frame points count y downwards, so y 1536 is the bottom edge. It maps to design y 0, and x 0
    // maps to the first visible column and not to design x 0.
    EXPECT_TRUE(director->convertFramePointToDesign(Vec2(0, 1536)).fuzzyEquals(Vec2(169.5f, 0), 1e-3f));
    // The height stays 768, which fixes the scale at 2. The width then follows from the frame,
    // 2048 / 2 = 1024, and the 1000 passed in is not used.
    director->setDesignResolutionSize(1000, 768, ResolutionPolicy::FixedHeight);
    EXPECT_NEAR(director->getWinSize().width, 1024, 1e-3);
    NoneView view(Size(640, 480));
    // Setting a view replaces the frame size set by hand with that of the view.
    director->setView(&view);
    EXPECT_EQ(director->getFrameSize(), Size(640, 480));
}

TEST_F(DirectorTest, SceneChangesHappenInTheNextFrame) {
    // This only queues the scene. Nothing is entered until the next step, so no scene is running
    // yet.
    director->runWithScene(LoggedScene::create("one"));
    EXPECT_EQ(director->getRunningScene(), nullptr);
    driver.step(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"enter one", "finished one"}));
    log.clear();
    director->pushScene(LoggedScene::create("two"));
    driver.step(0.1f);
    director->popScene();
    driver.step(0.1f);
    director->replaceScene(LoggedScene::create("three"));
    driver.step(0.1f);
    // A push makes the covered scene exit without cleanup, because it will be entered again. A pop
    // or a replace cleans up the scene that leaves. In each case the old scene has exited before
    // the new one enters.
    EXPECT_EQ(log, (std::vector<std::string>{"exit started one", "exit one", "enter two", "finished two",
                                             "exit started two", "exit two", "cleanup two", "enter one",
                                             "finished one", "exit started one", "exit one", "cleanup one",
                                             "enter three", "finished three"}));
    EXPECT_EQ(director->getRunningScene()->getName(), "three");
    EXPECT_EQ(director->getTotalFrames(), 4u);
    log.clear();
    // Ending is deferred like a scene change: the running scene is torn down in the step that
    // follows.
    director->end();
    driver.step(0.1f);
    EXPECT_TRUE(director->isEnded());
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"exit started three", "exit three", "cleanup three"}));
}

TEST_F(DirectorTest, FadeTransitionSequence) {
    director->runWithScene(LoggedScene::create("old"));
    driver.step(1 / 60.0f);
    log.clear();
    Scene* next = LoggedScene::create("new");
    auto* fade = FadeTransition::create(1.0f, next);
    fade->retain(); // looked at after the director has let it go
    director->replaceScene(fade);
    int touched = 0;
    TouchListener* listener = TouchListener::create();
    // The expression counts the touch and is true after any increment, so the listener counts and
    // takes the touch in one go.
    listener->onTouchBegan = [&](Touch*, Event*) { return ++touched > 0; };
    // A fixed priority ties the listener to no scene, so it outlives the swap and hears touches
    // both during and after the fade.
    director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, -1);

    driver.step(1 / 60.0f); // the transition starts
    // The old scene has been told that it is leaving, but it has not exited: it is still the one
    // shown while the screen darkens.
    EXPECT_EQ(log, std::vector<std::string>{"exit started old"});
    // Began and Ended are queued as a pair so that no finger is left down when the fade is over.
    director->queueTouches(TouchPhase::Began, {TouchInput{0, 1, 1}});
    director->queueTouches(TouchPhase::Ended, {TouchInput{0, 1, 1}});
    // Half the duration: the colour is full, the scenes swap.
    driver.advance(0.5);
    // Touches are held back from listeners while the transition runs, even from one with a fixed
    // priority.
    EXPECT_EQ(touched, 0);
    EXPECT_EQ(fade->getOverlay()->getOpacity(), 255);
    EXPECT_EQ(log, (std::vector<std::string>{"exit started old", "exit old", "cleanup old", "enter new"}));
    driver.advance(0.5);
    // The overlay has cleared completely, and only now does the new scene hear that its entry has
    // finished.
    EXPECT_EQ(fade->getOverlay()->getOpacity(), 0);
    EXPECT_EQ(log.back(), "finished new");
    driver.step(1 / 60.0f); // the director takes over the incoming scene, without entering it again
    EXPECT_EQ(director->getRunningScene(), next);
    // The log has gained nothing since the fade ended. A second "enter new" would mean that the
    // scene was started twice.
    EXPECT_EQ(log, (std::vector<std::string>{"exit started old", "exit old", "cleanup old", "enter new",
                                             "finished new"}));
    EXPECT_TRUE(next->isRunning());
    // Proves the listener works, so the zero count during the fade was the transition's doing.
    director->queueTouches(TouchPhase::Began, {TouchInput{0, 1, 1}});
    driver.step(1 / 60.0f);
    EXPECT_EQ(touched, 1);
    // Balances the retain above.
    fade->release();
}

TEST_F(DirectorTest, PurgeHandlersPauseAndFrameDriver) {
    int purged = 0;
    int id = director->addPurgeHandler([&] { ++purged; });
    director->addPurgeHandler([&] { purged += 10; });
    director->purgeCachedData();
    director->removePurgeHandler(id);
    director->purgeCachedData();
    // The first purge runs both handlers and adds 11. The second runs only the one that was not
    // removed and adds 10.
    EXPECT_EQ(purged, 21);

    int ticks = 0;
    int target = 0;
    // The address of target serves as the key that the callback is registered under; its value is
    // not used. The interval of 0 asks for a call in each frame.
    director->getScheduler()->schedule([&](float) { ++ticks; }, &target, 0, false, "t");
    director->pause();
    driver.step(0.1f);
    // A step during the pause still runs, but the scheduler gets no tick and the delta is zero.
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(director->getDeltaTime(), 0.0f);
    director->resume();
    int64_t start = Clock::nowMs();
    driver.advance(1.0);
    EXPECT_EQ(ticks, 60);
    // A frame is 16.67 ms but the clock counts whole milliseconds, so the fractions must be
    // carried along for 60 frames to make exactly 1000.
    EXPECT_EQ(Clock::nowMs() - start, 1000);
    driver.advance(0.025); // a frame and a shorter one
    EXPECT_EQ(ticks, 62);
    EXPECT_EQ(Clock::nowMs() - start, 1025);
    // The delta is that of the short last frame: 25 ms less one full frame, about 8.3 ms.
    EXPECT_NEAR(director->getDeltaTime(), 0.025f - 1 / 60.0f, 1e-6);
}

} // namespace
