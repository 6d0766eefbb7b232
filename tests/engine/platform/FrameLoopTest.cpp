// The desktop frame loop on the none view: fixed steps and the manual clock, --seconds,
// autoplay input reaching the scene's listeners in design points, keys, host answers,
// background and foreground, and the ways a run ends.
#include <gtest/gtest.h>

#include "engine/base/Clock.h"
#include "engine/base/ProcessReset.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/platform/Application.h"
#include "engine/platform/Director.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/NoneView.h"
#include "engine/scene/Scene.h"
#include "support/TestSupport.h"

namespace {

// Records what reaches a scene and what the loop tells the application.
class RecordingApp : public ve::Application {
public:
    bool launchResult = true;
    int launches = 0, backgrounds = 0, foregrounds = 0;
    std::vector<std::string> events;

    bool didFinishLaunching() override {
        // Counted before the refusal below, so a failed launch is counted as well.
        ++launches;
        if (!launchResult) return false;
        ve::Director* director = ve::Director::getInstance();
        director->setDesignResolutionSize(1363, 768, ve::ResolutionPolicy::NoBorder);
        ve::Scene* scene = ve::Scene::create();
        auto* touches = ve::TouchListener::create();
        touches->onTouchBegan = [this](ve::Touch* t, ve::Event*) {
            add("began", t);
            return true;
        };
        touches->onTouchEnded = [this](ve::Touch* t, ve::Event*) { add("ended", t); };
        // The listeners belong to the scene, so they hear nothing until it runs, which is from the
        // first frame after launch.
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, scene);
        auto* keys = ve::KeyListener::create();
        keys->onKeyReleased = [this](ve::KeyCode key, ve::Event*) {
            events.push_back(key == ve::KeyCode::Back ? "back" : key == ve::KeyCode::Menu ? "menu" : "other");
        };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
        director->runWithScene(scene);
        return true;
    }
    void didEnterBackground() override { ++backgrounds; }
    void willEnterForeground() override { ++foregrounds; }

private:
    void add(const char* what, ve::Touch* t) {
        // Coordinates are cut to whole numbers, so the tests use points that map to whole design
        // units.
        events.push_back(std::string(what) + " " + std::to_string(t->getId()) + "@" +
                         std::to_string(static_cast<int>(t->getLocation().x)) + "," +
                         std::to_string(static_cast<int>(t->getLocation().y)));
    }
};

ve::AutoplayScript script(const std::string& text) {
    ve::AutoplayScript s;
    EXPECT_TRUE(ve::parseAutoplayScript(text, s).ok);
    return s;
}

class FrameLoopTest : public vt::EngineTest {
protected:
    // The same size as the design, which makes the scale 1. A test that wants to see the mapping
    // at work has to change the size.
    ve::NoneView view{ve::Size(1363, 768)};
    RecordingApp app;

    // Tests that end by a script or step the frames themselves keep the default of -1. Shots go to
    // the test's temporary folder.
    ve::FrameLoopOptions fixed(double seconds = -1) {
        ve::FrameLoopOptions o;
        o.fixedStep = true;
        o.seconds = seconds;
        o.outDir = temp.path();
        return o;
    }
};

TEST_F(FrameLoopTest, FixedStepsMoveTheManualClockAndSecondsEndTheRun) {
    const int64_t start = ve::Clock::nowMs();
    ve::FrameLoop loop(&view, fixed(0.5));
    // The loop can be found through getInstance from its construction on, before it runs.
    EXPECT_EQ(ve::FrameLoop::getInstance(), &loop);
    EXPECT_EQ(loop.run(app), 0);
    EXPECT_EQ(app.launches, 1);
    // Half a second at 60 steps per second.
    EXPECT_EQ(loop.getFrameCount(), 30u);
    EXPECT_NEAR(loop.getGameTime(), 0.5, 1e-5);
    // The clock counts whole milliseconds, so it may be off by one from the sum of the steps.
    EXPECT_NEAR(static_cast<double>(ve::Clock::nowMs() - start), 500.0, 1.0);
    // One director frame for each loop frame: none is skipped or run twice.
    EXPECT_EQ(ve::Director::getInstance()->getTotalFrames(), 30u);
}

