// ModelLayer: the fifteen part operations. Each looks up what it needs (table row, picture
// files) before it changes anything, so an item without a row or a picture leaves the
// princess and her look as they were.
#include <vector>

#include "config/PrincessDressLongConfig.h"
#include "config/PrincessDressShortConfig.h"
#include "config/PrincessHairConfig.h"
#include "engine/base/Log.h"
#include "engine/io/Image.h"
#include "model/ModelLayer.h"
#include "model/ModelText.h"
#include "model/NBUtils.h"
#include "wj/skeleton/WJSkeletonAnimation.h"

namespace {

// The log tag for the messages about items that have no picture or table row.
const char* kTag = "WJUtils";
// Every slot picture is loaded in this texture format; it is the third argument of setSlotTexture
// in showPicture.
const char* kFormat = "RGBA8888";

// Picture numbers are written with three digits; anything else cannot name a picture.
bool isItemIndex(int index) {
    // The range includes -1, the value for nothing worn, so that re-applying a look can pass it.
    // Operations that cannot work with -1 test for it themselves.
    return index >= -1 && index < 998;
}

// The number an item's pictures carry (from 1); 0, which no picture has, for an index that
// cannot be an item (so building its path never overflows).
int itemNumber(int index) {
    // Item indices count from 0 and picture files from 1: index 4 gives 5, written as 005 in a
    // path. Index -1 gives 0.
    return isItemIndex(index) ? index + 1 : 0;
}

// Answers true when the file is absent and logs the routine and path, so callers can use it
// directly as an early-return condition.
bool pictureMissing(const char* routine, const std::string& path) {
    if (NBUtils::isFileExists(path)) return false;
    VE_LOGD(kTag, "%s: no picture %s", routine, path.c_str());
    return true;
}

// A null skeleton is skipped silently, because either hair skeleton may be missing. The caller
// then still records the item as worn.
void showPicture(WJSkeletonAnimation* skeleton, const char* slot, const std::string& path) {
    if (skeleton) skeleton->setSlotTexture(slot, path, kFormat, false);
}

void clearPicture(WJSkeletonAnimation* skeleton, const char* slot) {
    if (skeleton) skeleton->clearSlotTexture(slot);
}

// Make-up drawn per blink or mouth frame: folder number and name, and the event whose frame
// each side follows.
struct FramedPart {
    int folderNumber;
    const char* name;
    // A null side ends the list. An empty string is a real side whose slot and pictures carry no L
    // or R, as for the lip.
    const char* sides[2];
    const char* events[2];
};

// The rows are static, so the returned pointer stays valid after the call. Null means that the
// part is not drawn per frame, and callers must test for it.
const FramedPart* framedPart(int sequence) {
    static const FramedPart kEyeShadow = {3, "eyeShadow", {"L", "R"}, {"eyeL", "eyeR"}};
    static const FramedPart kMascara = {4, "mascara", {"L", "R"}, {"eyeL", "eyeR"}};
    static const FramedPart kLip = {5, "lip", {"", nullptr}, {"lip", nullptr}};
    switch (sequence) {
    case ModelStateEyeShadow:
        return &kEyeShadow;
    case ModelStateMascara:
        return &kMascara;
    case ModelStateLip:
        return &kLip;
    default:
        return nullptr;
    }
}

} // namespace

std::string ModelLayer::framedPath(int sequence, const char* side, int frame, int item) const {
    const FramedPart* part = framedPart(sequence);
    // An item of -1 is allowed here: it gives number 000, which matches no picture, so the
    // caller's file check fails. For the lip, frame 2 and item 4 the path ends in
    // "05_lip/lip/lip2/lip005.png".
    if (!part) return "";
    // "game/02_makeup/<folder>/03_eyeShadow/eyeShadow/eyeShadowL1/eyeShadowL001.png"
    return modelText("game/02_makeup/%s/%02i_%s/%s/%s%s%i/%s%s%03i.png", m_folder.c_str(), part->folderNumber,
                     part->name, part->name, part->name, side, frame, part->name, side, itemNumber(item));
}

