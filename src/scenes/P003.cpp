// The dressing scene: building, the two pages, item clicks with the prince's comments and
// the princess's reactions, the reset question, the photograph hooks and storing the look.
#include "scenes/P003.h"

#include "config/PrincessTalk.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "model/ModelLayer.h"
#include "model/ModelText.h"
#include "model/NBUtils.h"
#include "model/SelectUILayer.h"
#include "scenes/GameFlags.h"
#include "scenes/GameNumber.h"
#include "scenes/PLoader.h"
#include "sound/Common.h"
#include "wj/base/WJSprite.h"
#include "wj/layout/WJLayerJson.h"
#include "wj/layout/WJLayerJsonPreload.h"
#include "wj/utils/WJUtils.h"

namespace {

constexpr const char* kTag = "WJUtils";
// Seconds the panel waits before it opens on entering, and a speech bubble stays.
constexpr float kPanelOpenDelay = 2.0f;
constexpr float kTalkSeconds = 3.0f;
constexpr float kTalkFadeSeconds = 0.2f;
constexpr int kClickGuardMs = 500;
constexpr int kResetGuardMs = 2000;
// Every third item click a prince talks, every fifth the princess reacts.
constexpr int kTalkEvery = 3;
// Both counts go by accepted item clicks: princes talk on clicks 3, 6, 9 and so on, she reacts on
// 5, 10, 15, and click 15 brings both.
constexpr int kReactEvery = 5;

const char* const kChangeParticles[] = {"Particle_change",        "Particle_changehand",
                                        "Particle_changeshoe",    "Particle_changedress01",
                                        "Particle_changedress02", "Particle_changedress03"};

// The dress-up categories (tiara, earrings, necklace, bracelet) seen best in close-up, and
// those (bracelet, shoe) the banner would cover.
bool isCloseUpCategory(int category) {
    return category == 0 || category == 2 || category == 3 || category == 4;
}
// The two groups overlap in category 4, which is both close-up and without a banner; category 7
// hides the banner while she stays small.
bool hidesBanner(int category) {
    return category == 4 || category == 7;
}

// A missing row gives an empty string, so callers can use the result without a null check.
std::string talkText(const std::string& key) {
    PrincessTalk* row = PrincessTalk::Tem(key);
    return row ? row->text : "";
}

// The registration runs as a side effect of initializing this constant, which puts the scene's two
// functions in the loader's registry before anyone asks for the scene by number.
const bool s_registered =
    PLoader::registerLoader(GameNumberP003Dress, &P003::createSceneNode, &P003::asyncLoadSceneResource);

} // namespace

// --- the registry ---

ve::Layer* P003::createSceneNode(void* param) {
    (void)s_registered;
    return create(param);
}

// Reads the chosen princess at the moment of the call, so g_selectPrincess has to be set before
// preloading starts; otherwise the layout warmed up here is not the one init loads.
void P003::asyncLoadSceneResource() {
    WJLayerJsonPreload::getInstance()->asyncPreload(layoutFile(g_selectPrincess), nullptr, nullptr);
}

P003* P003::create(void* param) {
    auto* scene = new P003();
    return ve::created(scene, scene->init(param));
}

std::string P003::layoutFile(int princess) {
    switch (princess) {
    case 3:
        return "game/json/game_03.json";
    case 4:
        return "game/json/game_04.json";
    default:
        return "game/json/game.json";
    }
}

int P003::getGameNumber() const {
    return GameNumberP003Dress;
}

// --- building ---

bool P003::init(void* param) {
    // The order matters: the princess is copied first because the layout file depends on her, and
    // the layout comes before the panel, model and buttons, which live in it. A missing panel is
    // tolerated, but a missing layout or model makes init fail.
    if (!PBase::init(param)) return false;
    m_princess = g_selectPrincess;
    m_talkCounter = 0;
    m_reactionCounter = 0;
    if (!initSceneJson(layoutFile(m_princess))) return false;
    initWithSelectUILayer();
    if (!initWithModel()) return false;
    initWithNextAndLastButton();
    initPrinceLikeThing();
    stopChangeParticles();
    return true;
}

ve::Node* P003::sub(const std::string& name) const {
    WJLayerJson* layout = getSceneJson();
    return layout ? layout->getSubNode(name) : nullptr;
}

