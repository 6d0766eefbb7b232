// The scene frame: creation in its order, entering and leaving, the music of each scene, the
// finger prompt. The menus, the banner and the photograph view have files of their own.
#include "scenes/PBase.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/platform/Director.h"
#include "model/NBUtils.h"
#include "scenes/GameFlags.h"
#include "scenes/GameNumber.h"
#include "scenes/Loading.h"
#include "sound/Common.h"
#include "ui/KZSnapshotLayerJson.h"
#include "ui/KZToolbar.h"
#include "wj/base/WJSprite.h"
#include "wj/layout/WJLayerJson.h"
#include "wj/skeleton/WJSkeletonDataCache.h"
#include "wj/utils/WJUtils.h"

namespace {

constexpr const char* kTag = "WJUtils";
constexpr float kPurgeDelay = 0.1f;
constexpr float kFingerSwingSeconds = 1.0f;
constexpr float kFingerSwingDistance = 30.0f;
constexpr int kFingerSwings = 2;
// The pause runs from the start of a swing, because the Call before it takes no time: with 8
// seconds here, a new round begins every 8 seconds, not 8 seconds after the last swing ends.
constexpr float kFingerPause = 8.0f;
constexpr float kFingerFadeSeconds = 0.3f;

} // namespace

PBase::~PBase() = default;

// Runs as a virtual call after construction, so getGameNumber() already answers for the derived
// scene and can choose the menu. A false result means the frame is incomplete, and the derived
// init must stop there.
bool PBase::init(void* param) {
    if (!WJLayer::init()) return false;
    WJUtils::randomize();
    registerGameFlagsReset();
    m_sceneParam = param;

    ve::Director* director = ve::Director::getInstance();
    m_winSize = director->getWinSize();
    m_visibleSize = director->getVisibleSize();
    m_visibleOrigin = director->getVisibleOrigin();
    m_visibleRect = ve::Rect(m_visibleOrigin.x, m_visibleOrigin.y, m_visibleSize.width, m_visibleSize.height);

    m_topLayer = WJLayer::create();
    m_bottomLayer = WJLayer::create();
    if (!m_topLayer || !m_bottomLayer) return false;
    // The saved position is the rest position refreshAdBanner slides a layer from and back to.
    // Both layers must exist and be saved before the switch below, since initAdsBanner refreshes
    // the banner at once and the menus add their buttons to the top layer.
    for (WJLayer* layer : {m_topLayer, m_bottomLayer}) {
        layer->saveCurrentPosition();
        addChild(layer, kInterfaceZOrder);
    }

    switch (getGameNumber()) {
    // This scene gets no banner, so showGameAds, which tests m_banner, asks for no advertisement
    // here.
    case GameNumberP001Welcome:
        if (KZToolbar* backKey =
                KZToolbar::createBackKey([] { WJUtils::callaction_void(kLeaveGameAction, ""); }))
            addChild(backKey);
        break;
    case GameNumberP002Select:
        initPopupMenu();
        initAdsBanner();
        break;
    case GameNumberP003Dress:
        initDressSceneMenu();
        initAdsBanner();
        break;
    case GameNumberP004Show:
        initShowSceneMenu();
        initAdsBanner();
        break;
    default:
        break;
    }
    return true;
}

std::string PBase::getGameName() const {
    return Common::getGameName(getGameNumber());
}

bool PBase::initSceneJson(const std::string& file) {
    // The first layout stays: a later call with another file name still answers true without
    // loading that file.
    if (m_sceneJson) return true;
    WJLayerJson* layout = WJLayerJson::create(file);
    if (!layout) {
        VE_LOGD(kTag, "%s: %s %s", "initSceneJson", "cannot build the scene layout", file.c_str());
        return false;
    }
    // With the anchor honoured and set to the middle, the position below is the layout's centre; a
    // 1024 x 768 window puts it at (512, 384).
    layout->setIgnoreAnchorPointForPosition(false);
    layout->setAnchorPoint(ve::Vec2(0.5f, 0.5f));
    layout->setPosition(m_winSize.width / 2, m_winSize.height / 2);
    addChild(layout, 0);
    m_sceneJson = layout;
    return true;
}

