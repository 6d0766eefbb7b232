/*
 * Pixels are encoded with the content writer, decoded again through Image and compared with what
 * went in. Some checks also read the encoded bytes at fixed offsets, which follow from the PNG
 * layout: 8 signature bytes and a 25-byte header chunk, so the next chunk's type starts at byte
 * 37. Pictures may be cut into segments of rows listed in an index chunk, and the last tests cover
 * when that happens.
 */
#include <cstring>
#include <string>
#include <vector>

#include "PngWriter.h"
#include "engine/io/Image.h"
#include "support/SegmentedPng.h"
#include "support/TestSupport.h"

namespace {

using ve::Image;

// Straight RGBA as libspng decodes the file (the index not looked at).
std::vector<uint8_t> decodeWhole(const std::vector<uint8_t>& png, int& width, int& height) {
    // This is a static setting that outlasts the call. With it on, the colours would come back
    // multiplied by alpha and could not be compared with straight values.
    Image::setPNGPremultipliedAlphaEnabled(false);
    Image* image = new Image();
    EXPECT_TRUE(image->initWithFileData(png.data(), png.size(), "written.png", false));
    width = image->getWidth();
    height = image->getHeight();
    // The pixels are copied out first because the image's buffer must not be read after release.
    std::vector<uint8_t> pixels(image->getData(), image->getData() + image->getDataLen());
    image->release();
    return pixels;
}

class PngWriterTest : public vt::EngineTest {};

// A Cairo surface's premultiplied pixels come out as Cairo's own writer stores them.
TEST_F(PngWriterTest, SurfacesAreStoredAsCairoStoresThem) {
    // ARGB32 words: opaque, transparent (with colour left in it), half and a little alpha.
    const uint32_t surface[] = {0xFF102030, 0x00405060, 0x80402010, 0x0A050201};
    // Each colour is divided by its alpha and rounded, with halves going up: 0x40 at alpha 0x80 is
    // 64 * 255 / 128 = 127.5, stored as 128, and 1 at alpha 10 is 25.5, stored as 26. With alpha 0
    // the leftover colour is dropped.
    const uint8_t expected[] = {0x10, 0x20, 0x30, 0xFF, 0, 0, 0, 0, 128, 64, 32, 0x80, 128, 51, 26, 0x0A};
    int width = 0, height = 0;
    const std::vector<uint8_t> png =
        content::encodeSurfacePng(reinterpret_cast<const uint8_t*>(surface), 2, 2, 8);
    // Byte 25 is the colour type: signature 8, chunk length 4, chunk type 4, width 4, height 4 and
    // bit depth 1 come before it.
    EXPECT_EQ(png[25], 6) << "truecolour with alpha";
    EXPECT_EQ(decodeWhole(png, width, height), std::vector<uint8_t>(std::begin(expected), std::end(expected)));
    EXPECT_EQ(width, 2);

    const uint32_t opaque[] = {0xFF102030, 0xFFFFFFFF, 0xFF000000};
    const std::vector<uint8_t> rgb = content::encodeSurfacePng(reinterpret_cast<const uint8_t*>(opaque), 3, 1, 12);
    EXPECT_EQ(rgb[25], 2) << "an opaque picture has no alpha channel";
    EXPECT_EQ(decodeWhole(rgb, width, height),
              (std::vector<uint8_t>{0x10, 0x20, 0x30, 255, 255, 255, 255, 255, 0, 0, 0, 255}));
}

TEST_F(PngWriterTest, SegmentedPicturesRoundTripThroughAnOrdinaryDecoder) {
    for (int channels : {3, 4}) {
        SCOPED_TRACE(channels);
        const std::vector<uint8_t> pixels = vt::busyPixels(40, 23, channels);
        // 23 rows cut every 5 give four full segments and a last one of 3 rows, so the uneven end
        // is covered too.
        const std::vector<uint8_t> png = content::encodePng(pixels.data(), 40, 23, channels, 40 * channels, 5);
        EXPECT_EQ(png, content::encodePng(pixels.data(), 40, 23, channels, 40 * channels, 5)) << "the same bytes";
        // The index follows the header: version 1, five segments from rows 0, 5, 10, 15, 20.
        ASSERT_EQ(std::string(png.begin() + 37, png.begin() + 41), "vdIx");
        // One version byte, then the segment count as four bytes, highest first.
        const uint8_t count[] = {1, 0, 0, 0, 5};
        EXPECT_EQ(std::memcmp(&png[41], count, 5), 0);
        // Entries are 8 bytes each and start at 46, so the fifth starts at 78; its first row fills
        // four bytes, the lowest of them at 81.
        EXPECT_EQ(png[41 + 5 + 8 * 4 + 3], 20) << "the last segment's first row";
        int width = 0, height = 0;
        std::vector<uint8_t> decoded = decodeWhole(png, width, height);
        ASSERT_EQ(decoded.size(), size_t(40) * 23 * 4);
        // The source advances by its own channel count and the decoded picture by 4, as it always
        // has alpha.
        for (size_t i = 0, j = 0; i < pixels.size(); i += size_t(channels), j += 4) {
            ASSERT_EQ(std::memcmp(&decoded[j], &pixels[i], size_t(channels)), 0) << "pixel " << i / channels;
            if (channels == 3) {
                ASSERT_EQ(decoded[j + 3], 255);
            }
        }
    }
    // One segment: no index.
    const std::vector<uint8_t> pixels = vt::busyPixels(8, 8, 4);
    const std::vector<uint8_t> whole = content::encodePng(pixels.data(), 8, 8, 4, 32, 8);
    EXPECT_EQ(std::string(whole.begin() + 37, whole.begin() + 41), "IDAT");
}

// A result equal to the height means one segment, for which encodePng writes no index. For the two
// larger pictures a segment holds 128 KB of RGBA: 512 * 4 * 64 and 2048 * 4 * 16 are both 131072
// bytes.
TEST_F(PngWriterTest, OnlyLargePicturesAreSegmented) {
    EXPECT_EQ(content::segmentRows(100, 100), 100) << "40 KB stay whole";
    EXPECT_EQ(content::segmentRows(256, 255), 255) << "just under 256 KB";
    EXPECT_EQ(content::segmentRows(512, 616), 64);
    EXPECT_EQ(content::segmentRows(2048, 712), 16);
}

} // namespace
