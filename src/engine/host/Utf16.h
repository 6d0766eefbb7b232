// UTF-8 <-> UTF-16 for the Java side. Java's own "UTF-8" string calls use a modified form
// that breaks characters outside the basic plane (emoji in a player's text), so strings
// cross through UTF-16 instead. Malformed input never fails: each bad sequence becomes
// U+FFFD, the replacement character.
#pragma once

#include <cstddef>
#include <string>

namespace ve {

std::u16string utf8ToUtf16(const std::string& text);
std::string utf16ToUtf8(const char16_t* units, size_t count);
inline std::string utf16ToUtf8(const std::u16string& text) {
    return utf16ToUtf8(text.data(), text.size());
}

} // namespace ve
