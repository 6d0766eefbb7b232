// The contents of a TMX tiled-map file as plain data: map size, tilesets, tile layers
// (decoded from CSV or base64, raw, zlib or gzip), object groups and properties. The
// TiledMap node draws from this; parsing needs no GL and no scene.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ve {

using TiledProperties = std::map<std::string, std::string>;

// The top three bits of a gid flip the tile; the rest is the tile's global id.
enum TiledGidFlags : uint32_t {
    kTiledFlipHorizontal = 0x80000000u,
    kTiledFlipVertical = 0x40000000u,
    kTiledFlipDiagonal = 0x20000000u,
    kTiledFlipMask = 0xE0000000u,
};

struct TiledTileset {
    std::string name;
    uint32_t firstGid = 1;
    int tileWidth = 0;
    int tileHeight = 0;
    int spacing = 0;
    int margin = 0;
    std::string imagePath;   // relative to the map file's folder, as the file writes it
    int imageWidth = 0;      // 0 when the file does not say; the node then asks the texture
    int imageHeight = 0;
    TiledProperties properties;
};

struct TiledLayer {
    std::string name;
    int width = 0;
    int height = 0;
    float opacity = 1.0f;
    bool visible = true;
    std::vector<uint32_t> gids;   // width × height, row by row from the top, flags kept
    TiledProperties properties;

    uint32_t gidAt(int column, int row) const { return gids[static_cast<size_t>(row) * width + column]; }
};

struct TiledObject {
    std::string name;
    std::string type;
    float x = 0, y = 0, width = 0, height = 0;
    TiledProperties properties;
};

struct TiledObjectGroup {
    std::string name;
    std::vector<TiledObject> objects;
    TiledProperties properties;
};

struct TiledMapInfo {
    std::string orientation;
    int width = 0;        // in tiles
    int height = 0;
    int tileWidth = 0;    // in pixels
    int tileHeight = 0;
    std::vector<TiledTileset> tilesets;
    std::vector<TiledLayer> layers;
    std::vector<TiledObjectGroup> objectGroups;
    TiledProperties properties;

    // The tileset a gid (flags allowed) belongs to, or null for gid 0 or an unknown gid.
    const TiledTileset* tilesetForGid(uint32_t gid) const;
};

// Parses TMX text. On failure returns false and says what is wrong in `error`.
bool parseTiledMap(const std::string& xml, TiledMapInfo& out, std::string& error);

// Inflates zlib or gzip data that must come to exactly `expected` bytes.
bool inflateBytes(const std::vector<uint8_t>& compressed, std::vector<uint8_t>& out, size_t expected);

} // namespace ve
