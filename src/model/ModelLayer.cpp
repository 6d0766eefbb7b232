// ModelLayer: creation, the look, effects, placement and the test mode. The fifteen part
// operations are in ModelLayerParts.cpp.
#include "model/ModelLayer.h"

#include <algorithm>
#include <cstdlib>

#include "config/InitModelState.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/base/ProcessReset.h"
#include "engine/platform/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/SkeletonData.h"
#include "model/ModelText.h"
#include "sound/Common.h"
#include "wj/base/WJButton.h"
#include "wj/layout/WJLayerJson.h"
#include "wj/skeleton/WJSkeletonAnimation.h"
#include "wj/utils/WJUtils.h"

// One look per princess, kept for the life of the process, so it outlasts the layers that show it.
// Each place holds the item worn for one part, counted from 0, and -1 means nothing. A -1 in the
// eye's place marks the whole look as not yet made.
int ModelLayer::s_stateWithModel001[kModelStateCount] = {-1, -1, -1, -1, -1, -1, -1, -1,
                                                         -1, -1, -1, -1, -1, -1, -1};
int ModelLayer::s_stateWithModel003[kModelStateCount] = {-1, -1, -1, -1, -1, -1, -1, -1,
                                                         -1, -1, -1, -1, -1, -1, -1};
int ModelLayer::s_stateWithModel004[kModelStateCount] = {-1, -1, -1, -1, -1, -1, -1, -1,
                                                         -1, -1, -1, -1, -1, -1, -1};

