// The animator: events once per crossing (loop wraps, long steps, time running backwards),
// completion, cross-fade weights, queues with delays and the order of notices.
#include <gtest/gtest.h>

#include <sstream>

#include "SkeletonTestSupport.h"
#include "engine/skeleton/Animator.h"
#include "engine/skeleton/Skeleton.h"

namespace {

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(hero.data) << hero.error;
        skeleton = std::make_unique<ve::Skeleton>(*hero.data);
        animator = std::make_unique<ve::Animator>(*hero.data);
        animator->setListener([this](const ve::PlaybackNotice& notice) { record(notice, ""); });
    }

    void record(const ve::PlaybackNotice& notice, const char* prefix) {
        std::ostringstream line;
        line << prefix;
        switch (notice.kind) {
        case ve::PlaybackNoticeKind::Start:
            line << "start";
            break;
        case ve::PlaybackNoticeKind::End:
            line << "end";
            break;
        case ve::PlaybackNoticeKind::Complete:
            line << "complete" << notice.loopCount;
            break;
        case ve::PlaybackNoticeKind::Event:
            line << notice.event->data->name << "@" << notice.event->time;
            if (!notice.event->stringValue.empty()) line << "=" << notice.event->stringValue;
            break;
        }
        line << " " << notice.entry->getAnimation()->getName();
        notices.push_back(line.str());
    }

    void step(float seconds) {
        animator->update(seconds);
        animator->apply(*skeleton);
        animator->deliverNotices();
    }

    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(notices);
        return out;
    }

    vt::HeroSkeleton hero;
    std::unique_ptr<ve::Skeleton> skeleton;
    std::unique_ptr<ve::Animator> animator;
    std::vector<std::string> notices;
};

using Lines = std::vector<std::string>;

TEST_F(AnimatorTest, EventsOncePerCrossingWithLoopWraps) {
    animator->play(0, "walk", true); // steps at 0.25 and 0.75 of a 1 s loop
    EXPECT_EQ(take(), Lines{"start walk"});
    for (int i = 0; i < 25; ++i) step(0.1f);
    EXPECT_EQ(take(), (Lines{"step@0.25 walk", "step@0.75 walk", "complete1 walk", "step@0.25 walk",
                             "step@0.75 walk", "complete2 walk", "step@0.25 walk"}));
    // A step longer than a pass reports each key and the completion once.
    step(10);
    EXPECT_EQ(take(), (Lines{"step@0.75 walk", "complete12 walk", "step@0.25 walk"}));
}

TEST_F(AnimatorTest, KeysAtBothEndsOfAPassAroundTheWrap) {
    animator->play(0, "blink", true); // keys at 0 ("1"), 0.5 ("2") and 1 (the end)
    step(0);
    EXPECT_EQ(take(), (Lines{"start blink", "blink@0=1 blink"}));
    step(0.9f);
    EXPECT_EQ(take(), Lines{"blink@0.5=2 blink"});
    step(0.3f);
    EXPECT_EQ(take(), (Lines{"step@1 blink", "complete1 blink", "blink@0=1 blink"}));
    step(0.25f);
    EXPECT_TRUE(take().empty());
    step(0.05f);
    EXPECT_EQ(take(), Lines{"blink@0.5=2 blink"});
}

TEST_F(AnimatorTest, EventsWhenTimeRunsBackwards) {
    ve::Playback* walk = animator->play(0, "walk", true);
    step(1.5f);
    take();
    animator->timeScale = -1;
    step(1.0f); // 1.5 back to 0.5
    EXPECT_EQ(take(), (Lines{"step@0.25 walk", "complete1 walk", "step@0.75 walk"}));
    EXPECT_FLOAT_EQ(walk->getTrackTime(), 0.5f);
    EXPECT_NEAR(skeleton->findBone("body")->x, 5, 1e-4);
    step(0.5f); // reaching the start of a pass completes it going backwards too
    EXPECT_EQ(take(), (Lines{"step@0.25 walk", "complete0 walk"}));

    // One pass played backwards from near its end: the keys in falling order, then the completion.
    animator->timeScale = 1;
    ve::Playback* blink = animator->play(0, "blink", false);
    step(0.99f);
    take();
    animator->timeScale = -1;
    step(2);
    EXPECT_EQ(take(), (Lines{"blink@0.5=2 blink", "blink@0=1 blink", "complete1 blink"}));
    EXPECT_FLOAT_EQ(blink->getTrackTime(), 0);
    step(1);
    EXPECT_TRUE(take().empty());
}

TEST_F(AnimatorTest, ReversePlayFromTheEndOfALongLoop) {
    // The game plays backwards by jumping near the end of many passes and flipping the time.
    // That one long step reports the last pass travelled, which wraps at 9999 s.
    ve::Playback* walk = animator->play(0, "walk", true);
    step(1 * 10000 - 0.01f);
    EXPECT_EQ(take(), (Lines{"start walk", "complete9999 walk", "step@0.25 walk", "step@0.75 walk"}));
    animator->timeScale = -1;
    step(0.5f);
    EXPECT_NEAR(walk->getAnimationTime(), 0.49f, 2e-3);
    EXPECT_EQ(take(), Lines{"step@0.75 walk"});
}

TEST_F(AnimatorTest, OnePassCompletesOnceAndHoldsItsLastPose) {
    ve::Playback* walk = animator->play(0, "walk", false);
    step(0.6f);
    EXPECT_FALSE(walk->isComplete());
    step(0.6f);
    EXPECT_TRUE(walk->isComplete());
    step(1);
    EXPECT_EQ(take(), (Lines{"start walk", "step@0.25 walk", "step@0.75 walk", "complete1 walk"}));
    EXPECT_FLOAT_EQ(skeleton->findBone("body")->x, 10);
    // Seeking raises none of the keys skipped over.
    walk->setTrackTime(0.5f);
    step(0.1f);
    EXPECT_TRUE(take().empty());
    EXPECT_NEAR(skeleton->findBone("body")->x, 6, 1e-4);
}

