/*
 * Feeds map text to parseTiledMap and checks either the filled TiledMapInfo or the error text,
 * without opening a file. Tile ids pass through littleEndian, optionally deflateBytes, then
 * base64, and mapWithLayer wraps the result in a full map. The encoding test expects each form to
 * give back the same ids, and the failure test matches a fragment of the reason.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include "engine/base/Base64.h"
#include "engine/scene/TiledMapInfo.h"

namespace {

// Lays out each id as four bytes, lowest first, whatever the byte order of the machine. Tile 2
// with the horizontal flag is 0x80000002 and becomes 02 00 00 80.
std::vector<uint8_t> littleEndian(const std::vector<uint32_t>& gids) {
    std::vector<uint8_t> bytes;
    for (uint32_t g : gids)
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(g >> (8 * i)));
    return bytes;
}

// Packs the bytes in one call. A window value of 15 gives a zlib header and trailer, and adding 16
// makes zlib write the gzip form instead, so both compressions share this code.
std::vector<uint8_t> deflateBytes(const std::vector<uint8_t>& raw, bool gzip) {
    z_stream s{};
    deflateInit2(&s, 6, Z_DEFLATED, gzip ? 15 + 16 : 15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the worst-case size, so a single deflate with Z_FINISH can complete
    // without a loop that enlarges the buffer.
    std::vector<uint8_t> out(deflateBound(&s, raw.size()) + 32);
    s.next_in = const_cast<Bytef*>(raw.data());
    s.avail_in = static_cast<uInt>(raw.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    deflate(&s, Z_FINISH);
    // Drops the unused tail, which would otherwise follow the compressed stream as zero bytes.
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

std::string base64(const std::vector<uint8_t>& bytes) { return ve::encodeBase64(bytes.data(), bytes.size()); }

// Puts the given data element into a 3 × 2 layer, so a valid one must hold six ids. The first
// tileset covers ids 1 to 19 and the second starts at 20. Opacity, visibility, spacing and margin
// are set to values other than the format's defaults, so a parser that ignored them would fail.
std::string mapWithLayer(const std::string& dataElement) {
    return R"(<?xml version="1.0"?>
<map version="1.0" orientation="orthogonal" width="3" height="2" tilewidth="16" tileheight="8">
 <properties><property name="theme" value="garden"/></properties>
 <tileset firstgid="1" name="ground" tilewidth="16" tileheight="8" spacing="1" margin="2">
  <image source="tiles.png" width="64" height="32"/>
 </tileset>
 <tileset firstgid="20" name="flowers" tilewidth="16" tileheight="8">
  <image source="flowers.png"/>
 </tileset>
 <layer name="floor" width="3" height="2" opacity="0.5" visible="0">
  <properties><property name="z" value="2"/></properties>
  )" + dataElement + R"(
 </layer>
 <objectgroup name="spots"><object name="start" type="spawn" x="4" y="6" width="8" height="2"/></objectgroup>
</map>)";
}

// Tile 2 flipped horizontally, tile 21 (second tileset) flipped vertically and diagonally.
const std::vector<uint32_t> kGids = {1, 2u | ve::kTiledFlipHorizontal, 0,
                                     3, 21u | ve::kTiledFlipVertical | ve::kTiledFlipDiagonal, 19};

TEST(TiledMapInfo, DecodesEveryLayerEncoding) {
    const auto raw = littleEndian(kGids);
    // The text forms spell the flagged ids in decimal: 2147483650 is 2^31 + 2, and 1610612757 is
    // 2^30 + 2^29 + 21. They exceed or come close to the signed 32-bit limit, so they must be read
    // as unsigned. The line breaks and blanks around the csv and base64 data must be skipped, and
    // a tile element without a gid counts as 0.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"csv", "<data encoding=\"csv\">\n1,2147483650,0,\n3,1610612757,19\n</data>"},
        {"base64", "<data encoding=\"base64\">\n  " + base64(raw) + "\n  </data>"},
        {"zlib", "<data encoding=\"base64\" compression=\"zlib\">" + base64(deflateBytes(raw, false)) + "</data>"},
        {"gzip", "<data encoding=\"base64\" compression=\"gzip\">" + base64(deflateBytes(raw, true)) + "</data>"},
        {"xml", "<data><tile gid=\"1\"/><tile gid=\"2147483650\"/><tile/><tile gid=\"3\"/>"
                "<tile gid=\"1610612757\"/><tile gid=\"19\"/></data>"},
    };
    for (const auto& [name, data] : cases) {
        ve::TiledMapInfo info;
        std::string error;
        ASSERT_TRUE(ve::parseTiledMap(mapWithLayer(data), info, error)) << name << ": " << error;
        ASSERT_EQ(info.layers.size(), 1u) << name;
        // The flag bits must still be in the stored ids; the parser does not strip them.
        EXPECT_EQ(info.layers[0].gids, kGids) << name;
    }
}

TEST(TiledMapInfo, ReadsMapTilesetsLayersAndObjects) {
    ve::TiledMapInfo info;
    std::string error;
    ASSERT_TRUE(ve::parseTiledMap(mapWithLayer("<data encoding=\"csv\">1,2,0,3,21,19</data>"), info, error))
        << error;
    EXPECT_EQ(info.width, 3);
    EXPECT_EQ(info.height, 2);
    EXPECT_EQ(info.tileWidth, 16);
    EXPECT_EQ(info.tileHeight, 8);
    EXPECT_EQ(info.properties.at("theme"), "garden");
    ASSERT_EQ(info.tilesets.size(), 2u);
    EXPECT_EQ(info.tilesets[0].spacing, 1);
    EXPECT_EQ(info.tilesets[0].margin, 2);
    EXPECT_EQ(info.tilesets[0].imagePath, "tiles.png");
    EXPECT_EQ(info.tilesets[0].imageWidth, 64);
    const auto& layer = info.layers[0];
    EXPECT_FLOAT_EQ(layer.opacity, 0.5f);
    EXPECT_FALSE(layer.visible);
    EXPECT_EQ(layer.properties.at("z"), "2");
    // Cells are stored row by row, so (1, 1) is entry 1 * 3 + 1 = 4 of the list, which is 21.
    EXPECT_EQ(layer.gidAt(1, 1), 21u);
    // The flags never change which tileset a tile belongs to.
    EXPECT_EQ(info.tilesetForGid(19)->name, "ground");
    // 19 is the last id below the second firstgid of 20, while 21 without its flag is the second
    // tile of flowers.
    EXPECT_EQ(info.tilesetForGid(21u | ve::kTiledFlipVertical)->name, "flowers");
    // Id 0 marks an empty cell and belongs to no tileset.
    EXPECT_EQ(info.tilesetForGid(0), nullptr);
    ASSERT_EQ(info.objectGroups.size(), 1u);
    EXPECT_EQ(info.objectGroups[0].objects[0].type, "spawn");
    EXPECT_FLOAT_EQ(info.objectGroups[0].objects[0].y, 6.0f);
}

TEST(TiledMapInfo, RejectsBrokenMapsWithAReason) {
    const auto raw = littleEndian(kGids);
    auto truncated = deflateBytes(raw, false);
    // Half a stream still encodes to valid base64 and keeps its zlib header, so the failure has to
    // come from inflating.
    truncated.resize(truncated.size() / 2);
    // Each input breaks one rule and names a fragment of the expected message. The list 1,x,3 is
    // also too short, yet it must be reported for its letter, not its count. A 100000 × 100000 map
    // would have 10^10 cells, more than 32 bits can count, so the size is refused up front. Three
    // decoded bytes cannot form four-byte ids.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<map", "not valid XML"},
        {"<root/>", "no <map>"},
        {"<map orientation=\"isometric\" width=\"1\" height=\"1\" tilewidth=\"1\" tileheight=\"1\"/>", "orthogonal"},
        {"<map width=\"0\" height=\"1\" tilewidth=\"1\" tileheight=\"1\"/>", "out of range"},
        {"<map width=\"100000\" height=\"100000\" tilewidth=\"1\" tileheight=\"1\"/>", "out of range"},
        {mapWithLayer("<data encoding=\"csv\">1,2,3</data>"), "expected 6"},
        {mapWithLayer("<data encoding=\"csv\">1,x,3</data>"), "numbers"},
        {mapWithLayer("<data encoding=\"base64\">@@@@</data>"), "base64"},
        {mapWithLayer("<data encoding=\"base64\" compression=\"zlib\">" + base64(truncated) + "</data>"), "inflate"},
        {mapWithLayer("<data encoding=\"base64\" compression=\"zstd\">AAAA</data>"), "compression"},
        {mapWithLayer("<data encoding=\"base64\">" + base64({1, 0, 0}) + "</data>"), "whole number"},
    };
    for (const auto& [xml, reason] : cases) {
        // Fresh objects for each case keep an earlier message from satisfying the next search.
        ve::TiledMapInfo info;
        std::string error;
        EXPECT_FALSE(ve::parseTiledMap(xml, info, error)) << reason;
        EXPECT_NE(error.find(reason), std::string::npos) << "got: " << error;
    }
}

} // namespace
