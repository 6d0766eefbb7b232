// ModelLayer: the princess herself. Three skeletal characters (body, front hair, back hair)
// whose slot pictures are swapped to show every make-up and dress-up choice, and the look
// they show: fifteen item indices in ModelStateSequence order (-1 for nothing worn).
//
// Two ways to get the skeletons: the dressing-scene layouts carry them ("bigModel" with
// "modelHairFront" and "modelHairBack", and a "smallModel" that marks the full-figure
// placement); every other layout only marks where the princess stands, and the layer builds
// its own from "game/skeleton/modleNN/". The layer keeps the make-up in step with the body's
// blink and mouth events, plays the change particles and sounds of the layout, zooms between
// close-up and full figure, and plays idle and happy animations.
//
// Stored looks and table rows are outside input: an item index without a table row or
// picture changes nothing and reports false. A hair skeleton that cannot be made is left out
// by every operation; a body that cannot be made fails the creation.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/base/Retained.h"
#include "model/ModelState.h"
#include "wj/base/WJLayer.h"

namespace ve {
struct SkeletonEvent;
}

class WJButton;
class WJLayerJson;
class WJSkeletonAnimation;

class ModelLayer : public WJLayer {
public:
    // The looks of princesses 1, 3 and 4 between scenes; all -1 at process start. Element 1
    // (the eye) at -1 means the princess has no look yet.
    static int s_stateWithModel001[kModelStateCount];
    static int s_stateWithModel003[kModelStateCount];
    static int s_stateWithModel004[kModelStateCount];
    // The saved look of princess 1, 3 or 4; null for any other number.
    static int* savedLookOf(int princess);

    // Action tag of the zoom between close-up and full figure.
    static constexpr int kSizeActionTag = 9090;

    // Autoreleased; null when the body skeleton cannot be made. The layout is not retained:
    // the layer is meant to live inside it.
    static ModelLayer* create(WJLayerJson* layout, bool movable, int princess);
    ~ModelLayer() override;

    // --- the fifteen parts: item index from 0 (or -1) and whether the player chose it ---
    // True when the item is now shown as worn.
    bool changeModelEyeBrow(int index, bool animate);
    bool changeModelEye(int index, bool animate);
    bool changeModelEyeShadow(int index, bool animate);
    bool changeModelMascara(int index, bool animate);
    bool changeModelLip(int index, bool animate);
    bool changeModelHair(int index, bool animate);
    bool changeModelTiara(int index, bool animate);
    bool changeModelVeil(int index, bool animate);
    bool changeModelEarings(int index, bool animate);
    bool changeModelNecklace(int index, bool animate);
    bool changeModelBracelet(int index, bool animate);
    bool changeModelDressLong(int index, bool animate);
    bool changeModelDressShort(int index, bool animate);
    bool changeModelShoe(int index, bool animate);
    bool changeModelBouquet(int index, bool animate);
    // The operation of the part; false for a sequence outside 0 to 14.
    bool changeModelPart(int sequence, int index, bool animate);

    // --- the look ---
    // -1 for a sequence outside 0 to 14.
    int getModelStateInt(int sequence) const;
    void savedMakeAndDressVariables(int look[kModelStateCount]) const;
    // Copies the look in; when look[1] is -1 every part comes from the initial-state table.
    void initMakeAndDressVariables(const int look[kModelStateCount]);
    // The first item of a part for this princess, from the initial-state table; -1 when the
    // table says nothing is worn or has no row (logged).
    int getInitModelMakeAndDressUpStateNo(const std::string& partName) const;
    // Re-applies the whole look without effects.
    void initModelMakeAndDressUpThing();
    // Clears the jewellery, bouquet and veil, then re-applies the look.
    void initModelAllThing();
    // Loads the saved look of princess 1, 3 or 4 (other numbers: the initial look) and
    // re-applies everything.
    void refreshModelAllMakeAndDressUp(int princess);
    // Forgets the princess's saved look; with refresh, shows her initial look.
    void resetAllModelState(int princess, bool refresh);

    // --- placement (dressing-scene layouts only) ---
    void changeBigOrSmallModel(int size, bool animated);
    int getModelSizeState() const { return m_size; }