// The wait is an action of this node, so stopping all the scene's actions also drops a pending fn.
void PBase::runAfter(float seconds, const std::function<void()>& fn) {
    runAction(ve::Sequence::create(ve::Delay::create(seconds), ve::Call::create(fn)));
}

// A one-way latch: the first caller gets true, later ones false, and nothing here sets it back.
bool PBase::markLeaving() {
    if (m_leaving) return false;
    m_leaving = true;
    return true;
}

void PBase::leaveTo(int gameNumber, const char* soundKey) {
    // The latch comes before the sound, so a second tap is silent as well as without effect. A
    // null soundKey leaves without a click.
    if (!markLeaving()) return;
    if (soundKey) Common::sound.play(soundKey);
    setEnabled(false, true);
    // The callback takes the number by value and needs nothing from the scene it is leaving.
    runAfter(kSceneChangeDelay, [gameNumber] { Loading::gotoScene(gameNumber, nullptr); });
}

void PBase::leaveToSelectScene() {
    leaveTo(GameNumberP002Select, "Common:background1");
}

void PBase::onEnterTransitionFinished() {
    WJLayer::onEnterTransitionFinished();
    showGameAds();
    playGameBgMusic();
    // Skeleton data no longer in use goes first, then the director's caches, a moment after the
    // scene has entered rather than during the call itself.
    runAfter(kPurgeDelay, [] {
        WJSkeletonDataCache::getInstance()->removeUnusedSkeletonData();
        ve::Director::getInstance()->purgeCachedData();
    });
}

void PBase::onExit() {
    // Runs for every scene, including one that never made a banner.
    WJUtils::hideAds();
    WJLayer::onExit();
}

std::string PBase::getBackgroundMusicKey(int gameNumber) {
    switch (gameNumber) {
    case GameNumberP001Welcome:
        return "BGM:BGM01";
    case GameNumberP002Select:
        return "BGM:BGM03";
    case GameNumberP003Dress:
        return "BGM:BGM04";
    case GameNumberP004Show:
        return "BGM:BGM05";
    // An unlisted number gets the dressing scene's music, so the key is never empty.
    default:
        return "BGM:BGM04";
    }
}

void PBase::playGameBgMusic() {
    Common::sound.playBackgroundMusic(getBackgroundMusicKey(getGameNumber()), -1);
}

// --- the finger prompt ---

void PBase::playFingerPromptAni(const ve::Vec2& position) {
    // The sprite is made on first use and kept. After a faded stop the pointer is null, so the
    // next call makes a new one.
    if (!m_finger) {
        m_finger = WJSprite::create(kFingerPicture, true);
        if (!m_finger) {
            VE_LOGD(kTag, "%s: %s %s", "playFingerPromptAni", "no finger picture", kFingerPicture);
            return;
        }
        addChild(m_finger, kInterfaceZOrder);
    }
    // A finger that is still swinging would otherwise run two loops at once, and one stopped
    // without a fade is still hidden.
    m_finger->stopAllActions();
    m_finger->setVisible(true);
    m_finger->setOpacity(255);
    // The picture sits right of and below the point it shows: a target of (300, 200) puts it at
    // (340, 160). The position is saved after the move so that it is the new place that is kept.
    m_finger->setPosition(position.x + 40, position.y - 40);
    m_finger->saveCurrentPosition();
    // The loop holds the sprite itself, not the member, which a faded stop clears. The action
    // belongs to that same sprite.
    WJSprite* finger = m_finger;
    m_finger->runAction(ve::RepeatForever::create(
        ve::Sequence::create(ve::Call::create([finger] {
                                 NBUtils::playAniWithLeftAndRightMove(
                                     finger, kFingerSwings, kFingerSwingSeconds, kFingerSwingDistance, true);
                             }),
                             ve::Delay::create(kFingerPause))));
}

void PBase::stopFingerPromptAni(bool fade) {
    if (!m_finger) return;
    m_finger->stopAllActions();
    if (!fade) {
        m_finger->setVisible(false);
        return;
    }
    // The fading sprite removes itself when the fade ends. Clearing the member at once keeps a new
    // prompt during those 0.3 seconds from reusing a sprite that is about to go.
    m_finger->runAction(
        ve::Sequence::create(ve::FadeOut::create(kFingerFadeSeconds), ve::RemoveSelf::create(true)));
    m_finger = nullptr;
}
