// The show scene: building it from the princess's records, the panel's five categories,
// the prince, the objects and their limit, the effects, the photograph hooks, the final
// voice and storing the scene when it is left.
#include "scenes/P004.h"

#include <cmath>

#include "config/PrincessTalk.h"
#include "config/SoundTemplate.h"
#include "engine/base/Log.h"
#include "engine/platform/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "model/ModelLayer.h"
#include "model/ModelText.h"
#include "model/NBUtils.h"
#include "model/SelectUILayer.h"
#include "scenes/GameNumber.h"
#include "scenes/Loading.h"
#include "scenes/PLoader.h"
#include "sound/Common.h"
#include "wj/base/WJSprite.h"
#include "wj/layout/WJLayerJson.h"
#include "wj/layout/WJLayerJsonPreload.h"
#include "wj/skeleton/WJSkeletonAnimation.h"
#include "wj/utils/WJUtils.h"

namespace {

constexpr const char* kTag = "WJUtils";
constexpr float kPanelOpenDelay = 2.0f;
constexpr int kClickGuardMs = 500;
// Effects 7 and 8 are the ones with a sound of their own.
constexpr int kChimeEffectFirst = 6;
// These are zero-based item indexes, while the layout counts from 1: indexes 6 and 7 are
// Particle_007 and Particle_008.
constexpr int kChimeEffectLast = 7;
// An effect may consist of up to four particle systems: the main one, such as Particle_003, and
// companions named with these endings, such as Particle_003_02.
const char* const kCompanionSuffixes[] = {"_02", "_03", "_04"};

void logLine(const char* routine, const std::string& message) {
    VE_LOGD(kTag, "%s: %s", routine, message.c_str());
}

// An unknown key yields an empty string rather than a null to check.
std::string talkText(const std::string& key) {
    PrincessTalk* row = PrincessTalk::Tem(key);
    return row ? row->text : "";
}

// Flips the sign and keeps the size, so a second call restores the first direction.
// changeShowScenePrince reads this sign to let a new prince face the same way.
void mirror(ve::Node* node) {
    node->setScaleX(-node->getScaleX());
}

// Initializing this constant registers the scene's two functions with the loader.
const bool s_registered =
    PLoader::registerLoader(GameNumberP004Show, &P004::createSceneNode, &P004::asyncLoadSceneResource);

} // namespace

// --- the registry ---

ve::Layer* P004::createSceneNode(void* param) {
    (void)s_registered;
    return create(param);
}

// Uses the princess chosen at the time of the call, so the choice has to be made before the
// preload.
void P004::asyncLoadSceneResource() {
    WJLayerJsonPreload::getInstance()->asyncPreload(layoutFile(g_selectPrincess), nullptr, nullptr);
}

P004* P004::create(void* param) {
    auto* scene = new P004();
    return ve::created(scene, scene->init(param));
}

std::string P004::layoutFile(int princess) {
    switch (princess) {
    case 3:
        return "game/json/show_03.json";
    case 4:
        return "game/json/show_04.json";
    default:
        return "game/json/show.json";
    }
}

int P004::getGameNumber() const {
    return GameNumberP004Show;
}

// --- building ---

bool P004::init(void* param) {
    // The prince fields are cleared before initSceneJson, because that call brings back the saved
    // scene; clearing them later would wipe whatever it recorded there. The effects are stopped
    // last, once the layout holding them exists.
    if (!PBase::init(param)) return false;
    m_princess = g_selectPrincess;
    m_panel = nullptr;
    m_model = nullptr;
    setCurrentPrince(-1);
    setPrinceNode(nullptr);
    if (!initSceneJson(layoutFile(m_princess))) return false;
    initWithSelectUILayer();
    if (!initWithModel()) return false;
    initWithNextButton();
    changeShowSceneParticle(-1);
    setDoneParticleVisible(false);
    return true;
}

bool P004::initSceneJson(const std::string& file) {
    // A layout that is already there is kept, so the saved scene is not laid over it a second
    // time.
    if (getSceneJson()) return true;
    if (!PBase::initSceneJson(file)) return false;
    WJLayerJson* layout = getSceneJson();
    // The z-order of this marker node is the depth for the princess and for new objects; a new
    // prince goes one level below.
    if (ve::Node* level = layout->getSubNode("modleLevel"))
        m_modelLevel = level->getLocalZOrder();
    else
        logLine("initSceneJson", "no modleLevel in " + file + "; the princess stands at level 0");
    // The model does not exist yet at this point. Her own state is applied separately in
    // initWithModel, after she has been added to the layout.
    showShowSceneAllThing(g_selectPrincess, layout, true);
    return true;
}

