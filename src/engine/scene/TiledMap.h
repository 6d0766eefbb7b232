// An orthogonal tiled map read from a TMX file: one child node per tile layer, each drawn
// as batched quads of its tileset's picture. Object groups and properties are kept for
// the game to read; they are not drawn.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Retained.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/Vertex.h"
#include "engine/scene/Node.h"
#include "engine/scene/TiledMapInfo.h"

namespace ve {

class Texture;

class TiledMapLayer : public Node {
public:
    // Null when a tile of the layer has no tileset (the map is broken).
    static TiledMapLayer* create(const TiledMapInfo& map, const TiledLayer& layer,
                                 const std::vector<Texture*>& tilesetTextures);
    ~TiledMapLayer() override;

    const std::string& getLayerName() const { return m_layerName; }
    const TiledProperties& getProperties() const { return m_properties; }
    // The gid at a tile (column from the left, row from the top), flags included; 0 when
    // empty or outside the layer.
    uint32_t getTileGIDAt(int column, int row) const;
    // The quads of one tileset (index into the map's tilesets), in the layer's space.
    const std::vector<V3F_C4B_T2F_Quad>& getQuads(size_t tileset) const { return m_batches[tileset].quads; }

    void setOpacity(uint8_t opacity) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

private:
    struct Batch {
        Retained<Texture> texture;
        std::vector<V3F_C4B_T2F_Quad> quads;
        QuadCommand command;
    };

    TiledMapLayer() = default;
    bool init(const TiledMapInfo& map, const TiledLayer& layer, const std::vector<Texture*>& textures);
    void updateQuadColors();

    std::string m_layerName;
    TiledProperties m_properties;
    int m_columns = 0;
    int m_rows = 0;
    std::vector<uint32_t> m_gids;
    std::vector<Batch> m_batches;
};

class TiledMap : public Node {
public:
    // Null, with a log line, when the file or one of its tileset pictures is missing or broken.
    static TiledMap* create(const std::string& tmxFile);

    const TiledMapInfo& getInfo() const { return m_info; }
    // In tiles, and in points.
    Size getMapSize() const { return Size(float(m_info.width), float(m_info.height)); }
    Size getTileSize() const { return Size(float(m_info.tileWidth), float(m_info.tileHeight)); }
    TiledMapLayer* getLayer(const std::string& name) const;
    const TiledObjectGroup* getObjectGroup(const std::string& name) const;
    const TiledProperties& getProperties() const { return m_info.properties; }
    // "" when the map has no such property.
    std::string getProperty(const std::string& name) const;

private:
    TiledMap() = default;
    bool initWithFile(const std::string& tmxFile);

    TiledMapInfo m_info;
};

} // namespace ve
