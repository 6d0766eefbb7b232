/*
 * Builds the node tree of a map. TiledMap reads and parses the file, loads one texture per tileset
 * and adds a TiledMapLayer for each tile layer. A layer turns its gids into quads once, in init,
 * grouped in one batch per tileset; later colour and opacity changes rewrite only the vertex
 * colours, and draw submits the batches that have quads. The index of a tileset in the map info is
 * also the index of its texture and of its batch, so the three lists must keep the same order.
 */
#include "engine/scene/TiledMap.h"

#include <algorithm>
#include <array>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/renderer/ProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture.h"
#include "engine/renderer/TextureCache.h"

namespace ve {

namespace {

constexpr const char* kTag = "TiledMap";

// Corner indices in quad order: tl, bl, tr, br.
enum Corner { TL, BL, TR, BR };

// The texture coordinates each displayed corner takes for a flipped tile. The picture is
// transposed first (diagonal flag), then mirrored horizontally, then vertically; since
// each step swaps corners, the displayed corner c shows the texel of D(H(V(c))).
std::array<int, 4> flippedCorners(uint32_t gid) {
    std::array<int, 4> from = {TL, BL, TR, BR};
    auto apply = [&](const std::array<int, 4>& swap) {
        std::array<int, 4> next{};
        for (int c = 0; c < 4; ++c) next[c] = from[swap[c]];
        from = next;
    };
    // Each apply composes on the right, so the diagonal goes first to end up outermost.
    if (gid & kTiledFlipDiagonal) apply({TL, TR, BL, BR});
    // With this flag alone the top left corner shows the picture's top right. After the diagonal,
    // from goes from {TL, TR, BL, BR} to {BL, BR, TL, TR}: the top left shows the bottom left, a
    // quarter turn clockwise.
    if (gid & kTiledFlipHorizontal) apply({TR, BR, TL, BL});
    if (gid & kTiledFlipVertical) apply({BL, TL, BR, TR});
    return from;
}

} // namespace

TiledMapLayer* TiledMapLayer::create(const TiledMapInfo& map, const TiledLayer& layer,
                                     const std::vector<Texture*>& textures) {
    auto* node = new TiledMapLayer();
    return created(node, node->init(map, layer, textures));
}

TiledMapLayer::~TiledMapLayer() = default;

// Needs a non-null texture for each tileset, in the order of map.tilesets; TiledMap::initWithFile
// gives up before this point if one fails to load.
bool TiledMapLayer::init(const TiledMapInfo& map, const TiledLayer& layer, const std::vector<Texture*>& textures) {
    if (!Node::init()) return false;
    m_layerName = layer.name;
    m_properties = layer.properties;
    m_columns = layer.width;
    m_rows = layer.height;
    m_gids = layer.gids;
    setName(layer.name);
    setVisible(layer.visible);
    setCascadeOpacityEnabled(true);
    setContentSize(Size(float(layer.width * map.tileWidth), float(layer.height * map.tileHeight)));

    // Sized once, with a batch even for a tileset this layer does not use, so that getQuads can
    // take the map's tileset index.
    m_batches.resize(map.tilesets.size());
    for (size_t i = 0; i < map.tilesets.size(); ++i) {
        m_batches[i].texture = textures[i];
    }
    for (int row = 0; row < layer.height; ++row) {
        for (int column = 0; column < layer.width; ++column) {
            const uint32_t gid = layer.gidAt(column, row);
            // The flip flags are masked off before the test: a cell is empty when no tile number
            // is left.
            if ((gid & ~kTiledFlipMask) == 0) continue;
            const TiledTileset* ts = map.tilesetForGid(gid);
            if (!ts) return false;
            // Works because tilesetForGid returns a pointer into map.tilesets itself, not to a
            // copy.
            const size_t index = static_cast<size_t>(ts - map.tilesets.data());
            Texture* texture = textures[index];
            const float texW = float(texture->getPixelsWide()), texH = float(texture->getPixelsHigh());
            // The last tile in a row has no spacing after it, so one spacing is added before
            // dividing: a picture 138 wide with margin 2, spacing 2 and tiles of 32 gives (138 - 4
            // + 2) / 34 = 4. The minimum of 1 keeps the remainder and division below from dividing
            // by zero when the picture is narrower than a tile.
            const int perRow = std::max(1, (texture->getPixelsWide() - 2 * ts->margin + ts->spacing) /
                                               (ts->tileWidth + ts->spacing));
            const uint32_t id = (gid & ~kTiledFlipMask) - ts->firstGid;
            // Continuing that example with square tiles, id 6 is in column 2 of row 1, so its
            // corner is at x = 2 + 2 * 34 = 70 and y = 2 + 34 = 36, measured from the top left of
            // the picture.
            const float tx = float(ts->margin + int(id % perRow) * (ts->tileWidth + ts->spacing));
            const float ty = float(ts->margin + int(id / perRow) * (ts->tileHeight + ts->spacing));
            // Rows count from the top of the map; the node's y grows upwards.
            const float x = float(column * map.tileWidth);
            // With 10 rows of height 32, row 0 gets y = 288 and row 9 gets y = 0. The cell size
            // places the tile and the tileset's own size sets the quad, so a tile larger than its
            // cell extends upwards and to the right.
            const float y = float((layer.height - 1 - row) * map.tileHeight);
            const float w = float(ts->tileWidth), h = float(ts->tileHeight);
            const std::array<TexCoord2F, 4> uv = {TexCoord2F{tx / texW, ty / texH},
                                                   TexCoord2F{tx / texW, (ty + h) / texH},
                                                   TexCoord2F{(tx + w) / texW, ty / texH},
                                                   TexCoord2F{(tx + w) / texW, (ty + h) / texH}};
            const auto from = flippedCorners(gid);
            V3F_C4B_T2F_Quad q;
            q.tl = {{x, y + h, 0}, Color4B::WHITE, uv[from[TL]]};
            q.bl = {{x, y, 0}, Color4B::WHITE, uv[from[BL]]};
            q.tr = {{x + w, y + h, 0}, Color4B::WHITE, uv[from[TR]]};
            q.br = {{x + w, y, 0}, Color4B::WHITE, uv[from[BR]]};
            m_batches[index].quads.push_back(q);
        }
    }
    // Comes after the quads are built, since setOpacity also paints their colours, white until
    // now. The file's value is clamped to 0..1 and rounded: 0.5 becomes 128.
    setOpacity(static_cast<uint8_t>(std::lround(std::min(1.0f, std::max(0.0f, layer.opacity)) * 255)));
    return true;
}

uint32_t TiledMapLayer::getTileGIDAt(int column, int row) const {
    if (column < 0 || row < 0 || column >= m_columns || row >= m_rows) return 0;
    // Row by row from the top: with 10 columns, column 3 of row 2 is element 23.
    return m_gids[static_cast<size_t>(row) * m_columns + column];
}

void TiledMapLayer::setOpacity(uint8_t opacity) {
    // Node goes first, because updateQuadColors reads the displayed opacity that this call may
    // change.
    Node::setOpacity(opacity);
    updateQuadColors();
}

void TiledMapLayer::updateDisplayedOpacity(uint8_t parentOpacity) {
    Node::updateDisplayedOpacity(parentOpacity);
    updateQuadColors();
}

void TiledMapLayer::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    updateQuadColors();
}

