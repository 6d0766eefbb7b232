// Slot setup state.
#include "engine/skeleton/Slot.h"

#include "engine/skeleton/Skeleton.h"

namespace ve {

// Only the colour is set here: the attachment stays null until restoreSetup or setAttachment.
// Data, bone and skeleton are references and must outlive the slot.
Slot::Slot(const SlotData& data, Bone& bone, Skeleton& skeleton)
    : m_data(data), m_bone(bone), m_skeleton(skeleton) {
    color = data.color;
}

void Slot::restoreSetup() {
    color = m_data.color;
    m_attachment = m_data.attachmentName.empty()
                       ? nullptr
                       : m_skeleton.findAttachment(m_data.index, m_data.attachmentName);
}

} // namespace ve
