// Name look-ups of the parsed skeleton (linear: skeletons have tens of bones and slots).
#include "engine/skeleton/SkeletonData.h"

namespace ve {

// Finds parts of a parsed skeleton by name, scanning from the front and returning the first match,
// or -1 or null when there is none. findBone() and findSlot() use the stored index to address the
// vector, so an entry's index must equal its position.
int SkeletonData::findBoneIndex(const std::string& boneName) const {
    for (const BoneData& bone : bones) {
        if (bone.name == boneName) return bone.index;
    }
    return -1;
}

int SkeletonData::findSlotIndex(const std::string& slotName) const {
    for (const SlotData& slot : slots) {
        if (slot.name == slotName) return slot.index;
    }
    return -1;
}

// The result points into the bones vector, so adding a bone can invalidate it.
const BoneData* SkeletonData::findBone(const std::string& boneName) const {
    int index = findBoneIndex(boneName);
    return index < 0 ? nullptr : &bones[index];
}

const SlotData* SkeletonData::findSlot(const std::string& slotName) const {
    int index = findSlotIndex(slotName);
    return index < 0 ? nullptr : &slots[index];
}

// Skins are allocated singly, so this pointer survives growth of the vector.
Skin* SkeletonData::findSkin(const std::string& skinName) const {
    for (const auto& skin : skins) {
        if (skin->getName() == skinName) return skin.get();
    }
    return nullptr;
}

const EventDef* SkeletonData::findEvent(const std::string& eventName) const {
    for (const auto& event : events) {
        if (event->name == eventName) return event.get();
    }
    return nullptr;
}

const Animation* SkeletonData::findAnimation(const std::string& animationName) const {
    for (const auto& animation : animations) {
        if (animation->getName() == animationName) return animation.get();
    }
    return nullptr;
}

} // namespace ve