    // --- animation and effects ---
    // On track 0 of the body, the front hair and the back hair.
    void playModelAni(const std::string& name, bool loop);
    // "aniAction", "aniHappy01", "aniHappy02" or "aniHappy03" once; idle follows.
    void playModelRandomAni();
    // The change sound and particles of a part.
    void playChangeParticle(int sequence);
    // Every event of the body's animations: blink ("eyeL", "eyeR") and mouth ("lip") frames.
    void refreshMakeup(int track, const ve::SkeletonEvent& event);
    // True while that eye is closed or the mouth is open.
    bool isPlayingAniEvent(const std::string& name) const;
    int getEyeLeftFrame() const { return m_eyeLeftFrame; }
    int getEyeRightFrame() const { return m_eyeRightFrame; }
    int getLipFrame() const { return m_lipFrame; }

    // --- parts of the model ---
    WJSkeletonAnimation* getModelSkeleton() const { return m_body; }
    // Null when the hair skeleton could not be made.
    WJSkeletonAnimation* getModelHairFront() const { return m_hairFront; }
    WJSkeletonAnimation* getModelHairBack() const { return m_hairBack; }
    WJLayerJson* getLayout() const { return m_layout; }
    int getPrincessNumber() const { return m_princess; }
    const std::string& getPrincessFolder() const { return m_folder; }
    // True when the layer built its own skeletons; it then saves its look when destroyed.
    bool isSaveOnDestroy() const { return m_saveOnDestroy; }

    // --- the developer's test mode ---
    // Both layout models side by side, with buttons that step through the animations and the
    // hairstyle skins.
    void testModelAni(int princess);
    // The tags the two test buttons show next (1 to 5).
    int getTestAnimationTag() const { return m_testAnimationTag; }
    int getTestSkinTag() const { return m_testSkinTag; }

protected:
    ModelLayer() = default;
    bool initWithLayout(WJLayerJson* layout, bool movable, int princess);

private:
    bool useLayoutModel();
    bool createNewModelWithJson(bool movable, int princess);
    void listenToBody();
    void purgeCachedData();

    // The take-off rule of parts that can be taken off: the worn item chosen again, or -1
    // when a look is re-applied.
    bool takesOff(int sequence, int index, bool animate) const;
    // Clears the slots and the part's value; false (nothing worn).
    bool takeOff(int sequence, WJSkeletonAnimation* skeleton, std::initializer_list<const char*> slots);
    // The value becomes the index, the change effects play when the player chose it.
    void finishChange(int sequence, int index, bool animate);
    // Two body slots whose pictures must both exist (eyebrows, eyes, shoes).
    bool changePair(int sequence, const char* routine, const char* slotL, const char* slotR,
                    const std::string& pathL, const std::string& pathR, int index, bool animate);
    // Two body slots each shown when its picture exists (earrings, bracelets).
    bool changeEachSide(int sequence, const char* routine, const char* slotL, const char* slotR,
                        const std::string& pathL, const std::string& pathR, int index, bool animate);
    // One body slot that can be taken off (necklace, bouquet).
    bool changeSingle(int sequence, const char* routine, const char* slot, const std::string& path, int index,
                      bool animate);
    // Make-up drawn in a blink or mouth frame (eye shadow, mascara, lip).
    bool changeFramed(int sequence, const char* routine, int index, bool animate);
    std::string framedPath(int sequence, const char* side, int frame, int item) const;
    void applyMakeupFrame(int sequence, const char* side, int frame);
    // The long or the short dress; the other one comes off when the player chooses.
    bool changeDress(int sequence, int index, bool animate);
    void applyTestSkin(WJSkeletonAnimation* model, const std::string& skin);

    WJLayerJson* m_layout = nullptr;             // not retained: the layer lives in it
    ve::Retained<WJSkeletonAnimation> m_body;
    ve::Retained<WJSkeletonAnimation> m_hairFront;  // may be null
    ve::Retained<WJSkeletonAnimation> m_hairBack;   // may be null
    ve::Retained<WJSkeletonAnimation> m_smallModel; // dressing layouts only
    int m_size = ModelSizeBig;
    int m_princess = 1;
    std::string m_folder;
    int m_look[kModelStateCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int m_eyeLeftFrame = 1;
    int m_eyeRightFrame = 1;
    int m_lipFrame = 1;
    bool m_saveOnDestroy = false;
    int m_testAnimationTag = 5;
    int m_testSkinTag = 1;
    std::vector<WJButton*> m_testButtons; // retained
};
