// Box2D's debug drawing through a custom render command: shapes in points under the given
// transform, one draw call per primitive, the particle points fed by the caller and texts
// drawn over the world at their place.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "engine/renderer/Renderer.h"
#include "support/GLTestSupport.h"
#include "wj/physics/GLESDebugDraw.h"

namespace {

class GLESDebugDrawGLTest : public vt::GLTest {};

TEST_F(GLESDebugDrawGLTest, TheWorldsShapesAreDrawnInPointsAtTheCommandsPlace) {
    b2World world(b2Vec2(0, -10));
    b2BodyDef def;
    def.position.Set(5, 5); // metres: (50, 50) points at 10 points per metre
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(2, 1);
    body->CreateFixture(&box, 0);

    GLESDebugDraw draw(10.0f);
    draw.SetFlags(b2Draw::e_shapeBit);
    ve::Mat4 shift;
    shift.m[12] = 100; // the transform moves everything 100 points right
    unsigned before = renderer()->getDrawnBatches();
    draw.draw(&world, 0, renderer(), shift);
    EXPECT_EQ(renderer()->getDrawnBatches(), before) << "queued, not drawn yet";
    renderNow();
    EXPECT_EQ(renderer()->getDrawnBatches(), before + 2) << "fill and outline";
    ve::Color4B inside = pixel(150, 50);
    EXPECT_GT(inside.g, 40) << vt::describe(inside);
    EXPECT_EQ(pixel(50, 50), ve::Color4B(0, 0, 0, 0)) << "not where it would be without the transform";
    EXPECT_EQ(pixel(150, 70), ve::Color4B(0, 0, 0, 0)) << "above the box (1 m half height)";
}

TEST_F(GLESDebugDrawGLTest, TextsAreDrawnOverTheWorldAtTheirPlaceForOneDraw) {
    b2World world(b2Vec2(0, -10));
    b2BodyDef def;
    b2Body* ground = world.CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(6, 2, b2Vec2(6, 5), 0); // metres: points (0..120, 30..70) at 10 points per metre
    ground->CreateFixture(&box, 0);

    GLESDebugDraw draw(10.0f);
    draw.SetFlags(b2Draw::e_shapeBit);
    draw.setStringColor(b2Color(1, 1, 1));
    ve::Mat4 shift;
    shift.m[12] = 100;
    // The brightest red and how many reddish pixels a rectangle of the surface holds.
    auto ink = [this](int x, int y, int w, int h) {
        std::vector<uint8_t> rows = readRect(x, y, w, h);
        int brightest = 0, lit = 0;
        for (size_t i = 0; i < rows.size(); i += 4) {
            brightest = std::max(brightest, int(rows[i]));
            lit += rows[i] > 128;
        }
        return std::make_pair(brightest, lit);
    };

    draw.DrawString(10, 200, "bodies %d", world.GetBodyCount()); // points: (110, 200) shifted
    draw.DrawString(b2Vec2(1, 4.5f), "ground");                  // metres: (110, 45) shifted, on the box
    draw.draw(&world, 0, renderer(), shift);
    renderNow();
    auto [lineTop, lineInk] = ink(110, 198, 100, 24);
    EXPECT_GT(lineInk, 20) << "the text is at its place under the transform";
    EXPECT_GT(lineTop, 240);
    EXPECT_EQ(ink(0, 198, 105, 24).second, 0) << "nothing where it would be without the transform";
    auto [onBoxTop, onBoxInk] = ink(110, 43, 60, 20);
    EXPECT_GT(onBoxInk, 20);
    EXPECT_GT(onBoxTop, 240) << "over the box's translucent fill, not under it";

    clearSurface();
    draw.draw(&world, 0, renderer(), shift);
    renderNow();
    EXPECT_EQ(ink(110, 198, 100, 24).second, 0) << "a text lasts one draw";
}

TEST_F(GLESDebugDrawGLTest, ParticlesAreAddedAsPointsInTheirColours) {
    GLESDebugDraw draw(10.0f);
    b2Vec2 centres[2] = {b2Vec2(4, 4), b2Vec2(12, 4)};
    b2Color colours[2] = {b2Color(1, 0, 0), b2Color(0, 1, 0)};
    clearSurface(ve::Color4F(0, 0, 0, 1));
    draw.DrawParticles(centres, 0.1f, colours, 2); // points of 0.1 × 10 × 8 = 8 pixels
    draw.DrawParticles(centres + 1, 0.1f, nullptr, 1);
    ve::Color4B red = pixel(40, 40);
    EXPECT_NEAR(red.r, 89, 3) << "opacity 0.35, added: " << vt::describe(red);
    EXPECT_EQ(red.g, 0);
    ve::Color4B both = pixel(120, 40);
    EXPECT_NEAR(both.g, 89 + 18, 4) << "green, then (0.1, 0.2, 0.3) added on top: " << vt::describe(both);
    EXPECT_NEAR(both.b, 27, 3);
    EXPECT_EQ(pixel(80, 40).r, 0) << "only where the particles are";
}

} // namespace
