/*
 * Parses the XML of a tiled map into a TiledMapInfo. parseTiledMap checks the map's own
 * attributes, then walks the child elements in document order, giving tilesets to readTileset and
 * the data of layers to readLayerData, which decodes plain elements, CSV or base64 into gids. The
 * first failure ends the parse with false and a message in error, and out may then be partly
 * filled. A layer that gets through has exactly width times height gids, which TiledMapLayer
 * relies on when it indexes them.
 */
#include "engine/scene/TiledMapInfo.h"

#include "engine/base/Base64.h"

#include <tinyxml2.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>

namespace ve {

namespace {

// Maps larger than this many tiles are refused rather than allocated.
constexpr int64_t kMaxTiles = 4096LL * 4096LL;

TiledProperties readProperties(const tinyxml2::XMLElement* owner) {
    TiledProperties properties;
    const tinyxml2::XMLElement* list = owner->FirstChildElement("properties");
    if (!list) return properties;
    for (auto* p = list->FirstChildElement("property"); p; p = p->NextSiblingElement("property")) {
        const char* name = p->Attribute("name");
        if (!name) continue;
        const char* value = p->Attribute("value");
        // Multi-line values are written as the element's text instead of an attribute.
        if (!value) value = p->GetText();
        // A later property of the same name replaces an earlier one, and one without a value is
        // kept as an empty string.
        properties[name] = value ? value : "";
    }
    return properties;
}

bool readCsv(const char* text, std::vector<uint32_t>& gids) {
    const char* p = text;
    // Commas and white space count alike and may repeat, so "1,,2" yields two numbers and not an
    // empty tile between them; the count check in readLayerData then decides whether the layer is
    // complete.
    while (*p) {
        while (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t' || *p == ',') ++p;
        if (!*p) break;
        // Checked before strtoull, which would take a minus sign and wrap the value around. It
        // also guarantees at least one digit is consumed, so the loop moves on.
        if (*p < '0' || *p > '9') return false;
        char* end = nullptr;
        unsigned long long value = std::strtoull(p, &end, 10);
        // A number too long even for strtoull comes back as its largest value and is refused here
        // as well.
        if (value > 0xFFFFFFFFull) return false;
        gids.push_back(static_cast<uint32_t>(value));
        p = end;
    }
    return true;
}

bool readLayerData(const tinyxml2::XMLElement* data, size_t tiles, std::vector<uint32_t>& gids,
                   std::string& error) {
    const char* encoding = data->Attribute("encoding");
    const char* compression = data->Attribute("compression");
    const char* text = data->GetText();
    if (!encoding) {
        // The oldest form: one <tile gid="..."/> element per tile.
        for (auto* t = data->FirstChildElement("tile"); t; t = t->NextSiblingElement("tile"))
            gids.push_back(t->UnsignedAttribute("gid", 0));
    } else if (std::strcmp(encoding, "csv") == 0) {
        if (!readCsv(text ? text : "", gids)) {
            error = "layer data is not a list of numbers";
            return false;
        }
    } else if (std::strcmp(encoding, "base64") == 0) {
        std::vector<uint8_t> bytes;
        if (!decodeBase64(text ? text : "", bytes)) {
            error = "layer data is not valid base64";
            return false;
        }
        if (compression && (std::strcmp(compression, "zlib") == 0 || std::strcmp(compression, "gzip") == 0)) {
            std::vector<uint8_t> raw;
            // Four bytes per tile: a layer of 10 by 10 must unpack to 400 bytes.
            if (!inflateBytes(bytes, raw, tiles * 4)) {
                error = std::string("layer data does not inflate (") + compression + ")";
                return false;
            }
            // From here on bytes holds the plain tile data, whether or not it was compressed.
            bytes.swap(raw);
        } else if (compression) {
            error = std::string("unsupported layer compression '") + compression + "'";
            return false;
        }
        // Matters for uncompressed data, whose length nothing has checked yet; the loop below
        // would drop a partial tile at the end unnoticed.
        if (bytes.size() % 4 != 0) {
            error = "layer data is not a whole number of tiles";
            return false;
        }
        // Least significant byte first, whatever the machine's own order: 01 02 00 00 gives 0x0201
        // = 513. The casts keep the shift by 24 out of signed arithmetic.
        for (size_t i = 0; i + 3 < bytes.size(); i += 4)
            gids.push_back(uint32_t(bytes[i]) | uint32_t(bytes[i + 1]) << 8 | uint32_t(bytes[i + 2]) << 16 |
                           uint32_t(bytes[i + 3]) << 24);
    } else {
        error = std::string("unsupported layer encoding '") + encoding + "'";
        return false;
    }
    // The one count check for all three encodings.
    if (gids.size() != tiles) {
        error = "layer has " + std::to_string(gids.size()) + " tiles, expected " + std::to_string(tiles);
        return false;
    }
    return true;
}

bool readTileset(const tinyxml2::XMLElement* e, TiledTileset& ts, std::string& error) {
    ts.name = e->Attribute("name") ? e->Attribute("name") : "";
    ts.firstGid = e->UnsignedAttribute("firstgid", 1);
    ts.tileWidth = e->IntAttribute("tilewidth", 0);
    ts.tileHeight = e->IntAttribute("tileheight", 0);
    ts.spacing = e->IntAttribute("spacing", 0);
    ts.margin = e->IntAttribute("margin", 0);
    ts.properties = readProperties(e);
    // Tested before the image, so that a tileset kept in another file is reported as such and not
    // as one without an image.
    if (e->Attribute("source")) {
        error = "external tilesets are not supported";
        return false;
    }
    const tinyxml2::XMLElement* image = e->FirstChildElement("image");
    if (!image || !image->Attribute("source")) {
        error = "tileset '" + ts.name + "' has no image";
        return false;
    }
    ts.imagePath = image->Attribute("source");
    ts.imageWidth = image->IntAttribute("width", 0);
    ts.imageHeight = image->IntAttribute("height", 0);
    // Missing tile sizes were read as 0 and fail here. Positive sizes and a spacing of at least 0
    // keep tile size plus spacing above zero, which TiledMapLayer::init divides by. A first gid of
    // 0 would clash with the empty cell.
    if (ts.tileWidth <= 0 || ts.tileHeight <= 0 || ts.spacing < 0 || ts.margin < 0 || ts.firstGid == 0) {
        error = "tileset '" + ts.name + "' has a bad tile size, spacing, margin or first gid";
        return false;
    }
    return true;
}

} // namespace

const TiledTileset* TiledMapInfo::tilesetForGid(uint32_t gid) const {
    gid &= ~kTiledFlipMask;
    if (gid == 0) return nullptr;
    const TiledTileset* best = nullptr;
    // Picks the highest first gid that is not above the gid, so the tilesets need not be sorted.
    // With first gids 1 and 65, gid 64 belongs to the first and gid 70 to the second.
    for (const auto& ts : tilesets)
        if (ts.firstGid <= gid && (!best || ts.firstGid > best->firstGid)) best = &ts;
    return best;
}

bool inflateBytes(const std::vector<uint8_t>& compressed, std::vector<uint8_t>& out, size_t expected) {
    z_stream stream{};
    // 15 + 32: accept both zlib and gzip headers.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return false;
    // The buffer has exactly the expected size, so a stream that unpacks to more cannot finish and
    // does not report Z_STREAM_END.
    out.assign(expected, 0);
    stream.next_in = const_cast<Bytef*>(compressed.data());
    stream.avail_in = static_cast<uInt>(compressed.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    int status = inflate(&stream, Z_FINISH);
    size_t produced = stream.total_out;
    // Releases zlib's state ahead of the checks, so both ways out are covered. A stream that ends
    // early passes the status check but fails the comparison of sizes.
    inflateEnd(&stream);
    // More data than the layer holds is as wrong as less: both mean a corrupt layer.
    if (status != Z_STREAM_END) return false;
    out.resize(produced);
    return produced == expected;
}

bool parseTiledMap(const std::string& xml, TiledMapInfo& out, std::string& error) {
    // Clears what an earlier parse left, since the lists below are only appended to.
    out = TiledMapInfo{};
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        error = std::string("not valid XML: ") + (doc.ErrorStr() ? doc.ErrorStr() : "");
        return false;
    }
    const tinyxml2::XMLElement* map = doc.FirstChildElement("map");
    if (!map) {
        error = "no <map> element";
        return false;
    }
    out.orientation = map->Attribute("orientation") ? map->Attribute("orientation") : "orthogonal";
    if (out.orientation != "orthogonal") {
        error = "only orthogonal maps are supported, not '" + out.orientation + "'";
        return false;
    }
    out.width = map->IntAttribute("width", 0);
    out.height = map->IntAttribute("height", 0);
    out.tileWidth = map->IntAttribute("tilewidth", 0);
    out.tileHeight = map->IntAttribute("tileheight", 0);
    // The product is widened to 64 bits first: 100000 by 100000 tiles would overflow an int and
    // could slip under the limit.
    if (out.width <= 0 || out.height <= 0 || out.tileWidth <= 0 || out.tileHeight <= 0 ||
        int64_t(out.width) * out.height > kMaxTiles) {
        error = "map size or tile size missing or out of range";
        return false;
    }
    out.properties = readProperties(map);

    // Other kinds of element are skipped. Tilesets may stand before or after the layers, as gids
    // are not looked up during the parse.
    for (auto* e = map->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const char* kind = e->Name();
        if (std::strcmp(kind, "tileset") == 0) {
            TiledTileset ts;
            if (!readTileset(e, ts, error)) return false;
            out.tilesets.push_back(std::move(ts));
        } else if (std::strcmp(kind, "layer") == 0) {
            TiledLayer layer;
            layer.name = e->Attribute("name") ? e->Attribute("name") : "";
            // A layer without its own size takes that of the map. Its size is then checked again,
            // which also bounds the buffer that inflateBytes allocates.
            layer.width = e->IntAttribute("width", out.width);
            layer.height = e->IntAttribute("height", out.height);
            layer.opacity = e->FloatAttribute("opacity", 1.0f);
            layer.visible = e->IntAttribute("visible", 1) != 0;
            layer.properties = readProperties(e);
            if (layer.width <= 0 || layer.height <= 0 || int64_t(layer.width) * layer.height > kMaxTiles) {
                error = "layer '" + layer.name + "' has a bad size";
                return false;
            }
            const tinyxml2::XMLElement* data = e->FirstChildElement("data");
            if (!data) {
                error = "layer '" + layer.name + "' has no data";
                return false;
            }
            if (!readLayerData(data, size_t(layer.width) * layer.height, layer.gids, error)) {
                // Puts the layer's name in front of the message readLayerData left.
                error = "layer '" + layer.name + "': " + error;
                return false;
            }
            out.layers.push_back(std::move(layer));
        } else if (std::strcmp(kind, "objectgroup") == 0) {
            TiledObjectGroup group;
            group.name = e->Attribute("name") ? e->Attribute("name") : "";
            group.properties = readProperties(e);
            for (auto* o = e->FirstChildElement("object"); o; o = o->NextSiblingElement("object")) {
                TiledObject object;
                object.name = o->Attribute("name") ? o->Attribute("name") : "";
                object.type = o->Attribute("type") ? o->Attribute("type") : "";
                // Kept as written in the file. TiledMapLayer turns rows around so that y grows
                // upwards, but nothing here does so for objects.
                object.x = o->FloatAttribute("x", 0);
                object.y = o->FloatAttribute("y", 0);
                object.width = o->FloatAttribute("width", 0);
                object.height = o->FloatAttribute("height", 0);
                object.properties = readProperties(o);
                group.objects.push_back(std::move(object));
            }
            out.objectGroups.push_back(std::move(group));
        }
    }
    return true;
}

} // namespace ve