// In the test mode m_panel stays null, which is why the other methods check it before use.
void P003::initWithSelectUILayer() {
    if (g_isTestModelAni) return;
    m_panel = SelectUILayer::create(UIStyleMakeUp);
    if (!m_panel) return;
    getSceneJson()->addChild(m_panel, kPanelZOrder);
    m_panel->setSecondFrameOnClick([this](ve::Node* node, WJTouchEvent*) { onItemClick(node); });
    // Runs when the panel has built its second list. The light comes from what the model wears;
    // the zoom and the banner steps return at once unless the panel is in its dress-up style.
    m_panel->setSecondScorllCreatedCallBack([this] {
        highlightWornItem();
        sizeByCategory();
        bannerByCategory();
    });
}

// Failing here fails init, so a scene that was built has a model. The page buttons and the reset
// answer rely on that and use m_model unchecked.
bool P003::initWithModel() {
    m_model = ModelLayer::create(getSceneJson(), false, m_princess);
    if (!m_model) {
        VE_LOGD(kTag, "%s: %s %d", "initWithModel", "no model of princess", m_princess);
        return false;
    }
    getSceneJson()->addChild(m_model, kModelZOrder);
    // The test mode lays out both placements itself.
    if (!g_isTestModelAni) m_model->changeBigOrSmallModel(ModelSizeSmall, false);
    return true;
}

void P003::initWithNextAndLastButton() {
    WJSprite* next = getSceneJson()->getSubSprite("next");
    WJSprite* last = getSceneJson()->getSubSprite("last");
    if (g_isTestModelAni) {
        if (next) next->setVisible(false);
        if (last) last->setVisible(false);
        return;
    }
    // Places the buttons from the visible area's top right corner. With a right edge of 960 and a
    // top of 640, "next" sits at (900, 580) and "last" at (780, 580).
    const ve::Rect& visible = getVisibleRect();
    ve::Vec2 at(visible.getMaxX() - 60, visible.getMaxY() - 60);
    if (next) {
        next->setPosition(at);
        next->setLocalZOrder(kButtonZOrder);
        next->setOnClick([this](ve::Node*, WJTouchEvent*) { onNextClick(); });
    }
    if (last) {
        last->setPosition(at.x - 120, at.y);
        last->setLocalZOrder(kButtonZOrder);
        last->setOnClick([this](ve::Node*, WJTouchEvent*) { onLastClick(); });
        // The scene starts on the make-up page, from which there is nothing to go back to;
        // onNextClick brings the button up.
        last->setVisible(false);
    }
}

// Puts the princes at the left visible edge and silences them: the particles wait for
// princeTalkCount, the bubbles for princeTalk. Names count from 1, as in Particle_prince001.
void P003::initPrinceLikeThing() {
    if (ve::Node* princes = sub("princeLikeLayer")) princes->setPosition(getVisibleOrigin().x, 0);
    for (int n = 1; n <= kPrinceCount; ++n) {
        if (ve::ParticleSystem* particle =
                getSceneJson()->getSubParticle(modelText("Particle_prince%03i", n)))
            particle->stopSystem();
        if (ve::Node* talk = sub(modelText("princeTalk%03i", n))) talk->setVisible(false);
    }
}

void P003::stopChangeParticles() {
    for (const char* name : kChangeParticles)
        if (ve::ParticleSystem* particle = getSceneJson()->getSubParticle(name)) particle->stopSystem();
}

// --- entering and leaving ---

void P003::onEnter() {
    PBase::onEnter();
    // Puts the first list at its end before the transition is over, so that the callback in
    // onEnterTransitionFinished can run it back to the start.
    if (m_panel && g_isFirstShowMakeUp) m_panel->showFirstScrollEndPos(false);
}

void P003::onEnterTransitionFinished() {
    PBase::onEnterTransitionFinished();
    if (!m_panel) return;
    // The flag is cleared inside the callback, so a scene left before the panel opens keeps the
    // introduction for the next visit.
    m_panel->showInitSecondFrame(0, kPanelOpenDelay, [this] {
        Common::sound.play("Game:001");
        m_model->changeBigOrSmallModel(ModelSizeBig, true);
        if (g_isFirstShowMakeUp) {
            m_panel->showFirstScrollStartPos(true);
            g_isFirstShowMakeUp = false;
        }
    });
}

