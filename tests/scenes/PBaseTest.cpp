// The scene frame on the content pack: the menus by scene number, the banner that pushes the
// interface layers aside, home and leaving that cannot start two scene changes, the music of
// each scene, the finger's swing, the information dialog's choices, and a photograph view
// that cannot be shown (no GL here: the capture fails) giving the interface back at once.
#include <cmath>

#include "config/SoundTemplate.h"
#include "engine/base/Retained.h"
#include "engine/scene/ColorLayer.h"
#include "scenes/GameNumber.h"
#include "scenes/GameSceneStage.h"
#include "scenes/PBase.h"
#include "scenes/StageScene.h"
#include "sound/Common.h"
#include "ui/KZModalDialog.h"
#include "ui/KZPopupMenu.h"
#include "ui/KZToolbar.h"
#include "wj/base/WJButton.h"
#include "wj/base/WJSprite.h"
#include "wj/layout/WJLayerJson.h"

namespace {

class PBaseTest : public gst::GameSceneStage {
protected:
    StageScene* scene(int number) { return show(StageScene::create(number)); }

    template <typename T> std::vector<T*> childrenOf(ve::Node* node) {
        std::vector<T*> out;
        for (ve::Node* child : node->getChildren())
            if (auto* found = dynamic_cast<T*>(child)) out.push_back(found);
        return out;
    }
    ve::Vec2 worldOf(ve::Node* node) {
        return node->convertToWorldSpace(
            ve::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
    }
    // Opens the popup menu and taps one of its buttons.
    void tapMenuButton(PBase* base, int tag) {
        KZPopupMenu* menu = base->getPopupMenu();
        ASSERT_NE(menu, nullptr);
        if (!menu->isOpened()) {
            ve::Vec2 main = worldOf(menu->getMainButton());
            tap(main.x, main.y);
            advance(KZPopupMenu::kFoldSeconds + 0.1);
        }
        ASSERT_TRUE(menu->isOpened());
        WJButton* button = menu->getButtonByTag(tag);
        ASSERT_NE(button, nullptr) << tag;
        ve::Vec2 at = worldOf(button);
        tap(at.x, at.y);
    }
};

TEST_F(PBaseTest, EachSceneNumberGetsItsMenu) {
    // The welcome scene: a back key and nothing else.
    StageScene* welcome = scene(GameNumberP001Welcome);
    ASSERT_NE(welcome, nullptr);
    EXPECT_EQ(welcome->getPopupMenu(), nullptr);
    EXPECT_EQ(welcome->getBanner(), nullptr);
    EXPECT_EQ(childrenOf<KZToolbar>(welcome).size(), 1u);
    EXPECT_EQ(welcome->getGameName(), "P001Welcome");
    for (WJLayer* layer : {welcome->getTopLayer(), welcome->getBottomLayer()}) {
        EXPECT_EQ(layer->getParent(), welcome);
        EXPECT_EQ(layer->getLocalZOrder(), PBase::kInterfaceZOrder);
    }
    // The layout sits in the middle of the window, under everything.
    ASSERT_NE(welcome->getSceneJson(), nullptr);
    EXPECT_EQ(welcome->getSceneJson()->getPosition(), ve::Vec2(1363 / 2.0f, 768 / 2.0f));
    EXPECT_EQ(welcome->getSceneJson()->getAnchorPoint(), ve::Vec2(0.5f, 0.5f));

    // The selection scene: the popup menu in the top corner, its buttons, the banner.
    StageScene* select = scene(GameNumberP002Select);
    KZPopupMenu* menu = select->getPopupMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getParent(), select->getTopLayer());
    EXPECT_EQ(menu->getMainButton()->getPosition(), ve::Vec2(60, 708));
    EXPECT_EQ(menu->getHorizontalButtonTags(), std::vector<int>({PBase::kTagMenuHome}));
    std::vector<int> vertical = {PBase::kTagMenuMusic, PBase::kTagMenuCamera, PBase::kTagMenuRate};
    if (WJUtils::isMoreGameEnabled()) vertical.push_back(PBase::kTagMenuMoreGames);
    EXPECT_EQ(menu->getVerticalButtonTags(), vertical);
    EXPECT_EQ(menu->getButtonByTag(PBase::kTagMenuCamera)->getClickAniType(), 2);
    ASSERT_NE(select->getBanner(), nullptr);
    EXPECT_EQ(select->getBanner()->getLocalZOrder(), PBase::kBannerZOrder);
    EXPECT_TRUE(childrenOf<KZToolbar>(select).empty());

