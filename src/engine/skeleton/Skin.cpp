// Skin storage: an ordered map so iteration (and thus skin switching) is deterministic.
#include "engine/skeleton/Skin.h"

namespace ve {

// Replacing an entry destroys the attachment it held, so raw pointers from findAttachment to the
// old one must be dropped first.
void Skin::addAttachment(int slotIndex, const std::string& name, std::unique_ptr<Attachment> attachment) {
    m_attachments[Key(slotIndex, name)] = std::move(attachment);
}

Attachment* Skin::findAttachment(int slotIndex, const std::string& name) const {
    auto found = m_attachments.find(Key(slotIndex, name));
    return found == m_attachments.end() ? nullptr : found->second.get();
}

const std::string* Skin::findName(int slotIndex, const Attachment* attachment) const {
    // Keys sort by slot index, then name, and the empty name sorts first, so the walk starts at
    // this slot's first entry.
    for (auto it = m_attachments.lower_bound(Key(slotIndex, std::string())); it != m_attachments.end();
         ++it) {
        if (it->first.first != slotIndex) break;
        if (it->second.get() == attachment) return &it->first.second;
    }
    return nullptr;
}

} // namespace ve
