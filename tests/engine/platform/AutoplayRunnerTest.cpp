// Playing scripts frame by frame at 1/60 s and recording what reaches the target.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "engine/platform/AutoplayRunner.h"
#include "support/TestSupport.h"

namespace {

struct Recorder : ve::AutoplayTarget {
    // Advanced by play(), not by the runner. It must hold the number of the frame being run,
    // because add() stamps it on each event.
    int frame = 0;
    std::vector<std::string> events; // "frame: what"

    void add(const std::string& what) { events.push_back(std::to_string(frame) + ": " + what); }
    void autoplayTouches(ve::ShellTouchPhase phase, const std::vector<ve::ShellTouch>& touches) override {
        std::ostringstream s;
        s << (phase == ve::ShellTouchPhase::Began   ? "began"
              : phase == ve::ShellTouchPhase::Moved ? "moved"
                                                    : "ended");
        // Positions between the two ends of a gesture are computed in floating point. Rounding
        // keeps tiny errors out of the compared strings.
        for (const auto& t : touches) s << " " << t.id << "@" << std::lround(t.x) << "," << std::lround(t.y);
        add(s.str());
    }
    void autoplayKey(const std::string& key) override { add("key " + key); }
    void autoplayAnswer(int answer) override { add("answer " + std::to_string(answer)); }
    void autoplayShot(const std::string& name) override { add("shot " + name); }
    void autoplayQuit() override { add("quit"); }
};

ve::AutoplayScript parse(const std::string& text) {
    ve::AutoplayScript script;
    auto result = ve::parseAutoplayScript(text, script);
    EXPECT_TRUE(result.ok) << result.error;
    return script;
}

// Runs until the script is over (or a frame limit) and returns the events.
std::vector<std::string> play(const std::string& text, int maxFrames = 1000) {
    Recorder recorder;
    ve::AutoplayRunner runner(parse(text), recorder);
    // The recorder's own counter drives the loop, so events are stamped from frame 0. The limit
    // keeps a script that never finishes from hanging the test.
    for (recorder.frame = 0; recorder.frame < maxFrames && !runner.isFinished(); ++recorder.frame)
        runner.frame(1.0f / 60.0f);
    return recorder.events;
}

class AutoplayRunner : public vt::EngineTest {};

TEST_F(AutoplayRunner, WaitsInGameTimeAndTapsOverTwoFrames) {
    // The tap takes frames 0 and 1. One second is 60 frames counted from frame 1, so the back key
    // lands in frame 61. The answer and the shot share that frame, while the command after the
    // shot comes one frame later. The key after quit must not arrive.
    EXPECT_EQ(play("tap 10 20\nwait 1\nkey back\nanswer 2\nshot one\nkey menu\nquit\nkey back\n"),
              (std::vector<std::string>{"0: began 0@10,20", "1: ended 0@10,20", "61: key back",
                                        "61: answer 2", "61: shot one", "62: key menu", "62: quit"}));
}

TEST_F(AutoplayRunner, DragMovesEveryFrameThenLifts) {
    // 0.05 s is three frames, so each one moves the finger by a third of the way: 20 across and 10
    // up. The lift takes a frame of its own at the last position, and the next command runs in
    // that same frame.
    auto events = play("drag 0 0 60 30 0.05\nkey back\n");
    EXPECT_EQ(events, (std::vector<std::string>{"0: began 0@0,0", "1: moved 0@20,10", "2: moved 0@40,20",
                                                "3: moved 0@60,30", "4: ended 0@60,30", "4: key back"}));
    // A duration of zero still gives one move to the end point, so a listener sees the finger
    // travel before it lifts.
    EXPECT_EQ(play("drag 5 5 9 9 0\n"),
              (std::vector<std::string>{"0: began 0@5,5", "1: moved 0@9,9", "2: ended 0@9,9"}));
}

TEST_F(AutoplayRunner, TwoFingerGestures) {
    // The numbers are the centre and the start and end distance between the fingers. Each finger
    // sits half the distance from the centre: 20 gives x 90 and 110, 80 gives 60 and 140.
    auto pinch = play("pinch 100 100 20 80 0.05\n");
    EXPECT_EQ(pinch.front(), "0: began 0@90,100 1@110,100");
    EXPECT_EQ(pinch[3], "3: moved 0@60,100 1@140,100");
    EXPECT_EQ(pinch.back(), "4: ended 0@60,100 1@140,100");
    // The fingers sit opposite each other, 100 from the centre. Turning from 0 to 90 degrees
    // carries finger 0 from the x axis to the positive y axis.
    auto twist = play("twist 0 0 0 90 0.05\n");
    EXPECT_EQ(twist.front(), "0: began 0@100,0 1@-100,0");
    EXPECT_EQ(twist[3], "3: moved 0@0,100 1@0,-100");
    EXPECT_EQ(twist.back(), "4: ended 0@0,100 1@0,-100");
}

TEST_F(AutoplayRunner, PressHoldsUntilReleaseAndLogWrites) {
    // The release has no coordinates and lifts at the point of the press. The log command leaves
    // no event at the target, so its text is looked for in the log instead.
    EXPECT_EQ(play("press 3 4\nwait 0.05\nrelease\nlog done here\n"),
              (std::vector<std::string>{"0: began 0@3,4", "3: ended 0@3,4"}));
    EXPECT_TRUE(logs.contains("Autoplay: done here"));
}

TEST_F(AutoplayRunner, SameScriptSameFramesAndEmptyScriptFinishesAtOnce) {
    const std::string script = "wait 0.3\ntap 1 1\ndrag 0 0 100 0 0.2\npinch 5 5 1 9 0.1\nshot a\n";
    // Two separate runners must agree on each event and on the frame it falls in.
    EXPECT_EQ(play(script), play(script));
    Recorder recorder;
    // A script with nothing but a comment has no commands, so it is over before frame() is called
    // at all.
    ve::AutoplayRunner empty(parse("# nothing\n"), recorder);
    EXPECT_TRUE(empty.isFinished());
}

} // namespace
