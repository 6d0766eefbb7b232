/*
 * Renders a tile map and a particle system with real GL and checks single pixels of the result.
 * Each test writes or fills in its input, creates the node, clears the surface, visits the node,
 * calls renderNow and only then reads pixels, so a skipped step would leave old or empty colours
 * to compare.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/NodeDrawing.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/TiledMap.h"
#include "support/GLTestSupport.h"

namespace {

using ve::Color4B;

class TiledMapGLTest : public vt::GLTest {};

// Four 8 × 8 tiles side by side: red, green, blue, yellow.
void writeStrip(const std::string& path) {
    const uint8_t colors[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
    std::vector<uint8_t> rgba(32 * 8 * 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 32; ++x) {
            // Rows are packed without padding, four bytes a pixel, and x / 8 picks the tile: x =
            // 17 gives colour 2, blue.
            uint8_t* p = &rgba[(y * 32 + x) * 4];
            p[0] = colors[x / 8][0], p[1] = colors[x / 8][1], p[2] = colors[x / 8][2], p[3] = 255;
        }
    auto* image = ve::Image::create();
    image->initWithRawData(rgba.data(), 32, 8);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(image->saveToFile(path));
}

TEST_F(TiledMapGLTest, TilesLandOnTheirPixels) {
    // The map names this picture by a relative path, so it has to lie beside the map file before
    // create runs.
    writeStrip(temp.file("strip.png"));
    // Top row: green, red; bottom row: empty, yellow.
    const std::string tmx = temp.write("m.tmx", R"(<map orientation="orthogonal" width="2" height="2" tilewidth="8" tileheight="8">
 <tileset firstgid="1" name="s" tilewidth="8" tileheight="8"><image source="strip.png"/></tileset>
 <layer name="l" width="2" height="2"><data encoding="csv">2,1,0,4</data></layer></map>)");
    auto* map = ve::TiledMap::create(tmx);
    ASSERT_NE(map, nullptr);
    // The 16 × 16 map now covers x 40 to 56 and y 20 to 36, with y pointing up. Samples sit at
    // tile centres, away from edges: the top left tile spans 40..48 and 28..36, hence (44, 32).
    map->setPosition(40, 20);
    clearSurface();
    ve::visitNode(renderer(), map);
    renderNow();
    EXPECT_TRUE(vt::colorNear(pixel(44, 32), Color4B(0, 255, 0, 255)));   // top left
    EXPECT_TRUE(vt::colorNear(pixel(52, 32), Color4B(255, 0, 0, 255)));   // top right
    EXPECT_TRUE(vt::colorNear(pixel(44, 24), Color4B(0, 0, 0, 0)));       // empty
    EXPECT_TRUE(vt::colorNear(pixel(52, 24), Color4B(255, 255, 0, 255))); // bottom right
    EXPECT_TRUE(vt::colorNear(pixel(58, 24), Color4B(0, 0, 0, 0)));       // beyond the map
}

TEST_F(TiledMapGLTest, ParticleSystemDrawsItsParticles) {
    ve::ParticleDescription d;
    d.maxParticles = 1;
    // 100 a second over the 0.02 s update makes two particles due, and maxParticles holds the
    // count at one.
    d.emissionRate = 100;
    d.life = 10;
    d.startSize = 20;
    d.startColor = {0, 0, 1, 1};
    d.endColor = {0, 0, 1, 1};
    auto* system = ve::ParticleSystem::createWithDescription(d);
    ASSERT_NE(system, nullptr);
    system->setPosition(100, 100);
    system->update(0.02f);
    ASSERT_EQ(system->getParticleCount(), 1);
    clearSurface();
    ve::visitNode(renderer(), system);
    renderNow();
    // The soft dot is opaque blue at its centre and clear outside its square.
    const Color4B centre = pixel(100, 100);
    EXPECT_GT(centre.b, 180);
    EXPECT_LT(centre.r, 10);
    // A size of 20 reaches 10 pixels each way, to x = 110, so 115 must be untouched.
    EXPECT_TRUE(vt::colorNear(pixel(115, 100), Color4B(0, 0, 0, 0)));
}

} // namespace
