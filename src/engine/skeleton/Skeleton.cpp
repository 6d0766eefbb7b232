// Skeleton instance: construction from data, setup pose, skins, look-ups and bounds.
#include "engine/skeleton/Skeleton.h"

#include <algorithm>
#include <limits>

namespace ve {

// Builds a posed instance from shared data and lets callers reset it, switch skins, change
// attachments and measure it. Bones, then slots, are created in the order of the data, so an index
// found in the data also picks the matching bone or slot here. The draw order borrows the slots
// that m_slots owns. World transforms come from computeWorld(), so run it after moving bones and
// before computeBounds().
Skeleton::Skeleton(const SkeletonData& data) : m_data(data) {
    m_bones.reserve(data.bones.size());
    for (const BoneData& boneData : data.bones) {
        // Just the earlier bones exist at this point, so a parent index must be lower than the
        // bone's own; a negative one means no parent.
        Bone* parent = boneData.parent >= 0 ? m_bones[boneData.parent].get() : nullptr;
        m_bones.push_back(std::make_unique<Bone>(boneData, parent));
    }
    m_slots.reserve(data.slots.size());
    for (const SlotData& slotData : data.slots) {
        m_slots.push_back(std::make_unique<Slot>(slotData, *m_bones[slotData.bone], *this));
        m_drawOrder.push_back(m_slots.back().get());
    }
    restoreSetupSlots();
    computeWorld();
}

Bone* Skeleton::findBone(const std::string& name) const {
    int index = m_data.findBoneIndex(name);
    return index < 0 ? nullptr : m_bones[index].get();
}

Slot* Skeleton::findSlot(const std::string& name) const {
    int index = m_data.findSlotIndex(name);
    return index < 0 ? nullptr : m_slots[index].get();
}

void Skeleton::restoreSetupPose() {
    restoreSetupBones();
    restoreSetupSlots();
}

void Skeleton::restoreSetupBones() {
    for (auto& bone : m_bones) bone->restoreSetup();
}

// Walks slots and draw order with one index, so the draw order needs an entry per slot; the
// constructor fills it before calling this.
void Skeleton::restoreSetupSlots() {
    for (size_t i = 0; i < m_slots.size(); ++i) {
        m_slots[i]->restoreSetup();
        m_drawOrder[i] = m_slots[i].get();
    }
}

bool Skeleton::useSkinNamed(const std::string& skinName) {
    if (skinName.empty()) {
        useSkin(nullptr);
        return true;
    }
    const Skin* skin = m_data.findSkin(skinName);
    if (!skin) return false;
    useSkin(skin);
    return true;
}

// After an old skin, a slot is touched only if that skin knows its attachment; it then takes the
// same name from the new skin, else from the default skin, else shows nothing. With no old skin,
// only slots whose setup name the new skin has are changed.
void Skeleton::useSkin(const Skin* skin) {
    if (skin == m_skin) return;
    const Skin* fallback = m_data.defaultSkin;
    for (auto& slot : m_slots) {
        int index = slot->getData().index;
        if (m_skin) {
            const std::string* name = m_skin->findName(index, slot->getAttachment());
            if (!name) continue;
            Attachment* replacement = skin ? skin->findAttachment(index, *name) : nullptr;
            if (!replacement && fallback) replacement = fallback->findAttachment(index, *name);
            slot->setAttachment(replacement);
            continue;
        }
        const std::string& setupName = slot->getData().attachmentName;
        if (!skin || setupName.empty()) continue;
        Attachment* attachment = skin->findAttachment(index, setupName);
        if (attachment) slot->setAttachment(attachment);
    }
    // Set last, because the loop still needs the old skin to look up names.
    m_skin = skin;
}

Attachment* Skeleton::findAttachment(int slotIndex, const std::string& attachmentName) const {
    if (m_skin) {
        Attachment* attachment = m_skin->findAttachment(slotIndex, attachmentName);
        if (attachment) return attachment;
    }
    return m_data.defaultSkin ? m_data.defaultSkin->findAttachment(slotIndex, attachmentName) : nullptr;
}

Attachment* Skeleton::findAttachment(const std::string& slotName, const std::string& attachmentName) const {
    int index = m_data.findSlotIndex(slotName);
    return index < 0 ? nullptr : findAttachment(index, attachmentName);
}

bool Skeleton::showAttachment(const std::string& slotName, const std::string& attachmentName) {
    Slot* slot = findSlot(slotName);
    if (!slot) return false;
    if (attachmentName.empty()) {
        slot->setAttachment(nullptr);
        return true;
    }
    Attachment* attachment = findAttachment(slot->getData().index, attachmentName);
    // An unknown name leaves the slot showing what it had.
    if (!attachment) return false;
    slot->setAttachment(attachment);
    return true;
}

void Skeleton::computeWorld() {
    // One pass is enough because parents stand before their children.
    for (auto& bone : m_bones) bone->computeWorld();
}

SkeletonBounds Skeleton::computeBounds() const {
    float minX = std::numeric_limits<float>::max(), minY = minX;
    // lowest() is the most negative float, whereas min() is the smallest positive one and would
    // spoil a box left of zero. Vertices from x -10 to 30 give x = -10 and width 40.
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    std::vector<float> vertices;
    bool any = false;
    for (const Slot* slot : m_drawOrder) {
        const Attachment* attachment = slot->getAttachment();
        if (!attachment) continue;
        int count = attachment->getVertexCount();
        vertices.resize(static_cast<size_t>(count) * 2);
        attachment->worldVertices(*slot, vertices.data());
        for (int i = 0; i < count; ++i) {
            minX = std::min(minX, vertices[i * 2]);
            maxX = std::max(maxX, vertices[i * 2]);
            minY = std::min(minY, vertices[i * 2 + 1]);
            maxY = std::max(maxY, vertices[i * 2 + 1]);
            any = true;
        }
    }
    SkeletonBounds bounds;
    if (!any) return bounds;
    bounds.x = minX;
    bounds.y = minY;
    bounds.width = maxX - minX;
    bounds.height = maxY - minY;
    bounds.empty = false;
    return bounds;
}

} // namespace ve