    // The dressing scene: return, reset and camera in the top layer; the show scene: camera.
    StageScene* dress = scene(GameNumberP003Dress);
    std::vector<WJSprite*> buttons = childrenOf<WJSprite>(dress->getTopLayer());
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0]->getPosition(), ve::Vec2(60, 708));
    EXPECT_EQ(buttons[1]->getPosition(), ve::Vec2(160, 708));
    EXPECT_EQ(buttons[2]->getPosition(), ve::Vec2(60, 598));
    EXPECT_EQ(childrenOf<KZToolbar>(dress).size(), 1u);
    StageScene* showScene = scene(GameNumberP004Show);
    ASSERT_EQ(childrenOf<WJSprite>(showScene->getTopLayer()).size(), 1u);
    EXPECT_NE(showScene->getBanner(), nullptr);
}

TEST_F(PBaseTest, AMissingLayoutFailsTheScene) {
    EXPECT_EQ(StageScene::create(GameNumberP002Select, "game/json/nothing.json"), nullptr);
    EXPECT_TRUE(logs.contains("cannot build the scene layout game/json/nothing.json"));
}

TEST_F(PBaseTest, TheBannerPushesTheLayerOfItsEdgeAsideAndBack) {
    // The host knows its banner's size but shows none yet.
    host->setAnswer(gst::kActionAdsSize, "728,90");
    StageScene* base = scene(GameNumberP002Select);
    ve::ColorLayer* banner = base->getBanner();
    ASSERT_NE(banner, nullptr);
    const float height = banner->getContentSize().height;
    EXPECT_EQ(height, 90.0f);
    EXPECT_EQ(banner->getContentSize().width, 1363.0f);
    EXPECT_FALSE(base->isBannerShown());
    EXPECT_FLOAT_EQ(banner->getPositionY(), 768 + height + 5);
    setBanner(true);
    // The scene asked for a bottom banner when it came in; it arrives in the next refresh.
    EXPECT_EQ(requestsOf(gst::kActionShowAds), 1);
    advance(0.2 + 0.02);
    EXPECT_TRUE(base->isBannerShown());
    advance(0.08);
    EXPECT_GT(base->getBottomLayer()->getPositionY(), 0.0f); // on its way up
    EXPECT_LT(base->getBottomLayer()->getPositionY(), height + 10);
    advance(0.2);
    EXPECT_FLOAT_EQ(banner->getPositionY(), height);
    EXPECT_FLOAT_EQ(base->getBottomLayer()->getPositionY(), height + 10);
    EXPECT_FLOAT_EQ(base->getTopLayer()->getPositionY(), 0);

    // Gone: both slide back.
    setBanner(false);
    advance(0.5);
    EXPECT_FALSE(base->isBannerShown());
    EXPECT_FLOAT_EQ(banner->getPositionY(), -5);
    EXPECT_FLOAT_EQ(base->getBottomLayer()->getPositionY(), 0);

    // At the top the top layer goes down by the banner's height and ten points.
    setBanner(true);
    Common::showAds(true);
    advance(0.5);
    EXPECT_FLOAT_EQ(banner->getPositionY(), 768);
    EXPECT_FLOAT_EQ(base->getTopLayer()->getPositionY(), -(height + 10));
    EXPECT_FLOAT_EQ(base->getBottomLayer()->getPositionY(), 0);
}

