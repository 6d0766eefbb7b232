// The back key during a scene change: pressed in every frame while the game goes from the
// welcome scene to the selection scene, it never asks to leave the game and never stops the
// change; before the change it asks, as it should. Played like the tour, without drawing.
#include <gtest/gtest.h>

#include "app/GameApplication.h"
#include "engine/host/DesktopHost.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/AutoplayScript.h"
#include "engine/platform/Director.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/NoneView.h"
#include "engine/scene/Scene.h"
#include "scenes/Loading.h"
#include "scenes/PBase.h"
#include "support/TestSupport.h"

namespace {

class BackKeyTest : public vt::EngineTest {};

TEST_F(BackKeyTest, IsIgnoredWhileTheSceneChanges) {
    ve::FileUtils* files = ve::FileUtils::getInstance();
    files->setResourceRoot(VELMORA_CONTENT_DIR);
    files->setWritablePath(temp.file("data/"));
    ve::DesktopHost::getInstance()->setOutputFolder(temp.file("out/"));
    // The tour's way in: the welcome scene, the leave question answered "stay", then play.
    ve::AutoplayScript script;
    ASSERT_TRUE(
        ve::parseAutoplayScript("wait 5.5\nanswer 2\nkey back\nwait 0.5\ntap 681 110\nwait 8\n", script).ok);
    ve::NoneView view(ve::Size(1363, 768));
    ve::FrameLoopOptions options;
    options.fixedStep = true;
    options.outDir = temp.file("out/");
    GameApplication app;
    ve::FrameLoop loop(&view, options);
    loop.setAutoplay(std::move(script));
    ASSERT_TRUE(loop.launch(app));
    int pressedDuringChange = 0;
    while (!loop.isFinished()) {
        if (Loading::isInTransition()) {
            ve::Director::getInstance()->queueKey(ve::KeyCode::Back);
            ++pressedDuringChange;
        }
        loop.runFrame();
    }
    EXPECT_GT(pressedDuringChange, 60) << "the change to the selection scene lasts more than a second";
    EXPECT_EQ(logs.count("action 16 leaveGame"), 1u) << "only the press before the change asks to leave";
    EXPECT_FALSE(ve::Director::getInstance()->isEnded());
    EXPECT_FALSE(Loading::isInTransition()) << "the change came to its end";
    ve::Scene* running = ve::Director::getInstance()->getRunningScene();
    ASSERT_NE(running, nullptr);
    ASSERT_FALSE(running->getChildren().empty());
    auto* scene = dynamic_cast<PBase*>(running->getChildren().front());
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getGameNumber(), 2) << "the selection scene";
}

} // namespace