void P003::onExit() {
    PBase::onExit();
    // The answer handler holds this scene, so the pending question is dropped as the scene leaves.
    m_resetQuestion.forget();
    // The test mode only looks at animations; whatever it shows is no look of hers.
    if (g_isTestModelAni || !m_model) return;
    // The model first writes its state into the princess's array. The call that stores it gets
    // just her number, so the array must be filled before it.
    if (int* saved = ModelLayer::savedLookOf(m_princess)) {
        m_model->savedMakeAndDressVariables(saved);
        savedPrincessMakeAndDressToUserDefault(m_princess);
    }
}

// --- the panel ---

void P003::highlightWornItem() {
    if (!m_panel || !m_model) return;
    // A negative state means nothing of this category is worn, and the light is then turned off
    // instead of being set on an item.
    int worn = m_model->getModelStateInt(m_panel->getNowModelStateSequence());
    m_panel->setVisbleWithSelectStateLight(worn, worn >= 0);
}

void P003::sizeByCategory() {
    // The make-up page is left alone here; its close-up is set when the panel opens and again in
    // onLastClick.
    if (!m_panel || !m_model || m_panel->getUIStyle() != UIStyleDressUp) return;
    m_model->changeBigOrSmallModel(isCloseUpCategory(m_panel->getCategory()) ? ModelSizeBig : ModelSizeSmall,
                                   true);
}

void P003::bannerByCategory() {
    if (!m_panel || m_panel->getUIStyle() != UIStyleDressUp) return;
    if (hidesBanner(m_panel->getCategory()))
        WJUtils::hideAds();
    else
        showGameAds();
}

void P003::onItemClick(ve::Node* node) {
    if (!m_panel || !m_model || !node) return;
    // The guard comes before the counters, so a refused tap neither changes her look nor brings a
    // prince's line closer.
    if (!WJUtils::canClick("clickSecondFrame", kClickGuardMs)) return;
    // Princes go before the princess: princeTalk stops Game:016, the sound of her reaction. The
    // other way round, a click that triggers both would cut off the reaction just started.
    princeTalkCount();
    princessReactionCount();
    int item = node->getTag();
    // The result tells whether the item is on her after the click, and the light follows it.
    bool worn = m_model->changeModelPart(m_panel->getNowModelStateSequence(), item, true);
    m_panel->setVisbleWithSelectStateLight(item, worn);
}

void P003::princeTalkCount() {
    if (++m_talkCounter < kTalkEvery) return;
    m_talkCounter = 0;
    int prince = WJUtils::randomInt(kPrinceCount) + 1;
    if (ve::ParticleSystem* particle =
            getSceneJson()->getSubParticle(modelText("Particle_prince%03i", prince)))
        particle->resetSystem();
    princeTalk(prince);
    if (ve::Node* sprite = sub(modelText("prince%03i", prince)))
        NBUtils::playAniWithBigSmallScale(sprite, 1.0f, 0.8f, 0.5f, 2);
}

void P003::princeTalk(int prince) {
    ve::Node* bubble = sub(modelText("princeTalk%03i", prince));
    ve::Label* text = getSceneJson()->getSubLabel(modelText("talkText%03i", prince));
    // Without a bubble or label the prince stays silent, and running voices and the last-talk
    // record are left untouched.
    if (!bubble || !text) return;
    // Silences the two page introductions and her reaction so that they do not run over the
    // prince's line.
    Common::sound.stop("Game:001");
    Common::sound.stop("Game:002");
    Common::sound.stop("Game:016");
    int talk = WJUtils::randomInt(kPrinceTalkCount) + 1;
    // The words and the voice are the same line.
    text->setString(talkText(modelText("PrinceTalk%03i", talk)));
    // Text and voice pad the number differently: talk 5 is the row PrinceTalk005 but the sound
    // Game:004_5.
    Common::sound.play(modelText("Game:004_%01i", talk));
    m_lastPrince = prince;
    m_lastTalk = talk;
    // A prince who speaks again while his bubble is up starts a fresh bubble rather than
    // losing the new words to the old one's fade.
    bubble->stopAllActions();
    // An earlier bubble may have been stopped in mid-fade or have faded to 0. Show restores
    // visibility but not opacity, so it is set back here.
    bubble->setOpacity(255);
    bubble->runAction(ve::Sequence::create(ve::Show::create(), ve::Delay::create(kTalkSeconds),
                                           ve::FadeOut::create(kTalkFadeSeconds), ve::Hide::create()));
}