ve::Node* P004::sub(const std::string& name) const {
    WJLayerJson* layout = getSceneJson();
    return layout ? layout->getSubNode(name) : nullptr;
}

ve::ParticleSystem* P004::particle(const std::string& name) const {
    WJLayerJson* layout = getSceneJson();
    return layout ? layout->getSubParticle(name) : nullptr;
}

void P004::initWithSelectUILayer() {
    m_panel = SelectUILayer::create(UIStyleShow);
    if (!m_panel) return;
    getSceneJson()->addChild(m_panel, kPanelZOrder);
    m_panel->setSecondFrameOnClick([this](ve::Node* node, WJTouchEvent*) { onItemClick(node); });
    // A freshly built list has to be told which prince is on stage. An index of -1 means there is
    // none, and then no light is set.
    m_panel->setSecondScorllCreatedCallBack([this] {
        if (m_panel->getCategory() == ShowPrince && getCurrentPrince() >= 0)
            m_panel->setVisbleWithSelectStateLight(getCurrentPrince(), true);
    });
}

// A missing model makes init fail, unlike a missing panel or "next" button, which the scene does
// without.
bool P004::initWithModel() {
    WJLayerJson* layout = getSceneJson();
    m_model = ModelLayer::create(layout, true, m_princess);
    if (!m_model) {
        logLine("initWithModel", "no model of princess " + std::to_string(m_princess));
        return false;
    }
    m_model->setUserTag(static_cast<float>(m_princess));
    layout->addChild(m_model, m_modelLevel);
    refrushPrincessModelState(m_princess, m_model, true);
    return true;
}

void P004::initWithNextButton() {
    WJSprite* next = getSceneJson()->getSubSprite("next");
    if (!next) return;
    const ve::Rect& visible = getVisibleRect();
    // Sits 60 in from the top right visible corner, for example at (900, 580) when that corner is
    // (960, 640).
    next->setPosition(visible.getMaxX() - 60, visible.getMaxY() - 60);
    next->setLocalZOrder(kButtonZOrder);
    next->setOnClick([this](ve::Node*, WJTouchEvent*) { onDoneClick(); });
}

// --- entering and leaving ---

void P004::onEnterTransitionFinished() {
    PBase::onEnterTransitionFinished();
    if (m_panel) m_panel->showInitSecondFrame(0, kPanelOpenDelay, [] { Common::sound.play("Game:003"); });
}

void P004::onExit() {
    PBase::onExit();
    m_fullQuestion.forget();
    // Collects the state from the live nodes first; the next call gets just the princess's number
    // and writes out what was collected. This happens on every exit, not just after the done
    // button.
    savedShowSceneAllThing(m_princess, getSceneJson(), getObjectList(), getPrinceNode(), m_model);
    savedShowSceneAllThingToUserDefault(m_princess);
}

// --- the panel ---

void P004::onItemClick(ve::Node* node) {
    if (!m_panel || !node || m_panel->getUIStyle() != UIStyleShow) return;
    if (!WJUtils::canClick("clickSecondFrame", kClickGuardMs)) return;
    Common::sound.play("Game:018");
    // The tag is the item's zero-based index; the change methods add 1 to reach the numbers used
    // in file and node names.
    int i = node->getTag();
    switch (m_panel->getCategory()) {
    // Decorations and effects are toggles whose methods return the new state, so a second tap on
    // the same item also puts out its light.
    case ShowDecoration:
        m_panel->setVisbleWithSelectStateLight(i, changeShowSceneDecoration(i));
        break;
    case ShowObject:
        changeShowSceneObject(i);
        m_panel->setVisbleWithSelectStateLight(i, true);
        break;
    case ShowMusic:
        changeShowSceneMusic(i);
        m_panel->setVisbleWithSelectStateLight(i, true);
        break;
    case ShowPrince:
        // A prince that could not be made leaves the one before him, and his highlight.
        changeShowScenePrince(i);
        m_panel->setVisbleWithSelectStateLight(getCurrentPrince(), getCurrentPrince() >= 0);
        break;
    case ShowParticle:
        m_panel->setVisbleWithSelectStateLight(i, changeShowSceneParticle(i));
        break;
    default:
        break;
    }
}

bool P004::changeShowSceneDecoration(int i) {
    // Item 0 is the node decoration001. The decorations are already in the layout, so a click
    // merely shows or hides one.
    ve::Node* decoration = sub(modelText("decoration%03i", i + 1));
    if (!decoration) {
        logLine("changeShowSceneDecoration", "no decoration " + std::to_string(i + 1) + " in the layout");
        return false;
    }
    decoration->setVisible(!decoration->isVisible());
    return decoration->isVisible();
}

