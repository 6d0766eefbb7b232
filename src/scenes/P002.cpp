// The selection scene: the strip of pages, its entry pan and snapping, entering a princess,
// and the hint cycle. Princesses by page: 1 first, 4 in the middle, 3 at the far end.
#include "scenes/P002.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/skeleton/Animation.h"
#include "model/ModelLayer.h"
#include "model/ModelState.h"
#include "model/ModelText.h"
#include "model/NBUtils.h"
#include "scenes/GameFlags.h"
#include "scenes/GameNumber.h"
#include "scenes/Loading.h"
#include "scenes/PLoader.h"
#include "sound/Common.h"
#include "wj/base/WJSprite.h"
#include "wj/base/WJTouchEvent.h"
#include "wj/layout/WJLayerJson.h"
#include "wj/layout/WJLayerJsonPreload.h"
#include "wj/skeleton/WJSkeletonAnimation.h"

namespace {

constexpr const char* kTag = "WJUtils";
// The princess in each slot. m_pages, m_models and kVoices use the same slots, and
// playablePrincessSlot has to return them in this order. Slots are not screen order: slot 1 is
// princess 3 at the far end, slot 2 is princess 4 in the middle.
constexpr int kPrincesses[3] = {1, 3, 4};
constexpr float kVoiceDelay = 0.5f;
constexpr float kPanDelayFromWelcome = 1.0f;
constexpr float kPanDelayFromScene = 0.2f;
constexpr int kArrivalParticleZOrder = 1000;
const char* const kArrivalParticles[3] = {"Particle_mainnew", "Particle_mainnew02", "Particle_mainnew03"};
const char* const kEnterParticles[2] = {"Particle_enter", "Particle_enter02"};
const char* const kVoices[3] = {"Main:002", "Main:003", "Main:004"};

const bool s_registered =
    PLoader::registerLoader(GameNumberP002Select, P002::createSceneNode, P002::asyncLoadSceneResource);

void missing(WJLayerJson* layout, const std::string& name) {
    VE_LOGD(kTag, "%s: %s %s %s", "P002", layout->getJsonFileName().c_str(), "has no node", name.c_str());
}

} // namespace

ve::Layer* P002::createSceneNode(void* param) {
    auto* scene = new P002();
    return ve::created(scene, scene->init(param));
}

void P002::asyncLoadSceneResource() {
    for (const char* file : {kLayout1, kLayout3, kLayout4})
        WJLayerJsonPreload::getInstance()->asyncPreload(file, nullptr, nullptr);
}

int P002::pageIndex(int princess) const {
    // Negative for a princess without a page, so callers test the result before they index an
    // array with it.
    return playablePrincessSlot(princess);
}

WJLayerJson* P002::getLayerJsonWithInt(int princess) const {
    int index = pageIndex(princess);
    return index < 0 ? nullptr : m_pages[index];
}

ModelLayer* P002::getModelWithInt(int princess) const {
    int index = pageIndex(princess);
    return index < 0 ? nullptr : m_models[index];
}

// The strip moves left to bring a later page into view. With a visible width of 1000 and a border
// of 20, princess 4 is at -1020 and princess 3 at -2040; any other number gives 0, the first page.
float P002::stripXOf(int princess) const {
    const float step = getVisibleSize().width + m_borderWidth;
    switch (princess) {
    case 3:
        return -2 * step;
    case 4:
        return -step;
    default:
        return 0;
    }
}

