// GLESDebugDraw: Box2D's debug drawing through the engine's renderer. draw() queues a
// custom command at a global z-order; when it runs, the world draws its shapes, joints,
// AABBs and centres of mass (as its flags say) with the uniform-colour program, in points
// (metres × the ratio) under the given transform. Box2D 2.4 has no particles: the caller
// hands their centres and colours to DrawParticles.
#pragma once

#include <box2d/box2d.h>

#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Mat4.h"
#include "engine/renderer/CustomCommand.h"

namespace ve {
class Renderer;
}

class GLESDebugDraw : public b2Draw {
public:
    explicit GLESDebugDraw(float ptmRatio = 1.0f) : m_ratio(ptmRatio) {}

    void DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawCircle(const b2Vec2& center, float radius, const b2Color& color) override;
    void DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis,
                         const b2Color& color) override;
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) override;
    void DrawTransform(const b2Transform& xf) override;
    void DrawPoint(const b2Vec2& p, float size, const b2Color& color) override;
    void DrawAABB(const b2AABB& box, const b2Color& color);
    // A filled polygon in the colour at full opacity.
    void DrawFlatPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color);
    // Points of size radius × ratio × 8, added onto what is below at opacity 0.35;
    // without colours in (0.1, 0.2, 0.3).
    void DrawParticles(const b2Vec2* centers, float radius, const b2Color* colors, int32 count);

    // Particles drawn after the world on every debug draw (Box2D 2.4 has none of its own);
    // no colours for the default colour.
    void setParticles(const std::vector<b2Vec2>& centres, float radius,
                      const std::vector<b2Color>& colours = {});

    // Queues the debug drawing of the world.
    void draw(b2World* world, float globalZOrder, ve::Renderer* renderer, const ve::Mat4& transform);
    void onDebugDraw(b2World* world, const ve::Mat4& transform);

    float getPtmRatio() const { return m_ratio; }

private:
    std::vector<ve::Vec2> toPoints(const b2Vec2* vertices, int32 count) const;
    std::vector<ve::Vec2> circlePoints(const b2Vec2& center, float radius) const;

    float m_ratio;
    ve::CustomCommand m_command;
    std::vector<b2Vec2> m_particles;
    std::vector<b2Color> m_particleColours;
    float m_particleRadius = 0.0f;
};
