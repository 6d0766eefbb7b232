// PrincessSaves: how a scene keeps a princess's look and show scene. It captures them from
// the live scene into the princess's process-wide records, puts them back into a scene,
// gives show-scene objects their drag, mirror and throw-away behaviour, and writes the
// records to and reads them from the persistent key/value store (one key per record, each
// flushed at once, so a look or scene survives the process being killed right after).
//
// The scene base derives from it: it also holds the scene's object list (each object
// retained while listed), its current prince and the prince node. Every operation takes
// the princess number (1, 3 or 4); any other number makes it do nothing.
#pragma once

#include "engine/base/RefList.h"
#include "engine/base/Retained.h"
#include "model/ShowSceneFreedomThingStruct.h"

namespace ve {
class Node;
}
class ModelLayer;
class WJLayerJson;
class WJSkeletonAnimation;
class WJSprite;

// Set at process start; cleared the first time the player drags a show-scene object.
extern bool g_isFirstCreateShowObject;

class PrincessSaves {
public:
    PrincessSaves();
    virtual ~PrincessSaves();
    PrincessSaves(const PrincessSaves&) = delete;
    PrincessSaves& operator=(const PrincessSaves&) = delete;

    // --- the scene's show-scene state ---
    ve::RefList<WJSprite>& getObjectList() { return m_objectList; }
    int getCurrentPrince() const { return m_currentPrince; }
    void setCurrentPrince(int prince) { m_currentPrince = prince; }
    // Retained while held.
    WJSkeletonAnimation* getPrinceNode() const { return m_princeNode; }
    void setPrinceNode(WJSkeletonAnimation* prince);

    // The scene base's finger prompt; nothing here.
    virtual void stopFingerPromptAni(bool fade);

    // --- capture: live scene -> records ---
    // Decorations, objects, prince and princess, in this order. The princess is kept as her
    // model's user tag and local z-order with her body's position and scale x.
    void savedShowSceneAllThing(int princess, WJLayerJson* layout, const ve::RefList<WJSprite>& objects,
                                ve::Node* prince, ModelLayer* model);
    void setShowSceneDecorationState(int princess, WJLayerJson* layout);
    void setShowSceneObjectState(int princess, const ve::RefList<WJSprite>& objects);
    void setShowScenePrinceState(int princess, ve::Node* prince);
    void setShowScenePrincessState(int princess, ModelLayer* model);
    static void savedToDecorationArray(bool* flags, WJLayerJson* layout);
    static void savedToObjectArray(ShowSceneFreedomThingStruct* things, const ve::RefList<WJSprite>& objects);
    static void savedToPrinceArray(ShowSceneFreedomThingStruct& thing, ve::Node* prince);
    static void savedToPrincessArray(ShowSceneFreedomThingStruct& thing, ModelLayer* model);

    // --- restore: records -> scene ---
    // Decorations, objects and prince, in this order.
    void showShowSceneAllThing(int princess, WJLayerJson* layout, bool movable);
    void showShowSceneDecoration(const bool* flags, int count, WJLayerJson* layout);
    void showShowSceneObject(const ShowSceneFreedomThingStruct* records, WJLayerJson* layout, bool movable);
    void showShowScenePrince(const ShowSceneFreedomThingStruct& record, WJLayerJson* layout, bool movable);
    // Her placement on the model (the look is the model's own).
    void refrushPrincessModelState(int princess, ModelLayer* model, bool movable);
    void showShowScenePrincess(const ShowSceneFreedomThingStruct& record, ModelLayer* model, bool movable);

    // --- show-scene objects ---
    // Draggable; a click mirrors it; released outside the visible rectangle it is thrown away.
    void setObjectEvent(WJSprite* sprite);
    // Leaves the list, falls off the screen turning, and is removed.
    void removeObjectFromVector(WJSprite* sprite);

    // --- persist: records -> store, each key flushed at once ---
    // Her look: the model's saved array.
    void savedPrincessMakeAndDressToUserDefault(int princess);
    void savedShowSceneDecorationToUserDefault(int princess);
    // The first k object records, k the number of objects in the scene's list (at most 20).
    void savedShowSceneObjectToUserDefault(int princess);
    void savedShowScenePrinceToUserDefault(int princess);
    void savedShowScenePrincessToUserDefault(int princess);
    // Decorations, objects, prince, princess, in this order.
    void savedShowSceneAllThingToUserDefault(int princess);

    // --- load: store -> records; an absent key leaves its record as it is ---
    // Look, decorations, objects, prince, princess, in this order.
    static void setAllThingFromUserDefault(int princess);
    static void setPrincessMakeAndDressFromUserDefault(int princess);
    static void setShowSceneDecorationFromUserDefault(int princess);
    static void setShowSceneObjectFromUserDefault(int princess);
    static void setShowScenePrinceFromUserDefault(int princess);
    static void setShowScenePrincessFromUserDefault(int princess);
    // Loads princesses 1, 3 and 4 the first time it is called in a process; true then.
    static bool loadAllPrincessesOnce();

private:
    ve::RefList<WJSprite> m_objectList;
    int m_currentPrince = -1;
    ve::Retained<WJSkeletonAnimation> m_princeNode;
};