void TiledMapLayer::updateQuadColors() {
    const uint8_t a = getDisplayedOpacity();
    const Color3B c = getDisplayedColor();
    for (auto& b : m_batches) {
        // Premultiplied pictures need the colour scaled by the opacity too.
        const bool premultiplied = b.texture && b.texture->hasPremultipliedAlpha();
        // Decided for each batch, as the tilesets of one map may differ in alpha kind.
        auto scale = [&](uint8_t v) { return premultiplied ? uint8_t(v * a / 255) : v; };
        const Color4B color(scale(c.r), scale(c.g), scale(c.b), a);
        for (auto& q : b.quads) q.tl.color = q.bl.color = q.tr.color = q.br.color = color;
    }
}

void TiledMapLayer::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    if (!renderer) return;
    ProgramState* state = ProgramState::forProgram(nullptr);
    if (!state) return;
    for (auto& b : m_batches) {
        if (b.quads.empty()) continue;
        const size_t count = std::min(b.quads.size(), QuadCommand::kMaxQuads);
        b.command.init(getGlobalZOrder(), b.texture, state, BlendFunc::ALPHA_PREMULTIPLIED, b.quads.data(), count,
                       transform);
        // The renderer gets the address of a command stored in the batch, so it still points to a
        // live object after draw returns, as long as the layer exists.
        renderer->addCommand(&b.command);
    }
}