bool P002::init(void* param) {
    (void)s_registered;
    if (!PBase::init(param)) return false;
    m_currentPrincess = 1;
    m_dragDirection = kDragNone;
    m_enterPressed = false;

    m_strip = WJLayer::create();
    if (!m_strip) return false;
    m_strip->setIgnoreAnchorPointForPosition(false);
    m_strip->setAnchorPoint(ve::Vec2(0, 0));
    m_strip->setPosition(0, 0);
    addChild(m_strip);
    m_strip->setTouchSwallowsTouches(false);
    m_strip->noClickMoveEffect();
    m_strip->setVerticalMove(false);
    m_strip->setOnTouchAble(
        [this](ve::Node* node, WJTouchEvent* event) { return touchLayerOnTouchAble(node, event); });
    m_strip->setOnWillMoveTo(
        [this](ve::Node* node, WJTouchEvent* event) { return touchLayerOnWillMoveTo(node, event); });
    m_strip->setOnTouchEnded(
        [this](ve::Node* node, WJTouchEvent* event) { touchLayerOnTouchEnded(node, event); });

    // The first page is the scene's layout, moved into the strip where it stands.
    if (!initSceneJson(kLayout1)) return false;
    WJLayerJson* first = getSceneJson();
    first->setAnchorPoint(ve::Vec2(0, 0));
    first->setPosition(0, 0);
    // Kept in a member because setSnapshotVisible sets the same clip area again after a
    // photograph.
    m_clipRect1 = getVisibleRect();
    first->setClipArea(m_clipRect1, true);
    first->setLocalZOrder(kPage1ZOrder);
    NBUtils::reorderNodeToOtherParent(first, m_strip);
    m_pages[0] = first;

    const float W = getVisibleSize().width;
    const float H = getVisibleSize().height;
    const float ox = getVisibleOrigin().x;
    // The first border has to be added before the other pages, because addBorder measures
    // m_borderWidth and the positions below are built from it.
    addBorder(ox + W, kPage1ZOrder + 1);
    const float w = m_borderWidth;
    // With W = 1000, w = 20 and ox = 0, the first page is at 0, its border at 1000, this page at
    // 1020, the second border at 2020 and the last page at 2040. These match the offsets stripXOf
    // returns.
    m_pages[2] = addPage(kLayout4, W + w, kPage1ZOrder - 1);
    m_clipRect4 = ve::Rect(W + ox + w, 0, W, H);
    if (m_pages[2]) m_pages[2]->setClipArea(m_clipRect4, true);
    addBorder(2 * W + ox + w, kPage1ZOrder + 1);
    m_pages[1] = addPage(kLayout3, 2 * W + 2 * w, kPage1ZOrder - 2);

    // The saved looks are read before the models are made and refreshed in the loop below.
    if (PrincessSaves::loadAllPrincessesOnce())
        VE_LOGD(kTag, "%s: %s", "P002", "saved looks and show scenes read from the store");
    for (int i = 0; i < 3; ++i)
        if (m_pages[i]) refreshModelState(m_pages[i], kPrincesses[i]);
    for (int i = 0; i < 3; ++i)
        if (m_pages[i]) createModelOnClick(m_pages[i]);
    for (int i = 0; i < 3; ++i)
        if (m_pages[i]) showShowSceneAllThing(kPrincesses[i], m_pages[i], false);
    for (int i = 0; i < 3; ++i) {
        if (!m_pages[i]) continue;
        // Both sets of particles are stopped at the start. The arrival set runs after a slide that
        // asks for it, the other when a princess is entered.
        setEnterNewParticle(false, m_pages[i]);
        setModelClickParticleVisible(m_pages[i], false);
    }
    setVisibleWithTips(-1, false);

    const float end = 2 * (W + w);
    // Lets the strip's x run from -end to 0 and keeps y at 0. With W = 1000 and w = 20 that is
    // -2040 to 0, from the last page to the first.
    m_strip->setMoveAbleRect(ve::Rect(-end, 0, end, 0));
    showSelectSceneJson(4);
    return true;
}

// A page that cannot be built leaves its slot null, and the loops over m_pages skip such a slot,
// so the scene still runs with the others.
WJLayerJson* P002::addPage(const char* file, float x, int zOrder) {
    WJLayerJson* page = WJLayerJson::create(file);
    if (!page) {
        VE_LOGD(kTag, "%s: %s %s", "P002", "cannot build the page", file);
        return nullptr;
    }
    page->setIgnoreAnchorPointForPosition(false);
    page->setAnchorPoint(ve::Vec2(0, 0));
    page->setPosition(x, 0);
    m_strip->addChild(page, zOrder);
    return page;
}

void P002::addBorder(float x, int zOrder) {
    WJSprite* border = WJSprite::create(kBorderPicture, true);
    // The height is a divisor below, so an empty picture has to be turned away here. m_borderWidth
    // is then left as it was.
    if (!border || border->getContentSize().height <= 0) {
        VE_LOGD(kTag, "%s: %s %s", "P002", "no page border", kBorderPicture);
        return;
    }
    // As tall as the screen shows.
    border->setScale(getVisibleSize().height / border->getContentSize().height);
    border->setAnchorPoint(ve::Vec2(0, 0));
    border->setPosition(x, getVisibleOrigin().y);
    // The width as shown, after scaling: a picture 20 wide and 640 high on a visible height of 768
    // is scaled by 1.2 and counts as 24.
    m_borderWidth = border->getContentSize().width * border->getScaleX();
    m_strip->addChild(border, zOrder);
}