void P003::princessReactionCount() {
    if (++m_reactionCounter < kReactEvery) return;
    m_reactionCounter = 0;
    Common::sound.play("Game:016");
    m_model->playModelRandomAni();
}

// --- next and last ---

void P003::onNextClick() {
    // "next" and "last" share this key, so a quick tap on one also holds off the other. The odd
    // spelling has to match in both methods.
    if (!WJUtils::canClick("clickNextOrLastButon", kClickGuardMs)) return;
    Common::sound.play("Common:button");
    if (m_dressUpPage) {
        leaveTo(GameNumberP004Show, nullptr);
        return;
    }
    Common::sound.stop("Game:001");
    Common::sound.play("Game:002");
    m_dressUpPage = true;
    if (m_panel) {
        // On the first visit the list is run to its start once the style change reports back, and
        // the flag is cleared there. Later visits change the style without a callback.
        if (g_isFirstShowDressUp) {
            m_panel->changeSelectUIStyle(UIStyleDressUp, true, [this] {
                g_isFirstShowDressUp = false;
                m_panel->showFirstScrollStartPos(true);
            });
        } else {
            m_panel->changeSelectUIStyle(UIStyleDressUp, false, nullptr);
        }
    }
    if (ve::Node* last = sub("last")) last->setVisible(true);
}

void P003::onLastClick() {
    if (!WJUtils::canClick("clickNextOrLastButon", kClickGuardMs)) return;
    Common::sound.play("Common:background1");
    if (!m_dressUpPage) return;
    Common::sound.play("Game:001");
    Common::sound.stop("Game:002");
    m_dressUpPage = false;
    if (ve::Node* last = sub("last")) last->setVisible(false);
    if (m_panel) m_panel->changeSelectUIStyle(UIStyleMakeUp, false, nullptr);
    // sizeByCategory does nothing in the make-up style, so the close-up is restored by hand.
    m_model->changeBigOrSmallModel(ModelSizeBig, true);
}

// --- the reset question ---

void P003::resetButtonOnClick() {
    Common::sound.play("Common:button01");
    std::string title = talkText("ResetTitle");
    std::string text = talkText("ResetText");
    std::string yes = talkText("Yes");
    std::string no = talkText("No");
    // The four strings are locals so that the pointers handed over stay valid for the whole call.
    m_resetQuestion.ask(title.c_str(), text.c_str(), yes.c_str(), no.c_str(), kResetDialogTag,
                        [this](const char* data) { onResetAnswer(data); });
}

// Just an answer beginning with '1' counts as yes; null, empty text or anything else is a no.
// Since the test for yes comes first, a no does not touch the reset guard.
void P003::onResetAnswer(const char* data) {
    bool yes = data && data[0] == '1';
    if (!yes || !WJUtils::canClick("clickReset", kResetGuardMs)) {
        Common::sound.play("Common:button02");
        return;
    }
    Common::sound.play("Game:011");
    m_model->resetAllModelState(m_princess, true);
    // The open list still marks the item she wore before.
    highlightWornItem();
}

// --- the photograph ---

void P003::onSnapshotBefore() {
    PBase::onSnapshotBefore();
    for (const char* name : {"princeLikeLayer", "last", "next"})
        if (ve::Node* node = sub(name)) node->setVisible(false);
    if (m_panel) m_panel->setVisible(false);
}

void P003::onSnapshotClosed() {
    PBase::onSnapshotClosed();
    if (m_panel) m_panel->setVisible(true);
    if (ve::Node* princes = sub("princeLikeLayer")) princes->setVisible(true);
    // Visibility is worked out from the page again, as onSnapshotBefore hid the button on both
    // pages without noting its state.
    if (ve::Node* last = sub("last")) last->setVisible(m_dressUpPage);
    if (ve::Node* next = sub("next")) next->setVisible(!g_isTestModelAni);
}
