/*
 * Checks the conversion between UTF-8 and UTF-16 in both directions: well-formed text must survive
 * unchanged, and malformed input must yield U+FFFD without spoiling its neighbours.
 */
#include <gtest/gtest.h>

#include "engine/host/Utf16.h"

namespace {

struct Case {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

TEST(Utf16, ConvertsBothWaysIncludingCharactersOutsideTheBasicPlane) {
    const Case cases[] = {
        {"empty", "", u""},
        {"ascii", "hello|world", u"hello|world"},
        {"two and three bytes",
         "Gr\xC3\xB6\xC3\x9F"
         "e \xE2\x9C\x93",
         u"Gr\u00F6\u00DFe \u2713"},
        {"surrogate pairs", "\xF0\x9F\x91\x91 \xF0\x9F\x98\x80", u"\U0001F451 \U0001F600"},
        {"embedded nul", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ve::utf8ToUtf16(c.utf8), c.utf16);
        EXPECT_EQ(ve::utf16ToUtf8(c.utf16), c.utf8);
    }
}

TEST(Utf16, MalformedInputBecomesReplacementCharacters) {
    // A bad sequence gives one replacement character as a whole: the two bytes E2 9C, or all four
    // of F4 90 80 80, become a single U+FFFD.
    const Case cases[] = {
        {"stray continuation byte", "a\x80z", u"a\uFFFDz"}, {"truncated sequence", "a\xE2\x9C", u"a\uFFFD"},
        {"overlong slash", "\xC0\xAF", u"\uFFFD"},          {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ve::utf8ToUtf16(c.utf8), c.utf16);
    }
    // A high surrogate not followed by a low one, and a low one on its own, are each replaced; the
    // letters between them stay.
    const char16_t lone[] = {u'a', 0xD83D, u'b', 0xDC00};
    EXPECT_EQ(ve::utf16ToUtf8(lone, 4), "a\xEF\xBF\xBD"
                                        "b\xEF\xBF\xBD");
}

} // namespace
