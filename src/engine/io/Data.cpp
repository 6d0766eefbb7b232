// Data: an owned byte block.
#include "engine/io/Data.h"

#include <cstring>

namespace ve {

// Copies outside bytes into the block or shortens it; a null pointer or zero size empties the
// block instead.
void Data::copy(const void* bytes, size_t size) {
    if (!bytes || size == 0) {
        m_bytes.clear();
        return;
    }
    m_bytes.resize(size);
    std::memcpy(m_bytes.data(), bytes, size);
}

void Data::truncate(size_t size) {
    if (size < m_bytes.size()) m_bytes.resize(size);
}

} // namespace ve
