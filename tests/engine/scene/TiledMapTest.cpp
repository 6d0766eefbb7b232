/*
 * Builds TiledMap nodes from files in a temporary folder and checks their layers, quads and log
 * output without drawing anything. writeTileset stores the picture and mapText makes the map that
 * refers to it; the picture must be there before create, unless its absence is the case under
 * test. Placement and texture coordinates are read straight from the quads, and a failed load must
 * give null plus a logged reason.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/Image.h"
#include "engine/scene/TiledMap.h"
#include "support/TestSupport.h"

namespace {

// A 2 × 2 grid of 8 × 8 tiles with 1 pixel of spacing and margin: 19 × 19 pixels.
std::string writeTileset(const vt::TempDir& temp, const std::string& name) {
    // Zero filling leaves the margin and spacing transparent. The side is 1 + 8 + 1 + 8 + 1 = 19.
    std::vector<uint8_t> rgba(19 * 19 * 4, 0);
    const uint8_t colors[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
    for (int tile = 0; tile < 4; ++tile)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // Tiles start every 9 pixels, 8 of picture and 1 of spacing, after the margin of
                // 1. Tile 3 is column 1, row 1 and starts at (10, 10).
                const int px = 1 + (tile % 2) * 9 + x, py = 1 + (tile / 2) * 9 + y;
                uint8_t* p = &rgba[(py * 19 + px) * 4];
                p[0] = colors[tile][0], p[1] = colors[tile][1], p[2] = colors[tile][2], p[3] = 255;
            }
    auto* image = ve::Image::create();
    image->initWithRawData(rgba.data(), 19, 19);
    // The name may hold a folder, as in maps/tiles.png, which must exist before the image is
    // saved.
    std::filesystem::create_directories(std::filesystem::path(temp.file(name)).parent_path());
    // A fatal assertion needs a function returning void, so this one only records the failure.
    EXPECT_TRUE(image->saveToFile(temp.file(name)));
    return name;
}

// The csv must list four cells, top row first. Raising firstGid moves the tileset's id range,
// which lets a test leave a used id without an owner.
std::string mapText(const std::string& csv, const std::string& picture = "tiles.png", int firstGid = 1) {
    return R"(<map orientation="orthogonal" width="2" height="2" tilewidth="8" tileheight="8">
 <properties><property name="title" value="Garden"/></properties>
 <tileset firstgid=")" + std::to_string(firstGid) + R"(" name="t" tilewidth="8" tileheight="8" spacing="1" margin="1"><image source=")" +
           picture + R"("/></tileset>
 <layer name="ground" width="2" height="2" opacity="0.5"><data encoding="csv">)" + csv + R"(</data></layer>
 <objectgroup name="spots"><object name="a" x="1" y="2"/></objectgroup>
</map>)";
}

class TiledMapTest : public vt::EngineTest {};

TEST_F(TiledMapTest, BuildsOneLayerNodeWithPlacedQuads) {
    // The picture goes into maps/ because its source is resolved from the map file's folder.
    writeTileset(temp, "maps/tiles.png");
    auto* map = ve::TiledMap::create(temp.write("maps/garden.tmx", mapText("1,2,0,4")));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getContentSize().width, 16);
    EXPECT_EQ(map->getProperty("title"), "Garden");
    EXPECT_EQ(map->getProperty("absent"), "");
    ASSERT_NE(map->getObjectGroup("spots"), nullptr);
    auto* layer = map->getLayer("ground");
    ASSERT_NE(layer, nullptr);
    // 0.5 * 255 is 127.5, which is rounded up.
    EXPECT_EQ(layer->getOpacity(), 128);
    EXPECT_EQ(layer->getTileGIDAt(1, 1), 4u);
    // A column outside the two-wide layer reads as empty instead of running into other cells.
    EXPECT_EQ(layer->getTileGIDAt(5, 0), 0u);
    // Quads follow the order of the csv with empty cells left out, so quads[2] belongs to the
    // fourth cell, id 4.
    const auto& quads = layer->getQuads(0);
    ASSERT_EQ(quads.size(), 3u);   // the empty tile has no quad
    // The first row of the file is the top row of the map.
    EXPECT_FLOAT_EQ(quads[0].bl.position.x, 0);
    // With y pointing up, the top row of 8 pixel tiles has its lower edge at 8 and the bottom row
    // at 0.
    EXPECT_FLOAT_EQ(quads[0].bl.position.y, 8);
    EXPECT_FLOAT_EQ(quads[2].bl.position.x, 8);
    EXPECT_FLOAT_EQ(quads[2].bl.position.y, 0);
    // Tile 4 is the bottom-right picture of the sheet: texels 10..18.
    EXPECT_FLOAT_EQ(quads[2].tl.texCoord.u, 10.0f / 19);
    // v is counted from the top of the sheet, so the displayed top edge has the smaller value, 10
    // / 19.
    EXPECT_FLOAT_EQ(quads[2].tl.texCoord.v, 10.0f / 19);
    EXPECT_FLOAT_EQ(quads[2].br.texCoord.u, 18.0f / 19);
}

TEST_F(TiledMapTest, FlipFlagsPermuteTexCoords) {
    writeTileset(temp, "tiles.png");
    // Corners are numbered tl 0, bl 1, tr 2, br 3. The diagonal flag swaps bl and tr, giving 0, 2,
    // 1, 3. A horizontal flip after it swaps the left pair with the right pair, giving 1, 3, 0, 2.
    // In the other order the result would be the opposite quarter turn.
    struct Case {
        uint32_t flags;
        // Which unflipped corner's texel each displayed corner (tl, bl, tr, br) shows.
        int tl, bl, tr, br;
    } cases[] = {
        {0, 0, 1, 2, 3},
        {ve::kTiledFlipHorizontal, 2, 3, 0, 1},
        {ve::kTiledFlipVertical, 1, 0, 3, 2},
        {ve::kTiledFlipDiagonal, 0, 2, 1, 3},
        // Diagonal then horizontal: a quarter turn clockwise.
        {ve::kTiledFlipDiagonal | ve::kTiledFlipHorizontal, 1, 3, 0, 2},
    };
    auto uvOf = [](const ve::V3F_C4B_T2F_Quad& q, int c) {
        // This order must match the corner numbers used in the table.
        const ve::V3F_C4B_T2F* v[4] = {&q.tl, &q.bl, &q.tr, &q.br};
        return v[c]->texCoord;
    };
    auto* plain = ve::TiledMap::create(temp.write("plain.tmx", mapText("1,0,0,0")));
    ASSERT_NE(plain, nullptr);
    // A copy of the unflipped quad serves as the reference, so the test needs no texel numbers of
    // its own.
    const auto base = plain->getLayer("ground")->getQuads(0)[0];
    for (const auto& c : cases) {
        const std::string gid = std::to_string(1u | c.flags);
        // Each case reuses one file name, so create has to read the new contents every time.
        auto* map = ve::TiledMap::create(temp.write("f.tmx", mapText(gid + ",0,0,0")));
        ASSERT_NE(map, nullptr);
        const auto q = map->getLayer("ground")->getQuads(0)[0];
        const int expected[4] = {c.tl, c.bl, c.tr, c.br};
        for (int corner = 0; corner < 4; ++corner) {
            EXPECT_FLOAT_EQ(uvOf(q, corner).u, uvOf(base, expected[corner]).u) << c.flags << " corner " << corner;
            EXPECT_FLOAT_EQ(uvOf(q, corner).v, uvOf(base, expected[corner]).v) << c.flags << " corner " << corner;
        }
    }
}

TEST_F(TiledMapTest, BrokenMapsGiveNoNodeAndALogLine) {
    writeTileset(temp, "tiles.png");
    // In the last case the tileset starts at 5, so id 1 lies below it and no tileset owns it.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {temp.file("absent.tmx"), "no such map file"},
        {temp.write("bad.tmx", "<map"), "not valid XML"},
        {temp.write("nopic.tmx", mapText("1,0,0,0", "missing.png")), "cannot be loaded"},
        {temp.write("gid.tmx", mapText("1,0,0,0", "tiles.png", 5)), "outside every tileset"},
    };
    for (const auto& [file, reason] : cases) {
        // Without this, a line logged by an earlier case could satisfy the check.
        logs.clear();
        EXPECT_EQ(ve::TiledMap::create(file), nullptr) << reason;
        EXPECT_TRUE(logs.contains(reason)) << reason << " / " << (logs.lines().empty() ? "" : logs.lines()[0].text);
    }
}

} // namespace
