// FreeType faces and the glyph atlas, on the system font.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/platform/Director.h"
#include "engine/scene/FontAtlas.h"
#include "engine/scene/FontAtlasCache.h"
#include "engine/scene/FontFace.h"
#include "support/TestSupport.h"

namespace {

// Reads the whole file unaltered; the default-constructed iterator marks the end of the stream. A
// file that cannot be opened gives an empty vector, for which `fromBytes` returns null, so the
// pointer checks in the tests catch it.
std::vector<uint8_t> systemFontBytes() {
    std::ifstream in(VELMORA_SYSTEM_FONT, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Counts the pixels whose coverage is strictly above the threshold. With 0 even the faintest edge
// pixel counts; with 128 only the more solid part of the glyph does.
int inked(const ve::GlyphBitmap& b, uint8_t threshold = 0) {
    int n = 0;
    for (uint8_t c : b.coverage) n += c > threshold;
    return n;
}

class LabelFont : public vt::EngineTest {};

// Two faces half a unit apart show that the size is not rounded to a whole number: were 20.5 cut
// to 20, both would report the same advance for 'W'.
TEST_F(LabelFont, SystemFontHasMetricsAtFractionalSizes) {
    auto small = ve::FontFace::fromBytes(systemFontBytes(), 20.0f, "system");
    auto larger = ve::FontFace::fromBytes(systemFontBytes(), 20.5f, "system");
    ASSERT_TRUE(small && larger);
    EXPECT_GT(small->getAscender(), 14);
    // The descender is a signed distance from the baseline, negative because it lies below it,
    // while the ascender is positive.
    EXPECT_LT(small->getDescender(), 0);
    EXPECT_GT(small->getLineHeight(), small->getAscender());
    EXPECT_GT(larger->getMetrics('W').advance, small->getMetrics('W').advance);
    EXPECT_TRUE(small->hasGlyph(0xe9));
    // A code without a glyph still returns metrics, with `found` false to tell the caller so.
    EXPECT_FALSE(small->getMetrics(0x10fff0).found);
    EXPECT_LT(small->getKerning('A', 'V'), 0); // the face kerns this pair
}

// Covers three separate refusals: no bytes at all, bytes that are not a font, and a good font at
// size zero. Each gives a null face, and the name passed in is what identifies the culprit in the
// log.
TEST_F(LabelFont, RejectsBadFontDataWithALogLine) {
    EXPECT_EQ(ve::FontFace::fromBytes({}, 12, "empty.ttf"), nullptr);
    EXPECT_EQ(ve::FontFace::fromBytes(std::vector<uint8_t>(300, 7), 12, "junk.ttf"), nullptr);
    EXPECT_EQ(ve::FontFace::fromBytes(systemFontBytes(), 0, "zero.ttf"), nullptr);
    EXPECT_TRUE(logs.contains("junk.ttf"));
    EXPECT_TRUE(logs.contains("zero.ttf"));
}

TEST_F(LabelFont, OutlineGrowsAndBlurSpreadsTheGlyph) {
    auto face = ve::FontFace::fromBytes(systemFontBytes(), 32, "system");
    ASSERT_TRUE(face);
    ve::GlyphBitmap plain = face->rasterise('O', 0, 0);
    ve::GlyphBitmap outlined = face->rasterise('O', 3, 0);
    ve::GlyphBitmap soft = face->rasterise('O', 0, 4);
    ASSERT_GT(plain.width, 10);
    // An outline of 3 adds 3 pixels on each side: the width grows by 6, the left edge moves 3 to
    // the left and the top edge 3 up. The tolerances absorb rounding to whole pixels.
    EXPECT_NEAR(outlined.width, plain.width + 6, 2);
    EXPECT_NEAR(outlined.left, plain.left - 3, 1);
    EXPECT_NEAR(outlined.top, plain.top + 3, 1);
    // The threshold of 128 compares the solid bodies, so that a few faint edge pixels cannot
    // decide the result. The blurred glyph below is counted from 0 instead, since its spread
    // consists of faint pixels.
    EXPECT_GT(inked(outlined, 128), inked(plain, 128));
    EXPECT_GT(soft.width, plain.width);
    EXPECT_GT(inked(soft), inked(plain));
    // Blurring keeps the total ink (up to rounding) while lowering the peak.
    long plainSum = 0, softSum = 0;
    for (uint8_t c : plain.coverage) plainSum += c;
    for (uint8_t c : soft.coverage) softSum += c;
    // The allowance is a share of the plain glyph's ink: a sum of 20000 may drift by 1000.
    EXPECT_NEAR(static_cast<double>(softSum), static_cast<double>(plainSum), plainSum * 0.05);
    // A space has nothing to draw, so callers must expect a bitmap with no coverage bytes.
    EXPECT_TRUE(face->rasterise(' ', 0, 0).coverage.empty());
}

TEST_F(LabelFont, AtlasPacksEachStyleOnceWithoutOverlap) {
    ve::FontAtlas atlas(ve::FontFace::fromBytes(systemFontBytes(), 24, "system"));
    const std::u32string text = U"The quick brown fox jumps over the lazy dog 0123456789";
    // Holds copies of the placements, so the comparison further down works on values that later
    // additions to the atlas cannot change.
    std::vector<ve::AtlasGlyph> placed;
    for (char32_t c : text) placed.push_back(atlas.getGlyph(c));
    // The sentence repeats letters and spaces, so this count is compared with itself after a
    // second pass and not with the length of the text.
    const size_t plainCount = atlas.getGlyphCount();
    for (char32_t c : text) atlas.getGlyph(c);
    EXPECT_EQ(atlas.getGlyphCount(), plainCount); // cached
    // The outline and blur sizes are part of what identifies a glyph: 'g' with an outline of 2 is
    // stored beside the plain 'g' and raises the count by exactly one.
    const ve::AtlasGlyph& outlined = atlas.getGlyph('g', 2, 0);
    EXPECT_EQ(atlas.getGlyphCount(), plainCount + 1);
    EXPECT_GT(outlined.width, atlas.getGlyph('g').width);
    // Page -1 marks a glyph that occupies no place in the atlas; the loops below must skip it
    // before using its page or position.
    EXPECT_EQ(atlas.getGlyph(' ').page, -1);
    placed.push_back(outlined);
    // Positions can only be compared within one page, so the overlap check below relies on
    // everything having landed on page 0.
    ASSERT_EQ(atlas.getPageCount(), 1);
    for (size_t i = 0; i < placed.size(); ++i) {
        const auto& a = placed[i];
        if (a.page < 0) continue;
        EXPECT_LE(a.x + a.width, atlas.getPageWidth(0));
        EXPECT_LE(a.y + a.height, atlas.getPageHeight(0));
        for (size_t j = i + 1; j < placed.size(); ++j) {
            const auto& b = placed[j];
            if (b.page < 0 || (a.x == b.x && a.y == b.y)) continue; // same glyph twice in the text
            // Two rectangles are apart when, on at least one of the four sides, the gap is no
            // smaller than the padding. If `a` starts at x 0 and is 10 wide, `b` passes on its
            // right from x 10 + kPadding onwards.
            bool apart = a.x + a.width + ve::FontAtlas::kPadding <= b.x ||
                         b.x + b.width + ve::FontAtlas::kPadding <= a.x ||
                         a.y + a.height + ve::FontAtlas::kPadding <= b.y ||
                         b.y + b.height + ve::FontAtlas::kPadding <= a.y;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
    }
    // The page holds the coverage as premultiplied white.
    const ve::AtlasGlyph& o = atlas.getGlyph('O');
    const auto& pixels = atlas.getPagePixels(0);
    int opaque = 0;
    for (int y = o.y; y < o.y + o.height; ++y)
        for (int x = o.x; x < o.x + o.width; ++x) {
            // Pixels are stored row by row, four bytes each. On a page 512 wide, the pixel at x 3,
            // y 2 begins at byte (2 * 512 + 3) * 4 = 4108.
            const uint8_t* p = &pixels[(static_cast<size_t>(y) * atlas.getPageWidth(0) + x) * 4];
            // In premultiplied white the three colour bytes equal the alpha byte, so half coverage
            // is stored as 128, 128, 128, 128.
            EXPECT_TRUE(p[0] == p[3] && p[1] == p[3] && p[2] == p[3]);
            opaque += p[3] == 255;
        }
    // Without this count the loop would also pass on a blank page, where all four bytes are 0 and
    // therefore equal.
    EXPECT_GT(opaque, 20);
}

TEST_F(LabelFont, AtlasOpensNewPagesAndOversizedGlyphsFit) {
    ve::FontAtlas big(ve::FontFace::fromBytes(systemFontBytes(), 700, "system"));
    const ve::AtlasGlyph& w = big.getGlyph('W');
    // A glyph too large for the standard page gets a page wider than `kPageSize` instead of being
    // dropped or cut.
    EXPECT_GT(big.getPageWidth(w.page), ve::FontAtlas::kPageSize);
    ve::FontAtlas many(ve::FontFace::fromBytes(systemFontBytes(), 80, "system"));
    // The range covers 58 codes, including the six punctuation marks between 'Z' and 'a'. The
    // outline of 4 enlarges each picture, which helps to fill more than one page.
    for (char32_t c = 'A'; c <= 'z'; ++c) many.getGlyph(c, 4, 0);
    EXPECT_GE(many.getPageCount(), 2);
    // Ordinary glyphs open further pages of the standard width; they do not widen the existing
    // ones.
    for (int p = 0; p < many.getPageCount(); ++p) EXPECT_EQ(many.getPageWidth(p), ve::FontAtlas::kPageSize);
}

} // namespace

namespace {

class LabelFontCache : public vt::EngineTest {};

// Hangul is not in DejaVu: with a fallback face the atlas draws it from there, while Latin
// letters and the line metrics stay DejaVu's.
TEST_F(LabelFontCache, AFallbackFaceDrawsWhatTheFontLacks) {
    auto* cache = ve::FontAtlasCache::getInstance();
    const char32_t han = 0xD55C; // the first syllable of the language's own name
    // Taken before the fallback is set, this atlas supplies the ascender and the 'W' advance that
    // the later one must reproduce.
    auto plain = cache->getSystemAtlas(24);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->getFace().hasGlyph(han));
    const float ascender = plain->getFace().getAscender();
    const float advanceW = plain->getFace().getMetrics('W').advance;

    cache->setFallbackFontFile(VELMORA_KOREAN_FONT);
    auto korean = cache->getSystemAtlas(24);
    ASSERT_TRUE(korean);
    EXPECT_NE(korean, plain); // made afresh; the old atlas stays with whoever holds it
    ASSERT_NE(korean->getFace().getFallback(), nullptr) << "fonts-nanum is missing: " << VELMORA_KOREAN_FONT;
    EXPECT_TRUE(korean->getFace().hasGlyph(han));
    EXPECT_TRUE(korean->getFace().getMetrics(han).found);
    // Counting ink proves that the syllable is really drawn, which the `found` flag alone would
    // not.
    EXPECT_GT(inked(korean->getFace().rasterise(han, 0, 0)), 40);
    EXPECT_FLOAT_EQ(korean->getFace().getAscender(), ascender);
    EXPECT_FLOAT_EQ(korean->getFace().getMetrics('W').advance, advanceW);
    // An empty name removes the fallback. The next request for the same size must then yield a
    // face without one, not the atlas made with the Korean font.
    cache->setFallbackFontFile("");
    EXPECT_EQ(cache->getSystemAtlas(24)->getFace().getFallback(), nullptr);
}

TEST_F(LabelFontCache, SharesAtlasesPerFileAndSize) {
    auto* cache = ve::FontAtlasCache::getInstance();
    auto a = cache->getSystemAtlas(18.5f);
    ASSERT_TRUE(a);
    // Comparing the pointers, not the contents, shows that both callers hold the very same atlas.
    EXPECT_EQ(cache->getSystemAtlas(18.5f), a);
    EXPECT_NE(cache->getSystemAtlas(19.0f), a);
    // The same file named by its path is another entry only if the size differs.
    auto byPath = cache->getAtlas(VELMORA_SYSTEM_FONT, 18.5f);
    EXPECT_EQ(byPath, a);
    // An empty file name stands for the system font, so it leads to the same entry as well.
    EXPECT_EQ(cache->getAtlas("", 18.5f), a);
    EXPECT_EQ(cache->getAtlas("fonts/none.ttf", 12), nullptr);
    EXPECT_EQ(cache->getAtlas("fonts/none.ttf", 12), nullptr);
    // The file was requested twice but logged once: a failed load must not fill the log each time
    // a label asks again.
    EXPECT_EQ(logs.count("fonts/none.ttf"), 1u);
    const std::string junk = temp.write("junk.ttf", std::string(500, 'x'));
    EXPECT_EQ(cache->getAtlas(junk, 12), nullptr);
    // `byPath` and `a` own the same atlas, so after this `a` alone keeps it in use. The atlas of
    // size 19 was held only by a temporary pointer, so the clean-up drops it and one entry
    // remains.
    byPath.reset();
    cache->removeUnusedAtlases();
    EXPECT_EQ(cache->getAtlasCount(), 1u); // `a` is still held here
}

} // namespace

namespace {

TEST_F(LabelFontCache, PurgeDropsAtlasesNoLabelHolds) {
    ve::Director::getInstance(); // the cache made after the director answers its purge
    auto* cache = ve::FontAtlasCache::getInstance();
    auto kept = cache->getSystemAtlas(14);
    // The returned pointer is discarded, so only the cache keeps this atlas, and the purge is
    // expected to drop it.
    cache->getSystemAtlas(15);
    ASSERT_EQ(cache->getAtlasCount(), 2u);
    ve::Director::getInstance()->purgeCachedData();
    EXPECT_EQ(cache->getAtlasCount(), 1u);
    // Getting the identical pointer back shows that the purge left the held entry in place instead
    // of leading to a second atlas of the same size.
    EXPECT_EQ(cache->getSystemAtlas(14), kept);
}

} // namespace
