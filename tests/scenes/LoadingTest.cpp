// The loading transition on the manual clock: its minimum of 500 ms, the preload handshake
// with a picture that takes as long as the test wants, the ten-tick timeout and its restart,
// scenes that cannot be built, and the calls it refuses.
#include <gtest/gtest.h>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/renderer/TextureCache.h"
#include "scenes/SceneTestSupport.h"
#include "sound/Common.h"
#include "ui/KZToolbar.h"
#include "wj/utils/WJUtils.h"

namespace {

class LoadingTest : public vts::SceneTest {
protected:
    // Starts the change and runs to the moment the loading screen has faded in.
    Loading* fadeToLoadingScreen(int number) {
        Loading::gotoScene(number, nullptr);
        driver.advance(Loading::kFadeSeconds + 0.02);
        Loading* loading = loadingScreen();
        EXPECT_NE(loading, nullptr);
        if (loading) {
            EXPECT_GT(loading->getStartTime(), 0);
        }
        return loading;
    }
    // When the back key was seen on again (the next scene starts to fade in), -1 if it has not.
    int64_t shownAt() const {
        for (const auto& entry : backKey)
            if (entry.first) return entry.second;
        return -1;
    }
};

TEST_F(LoadingTest, WithoutJobsTheLoadingScreenStaysHalfASecond) {
    registerStandIn(kStandIn, "stand/plain.json", {}, false);
    Loading* loading = fadeToLoadingScreen(kStandIn);
    ASSERT_NE(loading, nullptr);
    ASSERT_EQ(backKey.size(), 1u);
    EXPECT_FALSE(backKey[0].first); // off for the whole transition
    // The panel sits centred on the bottom edge.
    ASSERT_NE(loading->getPanel(), nullptr);
    EXPECT_EQ(loading->getPanel()->getAnchorPoint(), ve::Vec2(0.5f, 0.0f));
    EXPECT_EQ(loading->getPanel()->getPosition().y, 0.0f);

    driver.advance(0.45);
    EXPECT_EQ(built[kStandIn], 1); // built after the 0.1 s pause, shown later
    EXPECT_EQ(shownAt(), -1);
    driver.advance(0.1);
    ASSERT_NE(shownAt(), -1);
    EXPECT_GE(shownAt() - loading->getStartTime(), Loading::kMinimumShowMs);
    EXPECT_LE(shownAt() - loading->getStartTime(), Loading::kMinimumShowMs + 34);
    driver.advance(Loading::kFadeSeconds + 0.1);
    EXPECT_EQ(shownStandIn(), kStandIn);
    EXPECT_FALSE(Loading::isInTransition());
}

TEST_F(LoadingTest, TheChangeCancelsWaitingSoundsAndUnloadsTheOldScenesEffects) {
    registerStandIn(kStandIn, "stand/plain.json", {}, false);
    Common::sound.play("Common:popup", 0.0f, 0.5f, false, nullptr, 1.0f); // waits half a second
    Common::sound.preloadOne("Game:004_3");
    ASSERT_EQ(Common::sound.getFreeConParam("Common:popup")->state, ConParam::StateWaiting);
    Loading::gotoScene(kStandIn, nullptr);
    EXPECT_EQ(Common::sound.getFreeConParam("Common:popup")->state, ConParam::StateStarted);
    EXPECT_TRUE(Common::sound.hasConParam("Game:004_3"));
    driver.advance(Loading::kFadeSeconds + 0.15); // faded in, and released
    EXPECT_FALSE(Common::sound.hasConParam("Game:004_3"));
    EXPECT_TRUE(Common::sound.hasConParam("Common:button")); // the interface sounds come back
}

TEST_F(LoadingTest, QuickJobsStillShowHalfASecondAndSlowOnesAsLongAsTheyTake) {
    registerStandIn(kStandIn, "stand/plain.json", {"stand/plain.json"});
    Loading* loading = fadeToLoadingScreen(kStandIn);
    ASSERT_NE(loading, nullptr);
    driver.advance(0.12);
    ASSERT_TRUE(settle([&] { return loading->isNextSceneCreated(); }));
    EXPECT_EQ(shownAt(), -1);
    driver.advance(0.4);
    EXPECT_GE(shownAt() - loading->getStartTime(), Loading::kMinimumShowMs);
    EXPECT_LE(shownAt() - loading->getStartTime(), Loading::kMinimumShowMs + 34);

    // A picture that takes two seconds: nothing is built until it is in, then at once.
    driver.advance(Loading::kFadeSeconds + 0.1);
    backKey.clear();
    registerStandIn(kOtherStandIn, "stand/slow1.json", {"stand/slow1.json"});
    files.hold("slow1.png");
    loading = fadeToLoadingScreen(kOtherStandIn);
    ASSERT_NE(loading, nullptr);
    driver.advance(0.1);
    EXPECT_EQ(loading->getPendingJobCount(), 1);
    driver.advance(1.9);
    EXPECT_FALSE(loading->isNextSceneCreated());
    EXPECT_EQ(built[kOtherStandIn], 0);
    files.letThrough("slow1.png");
    ASSERT_TRUE(settle([&] { return loading->isNextSceneCreated(); }));
    driver.step(0.0f); // the back key's switch is seen
    EXPECT_EQ(loading->getPendingJobCount(), 0);
    EXPECT_GE(shownAt() - loading->getStartTime(), 2000);
    EXPECT_LE(shownAt() - loading->getStartTime(), 2034);
    EXPECT_TRUE(ve::TextureCache::getInstance()->getTextureForKey("stand/slow1.png") != nullptr);
}

TEST_F(LoadingTest, APreloadThatNeverCompletesTimesOutAfterTenTicksAndACompletionRestartsThem) {
    registerStandIn(kStandIn, "stand/plain.json", {"stand/slow1.json", "stand/slow2.json"});
    files.hold("slow1.png");
    files.hold("slow2.png");
    Loading* loading = fadeToLoadingScreen(kStandIn);
    ASSERT_NE(loading, nullptr);
    driver.advance(0.1);
    ASSERT_TRUE(settle([&] { return loading->getPendingJobCount() == 2; }));
    // The first picture (whichever the preloader asked for first) arrives at 8 s: the ten
    // ticks count again from there.
    ASSERT_TRUE(settle([&] { return !files.heldReader().empty(); }));
    driver.advance(7.9);
    const std::string first = files.letTheWaitingOneThrough();
    ASSERT_FALSE(first.empty());
    ASSERT_TRUE(settle([&] { return loading->getPendingJobCount() == 1; }));
    EXPECT_EQ(loading->getTickCount(), 0);
    // The ticks keep their second-long rhythm, so the tenth one after the completion comes
    // between nine and ten seconds later (here 9.1 s).
    driver.advance(9.0);
    EXPECT_FALSE(logs.contains("loading error, wait async callback timeout."));
    EXPECT_FALSE(loading->isNextSceneCreated());
    driver.advance(0.2);
    EXPECT_EQ(logs.count("WJUtils: loadNextSceneResources: loading error, wait async callback timeout."), 1u);
    EXPECT_TRUE(loading->isNextSceneCreated());
    EXPECT_EQ(built[kStandIn], 1);

    // The late picture completes its job after all: the scene is not built a second time.
    files.letAllThrough();
    ASSERT_TRUE(settle([&] {
        return WJLayerJsonPreload::getInstance()->getTaskCount() == 0 &&
               ve::TextureCache::getInstance()->getPendingAsyncCount() == 0;
    }));
    driver.advance(Loading::kFadeSeconds + 0.6);
    EXPECT_EQ(built[kStandIn], 1);
    EXPECT_EQ(shownStandIn(), kStandIn);
}

TEST_F(LoadingTest, ASceneThatCannotBeBuiltLeadsToTheWelcomeScene) {
    registerStandIn(kStandIn, "stand/broken.json", {"stand/broken.json"});
    registerStandIn(1, "stand/plain.json", {}, false);
    Loading* loading = fadeToLoadingScreen(kStandIn);
    ASSERT_NE(loading, nullptr);
    driver.advance(0.1);
    ASSERT_TRUE(settle([&] { return loading->isNextSceneCreated(); }));
    EXPECT_TRUE(logs.contains("scene 41 could not be built; going to scene 1"));
    driver.advance(0.5 + Loading::kFadeSeconds + 0.1);
    EXPECT_EQ(shownStandIn(), 1);
    EXPECT_EQ(built[kStandIn], 1);
    EXPECT_EQ(built[1], 1);
}

TEST_F(LoadingTest, UnregisteredNumbersAndCallsDuringATransitionAreIgnored) {
    registerStandIn(kStandIn, "stand/plain.json", {}, false);
    Loading::gotoScene(77, nullptr);
    EXPECT_TRUE(logs.contains("no scene is registered as 77"));
    EXPECT_TRUE(backKey.empty());
    EXPECT_FALSE(Loading::isInTransition());

    Loading::gotoScene(kStandIn, nullptr);
    driver.advance(0.3); // mid-fade
    Loading::gotoScene(kStandIn, nullptr);
    EXPECT_TRUE(logs.contains("a scene change is running; scene 41 ignored"));
    driver.advance(0.6);
    Loading::gotoScene(kStandIn, nullptr); // on the loading screen
    EXPECT_EQ(logs.count("a scene change is running"), 2u);
    driver.advance(0.5 + Loading::kFadeSeconds + 0.1);
    EXPECT_EQ(shownStandIn(), kStandIn);
    EXPECT_EQ(built[kStandIn], 1);
    EXPECT_EQ(backKey.size(), 2u); // one transition: off, then on
}

TEST_F(LoadingTest, TheBackKeyDoesNothingDuringTheTransition) {
    registerStandIn(kStandIn, "stand/plain.json", {}, false);
    int pressed = 0;
    ve::Director* director = ve::Director::getInstance();
    director->getRunningScene()->addChild(KZToolbar::createBackKey([&pressed] { ++pressed; }));
    director->queueKey(ve::KeyCode::Back);
    driver.step(1 / 60.0f);
    ASSERT_EQ(pressed, 1); // the old scene answers its back key
    driver.advance(1.0);   // past the toolbars' guard against repeated presses
    Loading::gotoScene(kStandIn, nullptr);
    for (double at : {0.2, 0.5, 0.5}) { // fading out, on the loading screen, fading in
        driver.advance(at);
        director->queueKey(ve::KeyCode::Back);
        driver.step(1 / 60.0f);
    }
    EXPECT_EQ(pressed, 1);
    EXPECT_FALSE(KZToolbar::s_backKeyEnabled);
    driver.advance(0.5);
    EXPECT_TRUE(KZToolbar::s_backKeyEnabled); // on again as the next scene fades in
}

TEST_F(LoadingTest, TheLoadingScreenTakesEveryTouch) {
    registerStandIn(kStandIn, "stand/slow1.json", {"stand/slow1.json"});
    files.hold("slow1.png");
    int reached = 0;
    auto* below = ve::TouchListener::create();
    below->onTouchBegan = [&reached](ve::Touch*, ve::Event*) { return ++reached > 0; };
    ve::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(below, 5);
    ASSERT_NE(fadeToLoadingScreen(kStandIn), nullptr);
    for (const ve::Vec2& at : {ve::Vec2(5, 5), ve::Vec2(680, 400), ve::Vec2(1350, 760)}) {
        ve::Director::getInstance()->queueTouches(ve::TouchPhase::Began, {ve::TouchInput{0, at.x, at.y}});
        ve::Director::getInstance()->queueTouches(ve::TouchPhase::Ended, {ve::TouchInput{0, at.x, at.y}});
        driver.step(1 / 60.0f);
    }
    EXPECT_EQ(reached, 0);
}

} // namespace