bool P004::changeShowSceneObject(int i) {
    // The test comes before the picture is loaded, so at the limit nothing is created and the
    // player gets the message instead.
    if (getObjectList().size() >= static_cast<size_t>(kObjectLimit)) {
        showFullDialog();
        return false;
    }
    std::string picture = modelText("game/04_show/02_object/object/object%03i.png", i + 1);
    WJSprite* object = WJSprite::create(picture);
    if (!object) {
        logLine("changeShowSceneObject", "no object picture " + picture);
        return false;
    }
    ve::Vec2 at(0, 0);
    // Picks a random point in the panel, taking its position as the lower left corner and its
    // scaled size as the range. A 400 by 200 panel at scale 1.5 by 1 gives offsets of 0 to 599 and
    // 0 to 199. Without the panel the object lands at (0, 0).
    if (ve::Node* area = sub("Panel_object")) {
        const ve::Size& size = area->getContentSize();
        at = area->getPosition() +
             ve::Vec2(
                 static_cast<float>(WJUtils::randomInt(static_cast<int>(size.width * area->getScaleX()))),
                 static_cast<float>(WJUtils::randomInt(static_cast<int>(size.height * area->getScaleY()))));
    }
    object->setPosition(at);
    // Keeps the picture's index with the node: object007.png carries 6.
    object->setUserTag(static_cast<float>(i));
    getSceneJson()->addChild(object, m_modelLevel);
    // This list is what the limit counts, what onExit hands over for saving and where
    // onSnapshotClosed finds the newest object, so an object has to be in it as well as in the
    // layout.
    getObjectList().pushBack(object);
    setObjectEvent(object);
    // The object's position is relative to the layout, while the prompt takes a world position,
    // hence the conversion.
    if (g_isFirstCreateShowObject)
        playFingerPromptAni(getSceneJson()->convertToWorldSpace(object->getPosition()));
    return true;
}

void P004::showFullDialog() {
    std::string text = talkText("FullDecorateText");
    std::string yes = talkText("Yes");
    // Passing null for the second answer leaves the message with a single one. The reply changes
    // nothing in the scene and just plays the button sound.
    m_fullQuestion.ask("", text.c_str(), yes.c_str(), nullptr, kFullDialogTag,
                       [](const char*) { Common::sound.play("Common:button02"); });
}

bool P004::changeShowSceneMusic(int i) {
    std::string key = modelText("BGM:BGM%02i", i + 1);
    // The table is asked first, so an unknown key such as BGM:BGM09 without a row leaves the
    // current music playing.
    if (!SoundTemplate::Tem(key)) {
        logLine("changeShowSceneMusic", "no music " + key);
        return false;
    }
    Common::sound.playBackgroundMusic(key, -1);
    return true;
}

bool P004::changeShowScenePrince(int i) {
    WJSkeletonAnimation* old = getPrinceNode();
    // Choosing the prince already on stage sends him away. The index goes back to -1, so the next
    // tap on him brings him in again.
    if (i == getCurrentPrince()) {
        if (old) old->removeFromParent();
        setPrinceNode(nullptr);
        setCurrentPrince(-1);
        // Purging comes after the node has been removed, when the departed prince no longer needs
        // the cached data.
        ve::Director::getInstance()->purgeCachedData();
        return false;
    }
    // The new prince is made first: one that cannot be made leaves the scene as it was.
    std::string json = modelText("game/skeleton/prince%02i/prince%02i.json", i + 1, i + 1);
    std::string atlas = modelText("game/skeleton/prince%02i/prince%02i.atlas", i + 1, i + 1);
    // A negative index gives no prince and takes the same way out as a skeleton that fails to
    // load, with the old prince still in place.
    WJSkeletonAnimation* prince = i >= 0 ? WJSkeletonAnimation::createWithFile(json, atlas, i + 1) : nullptr;
    if (!prince) {
        logLine("changeShowScenePrince", "no prince skeleton " + json);
        return false;
    }
    const ve::Size& window = getWinSize();
    // The place for a first prince: in a 960 by 640 window this is (280, 20). A replacement takes
    // over the old one's spot instead.
    ve::Vec2 at(window.width * 0.5f - 200, window.height * 0.5f - 300);
    float facing = 1;
    if (old) {
        // Place and direction are read before the old node is removed, since removal may free it.
        // Just the sign of the scale is kept, not its size.
        at = old->getPosition();
        facing = old->getScaleX() > 0 ? 1.0f : -1.0f;
        old->removeFromParent();
    }
    setCurrentPrince(i);
    setPrinceNode(prince);
    prince->setPosition(at);
    prince->setUserTag(static_cast<float>(i));
    getSceneJson()->addChild(prince, m_modelLevel - 1);
    prince->setMoveAble(true);
    prince->noClickMoveEffect();
    const ve::Rect& visible = getVisibleRect();
    // Limits where he can be dragged. For a visible area of 960 by 640 at (0, 0), x runs from 100
    // to 810 and y from -150 to 240.
    prince->setMoveAbleRect(ve::Rect(visible.origin.x + 100, visible.origin.y - 150, visible.size.width - 250,
                                     visible.size.height - 250));
    // setScale sets both axes, so the signed x scale has to follow it; in reverse order a mirrored
    // prince would turn back.
    prince->setScale(kPrinceScale);
    prince->setScaleX(facing * kPrinceScale);
    prince->playAnimation("aniIdle", true, 0);
    prince->setOnClick([](ve::Node* node, WJTouchEvent*) { mirror(node); });
    ve::Director::getInstance()->purgeCachedData();
    return true;
}

