// Base64 decoding (RFC 4648, standard alphabet) for data embedded in text files: tiled-map
// layers, embedded particle textures. Whitespace is skipped; anything else that is not in
// the alphabet, or data after the padding, makes the text invalid.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ve {

bool decodeBase64(const std::string& text, std::vector<uint8_t>& out);

} // namespace ve
