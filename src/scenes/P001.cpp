/*
 * Builds the title screen and runs its opening as one chain of timed actions. The scene registers
 * itself with PLoader, through which Loading first starts the layout's preload and then creates
 * the scene. init looks the nodes up once and hides them; the later steps use those pointers and
 * test them, since a layout may lack a node. The opening starts when the transition has finished,
 * and its last step shows the play button. A click on that button sets the flags the selection
 * scene reads and hands over to Loading.
 */
#include "scenes/P001.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/skeleton/Animation.h"
#include "model/ModelState.h"
#include "scenes/GameFlags.h"
#include "scenes/GameNumber.h"
#include "scenes/Loading.h"
#include "scenes/PLoader.h"
#include "sound/Common.h"
#include "ui/KZToolbar.h"
#include "wj/base/WJButton.h"
#include "wj/base/WJSprite.h"
#include "wj/layout/WJLayerJson.h"
#include "wj/layout/WJLayerJsonPreload.h"
#include "wj/skeleton/WJSkeletonAnimation.h"
#include "wj/utils/WJUtils.h"

namespace {

constexpr const char* kTag = "WJUtils";

void missing(const char* name) {
    VE_LOGD(kTag, "%s: %s %s %s", "P001", P001::kLayout, "has no node", name);
}

// The initialiser registers the scene as a side effect. The value itself is not needed; init names
// the variable so that it counts as used.
const bool s_registered =
    PLoader::registerLoader(GameNumberP001Welcome, P001::createSceneNode, P001::asyncLoadSceneResource);

} // namespace

ve::Layer* P001::createSceneNode(void* param) {
    auto* scene = new P001();
    return ve::created(scene, scene->init(param));
}

void P001::asyncLoadSceneResource() {
    WJLayerJsonPreload::getInstance()->asyncPreload(kLayout, nullptr, nullptr);
}

bool P001::init(void* param) {
    (void)s_registered;
    if (!PBase::init(param)) return false;
    // Without its layout the scene is not built, and Loading has no other scene to turn to, since
    // scene 1 is its fallback. A missing node is only logged, and the scene runs without it.
    if (!initSceneJson(kLayout)) return false;
    WJLayerJson* layout = getSceneJson();
    m_play = layout->getSubSprite("play");
    if (m_play) {
        m_play->setOnClick([this](ve::Node* node, WJTouchEvent* event) { playButtonOnClick(node, event); });
        m_play->setVisible(false);
    } else {
        missing("play");
    }
    m_flower = layout->getSubSkeleton("KZSpine_flower");
    if (!m_flower) missing("KZSpine_flower");
    m_logo = layout->getSubSkeleton("KZSpine_logo");
    // The layout's scale has to be read here, before the opening sets the logo's scale to 0; it is
    // the size the logo grows back to.
    if (m_logo)
        m_logoScale = m_logo->getScaleX();
    else
        missing("KZSpine_logo");
    initToolbar();
    setFlowerAndLogoVisble(false);
    return true;
}

void P001::initToolbar() {
    m_toolbar =
        KZToolbar::create([this](ve::Node* node, WJTouchEvent* event) { onToolbarClick(node, event); });
    if (!m_toolbar) return;
    const ve::Vec2& origin = getVisibleOrigin();
    auto add = [this](const char* file, float x, float y, int tag, const ve::Vec2& anchor) {
        if (WJButton* button = m_toolbar->addButton(file, x, y, tag, 1, nullptr, "", 0, 0))
            button->setAnchorPoint(anchor);
    };
    // The anchor is the button's own corner that the position refers to: (0, 1) hangs it by its
    // top left corner 20 below the top, (0, 0) stands it 20 above the bottom.
    add("button/forParents.png", origin.x + 20, getVisibleTop() - 20, kTagForParents, ve::Vec2(0, 1));
    add("button/info.png", origin.x + 20, origin.y + 20, kTagInfo, ve::Vec2(0, 0));
    if (WJUtils::isSmallScreen())
        add("base/none.png", getVisibleRight() - 160, origin.y + 20, kTagMusic, ve::Vec2(1, 0));
    else
        add("base/none.png", getVisibleRight() - 115, origin.y + 25, kTagMusic, ve::Vec2(1, 0));
    m_toolbar->setMusicButtonFile("button/sound_on.png", "button/sound_off.png");
    m_toolbar->musicButtonStatus();
    addChild(m_toolbar, 10);
}

