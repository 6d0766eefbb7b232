// A block of bytes read from or written to a file. Owns its buffer; copies are deep, moves are
// cheap. An empty block is "null": that is what a missing or unreadable file gives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ve {

class Data {
public:
    Data() = default;
    Data(const void* bytes, size_t size) { copy(bytes, size); }
    explicit Data(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}

    uint8_t* getBytes() { return m_bytes.empty() ? nullptr : m_bytes.data(); }
    const uint8_t* getBytes() const { return m_bytes.empty() ? nullptr : m_bytes.data(); }
    size_t getSize() const { return m_bytes.size(); }
    bool isNull() const { return m_bytes.empty(); }

    void copy(const void* bytes, size_t size);
    void clear() { m_bytes.clear(); }
    // Shortens the block in place (a decoder dropping a trailer); longer sizes are ignored.
    void truncate(size_t size);

    std::string toString() const { return std::string(m_bytes.begin(), m_bytes.end()); }
    const std::vector<uint8_t>& bytes() const { return m_bytes; }
    std::vector<uint8_t> takeBytes() { return std::move(m_bytes); }

private:
    std::vector<uint8_t> m_bytes;
};

} // namespace ve