bool ModelLayer::takesOff(int sequence, int index, bool animate) const {
    // With item 3 worn, choosing 3 with animate takes it off, while re-applying 3 without animate
    // puts it on again. That is why code that only restores a look must pass animate as false.
    return (index == m_look[sequence] && animate) || (index == -1 && !animate);
}

// The common end of a successful change. Callers reach it only after their lookups have succeeded,
// so a failed change never alters the stored value or plays effects.
void ModelLayer::finishChange(int sequence, int index, bool animate) {
    m_look[sequence] = index;
    if (animate) playChangeParticle(sequence);
    purgeCachedData();
}

// The false result is the normal outcome here, since the operations report whether the item is now
// worn. A caller cannot tell a removal from a missing picture by the result alone.
bool ModelLayer::takeOff(int sequence, WJSkeletonAnimation* skeleton,
                         std::initializer_list<const char*> slots) {
    for (const char* slot : slots) clearPicture(skeleton, slot);
    m_look[sequence] = -1;
    purgeCachedData();
    return false;
}

// A pair has no take-off rule. Index -1 passes the range test but becomes number 000, finds no
// picture and leaves the slots and the stored value unchanged.
bool ModelLayer::changePair(int sequence, const char* routine, const char* slotL, const char* slotR,
                            const std::string& pathL, const std::string& pathR, int index, bool animate) {
    if (!m_body || !isItemIndex(index)) return false;
    // Both files are checked before either slot changes, so an item with only one picture cannot
    // leave two different items on the left and right.
    if (pictureMissing(routine, pathL) || pictureMissing(routine, pathR)) return false;
    showPicture(m_body, slotL, pathL);
    showPicture(m_body, slotR, pathR);
    finishChange(sequence, index, animate);
    return true;
}

bool ModelLayer::changeEachSide(int sequence, const char* routine, const char* slotL, const char* slotR,
                                const std::string& pathL, const std::string& pathR, int index, bool animate) {
    if (!m_body || !isItemIndex(index)) return false;
    // This must come before the file checks: index -1 has no picture, so a removal would otherwise
    // end as a missing item and leave the old pictures in place.
    if (takesOff(sequence, index, animate)) return takeOff(sequence, m_body, {slotL, slotR});
    bool hasL = NBUtils::isFileExists(pathL);
    bool hasR = NBUtils::isFileExists(pathR);
    // Neither side: the item does not exist, and what is worn stays on.
    if (!hasL && !hasR) {
        // Called only for its log message, which names the left path although both sides are
        // missing.
        pictureMissing(routine, pathL);
        return false;
    }
    // An empty path marks a side without a picture. That slot is cleared, so when an item with
    // only a left picture replaces a full pair, the old right piece does not stay visible.
    for (auto side : {std::make_pair(slotL, hasL ? pathL : ""), std::make_pair(slotR, hasR ? pathR : "")}) {
        if (side.second.empty())
            clearPicture(m_body, side.first);
        else
            showPicture(m_body, side.first, side.second);
    }
    finishChange(sequence, index, animate);
    return true;
}

bool ModelLayer::changeSingle(int sequence, const char* routine, const char* slot, const std::string& path,
                              int index, bool animate) {
    if (!m_body || !isItemIndex(index)) return false;
    // As in changeEachSide, removal is decided before the picture is looked up, because -1 has no
    // file.
    if (takesOff(sequence, index, animate)) return takeOff(sequence, m_body, {slot});
    if (pictureMissing(routine, path)) return false;
    showPicture(m_body, slot, path);
    finishChange(sequence, index, animate);
    return true;
}

