// Base64 (RFC 4648, standard alphabet, padded) for data carried in text: property-list data,
// tiled-map layers, embedded particle pictures, mail attachments. Decoding skips
// whitespace; anything else outside the alphabet, or data after the padding, makes the
// text invalid.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ve {

std::string encodeBase64(const void* bytes, size_t size);
inline std::string encodeBase64(const std::string& bytes) { return encodeBase64(bytes.data(), bytes.size()); }

bool decodeBase64(const std::string& text, std::vector<uint8_t>& out);

} // namespace ve
