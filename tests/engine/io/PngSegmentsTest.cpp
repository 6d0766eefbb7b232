/*
 * Builds PNG files in memory, with and without a usable index of row segments, and checks that
 * decoding by segments gives what libspng gives for the whole picture. PngSegments is driven
 * directly: read judges the index, decode fills one segment's rows and checksum, and
 * checksumMatches joins the checksums afterwards. Image then goes through initWithImageData, which
 * falls back to the whole decode when the segments do not hold. A fallback yields the same pixels,
 * so the captured log tells the two routes apart.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/io/Image.h"
#include "engine/io/PngSegments.h"
#include "support/SegmentedPng.h"
#include "support/TestSupport.h"

namespace {

using ve::Image;
using ve::PngSegments;

constexpr int kWidth = 61, kHeight = 50, kRows = 7; // segments start at rows 0, 7, ..., 49

// Borrows the string's bytes: the pointer holds only while that string is alive and unchanged.
const uint8_t* bytesOf(const std::string& png) {
    return reinterpret_cast<const uint8_t*>(png.data());
}

// The picture as libspng decodes it (the index not looked at).
std::vector<uint8_t> wholeDecode(const std::string& png) {
    Image* image = new Image();
    // EXPECT and not ASSERT, because gtest's ASSERT macros need a function returning void.
    EXPECT_TRUE(image->initWithFileData(bytesOf(png), png.size(), "whole.png", false));
    std::vector<uint8_t> pixels(image->getData(), image->getData() + image->getDataLen());
    image->release();
    return pixels;
}

class PngSegmentsTest : public vt::EngineTest {};

// What the content generator writes decodes by segments, in any order, to libspng's pixels,
// with and without alpha, premultiplied or not.
TEST_F(PngSegmentsTest, SegmentsDecodeToTheWholeDecodesPixels) {
    for (int channels : {3, 4}) {
        for (bool premultiplied : {true, false}) {
            SCOPED_TRACE(std::to_string(channels) + " channels, premultiplied " + std::to_string(premultiplied));
            // Shared by all images and set before either decode, so that the expected pixels and
            // the segments are made under the same setting.
            Image::setPNGPremultipliedAlphaEnabled(premultiplied);
            const std::string png =
                vt::segmentedPng(vt::busyPixels(kWidth, kHeight, channels), kWidth, kHeight, channels, kRows);
            const std::vector<uint8_t> expected = wholeDecode(png);

            PngSegments segments;
            std::string why;
            ASSERT_EQ(segments.read(bytesOf(png), png.size(), why), PngSegments::Index::Usable) << why;
            // 50 rows in sevens: segments 0 to 6 cover rows 0 to 48, which leaves row 49 alone for
            // segment 7.
            ASSERT_EQ(segments.count(), 8u);
            EXPECT_EQ(segments.segment(7).firstRow, 49);
            EXPECT_EQ(segments.segment(7).rows, 1);
            EXPECT_EQ(segments.hasAlpha(), channels == 4);
            // Filled with 0xCD so that a byte no segment writes shows as a difference instead of
            // passing for a zero.
            std::vector<uint8_t> pixels(segments.outputSize(), 0xCD);
            std::vector<uint32_t> checksums(segments.count());
            // Runs from 7 down to 0, so no segment can lean on the rows above it having been
            // decoded already.
            for (size_t i = segments.count(); i-- > 0;)
                ASSERT_TRUE(segments.decode(i, pixels.data(), premultiplied, checksums[i], why)) << i << ": " << why;
            EXPECT_EQ(pixels, expected);
            EXPECT_TRUE(segments.checksumMatches(checksums));
            // Segments 1 and 2 both hold 7 rows: the swap leaves the lengths right and only the
            // order wrong.
            std::swap(checksums[1], checksums[2]);
            EXPECT_FALSE(segments.checksumMatches(checksums)) << "checksums combine in order";

            Image* image = new Image();
            ASSERT_TRUE(image->initWithImageData(bytesOf(png), png.size()));
            EXPECT_EQ(std::vector<uint8_t>(image->getData(), image->getData() + image->getDataLen()), expected);
            EXPECT_EQ(image->hasAlpha(), channels == 4);
            EXPECT_EQ(image->hasPremultipliedAlpha(), premultiplied);
            image->release();
            // Equal pixels alone would not prove this, as a fallback gives them too; the fallback
            // messages tested below contain this word.
            EXPECT_FALSE(logs.contains("segment")) << "decoded by its segments";
        }
    }
}

TEST_F(PngSegmentsTest, PicturesWithoutAnIndexAreLeftToTheWholeDecode) {
    const std::string png = vt::segmentedPng(vt::busyPixels(kWidth, kHeight, 4), kWidth, kHeight, 4, kHeight);
    PngSegments segments;
    std::string why;
    EXPECT_EQ(segments.read(bytesOf(png), png.size(), why), PngSegments::Index::Absent);
    // 20 bytes hold the 8-byte signature, the first chunk's length and type (4 each) and the
    // width, stopping before the height.
    EXPECT_EQ(segments.read(bytesOf(png), 20, why), PngSegments::Index::Absent);
    EXPECT_EQ(why, "");
}

// Every kind of index that does not hold: a log line names it, and the picture still
// decodes whole to the right pixels.
TEST_F(PngSegmentsTest, ABadIndexFallsBackToTheWholeDecode) {
    using Change = std::function<void(std::vector<uint32_t>&, std::vector<uint32_t>&)>;
    const std::vector<uint8_t> pixels = vt::busyPixels(kWidth, kHeight, 4);
    const std::string good = vt::segmentedPng(pixels, kWidth, kHeight, 4, kRows);
    auto changed = [&good](Change change) { return vt::withIndex(good, change); };
    // The log texts number segments from 1, the vectors from 0. The rows are 0, 7, 14, 21 and so
    // on, so rows[3] += 1 moves the fourth start to 22 and asks 8 rows (14 to 21) of data holding
    // 7: segment 3 falls short. With 20 it has 6 rows and data left over. Filters 2 and 4 read the
    // row above, which for row 7 lies in another segment.
    const struct {
        const char* what;
        std::string png;
        const char* log;
    } cases[] = {
        {"an offset past the end", changed([](auto&, auto& offsets) { offsets[3] = 1u << 20; }),
         "segment index ignored (segment offsets are not increasing within the image data)"},
        {"offsets not increasing", changed([](auto&, auto& offsets) { offsets[3] = offsets[2]; }),
         "segment offsets are not increasing"},
        {"rows not increasing", changed([](auto& rows, auto&) { rows[3] = rows[2]; }),
         "segment rows are not increasing within the picture"},
        {"a row past the picture", changed([](auto& rows, auto&) { rows[7] = kHeight; }),
         "segment rows are not increasing within the picture"},
        {"a first segment after row 0", changed([](auto& rows, auto&) { rows[0] = 1; }),
         "the first segment does not start the picture"},
        {"a segment whose inflate is short", changed([](auto& rows, auto&) { rows[3] += 1; }),
         "segment 3 of 8: its data ends before its rows do; decoding it whole"},
        {"a segment whose inflate is long", changed([](auto& rows, auto&) { rows[3] -= 1; }),
         "segment 3 of 8: its data makes more than its rows; decoding it whole"},
        {"an offset inside a segment", changed([](auto&, auto& offsets) { offsets[3] += 1; }),
         "segment index ignored (segment 3 does not end with a flush)"},
        {"a first row filtered Up", vt::segmentedPngFilteredAbove(pixels, kWidth, kHeight, 4, kRows, 2),
         "segment 2 of 8: row 7 has filter 2"},
        {"a first row filtered Paeth", vt::segmentedPngFilteredAbove(pixels, kWidth, kHeight, 4, kRows, 4),
         "segment 2 of 8: row 7 has filter 4"},
    };
    // One result serves every case: the changes touch the index or the row filters, not the
    // pixels.
    const std::vector<uint8_t> expected = wholeDecode(good);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Neighbouring cases expect the same text, so a line left over from one could hide its
        // absence in the next.
        logs.clear();
        Image* image = new Image();
        ASSERT_TRUE(image->initWithImageData(bytesOf(c.png), c.png.size()));
        EXPECT_EQ(std::vector<uint8_t>(image->getData(), image->getData() + image->getDataLen()), expected);
        image->release();
        EXPECT_TRUE(logs.contains(c.log)) << (logs.lines().empty() ? "no log line" : logs.lines()[0].text);
    }
}

// Image data whose checksum the segments do not make is decoded whole, which decides.
TEST_F(PngSegmentsTest, AChecksumTheSegmentsDoNotMakeLeavesItToTheWholeDecode) {
    const std::string png = vt::withChecksumFlipped(
        vt::segmentedPng(vt::busyPixels(kWidth, kHeight, 4), kWidth, kHeight, 4, kRows));
    Image* whole = new Image();
    const bool wholeDecodes = whole->initWithFileData(bytesOf(png), png.size(), "whole.png", false);
    EXPECT_FALSE(wholeDecodes) << "libspng checks the stream's checksum";
    logs.clear();
    Image* image = new Image();
    EXPECT_EQ(image->initWithImageData(bytesOf(png), png.size()), wholeDecodes);
    EXPECT_EQ(image->getDataLen(), whole->getDataLen());
    // The EXPECT_FALSE above does not end the test, so if libspng did accept the stream, the
    // pixels of both routes are compared as well.
    if (wholeDecodes) {
        EXPECT_EQ(std::vector<uint8_t>(image->getData(), image->getData() + image->getDataLen()),
                  std::vector<uint8_t>(whole->getData(), whole->getData() + whole->getDataLen()));
    }
    image->release();
    whole->release();
    EXPECT_TRUE(logs.contains("the segments do not make the image data's checksum; decoding it whole"));
}

// A header announcing far more rows than the data can hold allocates nothing for them.
TEST_F(PngSegmentsTest, AnAbsurdSizeIsRefusedBeforeAnythingIsAllocated) {
    // 16000 x 16000 with 4 channels would take 1,024,000,000 bytes, while the data was made from
    // 61 x 50 x 4 = 12,200.
    const std::string png =
        vt::withSize(vt::segmentedPng(vt::busyPixels(kWidth, kHeight, 4), kWidth, kHeight, 4, kRows), 16000, 16000);
    PngSegments segments;
    std::string why;
    EXPECT_EQ(segments.read(bytesOf(png), png.size(), why), PngSegments::Index::Refused);
    EXPECT_EQ(why, "the image data is too short for the picture");
    Image* image = new Image();
    EXPECT_FALSE(image->initWithImageData(bytesOf(png), png.size()));
    image->release();
    EXPECT_TRUE(logs.contains("truncated")) << "the whole decode refuses it too";
}

} // namespace
