// Box2D's debug drawing through a custom render command: shapes in points under the given
// transform, one draw call per primitive, and the particle points fed by the caller.
#include <gtest/gtest.h>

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