// The look changes even while an eye is closed (or the mouth open); that side then shows the
// new item at the next blink or mouth event, in the right frame.
bool ModelLayer::changeFramed(int sequence, const char* routine, int index, bool animate) {
    const FramedPart* part = framedPart(sequence);
    // Framed make-up can be replaced but not taken off: a negative index changes nothing.
    if (!m_body || !part || index < 0 || !isItemIndex(index)) return false;
    std::vector<std::string> paths;
    bool any = false;
    for (int s = 0; s < 2 && part->sides[s]; ++s) {
        // Frame 1 is the picture for an open eye or a closed mouth, and its files decide whether
        // the item exists. One existing side is enough.
        paths.push_back(framedPath(sequence, part->sides[s], 1, index));
        any = any || NBUtils::isFileExists(paths.back());
    }
    if (!any) {
        pictureMissing(routine, paths.front());
        return false;
    }
    for (size_t s = 0; s < paths.size(); ++s) {
        // Showing frame 1 during a blink would draw open-eye make-up on a closed eye, so that side
        // is skipped. paths and part->events share the same order, so index s means the same side
        // in both.
        if (isPlayingAniEvent(part->events[s]) || !NBUtils::isFileExists(paths[s])) continue;
        // The slot name is the part name plus the side: "eyeShadow" and "L" give "eyeShadowL",
        // while the lip slot is just "lip".
        showPicture(m_body, (std::string(part->name) + part->sides[s]).c_str(), paths[s]);
    }
    finishChange(sequence, index, animate);
    return true;
}

// Draws the item already stored in the look and never changes the look. With item 4 worn, side "R"
// and frame 2, eye shadow uses "eyeShadowR2/eyeShadowR005.png".
void ModelLayer::applyMakeupFrame(int sequence, const char* side, int frame) {
    const FramedPart* part = framedPart(sequence);
    if (!m_body || !part) return;
    std::string path = framedPath(sequence, side, frame, m_look[sequence]);
    // With nothing worn, or no picture for this frame, the slot keeps what it shows.
    if (!NBUtils::isFileExists(path)) return;
    showPicture(m_body, (std::string(part->name) + side).c_str(), path);
}

bool ModelLayer::changeDress(int sequence, int index, bool animate) {
    bool isLong = sequence == ModelStateDressLong;
    const char* name = isLong ? "dressLong" : "dressShort";
    const char* routine = isLong ? "changeModelDressLong" : "changeModelDressShort";
    int other = isLong ? ModelStateDressShort : ModelStateDressLong;
    const char* otherName = isLong ? "dressShort" : "dressLong";
    // A dress has two slots, the front one and a back one with "H" added: "dressLong" and
    // "dressLongH".
    std::string backSlot = std::string(name) + "H";
    if (!m_body || !isItemIndex(index)) return false;
    // Dresses do not use takesOff: choosing the worn dress again shows it again instead of
    // removing it. Only re-applying an empty value clears the slots, and the other dress is not
    // touched.
    if (index == -1 && !animate) {
        clearPicture(m_body, name);
        clearPicture(m_body, backSlot.c_str());
        return false;
    }

    // The item number selects a table row, and the row gives the picture number, so the two may
    // differ. For index 4 the key is the folder followed by ":DressLong005".
    std::string key =
        modelText(isLong ? "%s:DressLong%03i" : "%s:DressShort%03i", m_folder.c_str(), itemNumber(index));
    int picture = 0;
    if (isLong) {
        if (PrincessDressLongConfig* row = PrincessDressLongConfig::Tem(key)) picture = row->pictureNo;
    } else {
        if (PrincessDressShortConfig* row = PrincessDressShortConfig::Tem(key)) picture = row->pictureNo;
    }
    // picture stays 0 when there is no row, so a missing row and a row without a positive picture
    // number end the same way.
    if (picture <= 0) {
        VE_LOGD(kTag, "%s: no dress %s", routine, key.c_str());
        return false;
    }
    int folderNumber = isLong ? 6 : 7;
    std::string front = modelText("game/03_dressup/%s/%02i_%s/%s/%s%03i.png", m_folder.c_str(), folderNumber,
                                  name, name, name, picture);
    std::string back = modelText("game/03_dressup/%s/%02i_%s/%s/%s%03i.png", m_folder.c_str(), folderNumber,
                                 name, backSlot.c_str(), backSlot.c_str(), picture);
    // Only the front picture is required. This check comes before the other dress is removed, so a
    // failed choice leaves her dressed as before.
    if (pictureMissing(routine, front)) return false;

    // A long and a short dress are never both chosen; a stored look may show both.
    if (animate) {
        clearPicture(m_body, otherName);
        clearPicture(m_body, (std::string(otherName) + "H").c_str());
        m_look[other] = -1;
    }
    showPicture(m_body, name, front);
    // The back picture is optional. Without one the back slot must be cleared, or the back of the
    // previous dress would show behind the new front.
    if (NBUtils::isFileExists(back))
        showPicture(m_body, backSlot.c_str(), back);
    else
        clearPicture(m_body, backSlot.c_str());
    finishChange(sequence, index, animate);
    return true;
}