TEST_F(PBaseTest, ABannerSizeThatIsNoNumberReadsAsNothing) {
    for (const char* answer : {"", "wide,tall", "728", "-3,-90"}) {
        host->setAnswer(gst::kActionAdsSize, answer);
        StageScene* base = StageScene::create(GameNumberP004Show);
        ASSERT_NE(base, nullptr) << answer;
        EXPECT_EQ(base->getBanner()->getContentSize().height, 0.0f) << answer;
    }
}

TEST_F(PBaseTest, HomeLeadsToTheWelcomeSceneOnceHoweverOftenItIsTapped) {
    standIn(GameNumberP001Welcome);
    StageScene* base = scene(GameNumberP002Select);
    advance(0.5);
    tapMenuButton(base, PBase::kTagMenuHome);
    EXPECT_FALSE(base->isEnabled()); // at once
    EXPECT_FALSE(Loading::isInTransition());
    // A second tap while the change waits does nothing.
    WJButton* home = base->getPopupMenu()->getButtonByTag(PBase::kTagMenuHome);
    ve::Vec2 at = worldOf(home);
    tap(at.x, at.y);
    advance(0.2);
    ASSERT_TRUE(Loading::isInTransition());
    Loading* loading = nullptr;
    advance(Loading::kFadeSeconds + 0.05);
    loading = shown<Loading>();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getTargetNumber(), GameNumberP001Welcome);
    EXPECT_FALSE(logs.contains("a scene change is running"));
}

TEST_F(PBaseTest, LeavingTheDressingSceneByButtonAndBackKeyChangesOnce) {
    standIn(GameNumberP002Select);
    StageScene* base = scene(GameNumberP003Dress);
    advance(0.5);
    WJSprite* back = childrenOf<WJSprite>(base->getTopLayer())[0];
    ve::Vec2 at = worldOf(back);
    tap(at.x, at.y);
    EXPECT_FALSE(base->isEnabled());
    key(ve::KeyCode::Back);
    advance(PBase::kSceneChangeDelay + Loading::kFadeSeconds);
    Loading* loading = shown<Loading>();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getTargetNumber(), GameNumberP002Select);
    EXPECT_FALSE(logs.contains("a scene change is running"));
}

TEST_F(PBaseTest, TheResetAndCameraButtonsIgnoreASecondTapWithinTwoSeconds) {
    StageScene* base = scene(GameNumberP003Dress);
    advance(0.5);
    ve::Vec2 reset = worldOf(childrenOf<WJSprite>(base->getTopLayer())[1]);
    tap(reset.x, reset.y);
    advance(0.5);
    tap(reset.x, reset.y);
    EXPECT_EQ(base->resets, 1);
    advance(2.0);
    tap(reset.x, reset.y);
    EXPECT_EQ(base->resets, 2);
}

TEST_F(PBaseTest, EachSceneHasItsMusic) {
    const struct {
        int number;
        const char* key;
    } cases[] = {{1, "BGM:BGM01"}, {2, "BGM:BGM03"}, {3, "BGM:BGM04"}, {4, "BGM:BGM05"}, {7, "BGM:BGM04"}};
    for (const auto& c : cases) {
        EXPECT_EQ(PBase::getBackgroundMusicKey(c.number), c.key);
        if (c.number > 4) continue;
        scene(c.number);
        EXPECT_EQ(WJUtils::s_currentBGMusic, SoundTemplate::Tem(c.key)->files) << c.number;
    }
}