// Puts the strip at its far end whatever the number is; the number goes only into
// m_currentPrincess. It must not be 1, because playSceneSlidingAniFromWelcome returns on 1 without
// panning and without calling back.
void P002::showSelectSceneJson(int princess) {
    m_currentPrincess = princess;
    m_strip->setPosition(-2 * (getVisibleSize().width + m_borderWidth), 0);
}

// --- entering the scene ---

void P002::onEnterTransitionFinished() {
    PBase::onEnterTransitionFinished();
    runAfter(kVoiceDelay, [] { Common::sound.play("Main:001"); });
    // Both ways in pan from the far end, where init left the strip, to the first page. From the
    // welcome scene it ends there; from another scene the strip then slides on to the princess
    // chosen last and shows the arrival particles.
    if (g_isEnterFromWlcome) {
        playSceneSlidingAniFromWelcome(kPanDelayFromWelcome, [this] { startCheckTouchTime(); });
    } else {
        playSceneSlidingAniFromWelcome(kPanDelayFromScene, [this] {
            startCheckTouchTime();
            playSceneSlidingAni(g_selectPrincess, true);
        });
    }
}

void P002::onExit() {
    PBase::onExit();
    // The next visit counts as coming from another scene unless the welcome scene sets the flag
    // again. The two flags below make the dressing scene's first-time hints due again after each
    // visit here.
    g_isEnterFromWlcome = false;
    g_isFirstShowDressUp = true;
    g_isFirstShowMakeUp = true;
}

void P002::playSceneSlidingAniFromWelcome(float delay, const std::function<void()>& callback) {
    if (m_currentPrincess == 1) return;
    // The scene is off for the wait and the pan together. A touch would otherwise reach
    // touchLayerOnTouchAble, which stops the strip's actions, and the callback at the end of the
    // pan would be lost.
    setSceneEnable(false, delay + kPanSeconds);
    auto* pan =
        ve::Sequence::create(ve::Delay::create(delay), ve::MoveTo::create(kPanSeconds, ve::Vec2(0, 0)),
                             ve::Call::create([this, callback] {
                                 m_currentPrincess = 1;
                                 if (callback) callback();
                             }));
    pan->setTag(kSlideActionTag);
    m_strip->runAction(pan);
}

// Applies the state now and, for a positive duration, flips it after that many seconds. With 0 the
// state stays until the next call; enterButtonOnClick uses this to keep the scene off until it is
// left.
void P002::setSceneEnable(bool enabled, float duration) {
    // One pending change back at a time: a later call (entering, for one) cancels it.
    stopActionByTag(kSceneEnableActionTag);
    setEnabled(enabled, true);
    if (duration <= 0) return;
    auto* later = ve::Sequence::create(ve::Delay::create(duration),
                                       ve::Call::create([this, enabled] { setEnabled(!enabled, true); }));
    later->setTag(kSceneEnableActionTag);
    runAction(later);
}

// --- the pages ---

void P002::refreshModelState(WJLayerJson* layout, int princess) {
    const int index = pageIndex(princess);
    if (index < 0 || !layout) return;
    // The layout marks the model's place with a node named after the princess, KZSpine_modle03 for
    // princess 3.
    const std::string placeholder = modelText("KZSpine_modle%02i", princess);
    ve::Node* mark = layout->getSubNode(placeholder);
    if (!mark) missing(layout, placeholder);
    ModelLayer* model = ModelLayer::create(layout, false, princess);
    if (!model) {
        VE_LOGD(kTag, "%s: %s %d", "P002", "no model for princess", princess);
        return;
    }
    // The model takes the marker's z-order, so it is drawn at that depth among the layout's nodes;
    // without a marker it gets 0.
    layout->addChild(model, mark ? mark->getLocalZOrder() : 0);
    m_models[index] = model;
    refrushPrincessModelState(princess, model, false);
}

void P002::createModelOnClick(WJLayerJson* layout) {
    WJBase* enter = layout->getSubBase("enterButton");
    if (!enter) {
        missing(layout, "enterButton");
        return;
    }
    enter->noClickMoveEffect();
    // The strip has to receive the same touch, so that a drag starting on the button still moves
    // the pages. The release reaches the strip as well, which is why enterButtonOnClick sets
    // m_enterPressed.
    enter->setTouchSwallowsTouches(false);
    enter->setOnClick([this](ve::Node* node, WJTouchEvent* event) { enterButtonOnClick(node, event); });
}