// --- the operations ---

bool ModelLayer::changeModelEyeBrow(int index, bool animate) {
    // The pointer is valid only while m_folder is unchanged, which holds here because it is used
    // just to build the paths.
    const char* f = m_folder.c_str();
    return changePair(
        ModelStateEyeBrow, "changeModelEyeBrow", "eyeBrowL", "eyeBrowR",
        modelText("game/02_makeup/%s/%02i_eyeBrow/eyeBrowL/eyeBrowL%03i.png", f, 1, itemNumber(index)),
        modelText("game/02_makeup/%s/%02i_eyeBrow/eyeBrowR/eyeBrowR%03i.png", f, 1, itemNumber(index)), index,
        animate);
}

bool ModelLayer::changeModelEye(int index, bool animate) {
    const char* f = m_folder.c_str();
    return changePair(ModelStateEye, "changeModelEye", "eyeL", "eyeR",
                      modelText("game/02_makeup/%s/%02i_eye/eyeL/eyeL%03i.png", f, 2, itemNumber(index)),
                      modelText("game/02_makeup/%s/%02i_eye/eyeR/eyeR%03i.png", f, 2, itemNumber(index)),
                      index, animate);
}

bool ModelLayer::changeModelEyeShadow(int index, bool animate) {
    return changeFramed(ModelStateEyeShadow, "changeModelEyeShadow", index, animate);
}

bool ModelLayer::changeModelMascara(int index, bool animate) {
    return changeFramed(ModelStateMascara, "changeModelMascara", index, animate);
}

bool ModelLayer::changeModelLip(int index, bool animate) {
    return changeFramed(ModelStateLip, "changeModelLip", index, animate);
}

// The hairstyle is a skin of both hair skeletons; its pieces are painted into the skin's
// atlas regions. Changing the skin resets the hair's attachments, so the tiara and the veil
// go back on afterwards.
bool ModelLayer::changeModelHair(int index, bool animate) {
    // Hair can be changed but not taken off, so -1 is refused before the table lookup.
    if (!m_body || index < 0 || !isItemIndex(index)) return false;
    std::string key = modelText("%s:Hair%03i", m_folder.c_str(), itemNumber(index));
    PrincessHairConfig* row = PrincessHairConfig::Tem(key);
    if (!row) {
        VE_LOGD(kTag, "%s: no hair %s", "changeModelHair", key.c_str());
        return false;
    }
    // From here on the change succeeds: the table row is the only condition, and missing piece
    // pictures or hair skeletons are skipped without failing it.
    m_look[ModelStateHair] = index;
    std::string skin = modelText("hair%03i", row->hairStyle);
    for (WJSkeletonAnimation* hair : {m_hairFront, m_hairBack}) {
        if (!hair) continue;
        // The tiara pictures go before the setup pose hides them, or they would linger unused.
        hair->clearSlotTexture("tiara");
        hair->clearSlotTexture("tiaraH");
        hair->useSkin("");
        hair->restoreSetupPose();
        hair->useSkin(skin);
    }
    for (int piece = 1; piece <= 9; ++piece) {
        // The region name uses the row's hairStyle and the file name its pictureSet, so one skin
        // can carry several picture sets. With hairStyle 2, pictureSet 7 and piece 3, slot
        // "hair002_03" gets "02_hair007/hair007_03.png".
        std::string slot = modelText("hair%03i_%02i", row->hairStyle, piece);
        std::string path =
            modelText("game/02_makeup/%s/%02i_hair/hair/%02i_hair%03i/hair%03i_%02i.png", m_folder.c_str(), 6,
                      row->hairStyle, row->pictureSet, row->pictureSet, piece);
        // A style need not have all nine pieces; numbers without a file are skipped. Each skeleton
        // then takes only the pieces for which it has a slot.
        if (!NBUtils::isFileExists(path)) continue;
        for (WJSkeletonAnimation* hair : {m_hairFront, m_hairBack})
            if (hair && hair->findSlot(slot)) hair->setSlotAttachmentTexture(slot, path);
    }
    // animate must be false in both calls. The stored value is passed back in, so with true the
    // take-off rule would see the worn item chosen again and remove it. A value of -1 clears the
    // tiara or veil.
    changeModelTiara(m_look[ModelStateTiara], false);
    changeModelVeil(m_look[ModelStateVeil], false);
    finishChange(ModelStateHair, index, animate);
    return true;
}