TEST_F(PBaseTest, TheFingerSwingsEveryEightSecondsAndFadesAway) {
    StageScene* base = scene(GameNumberP002Select);
    base->playFingerPromptAni(ve::Vec2(500, 300));
    // Held here: the finger is let go after its fade, and the test looks at it then.
    ve::Retained<WJSprite> finger = base->getFinger();
    ASSERT_NE(finger.get(), nullptr);
    EXPECT_EQ(finger->getLocalZOrder(), PBase::kInterfaceZOrder);
    frame();
    EXPECT_EQ(finger->getPosition(), ve::Vec2(540, 260));
    // Half left, whole right, half left: 2 s a swing, twice, then a fade; again after 8 s.
    const struct {
        double at;
        float x;
    } path[] = {{0.5, 525}, {1.5, 555}, {2.0, 540}, {2.5, 525}, {3.98, 540}};
    double now = 0;
    for (const auto& p : path) {
        advance(p.at - now);
        now = p.at;
        EXPECT_NEAR(finger->getPositionX(), p.x, 0.6f) << p.at;
    }
    EXPECT_NEAR(finger->getPositionX(), 540, 0.6f);
    EXPECT_EQ(finger->getOpacity(), 255);
    advance(0.32);
    EXPECT_EQ(finger->getOpacity(), 0);
    EXPECT_NEAR(finger->getPositionX(), 540, 0.01f);
    // Hidden until eight seconds after the first swing began, then the same again.
    advance(7.98 - 4.3);
    EXPECT_EQ(finger->getOpacity(), 0);
    advance(0.5);
    EXPECT_EQ(finger->getOpacity(), 255);
    EXPECT_NEAR(finger->getPositionX(), 525, 1.0f);

    base->stopFingerPromptAni(true);
    EXPECT_EQ(base->getFinger(), nullptr);
    advance(0.35);
    EXPECT_EQ(finger->getParent(), nullptr) << "removed after its fade";
}

TEST_F(PBaseTest, APhotographThatCannotBeShownGivesTheInterfaceBackAtOnce) {
    StageScene* base = scene(GameNumberP002Select);
    advance(0.5);
    host->takeRequests();
    tapMenuButton(base, PBase::kTagMenuCamera);
    EXPECT_TRUE(logs.contains("the photograph cannot be shown"));
    EXPECT_EQ(base->getSnapshotView(), nullptr);
    EXPECT_TRUE(base->getTopLayer()->isVisible());
    EXPECT_TRUE(base->getPopupMenu()->isVisible());
    EXPECT_TRUE(base->getBanner()->isVisible());
    // The banner is asked for again; no interstitial follows a photograph nobody saw.
    EXPECT_EQ(requestsOf(gst::kActionHideAds), 1);
    EXPECT_EQ(requestsOf(gst::kActionShowAds), 1);
    EXPECT_EQ(requestsOf(gst::kActionInterstitial), 0);
}

TEST_F(PBaseTest, TheInformationDialogSendsFeedbackAndCloses) {
    host->setAnswer(18, "0.1.0 (Test)");
    StageScene* base = scene(GameNumberP002Select);
    advance(0.5);
    tapMenuButton(base, PBase::kTagMenuRate);
    KZModalDialog* dialog = shown<KZModalDialog>();
    ASSERT_NE(dialog, nullptr);
    advance(1.0);
    auto* layout = dynamic_cast<WJLayerJson*>(dialog->getContentNode());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->getSubNode("close")->getTag(), PBase::kTagInfoClose);
    host->takeRequests();
    ve::Vec2 contact = worldOf(layout->getSubNode("contact_us"));
    tap(contact.x, contact.y);
    ASSERT_EQ(requestsOf(2), 1);
    for (const auto& request : host->getRequests()) {
        if (request.action != 2) continue;
        EXPECT_EQ(request.argument,
                  "feedback@example.com|Feedback about Velmora Dream! (Android) V0.1.0 (Test)");
    }
    ve::Vec2 rate = worldOf(layout->getSubNode("rate_us"));
    tap(rate.x, rate.y);
    EXPECT_EQ(requestsOf(23), 1);
    ve::Vec2 close = worldOf(layout->getSubNode("close"));
    tap(close.x, close.y);
    advance(1.0);
    EXPECT_EQ(shown<KZModalDialog>(), nullptr);
}

TEST_F(PBaseTest, TheWelcomeBackKeyAsksTheHostWhetherToLeave) {
    scene(GameNumberP001Welcome);
    advance(1.0);
    host->takeRequests();
    key(ve::KeyCode::Back);
    EXPECT_EQ(requestsOf(PBase::kLeaveGameAction), 1);
}

} // namespace