void P001::onToolbarClick(ve::Node* node, WJTouchEvent*) {
    if (!node) return;
    // The music button's tag has no case, so a click on it does nothing in this handler.
    switch (node->getTag()) {
    case kTagInfo:
        showInfoDialog();
        break;
    case kTagForParents:
        Common::sound.play("Common:button");
        WJUtils::showForParentDialog(Common::getGoogleSetting("THIS_APP_ID").c_str(),
                                     Common::getGoogleSetting("PARENTS_PAGE_URL").c_str());
        break;
    default:
        break;
    }
}

void P001::onEnterTransitionFinished() {
    PBase::onEnterTransitionFinished();
    WJUtils::showMoreGameButton(-1, -1, 74, 74, Common::getGoogleSetting("THIS_APP_ID").c_str(),
                                Common::getGoogleSetting("MORE_GAMES_URL").c_str(), 0, 49);
    runAfter(kTitleDelay, [this] {
        Common::sound.play("HomePage:001");
        setFlowerAndLogoVisble(true);
    });
}

void P001::onExit() {
    PBase::onExit();
    // Undoes showMoreGameButton from onEnterTransitionFinished, so the button does not stay up
    // over the next scene.
    WJUtils::hideMoreGameButton();
}

float P001::getFlowerActionSeconds() const {
    const ve::Animation* action = m_flower ? m_flower->getAnimation("aniAction") : nullptr;
    return action ? action->getDuration() : 0.0f;
}

// The two directions are not mirror images: false hides the flower and the logo at once, while
// true starts the whole opening, which ends by showing the play button.
void P001::setFlowerAndLogoVisble(bool visible) {
    if (!visible) {
        if (m_flower) m_flower->setVisible(false);
        if (m_logo) m_logo->setVisible(false);
        return;
    }
    if (m_flower) {
        m_flower->setVisible(true);
        m_flower->playAnimation("aniAction", false, 0);
        // Queued behind the single run of aniAction, so the flower goes on idling once it has
        // opened.
        m_flower->addAnimation("aniIdle", true, 0, 0);
    }
    Common::sound.play("Common:001");
    WJSprite* play = m_play;
    auto showPlay = ve::Call::create([play] {
        if (play) play->setVisible(true);
    });
    if (!m_logo) {
        // Without a logo the button still comes once the flower has opened.
        runAction(ve::Sequence::create(
            ve::Delay::create(getFlowerActionSeconds() + kLogoGrowSeconds + kPlayDelay), showPlay));
        return;
    }
    // The logo grows to the size its layout gives it (1 in the title layout's own terms).
    WJSkeletonAnimation* logo = m_logo;
    logo->setScale(0);
    // With a flower that opens for 1.0 s, the logo appears at 1.0 s, has its full size at 1.3 s,
    // and the button comes at 1.5 s. The branch without a logo adds up the same three times, so
    // the button comes at the same moment.
    logo->runAction(ve::Sequence::create(ve::Delay::create(getFlowerActionSeconds()), ve::Show::create(),
                                         ve::ScaleTo::create(kLogoGrowSeconds, m_logoScale),
                                         ve::Call::create([logo] {
                                             logo->playAnimation("aniAction", false, 0);
                                             logo->addAnimation("aniIdle", true, 0, 0);
                                         }),
                                         ve::Delay::create(kPlayDelay), showPlay));
}

void P001::playButtonOnClick(ve::Node*, WJTouchEvent*) {
    // Takes the scene out of play for the short wait below, so a second tap does not start the
    // change again.
    setEnabled(false, true);
    Common::sound.play("Common:button02");
    Common::showChartBoostOnPlayButton();
    // Read by P002::onEnterTransitionFinished, which then waits longer before its pan and stays on
    // the first page; P002::onExit clears it.
    g_isEnterFromWlcome = true;
    g_selectPrincess = 1;
    runAfter(kPlayChangeDelay, [] { Loading::gotoScene(GameNumberP002Select, nullptr); });
}