bool ModelLayer::changeModelTiara(int index, bool animate) {
    if (!m_body || !isItemIndex(index)) return false;
    // The tiara is split over two skeletons: "tiara" on the front hair and "tiaraH" on the back
    // hair. takeOff handles one skeleton, so the back slot is cleared separately first.
    if (takesOff(ModelStateTiara, index, animate)) {
        clearPicture(m_hairBack, "tiaraH");
        return takeOff(ModelStateTiara, m_hairFront, {"tiara"});
    }
    const char* f = m_folder.c_str();
    std::string front =
        modelText("game/03_dressup/%s/%02i_tiara/tiara/tiara%03i.png", f, 1, itemNumber(index));
    std::string back =
        modelText("game/03_dressup/%s/%02i_tiara/tiaraH/tiaraH%03i.png", f, 1, itemNumber(index));
    if (pictureMissing("changeModelTiara", front)) return false;
    showPicture(m_hairFront, "tiara", front);
    // The back picture is optional, and clearing the slot stops the previous tiara's back from
    // staying on.
    if (NBUtils::isFileExists(back))
        showPicture(m_hairBack, "tiaraH", back);
    else
        clearPicture(m_hairBack, "tiaraH");
    finishChange(ModelStateTiara, index, animate);
    return true;
}

// The veil is painted into the back hair's atlas, which every princess of that skeleton
// shares; taking it off paints the region transparent.
bool ModelLayer::changeModelVeil(int index, bool animate) {
    if (!m_body || !isItemIndex(index)) return false;
    if (takesOff(ModelStateVeil, index, animate)) {
        if (m_hairBack)
            m_hairBack->setSlotAttachmentTexture("veil", nullptr, static_cast<ve::Image*>(nullptr));
        // takeOff is not used because it clears slot textures, while the veil is painted into an
        // atlas region. The value is therefore reset here.
        m_look[ModelStateVeil] = -1;
        purgeCachedData();
        return false;
    }
    std::string path =
        modelText("game/03_dressup/%s/%02i_veil/veil/veil%03i.png", m_folder.c_str(), 2, itemNumber(index));
    if (pictureMissing("changeModelVeil", path)) return false;
    // Without back hair nothing is painted, but the veil is still recorded as worn. When painting
    // fails, the stored value keeps the previous veil.
    if (m_hairBack && !m_hairBack->setSlotAttachmentTexture("veil", path)) {
        VE_LOGD(kTag, "%s: cannot paint %s", "changeModelVeil", path.c_str());
        return false;
    }
    finishChange(ModelStateVeil, index, animate);
    return true;
}