TiledMap* TiledMap::create(const std::string& tmxFile) {
    auto* map = new TiledMap();
    return created(map, map->initWithFile(tmxFile));
}

bool TiledMap::initWithFile(const std::string& tmxFile) {
    if (!Node::init()) return false;
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(tmxFile);
    if (path.empty()) {
        VE_LOGW(kTag, "%s: no such map file", tmxFile.c_str());
        return false;
    }
    std::string error;
    if (!parseTiledMap(files->getStringFromFile(path), m_info, error)) {
        VE_LOGW(kTag, "%s: %s", tmxFile.c_str(), error.c_str());
        return false;
    }
    const size_t slash = path.find_last_of('/');
    // Keeps the trailing slash, so that relative picture paths can simply be appended:
    // "maps/a.tmx" gives "maps/". A path without a slash gives an empty folder.
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::vector<Texture*> textures;
    for (const auto& ts : m_info.tilesets) {
        const std::string picture = FileUtils::isAbsolutePath(ts.imagePath) ? ts.imagePath : folder + ts.imagePath;
        Texture* texture = files->isFileExist(picture) ? TextureCache::getInstance()->addImage(picture) : nullptr;
        if (!texture) {
            VE_LOGW(kTag, "%s: tileset picture %s cannot be loaded", tmxFile.c_str(), ts.imagePath.c_str());
            return false;
        }
        textures.push_back(texture);
    }
    setContentSize(Size(float(m_info.width * m_info.tileWidth), float(m_info.height * m_info.tileHeight)));
    // Lets a fade or tint of the map reach its layers, which repaint their quads when the
    // displayed values change.
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    int z = 0;
    for (const auto& layer : m_info.layers) {
        TiledMapLayer* node = TiledMapLayer::create(m_info, layer, textures);
        if (!node) {
            VE_LOGW(kTag, "%s: layer %s uses a tile outside every tileset", tmxFile.c_str(), layer.name.c_str());
            return false;
        }
        // Layers take z orders 0, 1, 2 and so on in file order.
        addChild(node, z++);
    }
    return true;
}

TiledMapLayer* TiledMap::getLayer(const std::string& name) const {
    for (Node* child : getChildren()) {
        // The cast passes over children of other kinds. If several layers share a name, the first
        // one among the children is returned.
        auto* layer = dynamic_cast<TiledMapLayer*>(child);
        if (layer && layer->getLayerName() == name) return layer;
    }
    return nullptr;
}

// The result points into m_info, so it must not be used after the map is gone.
const TiledObjectGroup* TiledMap::getObjectGroup(const std::string& name) const {
    for (const auto& group : m_info.objectGroups)
        if (group.name == name) return &group;
    return nullptr;
}

std::string TiledMap::getProperty(const std::string& name) const {
    auto it = m_info.properties.find(name);
    return it == m_info.properties.end() ? std::string() : it->second;
}

} // namespace ve
