// A posed skeleton built on shared SkeletonData: its own bones, slots, draw order, current skin
// and colour. Animations write into it; the node draws it. The data must outlive it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/skeleton/Bone.h"
#include "engine/skeleton/Slot.h"

namespace ve {

struct SkeletonBounds {
    float x = 0, y = 0, width = 0, height = 0;
    bool empty = true; // nothing is drawn
};

class Skeleton {
public:
    explicit Skeleton(const SkeletonData& data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& getData() const { return m_data; }
    const std::vector<std::unique_ptr<Bone>>& getBones() const { return m_bones; }
    const std::vector<std::unique_ptr<Slot>>& getSlots() const { return m_slots; }
    std::vector<Slot*>& getDrawOrder() { return m_drawOrder; }
    const std::vector<Slot*>& getDrawOrder() const { return m_drawOrder; }
    Bone* getRoot() const { return m_bones.empty() ? nullptr : m_bones[0].get(); }

    Bone* findBone(const std::string& name) const;
    Slot* findSlot(const std::string& name) const;

    // Back to the setup pose: everything, the bones only, or the slots (colours, setup
    // attachments and the setup draw order) only.
    void restoreSetupPose();
    void restoreSetupBones();
    void restoreSetupSlots();

    // Switches the skin; slots showing an attachment of the old skin take the new skin's
    // attachment of the same name. With no skin before, slots with a setup attachment name take
    // the new skin's attachment of that name. An empty name (or null) removes the skin. False for
    // an unknown name (nothing changes).
    bool useSkinNamed(const std::string& skinName);
    void useSkin(const Skin* skin);
    const Skin* getSkin() const { return m_skin; }

    // The attachment of that name for the slot: the current skin's, else the default skin's.
    Attachment* findAttachment(int slotIndex, const std::string& attachmentName) const;
    Attachment* findAttachment(const std::string& slotName, const std::string& attachmentName) const;
    // Shows the named attachment in the slot ("" shows nothing). False when either is unknown.
    bool showAttachment(const std::string& slotName, const std::string& attachmentName);

    // Recomputes every bone's world transform, parents first.
    void computeWorld();

    // Box around the world vertices of every attachment drawn.
    SkeletonBounds computeBounds() const;

    // Tint of the whole skeleton, multiplied with every slot colour.
    SkeletonColor color;

private:
    const SkeletonData& m_data;
    std::vector<std::unique_ptr<Bone>> m_bones;
    std::vector<std::unique_ptr<Slot>> m_slots;
    std::vector<Slot*> m_drawOrder;
    const Skin* m_skin = nullptr;
};

} // namespace ve
