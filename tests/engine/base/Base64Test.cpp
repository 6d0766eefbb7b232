/*
 * Checks Base64 in both directions against known pairs and raw bytes, then checks what the decoder
 * skips and what it refuses. Encoding returns a string, while decoding fills a byte vector and
 * reports success separately.
 */
#include <gtest/gtest.h>

#include "engine/base/Base64.h"

namespace {

TEST(Base64, StandardVectorsBothWays) {
    // RFC 4648, section 10.
    const std::pair<std::string, std::string> cases[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},  {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"}};
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(ve::encodeBase64(plain), encoded);
        std::vector<uint8_t> decoded;
        ASSERT_TRUE(ve::decodeBase64(encoded, decoded)) << encoded;
        EXPECT_EQ(std::string(decoded.begin(), decoded.end()), plain);
    }
    // The length is given because the first byte is zero: without it the string would end there
    // and be empty.
    const std::string binary("\x00\xff\x10\x80", 4);
    std::vector<uint8_t> back;
    ASSERT_TRUE(ve::decodeBase64(ve::encodeBase64(binary), back));
    EXPECT_EQ(std::string(back.begin(), back.end()), binary);
}

TEST(Base64, DecodingSkipsWhitespaceAndRefusesGarbage) {
    std::vector<uint8_t> out;
    EXPECT_TRUE(ve::decodeBase64(" Zm9v\nYmFy\r\n", out));
    // Read before the refused inputs below, which are given the same vector.
    EXPECT_EQ(std::string(out.begin(), out.end()), "foobar");
    EXPECT_FALSE(ve::decodeBase64("Zm9v!", out));
    EXPECT_FALSE(ve::decodeBase64("Zg==Zg", out)) << "data after the padding";
}

} // namespace
