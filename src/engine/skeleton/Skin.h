// A skin: the attachments a slot may show, by slot index and attachment name. The skin owns
// its attachments.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/skeleton/Attachment.h"

namespace ve {

class Skin {
public:
    explicit Skin(std::string name) : m_name(std::move(name)) {}

    const std::string& getName() const { return m_name; }
    // Adds (or replaces) the attachment of a slot under a name.
    void addAttachment(int slotIndex, const std::string& name, std::unique_ptr<Attachment> attachment);
    Attachment* findAttachment(int slotIndex, const std::string& name) const;
    // The name under which the skin holds this attachment for the slot, or null.
    const std::string* findName(int slotIndex, const Attachment* attachment) const;

    using Key = std::pair<int, std::string>;
    const std::map<Key, std::unique_ptr<Attachment>>& getAttachments() const { return m_attachments; }

private:
    std::string m_name;
    std::map<Key, std::unique_ptr<Attachment>> m_attachments;
};

} // namespace ve
