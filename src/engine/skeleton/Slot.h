// One slot of a posed skeleton: which attachment it shows now and its colour (the alpha is the
// slot's opacity). Attachments are not owned by the slot.
#pragma once

#include "engine/skeleton/SkeletonData.h"

namespace ve {

class Bone;
class Skeleton;

class Slot {
public:
    Slot(const SlotData& data, Bone& bone, Skeleton& skeleton);

    const SlotData& getData() const { return m_data; }
    const std::string& getName() const { return m_data.name; }
    Bone& getBone() const { return m_bone; }
    Skeleton& getSkeleton() const { return m_skeleton; }

    SkeletonColor color;

    Attachment* getAttachment() const { return m_attachment; }
    void setAttachment(Attachment* attachment) { m_attachment = attachment; }

    // Setup colour and the setup attachment (looked up in the skeleton's skins).
    void restoreSetup();

private:
    const SlotData& m_data;
    Bone& m_bone;
    Skeleton& m_skeleton;
    Attachment* m_attachment = nullptr;
};

} // namespace ve
