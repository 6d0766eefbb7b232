// The welcome scene on the content pack, played with real touches and keys on the manual
// clock: the play button only once the logo has grown, play going to the selection scene
// once however often it is tapped, its music, and the back key's leave dialog answered both
// ways by the desktop host.
#include "engine/host/DesktopHost.h"
#include "engine/skeleton/Animation.h"
#include "model/ModelState.h"
#include "scenes/GameFlags.h"
#include "scenes/GameNumber.h"
#include "scenes/GameSceneStage.h"
#include "scenes/P001.h"
#include "scenes/PLoader.h"
#include "wj/base/WJSprite.h"
#include "wj/skeleton/WJSkeletonAnimation.h"

namespace {

class WelcomeSceneTest : public gst::GameSceneStage {
protected:
    P001* welcome() {
        ve::Scene* scene = Loading::createNextScene(GameNumberP001Welcome, nullptr);
        if (!scene) return nullptr;
        ve::Director::getInstance()->replaceScene(scene);
        frame();
        return shown<P001>();
    }
    ve::Vec2 playPoint(P001* scene) {
        WJSprite* play = scene->getPlayButton();
        return play->convertToWorldSpace(
            ve::Vec2(play->getContentSize().width / 2, play->getContentSize().height / 2));
    }
};

TEST_F(WelcomeSceneTest, PlayAppearsOnceTheLogoHasGrownAndLeadsToTheSelectionOnce) {
    ASSERT_NE(PLoader::getLoader(GameNumberP001Welcome), nullptr);
    P001* scene = welcome();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(WJUtils::s_currentBGMusic, "sound/BGM_Show1.mp3");
    ASSERT_NE(scene->getPlayButton(), nullptr);
    ASSERT_NE(scene->getLogo(), nullptr);
    const float flower = scene->getFlowerActionSeconds();
    EXPECT_GT(flower, 0.0f);
    EXPECT_FALSE(scene->getFlower()->isVisible());
    EXPECT_FALSE(scene->getLogo()->isVisible());

    // 0.2 s after the fade-in the flower opens; the logo grows after it, then play appears.
    advance(0.25);
    EXPECT_TRUE(scene->getFlower()->isVisible());
    EXPECT_EQ(scene->getFlower()->getAnimationName(0), "aniAction");
    advance(flower - 0.1);
    EXPECT_FALSE(scene->getLogo()->isVisible());
    advance(0.15);
    EXPECT_TRUE(scene->getLogo()->isVisible());
    EXPECT_LT(scene->getLogo()->getScale(), 0.9f); // still growing
    EXPECT_FALSE(scene->getPlayButton()->isVisible());
    const ve::Vec2 play = playPoint(scene);
    tap(play.x, play.y);
    EXPECT_TRUE(scene->isEnabled()) << "a hidden play button takes no tap";
    advance(0.4);
    ASSERT_TRUE(scene->getPlayButton()->isVisible());
    EXPECT_EQ(scene->getLogo()->getAnimationName(0), "aniAction");

    g_selectPrincess = 3;
    tap(play.x, play.y);
    EXPECT_FALSE(scene->isEnabled());
    EXPECT_TRUE(g_isEnterFromWlcome);
    EXPECT_EQ(g_selectPrincess, 1);
    tap(play.x, play.y);
    advance(0.1);
    ASSERT_TRUE(Loading::isInTransition());
    advance(Loading::kFadeSeconds);
    Loading* loading = shown<Loading>();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getTargetNumber(), GameNumberP002Select);
    EXPECT_FALSE(logs.contains("a scene change is running"));
}

// A title layout without its play button, flower and logo: each is named once in the log
// and left out; the scene still comes up with its toolbar.
TEST_F(WelcomeSceneTest, ATitleLayoutWithoutItsNodesStillComesUp) {
    std::string layout = vt::readFile(std::string(VELMORA_CONTENT_DIR) + P001::kLayout);
    for (const char* name : {"play", "KZSpine_flower", "KZSpine_logo"}) {
        const std::string from = std::string("\"Name\": \"") + name + "\"";
        size_t at = layout.find(from);
        ASSERT_NE(at, std::string::npos) << name;
        layout.replace(at, from.size(), std::string("\"Name\": \"other_") + name + "\"");
    }
    temp.write(std::string("shadow/") + P001::kLayout, layout);
    ve::FileUtils::getInstance()->addSearchPath(temp.path() + "shadow/", true);
    P001* scene = welcome();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getPlayButton(), nullptr);
    EXPECT_EQ(scene->getFlowerActionSeconds(), 0.0f); // no flower: its animation counts as 0 s
    for (const char* name : {"play", "KZSpine_flower", "KZSpine_logo"})
        EXPECT_EQ(logs.count(std::string("has no node ") + name), 1u) << name;
    ASSERT_NE(scene->getToolbar(), nullptr);
    advance(2.0);
    EXPECT_TRUE(scene->isEnabled());
}

TEST_F(WelcomeSceneTest, TheBackKeyLeavesOnlyWhenTheAnswerIsLeave) {
    ve::HostChannel::select("desktop");
    ve::DesktopHost* desktop = ve::DesktopHost::getInstance();
    desktop->setOutputFolder(temp.path() + "out/");
    ASSERT_NE(welcome(), nullptr);
    advance(1.0);

    desktop->queueDialogAnswer(2); // Stay
    key(ve::KeyCode::Back);
    advance(0.1);
    EXPECT_FALSE(ve::Director::getInstance()->isEnded());
    EXPECT_TRUE(logs.contains("action 16"));

    advance(1.0);                  // the back key counts once in 800 ms
    desktop->queueDialogAnswer(1); // Leave
    key(ve::KeyCode::Back);
    advance(0.1);
    EXPECT_TRUE(ve::Director::getInstance()->isEnded());
}

} // namespace
