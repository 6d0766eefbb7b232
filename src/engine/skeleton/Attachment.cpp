// Common part of every attachment kind.
#include "engine/skeleton/Attachment.h"

#include <utility>

namespace ve {

Attachment::Attachment(AttachmentKind kind, std::string name, std::string path)
    : m_kind(kind), m_name(std::move(name)), m_path(std::move(path)) {}

} // namespace ve