bool P004::changeShowSceneParticle(int i) {
    // A negative index stops all effects with their companions and reports none as running; init
    // uses it to start with a quiet stage.
    if (i < 0) {
        for (int n = 1; n <= kParticleCount; ++n) {
            std::string name = modelText("Particle_%03i", n);
            if (ve::ParticleSystem* main = particle(name)) main->stopSystem();
            for (const char* suffix : kCompanionSuffixes)
                if (ve::ParticleSystem* companion = particle(name + suffix)) companion->stopSystem();
        }
        return false;
    }
    std::string name = modelText("Particle_%03i", i + 1);
    // Each companion is switched by its own state, and names missing from the layout are skipped.
    // The main system further down decides the return value and the sound.
    for (const char* suffix : kCompanionSuffixes) {
        ve::ParticleSystem* companion = particle(name + suffix);
        if (!companion) continue;
        if (companion->isActive())
            companion->stopSystem();
        else
            companion->resetSystem();
    }
    ve::ParticleSystem* main = particle(name);
    if (!main) {
        logLine("changeShowSceneParticle", "no effect " + name + " in the layout");
        return false;
    }
    if (main->isActive()) {
        main->stopSystem();
        return false;
    }
    main->resetSystem();
    // A sound accompanies the start of an effect, not its stop: index 6 plays Game:017, index 3
    // plays Game:015.
    Common::sound.play(i >= kChimeEffectFirst && i <= kChimeEffectLast ? "Game:017" : "Game:015");
    return true;
}

// Starts the closing effects from the beginning or stops them; init calls it with false,
// onDoneClick with true.
void P004::setDoneParticleVisible(bool visible) {
    for (int n = 1; n <= kDoneParticleCount; ++n) {
        ve::ParticleSystem* done = particle(modelText("Particle_done%03i", n));
        if (!done) continue;
        if (visible)
            done->resetSystem();
        else
            done->stopSystem();
    }
}

// --- done ---

void P004::onDoneClick() {
    // The back key and a second tap both see the scene leaving from here on.
    if (!markLeaving()) return;
    m_done = true;
    setEnabled(false, true);
    // The introduction may still be running and would otherwise talk over the closing sounds.
    Common::sound.stop("Game:003");
    Common::sound.play("Common:button");
    Common::sound.play("Game:014");
    setDoneParticleVisible(true);
    // The scene stays alive until its voice has ended, whatever happens meanwhile; a voice
    // that cannot play ends at once.
    retain();
    // The retain has to come before this call, because the callback, and with it the release, may
    // run before the call returns.
    NBUtils::setFinishCallBackWithSound("Game:013", [this](int, const std::string&) {
        // If the scene has left the stage while the voice played, there is nothing to change from,
        // so just the release remains.
        if (isRunning())
            runAfter(kSceneChangeDelay, [] { Loading::gotoScene(GameNumberP002Select, nullptr); });
        // Balances the retain above. It has to stay the last statement, as it may destroy the
        // scene.
        release();
    });
}

// --- the photograph ---

void P004::onSnapshotBefore() {
    PBase::onSnapshotBefore();
    if (m_panel) m_panel->setVisible(false);
    if (ve::Node* next = sub("next")) next->setVisible(false);
    stopFingerPromptAni(false);
}

void P004::onSnapshotClosed() {
    PBase::onSnapshotClosed();
    if (m_panel) m_panel->setVisible(true);
    if (ve::Node* next = sub("next")) next->setVisible(true);
    // The prompt stopped for the photograph returns only while the first-object hint is still due.
    // The empty check also protects back(), which needs at least one element.
    if (g_isFirstCreateShowObject && !getObjectList().empty()) {
        WJSprite* last = getObjectList().back();
        playFingerPromptAni(getSceneJson()->convertToWorldSpace(last->getPosition()));
    }
}
