// Capturing a live show scene into the princess's records.
#include "model/PrincessSaves.h"

#include "model/ModelLayer.h"
#include "model/ModelText.h"
#include "model/PrincessRecords.h"
#include "wj/base/WJSprite.h"
#include "wj/layout/WJLayerJson.h"
#include "wj/skeleton/WJSkeletonAnimation.h"

bool g_isFirstCreateShowObject = true;

namespace {

float userTagOf(ve::Node* node) {
    WJBase* base = WJBase::convertToWJBase(node);
    // A node that does not convert to a WJBase has no user tag, and -1 takes its place.
    return base ? base->getUserTag() : -1.0f;
}

// Everything of a thing but its picture and its tag.
void takePlacement(ShowSceneFreedomThingStruct& thing, ve::Node* node) {
    thing.present = true;
    // Position, scale and z-order are the node's own values relative to its parent, so they fit
    // only under a parent placed the same way.
    thing.x = node->getPositionX();
    thing.y = node->getPositionY();
    thing.scaleX = node->getScaleX();
    thing.zOrder = node->getLocalZOrder();
}

} // namespace

PrincessSaves::PrincessSaves() = default;
PrincessSaves::~PrincessSaves() = default;

void PrincessSaves::setPrinceNode(WJSkeletonAnimation* prince) {
    m_princeNode = prince;
}

// Does nothing whatever the flag; a derived scene that shows a prompt overrides it.
void PrincessSaves::stopFingerPromptAni(bool) {}

void PrincessSaves::savedShowSceneAllThing(int princess, WJLayerJson* layout,
                                           const ve::RefList<WJSprite>& objects, ve::Node* prince,
                                           ModelLayer* model) {
    // Each step looks up the records itself, so an unplayable number passes through all four
    // without effect. A null layout, prince or model is not skipped: it is recorded as absent over
    // what was there before.
    setShowSceneDecorationState(princess, layout);
    setShowSceneObjectState(princess, objects);
    setShowScenePrinceState(princess, prince);
    setShowScenePrincessState(princess, model);
}

void PrincessSaves::setShowSceneDecorationState(int princess, WJLayerJson* layout) {
    if (PrincessRecords* records = PrincessRecords::forPrincess(princess))
        savedToDecorationArray(records->decorations, layout);
}

void PrincessSaves::setShowSceneObjectState(int princess, const ve::RefList<WJSprite>& objects) {
    if (PrincessRecords* records = PrincessRecords::forPrincess(princess))
        savedToObjectArray(records->objects, objects);
}

void PrincessSaves::setShowScenePrinceState(int princess, ve::Node* prince) {
    if (PrincessRecords* records = PrincessRecords::forPrincess(princess))
        savedToPrinceArray(records->prince, prince);
}

void PrincessSaves::setShowScenePrincessState(int princess, ModelLayer* model) {
    if (PrincessRecords* records = PrincessRecords::forPrincess(princess))
        savedToPrincessArray(records->princess, model);
}

void PrincessSaves::savedToDecorationArray(bool* flags, WJLayerJson* layout) {
    for (int i = 0; i < SavedText::kDecorationCount; ++i) {
        // Node names count from 1 with three digits, so flag 0 belongs to decoration001 and flag 9
        // to decoration010. A missing node writes false, so no old flag survives a capture.
        ve::Node* decoration = layout ? layout->getSubNode(modelText("decoration%03i", i + 1)) : nullptr;
        flags[i] = decoration && decoration->isVisible();
    }
}

void PrincessSaves::savedToObjectArray(ShowSceneFreedomThingStruct* things,
                                       const ve::RefList<WJSprite>& objects) {
    // Walks all the record slots and not just the listed objects, so a shorter list also clears
    // the slots behind it: with 3 objects, slots 3 onwards become absent. This relies on the list
    // giving null past its end.
    for (int i = 0; i < SavedText::kObjectCount; ++i) {
        WJSprite* sprite = objects.at(static_cast<size_t>(i));
        if (!sprite) {
            // Only the flag is cleared; the other fields keep old values that mean nothing while
            // it is false.
            things[i].present = false;
            continue;
        }
        things[i].picture = sprite->getSpriteFileName();
        things[i].tag = sprite->getUserTag();
        takePlacement(things[i], sprite);
    }
}

void PrincessSaves::savedToPrinceArray(ShowSceneFreedomThingStruct& thing, ve::Node* prince) {
    // A missing prince keeps his old placement; it is stored but means nothing.
    if (!prince) {
        thing.present = false;
        return;
    }
    thing.picture.clear();
    thing.tag = userTagOf(prince);
    takePlacement(thing, prince);
}

void PrincessSaves::savedToPrincessArray(ShowSceneFreedomThingStruct& thing, ModelLayer* model) {
    // Her placement is split over two nodes: the body inside the model carries position and scale,
    // the model itself the tag and the z-order.
    ve::Node* body = model ? model->getModelSkeleton() : nullptr;
    if (!body) {
        thing.present = false;
        return;
    }
    thing.picture.clear();
    thing.tag = model->getUserTag();
    takePlacement(thing, body);
    // Must follow takePlacement, which has just stored the body's z-order; the model's replaces
    // it.
    thing.zOrder = model->getLocalZOrder();
}