TEST_F(AnimatorTest, CrossFadeWeights) {
    EXPECT_TRUE(animator->setMixDuration("walk", "idle", 0.5f));
    EXPECT_FALSE(animator->setMixDuration("walk", "nothing", 0.5f));
    animator->play(0, "walk", false);
    step(0.5f);
    ve::Bone& body = *skeleton->findBone("body");
    EXPECT_FLOAT_EQ(body.x, 5);
    ve::Playback* idle = animator->play(0, "idle", true);
    ASSERT_TRUE(idle->getMixingFrom());
    // walk keeps playing underneath while idle (x = 100) fades in.
    struct Case {
        float step, x;
    };
    const Case cases[] = {
        {0.125f, 6.25f + (100 - 6.25f) * 0.25f}, {0.125f, 7.5f + (100 - 7.5f) * 0.5f}, {0.25f, 100}};
    for (const Case& c : cases) {
        step(c.step);
        EXPECT_NEAR(body.x, c.x, 1e-3);
    }
    EXPECT_EQ(idle->getMixingFrom(), nullptr);

    // Pairs without their own duration use the default.
    animator->setDefaultMixDuration(0.2f);
    ve::Playback* walk = animator->play(0, "walk", false);
    EXPECT_FLOAT_EQ(walk->getMixDuration(), 0.2f);
    EXPECT_FLOAT_EQ(animator->getMixFor(hero.data->findAnimation("idle"), hero.data->findAnimation("walk")),
                    0.2f);
}

TEST_F(AnimatorTest, NoticeOrderForPlayQueueAndStop) {
    ve::Playback* walk = animator->play(0, "walk", false);
    walk->setListener([this](const ve::PlaybackNotice& notice) { record(notice, "own "); });
    ve::Playback* blink = animator->queue(0, "blink", false, 0.5f);
    ASSERT_TRUE(blink);
    EXPECT_EQ(walk->getNext(), blink);
    step(1.0f);
    EXPECT_EQ(take(), (Lines{"start walk", "own step@0.25 walk", "step@0.25 walk", "own step@0.75 walk",
                             "step@0.75 walk", "own complete1 walk", "complete1 walk"}));
    step(0.4f); // the queued entry waits half a second after walk's end
    EXPECT_TRUE(take().empty());
    step(0.2f);
    EXPECT_EQ(take(), (Lines{"own end walk", "end walk", "start blink", "blink@0=1 blink"}));
    EXPECT_EQ(animator->getPlayback(0), blink);
    EXPECT_NEAR(blink->getTrackTime(), 0.1f, 1e-5);

    animator->play(0, "idle", true);
    EXPECT_EQ(take(), (Lines{"end blink", "start idle"}));
    animator->queue(0, "walk", false, 0); // dropped unheard by the stop
    animator->stopTrack(0);
    EXPECT_EQ(take(), (Lines{"end idle"}));
    EXPECT_EQ(animator->getPlayback(0), nullptr);

    // On an empty track a queued entry starts after its delay.
    animator->queue(2, "idle", true, 0.5f);
    EXPECT_EQ(animator->getTrackCount(), 3);
    step(0.4f);
    EXPECT_TRUE(take().empty());
    step(0.2f);
    EXPECT_EQ(take(), Lines{"start idle"});
    EXPECT_NEAR(animator->getPlayback(2)->getTrackTime(), 0.1f, 1e-5);
    animator->stopAllTracks();
    EXPECT_EQ(take(), Lines{"end idle"});
    EXPECT_EQ(animator->play(0, "nothing", true), nullptr);
    EXPECT_EQ(animator->play(-1, "idle", true), nullptr);
}

TEST_F(AnimatorTest, QueuedEntriesStartAtTheEndOfThePassInProgress) {
    animator->play(0, "walk", true);
    step(1.5f);
    ve::Playback* idle = animator->queue(0, "idle", false, 0);
    step(0.4f);
    EXPECT_FALSE(idle->hasStarted());
    step(0.2f);
    EXPECT_TRUE(idle->hasStarted());
    EXPECT_NEAR(idle->getTrackTime(), 0.1f, 1e-5);

    // Behind a one-pass entry that ended long ago, the queued one starts at the next step.
    step(5);
    ve::Playback* walk = animator->queue(0, "walk", false, 0);
    step(0.1f);
    EXPECT_TRUE(walk->hasStarted());
    EXPECT_NEAR(walk->getTrackTime(), 0.1f, 1e-5);
}

TEST_F(AnimatorTest, ListenersMayPlayFromANotice) {
    // As the game does: when a one-pass animation completes, play the idle loop.
    animator->setListener([this](const ve::PlaybackNotice& notice) {
        record(notice, "");
        if (notice.kind == ve::PlaybackNoticeKind::Complete &&
            notice.entry->getAnimation()->getName() == "walk")
            animator->play(0, "idle", true);
    });
    animator->play(0, "walk", false);
    step(1.1f);
    EXPECT_EQ(take(), (Lines{"start walk", "step@0.25 walk", "step@0.75 walk", "complete1 walk", "end walk",
                             "start idle"}));
    EXPECT_EQ(animator->getPlayback(0)->getAnimation()->getName(), "idle");
    step(0.1f);
    EXPECT_FLOAT_EQ(skeleton->findBone("body")->x, 100);
}

} // namespace
