// The princess selection scene on the content pack, played with real touches on the manual
// clock: the entry pan from the welcome scene and the way back from the dressing scene,
// dragging to every page and the snapping, the hints, entering a princess (once) into the
// dressing scene through the loading screen, and a look one process stores shown on her page
// by the next process.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "engine/scene/ParticleSystem.h"
#include "model/ModelLayer.h"
#include "model/ModelState.h"
#include "model/PrincessSaves.h"
#include "scenes/GameFlags.h"
#include "scenes/GameNumber.h"
#include "scenes/GameSceneStage.h"
#include "scenes/P002.h"
#include "sound/Common.h"
#include "wj/base/WJSprite.h"
#include "wj/layout/WJLayerJson.h"

namespace {

constexpr float W = 1363;

class SelectSceneTest : public gst::GameSceneStage {
protected:
    P002* selection() {
        ve::Scene* scene = Loading::createNextScene(GameNumberP002Select, nullptr);
        if (!scene) return nullptr;
        ve::Director::getInstance()->replaceScene(scene);
        frame();
        return shown<P002>();
    }
    // Entered from the welcome scene and panned to the first page.
    P002* browsing() {
        g_isEnterFromWlcome = true;
        P002* scene = selection();
        if (scene) advance(1.0 + P002::kPanSeconds + 0.05);
        return scene;
    }
    float stripX(P002* scene) { return scene->getStrip()->getPositionX(); }
    // A drag across the middle of the screen, then time for the snap.
    void swipe(float dx) {
        drag(681 - dx / 2, 400, 681 + dx / 2, 400);
        advance(P002::kSlideSeconds + 0.05);
    }
    bool hintShown(P002* scene, int princess) {
        ve::Node* tips = scene->getLayerJsonWithInt(princess)->getSubNode("tips001");
        return tips && tips->isVisible();
    }
};

TEST_F(SelectSceneTest, FromTheWelcomeSceneTheStripPansToTheFirstPageThenHintsAppear) {
    g_isEnterFromWlcome = true;
    P002* scene = selection();
    ASSERT_NE(scene, nullptr);
    const double start = driver.getTimeRun();
    EXPECT_EQ(WJUtils::s_currentBGMusic, "sound/BGM_Show3.mp3");
    const float w = scene->getBorderWidth();
    EXPECT_GT(w, 0.0f);
    EXPECT_FLOAT_EQ(stripX(scene), -2 * (W + w)); // the princess 3 page
    EXPECT_FALSE(scene->isEnabled());
    // Touches do nothing during the pan.
    drag(900, 400, 300, 400);
    EXPECT_FLOAT_EQ(stripX(scene), -2 * (W + w));
    advance(1.0 - 0.05 - driver.getTimeRun() + start);
    EXPECT_FLOAT_EQ(stripX(scene), -2 * (W + w)); // waits a second
    advance(1.05);                                // half way
    EXPECT_NEAR(stripX(scene), -(W + w), 20.0f);
    advance(1.0 + 0.05);
    EXPECT_FLOAT_EQ(stripX(scene), 0.0f);
    EXPECT_EQ(scene->getCurrentPrincess(), 1);
    EXPECT_TRUE(scene->isEnabled());

    for (int princess : {1, 3, 4}) EXPECT_FALSE(hintShown(scene, princess));
    advance(P002::kHintDelay + 0.6);
    for (int princess : {1, 3, 4}) EXPECT_TRUE(hintShown(scene, princess)) << princess;
}

TEST_F(SelectSceneTest, DraggingSnapsToEveryPage) {
    P002* scene = browsing();
    ASSERT_NE(scene, nullptr);
    const float w = scene->getBorderWidth();
    const struct {
        float dx;
        int princess;
    } drags[] = {
        {-200, 1}, // short of a fifth of the screen: back to the first page
        {-500, 4}, {-500, 3}, {-200, 3},  {500, 4},
        {500, 1},  {300, 1},  {-1250, 4}, // a long way, but not past the page
    };
    for (const auto& d : drags) {
        swipe(d.dx);
        EXPECT_EQ(scene->getCurrentPrincess(), d.princess) << d.dx;
        EXPECT_FLOAT_EQ(stripX(scene), scene->stripXOf(d.princess)) << d.dx;
    }
    EXPECT_FLOAT_EQ(scene->stripXOf(4), -(W + w));
    EXPECT_FLOAT_EQ(scene->stripXOf(3), -2 * (W + w));
    // The strip never leaves its ends.
    swipe(600);
    swipe(600);
    EXPECT_FLOAT_EQ(stripX(scene), 0.0f);
    finger(ve::TouchPhase::Began, 300, 400);
    for (int i = 1; i <= 10; ++i) finger(ve::TouchPhase::Moved, 300 + 60 * i, 400 + 5 * i);
    EXPECT_FLOAT_EQ(stripX(scene), 0.0f);
    EXPECT_FLOAT_EQ(scene->getStrip()->getPositionY(), 0.0f);
    finger(ve::TouchPhase::Ended, 900, 450);
}

TEST_F(SelectSceneTest, BackFromTheDressingSceneThePrincessArrivesWithHerParticles) {
    g_isEnterFromWlcome = false;
    g_selectPrincess = 4;
    P002* scene = selection();
    ASSERT_NE(scene, nullptr);
    advance(0.2 + P002::kPanSeconds + 0.02);
    EXPECT_EQ(scene->getCurrentPrincess(), 4);
    EXPECT_FALSE(scene->isEnabled()); // sliding on to her page
    WJLayerJson* page = scene->getLayerJsonWithInt(4);
    EXPECT_FALSE(page->getSubParticle("Particle_mainnew")->isActive());
    advance(P002::kSlideSeconds);
    EXPECT_FLOAT_EQ(stripX(scene), scene->stripXOf(4));
    for (const char* name : {"Particle_mainnew", "Particle_mainnew02", "Particle_mainnew03"}) {
        EXPECT_TRUE(page->getSubParticle(name)->isActive()) << name;
        EXPECT_EQ(page->getSubParticle(name)->getLocalZOrder(), 1000);
    }
    EXPECT_TRUE(scene->isEnabled());
}

TEST_F(SelectSceneTest, EnterTakesTheShownPrincessToTheDressingSceneOnce) {
    standIn(GameNumberP003Dress);
    P002* scene = browsing();
    ASSERT_NE(scene, nullptr);
    swipe(-500);
    ASSERT_EQ(scene->getCurrentPrincess(), 4);
    ve::Node* enter = scene->getLayerJsonWithInt(4)->getSubNode("enterButton");
    ASSERT_NE(enter, nullptr);
    const ve::Vec2 at = enter->convertToWorldSpace(
        ve::Vec2(enter->getContentSize().width / 2, enter->getContentSize().height / 2));
    tap(at.x, at.y);
    EXPECT_FALSE(scene->isEnabled());
    EXPECT_EQ(g_selectPrincess, 4);
    EXPECT_TRUE(g_isTouchEnter004);
    EXPECT_FALSE(g_isTouchEnter001);
    EXPECT_TRUE(scene->getLayerJsonWithInt(4)->getSubParticle("Particle_enter")->isActive());
    EXPECT_FLOAT_EQ(stripX(scene), scene->stripXOf(4)) << "the tap is no drag";
    tap(at.x, at.y);
    advance(1.0);
    EXPECT_FALSE(Loading::isInTransition());
    advance(0.55);
    ASSERT_TRUE(Loading::isInTransition());
    advance(Loading::kFadeSeconds);
    Loading* loading = shown<Loading>();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(Common::getGameName(loading->getTargetNumber()), "P003Dress");
    EXPECT_FALSE(logs.contains("a scene change is running"));
}

TEST_F(SelectSceneTest, AnEnterCancelsAPendingReEnable) {
    P002* scene = browsing();
    ASSERT_NE(scene, nullptr);
    standIn(GameNumberP003Dress);
    scene->setSceneEnable(false, P002::kSlideSeconds);
    scene->enterButtonOnClick(nullptr, nullptr);
    advance(1.0);
    EXPECT_FALSE(scene->isEnabled()) << "the scene stays off once a princess is entered";
}

TEST_F(SelectSceneTest, AnEnteredPrincessShowsNoHintForTheRestOfTheRun) {
    P002* scene = browsing();
    ASSERT_NE(scene, nullptr);
    g_isTouchEnter003 = true;
    advance(P002::kHintDelay + 0.6);
    EXPECT_TRUE(hintShown(scene, 1));
    EXPECT_FALSE(hintShown(scene, 3));
    EXPECT_TRUE(hintShown(scene, 4));
    // A touch ends the hints until the next quiet spell.
    swipe(-200);
    scene->stopCheckTouchTime();
    EXPECT_FALSE(hintShown(scene, 1));
}

TEST_F(SelectSceneTest, LeavingSetsTheFirstVisitFlagsOfTheDressingScene) {
    P002* scene = browsing();
    ASSERT_NE(scene, nullptr);
    g_isFirstShowMakeUp = g_isFirstShowDressUp = false;
    ve::Director::getInstance()->replaceScene(ve::Scene::create());
    frame();
    EXPECT_TRUE(g_isFirstShowMakeUp);
    EXPECT_TRUE(g_isFirstShowDressUp);
    EXPECT_FALSE(g_isEnterFromWlcome);
}

// Princess 3's skeleton is unreadable: her page stays, without a model, and the rest plays.
TEST_F(SelectSceneTest, APrincessWhoseModelCannotBeMadeLeavesHerPageWithoutOne) {
    const std::string shadow = temp.path() + "shadow/";
    temp.write("shadow/game/skeleton/modle03/modle03.json", "{ this is no skeleton");
    ve::FileUtils::getInstance()->addSearchPath(shadow, true);
    g_isEnterFromWlcome = true;
    P002* scene = selection();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getModelWithInt(3), nullptr);
    ASSERT_NE(scene->getLayerJsonWithInt(3), nullptr);
    EXPECT_NE(scene->getModelWithInt(1), nullptr);
    EXPECT_NE(scene->getModelWithInt(4), nullptr);
    EXPECT_TRUE(logs.contains("no model for princess 3"));
    advance(1.0 + P002::kPanSeconds + 0.05);
    swipe(-500);
    EXPECT_EQ(scene->getCurrentPrincess(), 4);
}

// One process stores princess 3's look; the next builds the selection scene and shows it.
TEST_F(SelectSceneTest, ALookStoredByOneProcessIsOnHerPageInTheNext) {
    const int look[kModelStateCount] = {2, 3, 1, 4, 5, 7, 3, 2, 4, 5, 6, 9, -1, 2, 3};
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A process of its own: none of the parent's connections.
        ve::resetProcessState();
        ve::FileUtils::getInstance()->setWritablePath(temp.path() + "data/");
        std::copy(look, look + kModelStateCount, ModelLayer::s_stateWithModel003);
        PrincessSaves saves;
        saves.savedPrincessMakeAndDressToUserDefault(3);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    restart();
    P002* scene = selection();
    ASSERT_NE(scene, nullptr);
    ModelLayer* model = scene->getModelWithInt(3);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->getParent(), scene->getLayerJsonWithInt(3));
    for (int i = 0; i < kModelStateCount; ++i) EXPECT_EQ(model->getModelStateInt(i), look[i]) << i;
    // The others keep their first looks.
    ASSERT_NE(scene->getModelWithInt(1), nullptr);
    EXPECT_NE(scene->getModelWithInt(1)->getModelStateInt(ModelStateHair), -1);
}

} // namespace