// "earings" is the spelling in the slot names, folders and files, so correcting it in one place
// alone would break the lookup. Index 0 uses earingsL001.png and earingsR001.png.
bool ModelLayer::changeModelEarings(int index, bool animate) {
    const char* f = m_folder.c_str();
    return changeEachSide(ModelStateEarings, "changeModelEarings", "earingsL", "earingsR",
                          modelText("game/03_dressup/%s/%02i_earings/earings/earingsL/earingsL%03i.png", f, 3,
                                    itemNumber(index)),
                          modelText("game/03_dressup/%s/%02i_earings/earings/earingsR/earingsR%03i.png", f, 3,
                                    itemNumber(index)),
                          index, animate);
}

bool ModelLayer::changeModelNecklace(int index, bool animate) {
    return changeSingle(ModelStateNecklace, "changeModelNecklace", "necklace",
                        modelText("game/03_dressup/%s/%02i_necklace/necklace/necklace%03i.png",
                                  m_folder.c_str(), 4, itemNumber(index)),
                        index, animate);
}

bool ModelLayer::changeModelBracelet(int index, bool animate) {
    const char* f = m_folder.c_str();
    return changeEachSide(ModelStateBracelet, "changeModelBracelet", "braceletL", "braceletR",
                          modelText("game/03_dressup/%s/%02i_bracelet/bracelet/braceletL/braceletL%03i.png",
                                    f, 5, itemNumber(index)),
                          modelText("game/03_dressup/%s/%02i_bracelet/bracelet/braceletR/braceletR%03i.png",
                                    f, 5, itemNumber(index)),
                          index, animate);
}

bool ModelLayer::changeModelDressLong(int index, bool animate) {
    return changeDress(ModelStateDressLong, index, animate);
}

bool ModelLayer::changeModelDressShort(int index, bool animate) {
    return changeDress(ModelStateDressShort, index, animate);
}

// Shoes follow the pair rule: both pictures must exist, and choosing the worn pair again shows it
// again rather than taking it off.
bool ModelLayer::changeModelShoe(int index, bool animate) {
    const char* f = m_folder.c_str();
    return changePair(ModelStateShoe, "changeModelShoe", "shoeL", "shoeR",
                      modelText("game/03_dressup/%s/%02i_shoe/shoeL/shoeL%03i.png", f, 8, itemNumber(index)),
                      modelText("game/03_dressup/%s/%02i_shoe/shoeR/shoeR%03i.png", f, 8, itemNumber(index)),
                      index, animate);
}

bool ModelLayer::changeModelBouquet(int index, bool animate) {
    return changeSingle(ModelStateBouquet, "changeModelBouquet", "bouquet",
                        modelText("game/03_dressup/%s/%02i_bouquet/bouquet/bouquet%03i.png", m_folder.c_str(),
                                  9, itemNumber(index)),
                        index, animate);
}

// Lets callers apply a stored look by position, without knowing the rules of each part. False can
// mean an unknown part, a missing item or an item just taken off.
bool ModelLayer::changeModelPart(int sequence, int index, bool animate) {
    switch (sequence) {
    case ModelStateEyeBrow:
        return changeModelEyeBrow(index, animate);
    case ModelStateEye:
        return changeModelEye(index, animate);
    case ModelStateEyeShadow:
        return changeModelEyeShadow(index, animate);
    case ModelStateMascara:
        return changeModelMascara(index, animate);
    case ModelStateLip:
        return changeModelLip(index, animate);
    case ModelStateHair:
        return changeModelHair(index, animate);
    case ModelStateTiara:
        return changeModelTiara(index, animate);
    case ModelStateVeil:
        return changeModelVeil(index, animate);
    case ModelStateEarings:
        return changeModelEarings(index, animate);
    case ModelStateNecklace:
        return changeModelNecklace(index, animate);
    case ModelStateBracelet:
        return changeModelBracelet(index, animate);
    case ModelStateDressLong:
        return changeModelDressLong(index, animate);
    case ModelStateDressShort:
        return changeModelDressShort(index, animate);
    case ModelStateShoe:
        return changeModelShoe(index, animate);
    case ModelStateBouquet:
        return changeModelBouquet(index, animate);
    default:
        return false;
    }
}