void P002::setEnterNewParticle(bool on, WJLayerJson* layout) {
    if (!layout) return;
    for (const char* name : kArrivalParticles) {
        ve::ParticleSystem* particle = layout->getSubParticle(name);
        if (!particle) continue;
        if (!on) {
            particle->stopSystem();
            continue;
        }
        particle->setLocalZOrder(kArrivalParticleZOrder);
        particle->resetSystem();
        Common::sound.play("Main:006");
    }
}

void P002::setModelClickParticleVisible(WJLayerJson* layout, bool on) {
    if (!layout) return;
    for (const char* name : kEnterParticles) {
        ve::ParticleSystem* particle = layout->getSubParticle(name);
        if (!particle) continue;
        if (on)
            particle->resetSystem();
        else
            particle->stopSystem();
    }
}

// --- sliding ---

void P002::playVoiceOf(int princess) {
    const int index = pageIndex(princess);
    for (int i = 0; i < 3; ++i)
        if (i != index) Common::sound.stop(kVoices[i]);
    if (index >= 0) Common::sound.play(kVoices[index]);
}

void P002::playSceneSlidingAni(int princess, bool withArrival) {
    setSceneEnable(false, kSlideSeconds);
    if (pageIndex(princess) < 0) return;
    playVoiceOf(princess);
    // Set when the slide starts, not when it ends, so a princess entered or a touch released after
    // an interrupted slide already goes by the new target.
    m_currentPrincess = princess;
    m_strip->stopActionByTag(kSlideActionTag);
    ve::FiniteTimeAction* move = ve::MoveTo::create(kSlideSeconds, ve::Vec2(stripXOf(princess), 0));
    ve::Action* slide = move;
    if (withArrival) {
        WJLayerJson* page = getLayerJsonWithInt(princess);
        slide =
            ve::Sequence::create(move, ve::Call::create([this, page] { setEnterNewParticle(true, page); }));
    }
    // The tag belongs on the outermost action, the one the strip runs. With an arrival that is the
    // sequence, so stopping by tag also cancels the particles that would follow the move.
    slide->setTag(kSlideActionTag);
    m_strip->runAction(slide);
}

// This also drops the call at the end of a slide, so an interrupted arrival shows no particles.
// The release starts a new slide from wherever the strip then stands.
bool P002::touchLayerOnTouchAble(ve::Node*, WJTouchEvent*) {
    // An ongoing slide stops where it is.
    m_strip->stopAllActions();
    return true;
}

// Remembers the latest clear direction for touchLayerOnTouchEnded; a move that is neither leaves
// it unchanged. The result is true in every case, so the direction never holds the strip back.
bool P002::touchLayerOnWillMoveTo(ve::Node*, WJTouchEvent* event) {
    if (!event) return true;
    if (event->isDragOutLeft(20, 50, 10))
        m_dragDirection = kDragLeft;
    else if (event->isDragOutRight(20, 50, 10))
        m_dragDirection = kDragRight;
    return true;
}

void P002::touchLayerOnTouchEnded(ve::Node*, WJTouchEvent*) {
    // This release belongs to a click on the enter button. Sliding here would start the voice
    // again and, through setSceneEnable, turn the scene back on while the change to the dressing
    // scene is under way.
    if (m_enterPressed) {
        m_enterPressed = false;
        return;
    }
    const float x = m_strip->getPositionX();
    // One screen width to the left, so it is negative and the comparisons below run towards
    // smaller numbers.
    const float c = -getVisibleSize().width;
    int target = m_currentPrincess;
    if (m_dragDirection == kDragLeft) {
        // With a width of 1000, a left drag that ends between -1000 and -200 goes to princess 4,
        // and one beyond -1200 to princess 3. Anywhere else the current page is kept, so a drag
        // has to cover about a fifth of the screen to turn a page.
        if (c < x && x < 0.2f * c)
            target = 4;
        else if (x < 1.2f * c)
            target = 3;
    } else if (m_dragDirection == kDragRight) {
        // For a right drag at the same width, above -800 leads to princess 1 and between -2200 and
        // -1000 to princess 4. From -1000 to -800 the current page is kept.
        if (x > 0.8f * c)
            target = 1;
        else if (2.2f * c < x && x < c)
            target = 4;
    }
    // Also runs when the target is the current page, which brings a strip that was moved a little
    // back into place.
    playSceneSlidingAni(target, false);
}

// --- entering a princess ---