TEST_F(FrameLoopTest, ScriptInputReachesTheSceneInDesignPoints) {
    ve::FrameLoop loop(&view, fixed());
    std::vector<int> answers;
    // Answers go to this sink and not to the scene, so they are collected apart from the app's
    // events.
    loop.setAnswerSink([&answers](int n) { answers.push_back(n); });
    // The scene runs from the first frame on; the script starts touching in the second.
    loop.setAutoplay(script("wait 0.01\ntap 100 200\nkey back\nkey menu\nanswer 3\nwait 0.1\nanswer 1\n"));
    EXPECT_EQ(loop.run(app), 0);
    // Frame and design have the same size here, so the tap arrives with the numbers of the script.
    EXPECT_EQ(app.events, (std::vector<std::string>{"began 0@100,200", "ended 0@100,200", "back", "menu"}));
    EXPECT_EQ(answers, (std::vector<int>{3, 1}));
    // The script is over: a headless run ends with it.
    EXPECT_TRUE(loop.isFinished());
    // The waits add up to 0.11 s, about seven frames, and the tap and keys take a few more. A loop
    // that kept going after the script would pass ten.
    EXPECT_LE(loop.getFrameCount(), 10u);
}

TEST_F(FrameLoopTest, MouseGoesThroughTheDirectorsFrameMapping) {
    view.setFrameSize(ve::Size(1363 * 2, 768 * 2)); // twice the design: points are half pixels
    ve::FrameLoop loop(&view, fixed());
    // Launching without run() leaves the test to step the frames, so that it can feed in mouse
    // input between them.
    ASSERT_TRUE(loop.launch(app));
    ve::Director::getInstance()->setFrameSize(1363 * 2, 768 * 2);
    loop.getInput().setWindowSize(1363 * 2, 768 * 2);
    loop.runFrame();                                   // the scene is running
    // The y of 1136 from the top is 400 from the bottom. Halved by the scale of 2, the point is
    // 100,200 in the design.
    loop.getInput().mouseDown(false, 200, 1536 - 400); // window pixels, y down
    // Press and release fall between the same two frames. Both must be delivered, in order, and
    // not cancel out.
    loop.getInput().mouseUp(false, 200, 1536 - 400);
    loop.runFrame();
    EXPECT_EQ(app.events, (std::vector<std::string>{"began 0@100,200", "ended 0@100,200"}));
}

TEST_F(FrameLoopTest, BackgroundStopsTheFramesUntilForeground) {
    ve::FrameLoop loop(&view, fixed());
    ASSERT_TRUE(loop.launch(app));
    loop.runFrame();
    loop.enterBackground();
    loop.enterBackground(); // told once
    // These calls return without counting a frame, so the count stays at the one made before.
    for (int i = 0; i < 5; ++i) loop.runFrame();
    EXPECT_EQ(loop.getFrameCount(), 1u);
    EXPECT_EQ(app.backgrounds, 1);
    loop.enterForeground();
    loop.runFrame();
    EXPECT_EQ(app.foregrounds, 1);
    EXPECT_EQ(loop.getFrameCount(), 2u);
    // Stopping the animation holds back frames just as the background does, but with its own pair
    // of calls.
    loop.stopAnimation();
    loop.runFrame();
    EXPECT_EQ(loop.getFrameCount(), 2u);
    loop.startAnimation();
    loop.runFrame();
    EXPECT_EQ(loop.getFrameCount(), 3u);
}

TEST_F(FrameLoopTest, RunEndsWhenTheGameEndsOrLaunchFails) {
    {
        // The scope destroys this loop before the process state is reset and a second loop is
        // made.
        ve::FrameLoop loop(&view, fixed());
        ASSERT_TRUE(loop.launch(app));
        loop.runFrame();
        ve::Director::getInstance()->end();
        // The end asked for above takes effect in this frame, and the loop then reports itself
        // finished.
        loop.runFrame();
        EXPECT_TRUE(loop.isFinished());
    }
    // The director has ended, so it must be put back before another launch can be tried.
    ve::resetProcessState();
    RecordingApp refusing;
    refusing.launchResult = false;
    ve::FrameLoop loop(&view, fixed(1));
    // A refused launch makes the exit code 1 and runs no frame, although a full second was
    // allowed.
    EXPECT_EQ(loop.run(refusing), 1);
    EXPECT_EQ(loop.getFrameCount(), 0u);
}

TEST_F(FrameLoopTest, ShotsWithoutDrawingAreReportedNotFaked) {
    ve::FrameLoop loop(&view, fixed());
    loop.setAutoplay(script("shot nothing\n"));
    // A missed shot does not make the run fail: the exit code stays 0, and the log tells what
    // happened.
    EXPECT_EQ(loop.run(app), 0);
    EXPECT_TRUE(loop.getShots().empty());
    EXPECT_TRUE(logs.contains("shot nothing"));
    // Holds if the file is missing or empty, so no made-up picture may stand in for the frame.
    EXPECT_FALSE(vt::readFile(temp.file("nothing.png")).size() > 0);
}

} // namespace
