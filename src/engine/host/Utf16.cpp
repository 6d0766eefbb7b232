/*
 * Converts text between UTF-8 and UTF-16 without failing: malformed input turns into U+FFFD and
 * the conversion goes on. Both directions work through whole code points, which decodeUtf8() reads
 * from bytes and appendUtf8() writes as bytes.
 */
#include "engine/host/Utf16.h"

namespace ve {

namespace {

const char32_t kReplacement = 0xFFFD;

// Decodes one code point at `i` and moves past it; overlong forms, surrogates and values
// beyond U+10FFFF are malformed.
char32_t decodeUtf8(const std::string& text, size_t& i) {
    unsigned char lead = (unsigned char)text[i++];
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t cp = 0;
    // The smallest value that needs this length. The bytes C0 80 decode to 0, below 0x80, and so
    // count as overlong.
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
        minimum = 0x10000;
    } else {
        return kReplacement;
    }
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence is not consumed: E2 41 gives U+FFFD and then "A".
        if (i >= text.size() || ((unsigned char)text[i] & 0xC0) != 0x80) return kReplacement;
        cp = (cp << 6) | ((unsigned char)text[i++] & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    return cp;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

} // namespace

std::u16string utf8ToUtf16(const std::string& text) {
    std::u16string out;
    // Enough for any input, as no code point yields more units than it has bytes: four bytes
    // become two units.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        char32_t cp = decodeUtf8(text, i);
        if (cp < 0x10000) {
            out += char16_t(cp);
            continue;
        }
        // U+1F600 leaves 0xF600, whose upper ten bits 0x3D give D83D and lower ten bits 0x200 give
        // DE00.
        cp -= 0x10000;
        out += char16_t(0xD800 + (cp >> 10));
        out += char16_t(0xDC00 + (cp & 0x3FF));
    }
    return out;
}

std::string utf16ToUtf8(const char16_t* units, size_t count) {
    std::string out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        char32_t unit = units[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            // The reverse: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra ++i skips
            // the second half.
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
            continue;
        }
        // A lone half of a pair is no character.
        if (unit >= 0xD800 && unit <= 0xDFFF) unit = kReplacement;
        appendUtf8(out, unit);
    }
    return out;
}

} // namespace ve
