// The splash: at least three seconds from its creation, never longer than building the
// welcome scene takes, the host told once; without a welcome scene it stays.
#include <gtest/gtest.h>

#include "engine/host/HostChannel.h"
#include "engine/host/ScriptedHost.h"
#include "scenes/SceneTestSupport.h"
#include "scenes/Splash.h"

namespace {

class SplashTest : public vts::SceneTest {
protected:
    SplashTest() { ve::HostChannel::select("scripted"); }

    // Runs the splash with a welcome scene that takes `buildMs` to build; the time from the
    // splash's creation to the welcome scene's arrival.
    int64_t splashToWelcome(double buildMs) {
        registerStandIn(1, "stand/plain.json", {}, false);
        PLoader::CreateSceneSelector build = PLoader::getLoader(1)->getCreateSceneSelector();
        PLoader::removeLoader(1);
        PLoader::registerLoader(
            1,
            [this, build, buildMs](void* param) {
                clock.advanceMs(buildMs);
                return build(param);
            },
            nullptr);
        ve::Scene* scene = Splash::createScene();
        auto* splash = dynamic_cast<Splash*>(scene->getChildren().at(0));
        EXPECT_NE(splash, nullptr);
        const int64_t created = splash->getCreationTime();
        ve::Director::getInstance()->replaceScene(scene);
        if (!stepUntil([&] { return shownStandIn() == 1; }, 10)) return -1;
        return clock.nowMs() - created;
    }

    std::vector<ve::HostRequest> splashFinished() const {
        std::vector<ve::HostRequest> out;
        for (const ve::HostRequest& request : ve::ScriptedHost::getInstance()->getRequests())
            if (request.action == Splash::kSplashFinishedAction) out.push_back(request);
        return out;
    }
};

TEST_F(SplashTest, AQuickWelcomeSceneWaitsForTheThirdSecond) {
    const int64_t shown = splashToWelcome(1000);
    EXPECT_GE(shown, Splash::kMinimumShowMs);
    EXPECT_LE(shown, Splash::kMinimumShowMs + 17);
    EXPECT_EQ(built[1], 1);
    ASSERT_EQ(splashFinished().size(), 1u);
    EXPECT_EQ(splashFinished()[0].argument, "");
    driver.advance(1);
    EXPECT_EQ(splashFinished().size(), 1u);
}

TEST_F(SplashTest, ASlowWelcomeSceneIsShownAsSoonAsItIsBuilt) {
    const int64_t shown = splashToWelcome(5000);
    EXPECT_GE(shown, 5000);
    EXPECT_LE(shown, 5000 + 2 * 17); // the frame that builds it, and the change in the next
    EXPECT_EQ(splashFinished().size(), 1u);
}

TEST_F(SplashTest, WithoutAWelcomeSceneTheSplashStays) {
    // A welcome scene the game registers is put aside for the test.
    registerStandIn(1, "stand/plain.json");
    PLoader::removeLoader(1);
    ve::Scene* scene = Splash::createScene();
    ve::Director::getInstance()->replaceScene(scene);
    driver.advance(4);
    EXPECT_EQ(ve::Director::getInstance()->getRunningScene(), scene);
    EXPECT_TRUE(logs.contains("no welcome scene to show; the splash stays"));
    EXPECT_TRUE(splashFinished().empty());
}

} // namespace