void P002::enterButtonOnClick(ve::Node*, WJTouchEvent*) {
    m_enterPressed = true;
    stopCheckTouchTime();
    for (const char* voice : kVoices) Common::sound.stop(voice);
    playEnterParticleAndSound();
    setSceneEnable(false, 0);
    g_selectPrincess = m_currentPrincess;
    // From now on setVisibleWithTips keeps this princess's hint hidden.
    if (bool* entered = touchEnterFlagOf(m_currentPrincess)) *entered = true;
    runAfter(kEnterDelay, [] { Loading::gotoScene(GameNumberP003Dress, nullptr); });
}

void P002::playEnterParticleAndSound() {
    Common::sound.play("Main:005");
    setModelClickParticleVisible(getLayerJsonWithInt(m_currentPrincess), true);
}

// --- hints ---

void P002::startCheckTouchTime() {
    stopCheckTouchTime();
    auto* hints = ve::Sequence::create(ve::Delay::create(kHintDelay), ve::Call::create([this] {
                                           setVisibleWithTips(1, true);
                                           setVisibleWithTips(3, true);
                                           setVisibleWithTips(4, true);
                                       }));
    hints->setTag(kHintActionTag);
    runAction(hints);
}

void P002::stopCheckTouchTime() {
    setVisibleWithTips(-1, false);
    stopActionByTag(kHintActionTag);
}

// Acts on every page whatever number is passed. A page's hint stays hidden when on is false or
// when its princess has been entered before.
void P002::setVisibleWithTips(int, bool on) {
    for (int i = 0; i < 3; ++i) {
        WJLayerJson* page = m_pages[i];
        if (!page) continue;
        ve::Node* tips = page->getSubNode("tips001");
        WJSkeletonAnimation* bubble = page->getSubSkeleton("KZSpine_tips002");
        // Ends the endless fade of an earlier call; without this a second call would run two
        // cycles on the same node.
        for (ve::Node* node : {tips, static_cast<ve::Node*>(bubble)})
            if (node) node->stopAllActions();
        if (bubble) bubble->stopAllAnimation();
        const bool* entered = touchEnterFlagOf(kPrincesses[i]);
        if (!on || (entered && *entered)) {
            if (tips) tips->setVisible(false);
            if (bubble) bubble->setVisible(false);
            continue;
        }
        const ve::Animation* idle = bubble ? bubble->getAnimation("aniIdle") : nullptr;
        const float T = idle ? idle->getDuration() : 0.0f;
        if (bubble) bubble->playAnimation("aniIdle", true, 0);
        for (ve::Node* node : {tips, static_cast<ve::Node*>(bubble)}) {
            if (!node) continue;
            node->setOpacity(0);
            node->setVisible(true);
            // One cycle is 0.5 s in, two runs of the bubble's idle animation, 0.5 s out and 5 s of
            // pause: with an idle of 1.5 s, 9 s in all. Without that animation T is 0 and the hint
            // fades out as soon as it is in.
            node->runAction(ve::RepeatForever::create(
                ve::Sequence::create(ve::FadeIn::create(0.5f), ve::Delay::create(2 * T),
                                     ve::FadeOut::create(0.5f), ve::Delay::create(5.0f))));
        }
    }
}

// --- photograph ---

void P002::setSnapshotVisible(bool visible) {
    // For a photograph, with visible false, only the current princess's page stays; true brings
    // all pages back.
    for (int i = 0; i < 3; ++i)
        if (m_pages[i]) m_pages[i]->setVisible(visible || kPrincesses[i] == m_currentPrincess);
    // Only the first and the middle page were given a clip area in init, so the page in slot 1 is
    // left out here.
    if (m_pages[0]) m_pages[0]->setClipEnabled(visible);
    if (m_pages[2]) m_pages[2]->setClipEnabled(visible);
    if (visible) {
        if (m_pages[0]) m_pages[0]->setClipArea(m_clipRect1, true);
        if (m_pages[2]) m_pages[2]->setClipArea(m_clipRect4, true);
    }
}

void P002::onSnapshotBefore() {
    PBase::onSnapshotBefore();
    setSnapshotVisible(false);
    // Takes the hints off the page and stops the wait, so none turns up during the photograph;
    // onSnapshotClosed starts the wait afresh.
    stopCheckTouchTime();
}

void P002::onSnapshotClosed() {
    PBase::onSnapshotClosed();
    setSnapshotVisible(true);
    startCheckTouchTime();
}
