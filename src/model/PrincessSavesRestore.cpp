// Putting a princess's records back into a scene. Stored records are outside input: a
// picture that no longer exists, a prince without a skeleton or a placement made of
// nonsense is left out with a log line, and everything else is still shown.
#include "model/PrincessSaves.h"

#include <cmath>

#include "engine/base/Log.h"
#include "model/ModelLayer.h"
#include "model/ModelText.h"
#include "model/PrincessRecords.h"
#include "wj/base/WJSprite.h"
#include "wj/layout/WJLayerJson.h"
#include "wj/skeleton/WJSkeletonAnimation.h"
#include "wj/utils/WJUtils.h"

namespace {

// Skeleton folders are numbered with two digits from 1.
constexpr int kPrinceLimit = 99;

// The text is passed as an argument to a fixed "%s: %s", so a percent sign in a stored path is
// printed and not taken as a format.
void logSkipped(const char* routine, const std::string& what) {
    ve::log(ve::LogPriority::Debug, "WJUtils", "%s: %s", routine, what.c_str());
}

// A stored picture names a resource: relative, never climbing out of the resource folders.
bool isResourcePicture(const std::string& path) {
    // The empty test comes first, because path[0] is only worth looking at when there is a first
    // character.
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos) return false;
    std::vector<std::string> levels;
    WJUtils::split(path, "/", levels);
    // Whole levels are compared: "game/../x.png" is refused, while "game/a..b.png" goes on to the
    // file test.
    for (const std::string& level : levels)
        if (level == "..") return false;
    return WJUtils::fileExists(path);
}

void mirror(ve::Node* node) {
    node->setScaleX(-node->getScaleX());
}

} // namespace

// The princess herself is not placed here. Her record is applied to a ModelLayer, which
// refrushPrincessModelState does.
void PrincessSaves::showShowSceneAllThing(int princess, WJLayerJson* layout, bool movable) {
    PrincessRecords* records = PrincessRecords::forPrincess(princess);
    if (!records || !layout) return;
    showShowSceneDecoration(records->decorations, SavedText::kDecorationCount, layout);
    showShowSceneObject(records->objects, layout, movable);
    showShowScenePrince(records->prince, layout, movable);
}

// Flag i belongs to the node numbered i + 1, so flags[0] drives "decoration001" and flags[9]
// "decoration010". A layout without one of these nodes skips that flag. The flags array must hold
// at least the smaller of count and 10 entries.
void PrincessSaves::showShowSceneDecoration(const bool* flags, int count, WJLayerJson* layout) {
    if (!layout) return;
    for (int i = 0; i < count && i < SavedText::kDecorationCount; ++i) {
        if (ve::Node* decoration = layout->getSubNode(modelText("decoration%03i", i + 1)))
            decoration->setVisible(flags[i]);
    }
}

// The records pointer must lead to 20 entries, since the loop visits every slot whatever is in it.
void PrincessSaves::showShowSceneObject(const ShowSceneFreedomThingStruct* records, WJLayerJson* layout,
                                        bool movable) {
    if (!layout) return;
    for (int i = 0; i < SavedText::kObjectCount; ++i) {
        const ShowSceneFreedomThingStruct& record = records[i];
        // An unused slot is skipped, not taken as the end, because used slots may follow it.
        if (!record.present) continue;
        // Left out here, the object is not in the list either, so it is not stored again.
        WJSprite* sprite = isResourcePicture(record.picture) ? WJSprite::create(record.picture) : nullptr;
        // Null stands for both cases: a picture refused by isResourcePicture and a sprite that
        // could not be created.
        if (!sprite) {
            logSkipped("showShowSceneObject", "object picture missing, object left out: " + record.picture);
            continue;
        }
        sprite->setPosition(record.x, record.y);
        // The sign of the stored scale carries the mirroring, so an object saved with -1 comes
        // back flipped.
        sprite->setScaleX(record.scaleX);
        sprite->setUserTag(record.tag);
        layout->addChild(sprite, record.zOrder);
        // Objects are appended and the list is not emptied first, so calls for several princesses
        // add up. removeObjectFromVector only acts on sprites found in this list, so an object
        // that can be thrown away has to be in it.
        getObjectList().pushBack(sprite);
        if (movable) setObjectEvent(sprite);
    }
}

void PrincessSaves::showShowScenePrince(const ShowSceneFreedomThingStruct& record, WJLayerJson* layout,
                                        bool movable) {
    if (!record.present || !layout) return;
    // This test must stay before the cast below, because converting NaN or a float outside the int
    // range is undefined. Tags from 0 up to but not including 99 pass.
    if (!std::isfinite(record.tag) || record.tag < 0 || record.tag >= kPrinceLimit) {
        logSkipped("showShowScenePrince", "no prince has the stored index");
        return;
    }
    // The cast drops the fraction and the folder number is one higher: tag 0 loads prince01 and
    // tag 98 loads prince99.
    int index = static_cast<int>(record.tag);
    std::string json = modelText("game/skeleton/prince%02i/prince%02i.json", index + 1, index + 1);
    std::string atlas = modelText("game/skeleton/prince%02i/prince%02i.atlas", index + 1, index + 1);
    WJSkeletonAnimation* prince = WJSkeletonAnimation::createWithFile(json, atlas);
    // Leaving here, before the two setters, keeps the current prince and his node as they were
    // when the skeleton cannot be loaded.
    if (!prince) {
        logSkipped("showShowScenePrince", "prince skeleton missing: " + json);
        return;
    }
    setCurrentPrince(index);
    setPrinceNode(prince);
    prince->setPosition(record.x, record.y);
    prince->setScaleX(record.scaleX);
    // Only the horizontal scale is stored. Its absolute value gives the height, so a mirrored
    // prince with -0.8 gets 0.8 here and stays upright.
    prince->setScaleY(std::fabs(record.scaleX));
    prince->setUserTag(record.tag);
    layout->addChild(prince, record.zOrder);
    prince->playAnimation("aniIdle", true, 0);
    if (movable) {
        prince->setMoveAble(true);
        prince->noClickMoveEffect();
        // A click mirrors him as it does an object, but no touch-ended handler is set here, so
        // letting him go outside the screen does not remove him.
        prince->setOnClick([](ve::Node* node, WJTouchEvent*) { mirror(node); });
    }
}

void PrincessSaves::refrushPrincessModelState(int princess, ModelLayer* model, bool movable) {
    if (PrincessRecords* records = PrincessRecords::forPrincess(princess))
        showShowScenePrincess(records->princess, model, movable);
}

void PrincessSaves::showShowScenePrincess(const ShowSceneFreedomThingStruct& record, ModelLayer* model,
                                          bool) {
    // A null model ends up as a null body, so the single test below covers both.
    ve::Node* body = model ? model->getModelSkeleton() : nullptr;
    if (!record.present || !body) return;
    // Tag and z-order go to the model layer, while position and scale go to the skeleton inside
    // it.
    model->setUserTag(record.tag);
    body->setPosition(record.x, record.y);
    body->setScaleX(record.scaleX);
    body->setScaleY(std::fabs(record.scaleX));
    model->setLocalZOrder(record.zOrder);
}