namespace {

const char* kTag = "WJUtils";

// A look not yet made: taken from the initial-state table.
const int kNoLook[kModelStateCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

// Tests start every case from a fresh process state; the game never resets.
ve::ProcessResetOnce g_lookReset([] {
    std::fill(std::begin(ModelLayer::s_stateWithModel001), std::end(ModelLayer::s_stateWithModel001), -1);
    std::fill(std::begin(ModelLayer::s_stateWithModel003), std::end(ModelLayer::s_stateWithModel003), -1);
    std::fill(std::begin(ModelLayer::s_stateWithModel004), std::end(ModelLayer::s_stateWithModel004), -1);
    g_selectPrincess = 1;
    g_isTestModelAni = false;
});

// The animations the test mode's first button steps through, by tag 1 to 5.
const char* const kTestAnimations[5] = {"aniHappy02", "aniHappy03", "aniIdle", "aniSurprised", "aniHappy01"};
const char* const kRandomAnimations[4] = {"aniAction", "aniHappy01", "aniHappy02", "aniHappy03"};

// Keeps the tag within 1 to 5: 4 gives 5, and 5 gives 5 % 5 + 1 = 1. The animation button uses tag
// - 1 as an index into kTestAnimations, so a tag outside that range would read past the table.
int nextTestTag(int tag) {
    return tag % 5 + 1;
}

} // namespace

// Hands out the stored array itself, not a copy, so writing through the pointer changes what the
// next layer starts with. Princesses other than 1, 3 and 4 have no array and give null, which
// callers must check.
int* ModelLayer::savedLookOf(int princess) {
    g_lookReset.arm();
    switch (princess) {
    case 1:
        return s_stateWithModel001;
    case 3:
        return s_stateWithModel003;
    case 4:
        return s_stateWithModel004;
    default:
        return nullptr;
    }
}

ModelLayer* ModelLayer::create(WJLayerJson* layout, bool movable, int princess) {
    auto* layer = new ModelLayer();
    return ve::created(layer, layer->initWithLayout(layout, movable, princess));
}

// Writes the look back only when m_saveOnDestroy is set. initWithLayout sets it for a body the
// layer built itself, not for one taken from the layout; there a scene has to fetch the look with
// savedMakeAndDressVariables.
ModelLayer::~ModelLayer() {
    if (m_saveOnDestroy) {
        if (int* saved = savedLookOf(m_princess)) std::copy(std::begin(m_look), std::end(m_look), saved);
    }
    // The body may outlive the layer (it belongs to the layout on the dressing pages).
    if (m_body) {
        // Both handlers capture this layer, so a body that lives on would call into a destroyed
        // object if they stayed set.
        m_body->setEventHandler(nullptr);
        m_body->setCompletionHandler(nullptr);
    }
    // Balances the retain in testModelAni. The click handlers capture the layer as well and must
    // go first, because the layout may still hold the buttons after this release.
    for (WJButton* button : m_testButtons) {
        button->setOnClick(nullptr);
        button->release();
    }
    m_body = nullptr;
    m_hairFront = nullptr;
    m_hairBack = nullptr;
    m_smallModel = nullptr;
}

// The look is loaded before a body is chosen, since both useLayoutModel and createNewModelWithJson
// dress the princess from m_look. False means that the base init failed or no body could be made.
bool ModelLayer::initWithLayout(WJLayerJson* layout, bool movable, int princess) {
    if (!init()) return false;
    g_lookReset.arm();
    m_layout = layout;
    m_princess = princess;
    m_folder = princessFolderName(princess);
    WJUtils::randomize();

    // The look is loaded even in test mode, so whatever a scene saves from this layer is a
    // real look; a princess without a saved array starts from the initial one.
    const int* saved = savedLookOf(princess);
    initMakeAndDressVariables(saved ? saved : kNoLook);

    // Test mode ends here: no body is taken or built, nothing listens for animation events and
    // m_saveOnDestroy is not set, so playing with the buttons does not touch the saved look.
    if (g_isTestModelAni) {
        testModelAni(princess);
        return true;
    }
    if (!useLayoutModel()) {
        // A model that could not be made has no look of its own to save.
        if (!createNewModelWithJson(movable, princess)) return false;
        m_saveOnDestroy = true;
    }
    listenToBody();
    purgeCachedData();
    return true;
}

// The dressing layouts hold the princess in two placements; the close-up one is the model.
bool ModelLayer::useLayoutModel() {
    // Without a layout, or with one that has no bigModel, the answer is false and initWithLayout
    // builds a body instead.
    WJSkeletonAnimation* big = m_layout ? m_layout->getSubSkeleton("bigModel") : nullptr;
    if (!big) return false;
    m_body = big;
    m_smallModel = m_layout->getSubSkeleton("smallModel");
    if (m_smallModel) {
        // The small model is hidden and serves as a marker: its saved position and scale are where
        // changeBigOrSmallModel sends the body.
        m_smallModel->setVisible(false);
        m_smallModel->saveCurrentPosition();
        m_smallModel->saveCurrentScale();
    }
    // Saved before anything moves the body, so that changing back to the big size finds the
    // layout's own placement.
    m_body->saveCurrentPosition();
    m_body->saveCurrentScale();
    m_body->setVisible(true);
    m_body->setOpacityModifyRGB(true);
    m_hairFront = m_layout->getSubSkeleton("modelHairFront");
    m_hairBack = m_layout->getSubSkeleton("modelHairBack");
    if (m_hairBack) m_hairBack->setLocalZOrder(-1);
    m_size = ModelSizeBig;
    // Comes after the hair skeletons are found, because it empties the veil's slot on m_hairBack
    // before dressing the princess.
    initModelAllThing();
    return true;
}

// Builds the body and its two hair skeletons from the princess's files; princess 3 reads
// game/skeleton/modle03/modle03.json and .atlas. Only a missing body makes it fail, as either hair
// skeleton may be absent.
bool ModelLayer::createNewModelWithJson(bool movable, int princess) {
    if (m_layout) {
        if (ve::Node* level = m_layout->getSubSprite("modleLevel")) level->setVisible(false);
    }
    // A layout can mark the princess's place with a skeleton of its own. It is hidden, and the new
    // body takes over its position and both scales.
    WJSkeletonAnimation* placeholder =
        m_layout ? m_layout->getSubSkeleton(modelText("KZSpine_modle%02i", princess)) : nullptr;
    if (placeholder) placeholder->setVisible(false);

    std::string base = modelText("game/skeleton/modle%02i/modle%02i", princess, princess);
    WJSkeletonAnimation* body = WJSkeletonAnimation::createWithFile(base + ".json", base + ".atlas");
    if (!body) {
        VE_LOGD(kTag, "%s: no body skeleton %s", "createNewModelWithJson", base.c_str());
        return false;
    }
    m_body = body;
    if (placeholder) {
        body->setPosition(placeholder->getPosition());
        body->setScaleX(placeholder->getScaleX());
        body->setScaleY(placeholder->getScaleY());
    } else {
        // With no placeholder to copy, the princess stands at half size in the middle of the
        // window's width, 90 above its lower edge.
        body->setPosition(ve::Director::getInstance()->getWinSize().width * 0.5f, 90);
        body->setScale(0.5f);
    }
    addChild(body, 10);

    // As children of the body, the hair skeletons move, scale and mirror with it. The back hair
    // gets order -1 so that it is drawn behind the body.
    m_hairFront = WJSkeletonAnimation::createWithFile(base + "hair.json", base + "hair.atlas");
    if (m_hairFront) {
        m_hairFront->setPosition(0, 0);
        body->addChild(m_hairFront);
    }
    m_hairBack = WJSkeletonAnimation::createWithFile(base + "hairback.json", base + "hairback.atlas");
    if (m_hairBack) {
        m_hairBack->setPosition(0, 0);
        body->addChild(m_hairBack, -1);
    }

    // Started only after all three skeletons exist, so that body and hair begin idling together;
    // hair added later would miss this call.
    playModelAni("aniIdle", true);
    initModelMakeAndDressUpThing();

    if (movable) {
        body->setMoveAble(true);
        body->noClickMoveEffect();
        body->setCustomizeTouchRect(ve::Rect(-200, 0, 400, 1150), true);
        ve::Director* director = ve::Director::getInstance();
        ve::Vec2 origin = director->getVisibleOrigin();
        ve::Size visible = director->getVisibleSize();
        // The margins are uneven. With a visible area of 1000 by 800 at the origin, the rectangle
        // starts at (100, -150) and measures 750 by 550, so x runs from 100 to 850 and y from -150
        // to 400.
        body->setMoveAbleRect(
            ve::Rect(origin.x + 100, origin.y - 150, visible.width - 250, visible.height - 250));
        // A tap mirrors the princess.
        body->setOnClick([](ve::Node* node, WJTouchEvent*) { node->setScaleX(-node->getScaleX()); });
    }
    return true;
}

// The handlers hold a bare pointer to this layer, which is why the destructor clears them. Events
// drive the make-up frames; completions bring the idle animation back.
void ModelLayer::listenToBody() {
    if (!m_body) return;
    m_body->setEventHandler(
        [this](int track, const ve::SkeletonEvent& event) { refreshMakeup(track, event); });
    // When a one-off animation ends the princess goes back to idling. A pass of a looping
    // animation also reports completion; it simply goes on.
    m_body->setCompletionHandler([this](int track, int) {
        // playModelAni puts its animations on track 0, so the end of one on another track does not
        // interrupt what the princess is doing.
        if (track != 0 || !m_body) return;
        ve::Playback* current = m_body->getPlayback(0);
        if (current && current->loop) return;
        playModelAni("aniIdle", true);
    });
}

void ModelLayer::purgeCachedData() {
    ve::Director::getInstance()->purgeCachedData();
}

// --- the look ---

int ModelLayer::getModelStateInt(int sequence) const {
    // A sequence outside the table gives the same -1 as a part with nothing worn, so callers
    // cannot tell the two apart.
    if (sequence < 0 || sequence >= kModelStateCount) return -1;
    return m_look[sequence];
}

// The caller's array must have room for kModelStateCount entries; the size in the parameter is not
// enforced by the language.
void ModelLayer::savedMakeAndDressVariables(int look[kModelStateCount]) const {
    std::copy(std::begin(m_look), std::end(m_look), look);
}

void ModelLayer::initMakeAndDressVariables(const int look[kModelStateCount]) {
    // The eye's entry speaks for the whole look. If it is -1, the other entries are ignored and
    // every part comes from the initial-state table; otherwise all are copied, and a -1 among them
    // stays as nothing worn.
    if (look[ModelStateEye] != -1) {
        std::copy(look, look + kModelStateCount, m_look);
        return;
    }
    for (int i = 0; i < kModelStateCount; ++i)
        m_look[i] = getInitModelMakeAndDressUpStateNo(g_modelCategoryNames[i]);
}

int ModelLayer::getInitModelMakeAndDressUpStateNo(const std::string& partName) const {
    // Princesses 3 and 4 have rows of their own; every other number uses the princessNormal: rows.
    const char* princess = m_princess == 3   ? "princessSnow:"
                           : m_princess == 4 ? "princessFairy:"
                                             : "princessNormal:";
    InitModelState* row = InitModelState::Tem(princess + partName);
    if (!row) {
        VE_LOGD(kTag, "%s: no initial state %s%s", "getInitModelMakeAndDressUpStateNo", princess,
                partName.c_str());
        return -1;
    }
    // The table counts items from 1 and the look from 0: a stateNo of 3 becomes 2, while 0 or less
    // becomes -1, nothing worn.
    return row->stateNo > 0 ? row->stateNo - 1 : -1;
}

void ModelLayer::initModelMakeAndDressUpThing() {
    // The short dress goes on before the long one, so a look with both shows both.
    static const int kOrder[kModelStateCount] = {
        ModelStateEyeBrow,  ModelStateEye,        ModelStateEyeShadow, ModelStateMascara, ModelStateLip,
        ModelStateEarings,  ModelStateNecklace,   ModelStateHair,      ModelStateTiara,   ModelStateVeil,
        ModelStateBracelet, ModelStateDressShort, ModelStateDressLong, ModelStateShoe,    ModelStateBouquet};
    for (int sequence : kOrder) {
        // The entry is cleared only if the change failed, an item was asked for and the entry
        // still holds that item. If changeModelPart has itself put another value there, that value
        // stands.
        int item = m_look[sequence];
        // A stored item that cannot be shown (no table row, no picture) is not kept as worn.
        if (!changeModelPart(sequence, item, false) && item != -1 && m_look[sequence] == item) {
            VE_LOGD(kTag, "%s: %s %d cannot be shown, nothing worn", "initModelMakeAndDressUpThing",
                    g_modelCategoryNames[sequence], item);
            m_look[sequence] = -1;
        }
    }
}

// The accessory slots are emptied first and the look goes on afterwards; in the other order, the
// clearing would take off what had just been put on.
void ModelLayer::initModelAllThing() {
    if (m_body) {
        for (const char* slot :
             {"earingsL", "earingsR", "necklace", "tiara", "braceletL", "braceletR", "bouquet"})
            m_body->clearSlotTexture(slot);
    }
    // The veil hangs on the back hair skeleton, not on the body, so the loop above does not reach
    // it.
    if (m_hairBack) m_hairBack->setSlotAttachmentTexture("veil", nullptr, static_cast<ve::Image*>(nullptr));
    initModelMakeAndDressUpThing();
}

// Replaces the layer's current look with the saved one, so changes not yet saved are lost. The
// fallback rows of the initial-state table are chosen by m_princess, not by the argument.
void ModelLayer::refreshModelAllMakeAndDressUp(int princess) {
    const int* saved = savedLookOf(princess);
    initMakeAndDressVariables(saved ? saved : kNoLook);
    initModelAllThing();
}

// Marking the eye's entry is enough, since initMakeAndDressVariables then ignores the rest.
// Without refresh the layer keeps its present look, and one that saves on destruction writes that
// look back over the mark.
void ModelLayer::resetAllModelState(int princess, bool refresh) {
    if (int* saved = savedLookOf(princess)) saved[ModelStateEye] = -1;
    if (refresh) refreshModelAllMakeAndDressUp(princess);
}

// --- placement ---

void ModelLayer::changeBigOrSmallModel(int size, bool animated) {
    if (size == m_size) return;
    m_size = size;
    if (!m_body) return;
    // It is always m_body that moves; the target only supplies the saved placement. If the layout
    // has no small model the body stays where it is, though m_size has already changed.
    WJBase* target =
        size == ModelSizeSmall ? static_cast<WJBase*>(m_smallModel) : static_cast<WJBase*>(m_body);
    if (!target) return;
    ve::Vec2 position = target->getSavedPosition();
    float scaleX = target->getSavedScaleX();
    float scaleY = target->getSavedScaleY();
    if (!animated) {
        m_body->setPosition(position);
        m_body->setScaleX(scaleX);
        m_body->setScaleY(scaleY);
        return;
    }
    // A second change within the 0.3 seconds would otherwise leave two zooms pulling the body
    // towards different places.
    m_body->stopActionByTag(kSizeActionTag);
    ve::Action* zoom =
        ve::Parallel::create(ve::MoveTo::create(0.3f, position), ve::ScaleTo::create(0.3f, scaleX, scaleY));
    zoom->setTag(kSizeActionTag);
    m_body->runAction(zoom);
}

// --- animation and effects ---

void ModelLayer::playModelAni(const std::string& name, bool loop) {
    // The same animation goes to body and hair so they stay in step; a skeleton that was not found
    // or loaded is skipped.
    for (WJSkeletonAnimation* skeleton : {m_body, m_hairFront, m_hairBack})
        if (skeleton) skeleton->playAnimation(name, loop, 0);
}

void ModelLayer::playModelRandomAni() {
    // Played once, so the completion handler set in listenToBody can return the princess to
    // idling. The 4 has to match the length of kRandomAnimations.
    playModelAni(kRandomAnimations[WJUtils::randomInt(4)], false);
}

// Picks a sound and particles by the kind of part. The range checks rely on the order of the
// ModelState values, so renumbering them changes which effect a part gets. An unlisted sequence
// returns before the sound is played.
void ModelLayer::playChangeParticle(int sequence) {
    const char* sound = "Game:009";
    std::vector<const char*> particles;
    if (sequence >= ModelStateEyeBrow && sequence <= ModelStateHair) {
        sound = "Game:008";
        particles = {"Particle_change"};
    } else if (sequence >= ModelStateTiara && sequence <= ModelStateNecklace) {
        particles = {"Particle_change"};
    } else if (sequence == ModelStateBracelet || sequence == ModelStateShoe) {
        particles = {"Particle_changeshoe"};
    } else if (sequence == ModelStateDressLong || sequence == ModelStateDressShort) {
        sound = "Game:010";
        particles = {"Particle_changedress01", "Particle_changedress02", "Particle_changedress03"};
    } else if (sequence == ModelStateBouquet) {
        particles = {"Particle_changehand"};
    } else {
        return;
    }
    Common::sound.play(sound);
    // The particles belong to the layout, so a layer without one plays the sound alone.
    if (!m_layout) return;
    for (const char* name : particles)
        if (ve::ParticleSystem* particle = m_layout->getSubParticle(name)) particle->resetSystem();
}

// Events carry their frame as a decimal string; an event without one says nothing.
void ModelLayer::refreshMakeup(int, const ve::SkeletonEvent& event) {
    if (!event.data || event.stringValue.empty()) return;
    char* end = nullptr;
    long frame = std::strtol(event.stringValue.c_str(), &end, 10);
    // The whole text must be a number from 0 to 9: "3" is taken, while "3a" and "12" are dropped
    // and the make-up keeps its last frame.
    if (*end != '\0' || frame < 0 || frame > 9) return;
    const std::string& name = event.data->name;
    // Only the start of the name is compared, so an event whose name goes on after eyeL still
    // counts for the left eye.
    if (name.compare(0, 4, "eyeL") == 0) {
        // The frame is remembered for isPlayingAniEvent, and eye shadow and mascara both get it so
        // that they follow the same eyelid.
        m_eyeLeftFrame = static_cast<int>(frame);
        applyMakeupFrame(ModelStateEyeShadow, "L", m_eyeLeftFrame);
        applyMakeupFrame(ModelStateMascara, "L", m_eyeLeftFrame);
    } else if (name.compare(0, 4, "eyeR") == 0) {
        m_eyeRightFrame = static_cast<int>(frame);
        applyMakeupFrame(ModelStateEyeShadow, "R", m_eyeRightFrame);
        applyMakeupFrame(ModelStateMascara, "R", m_eyeRightFrame);
    } else if (name.compare(0, 3, "lip") == 0) {
        m_lipFrame = static_cast<int>(frame);
        applyMakeupFrame(ModelStateLip, "", m_lipFrame);
    }
}

// Frame 1 counts as the resting frame: a last event of 0 or of 2 to 9 means that the eye or the
// lips are in motion. Names other than these three give false.
bool ModelLayer::isPlayingAniEvent(const std::string& name) const {
    if (name == "eyeR") return m_eyeRightFrame != 1;
    if (name == "eyeL") return m_eyeLeftFrame != 1;
    if (name == "lip") return m_lipFrame != 1;
    return false;
}

// --- the developer's test mode ---

void ModelLayer::testModelAni(int) {
    if (!m_layout) return;
    WJSkeletonAnimation* big = m_layout->getSubSkeleton("bigModel");
    WJSkeletonAnimation* small = m_layout->getSubSkeleton("smallModel");
    // Moves the two models 100 apart from their places in opposite directions so that both can be
    // watched.
    if (big) big->setPositionX(big->getPositionX() - 100);
    if (small) small->setPositionX(small->getPositionX() + 100);

    ve::Director* director = ve::Director::getInstance();
    float x = director->getVisibleOrigin().x + 60;
    float y = director->getWinSize().height * 0.5f + 40;
    WJButton* animations = WJButton::create("button/reset.png");
    WJButton* skins = WJButton::create("button/award.png");
    // If either picture is missing, neither button is added.
    if (!animations || !skins) return;
    animations->setPosition(x, y);
    animations->setTag(m_testAnimationTag);
    skins->setPosition(x, y - 120);
    skins->setTag(m_testSkinTag);
    m_layout->addChild(animations, 1000);
    m_layout->addChild(skins, 1000);
    for (WJButton* button : {animations, skins}) {
        // The layer's own hold keeps the buttons alive until its destructor has cleared their
        // click handlers, even if the layout lets them go earlier.
        button->retain();
        m_testButtons.push_back(button);
    }

    animations->setOnClick([this](ve::Node* node, WJTouchEvent*) {
        // Plays the animation of the current tag, then moves on: at tag 1 a tap plays aniHappy02
        // and leaves 2 for the next tap.
        const char* name = kTestAnimations[m_testAnimationTag - 1];
        for (const char* model : {"bigModel", "smallModel"})
            if (WJSkeletonAnimation* skeleton = m_layout->getSubSkeleton(model))
                skeleton->playAnimation(name, true, 0);
        m_testAnimationTag = nextTestTag(m_testAnimationTag);
        node->setTag(m_testAnimationTag);
    });
    skins->setOnClick([this](ve::Node* node, WJTouchEvent*) {
        // Tag 2 asks for the skin hair002; after hair005 the round starts again at hair001.
        std::string skin = modelText("hair%03i", m_testSkinTag);
        // The hairstyles live on the hair skeletons of each model.
        for (const char* model : {"bigModel", "smallModel", "modelHairFront", "modelHairBack"})
            applyTestSkin(m_layout->getSubSkeleton(model), skin);
        m_testSkinTag = nextTestTag(m_testSkinTag);
        node->setTag(m_testSkinTag);
    });
}

// A skeleton the layout lacks arrives here as null and is passed over. The setup pose is restored
// before the wanted skin goes on, so each hairstyle starts from the same pose and not from what
// the last one left.
void ModelLayer::applyTestSkin(WJSkeletonAnimation* model, const std::string& skin) {
    if (!model) return;
    model->useSkin("");
    model->restoreSetupPose();
    model->useSkin(skin);
}
