// The parsed skeleton: bones, slots, skins, events and animations as read from a skeleton file.
// Shared by every skeleton instance built on it and never changed by posing, so many nodes (and
// threads) can read it at once.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Skin.h"

namespace ve {

enum class SlotBlend { Normal, Additive, Multiply, Screen };

struct SkeletonColor {
    float r = 1, g = 1, b = 1, a = 1;
};

struct BoneData {
    std::string name;
    int index = 0;
    int parent = -1; // index of the parent bone, -1 for the root
    float length = 0;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    bool inheritRotation = true;
    bool inheritScale = true;
};

struct SlotData {
    std::string name;
    int index = 0;
    int bone = 0;
    SkeletonColor color;
    std::string attachmentName; // setup attachment, "" for none
    SlotBlend blend = SlotBlend::Normal;
};

// The default values of an event; keys of an event timeline may override them.
struct EventDef {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

class SkeletonData {
public:
    std::string name;
    float width = 0, height = 0;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<std::unique_ptr<Skin>> skins;
    Skin* defaultSkin = nullptr;
    std::vector<std::unique_ptr<EventDef>> events;
    std::vector<std::unique_ptr<Animation>> animations;

    int findBoneIndex(const std::string& boneName) const;
    int findSlotIndex(const std::string& slotName) const;
    const BoneData* findBone(const std::string& boneName) const;
    const SlotData* findSlot(const std::string& slotName) const;
    Skin* findSkin(const std::string& skinName) const;
    const EventDef* findEvent(const std::string& eventName) const;
    const Animation* findAnimation(const std::string& animationName) const;
};

} // namespace ve
