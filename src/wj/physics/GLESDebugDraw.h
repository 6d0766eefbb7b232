// GLESDebugDraw: Box2D's debug drawing through the engine's renderer. draw() queues a
// custom command at a global z-order; when it runs, the world draws its shapes, joints,
// AABBs and centres of mass (as its flags say) with the uniform-colour program, in points
// (metres × the ratio) under the given transform. Box2D 2.4 has no particles: the caller
// hands their centres and colours to DrawParticles. Texts given to DrawString are drawn
// over the world by the next debug draw, in labels the debug draw keeps for them.
#pragma once

#include <box2d/box2d.h>

#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Mat4.h"
#include "engine/base/RefList.h"
#include "engine/renderer/CustomCommand.h"

namespace ve {
class Label;
class Renderer;
} // namespace ve

class GLESDebugDraw : public b2Draw {
public:
    explicit GLESDebugDraw(float ptmRatio = 1.0f);
    ~GLESDebugDraw() override;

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

    // A text (printf-like) with its bottom left corner at (x, y) in points, or at a place
    // in metres, drawn over the world by the next debug draw and then forgotten: give it
    // again for every frame it is to stay.
    void DrawString(int x, int y, const char* format, ...) __attribute__((format(printf, 4, 5)));
    void DrawString(const b2Vec2& place, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void setStringColor(const b2Color& color) { m_stringColor = color; }
    void setStringFontSize(float size) { m_stringFontSize = size; }

    // Queues the debug drawing of the world.
    void draw(b2World* world, float globalZOrder, ve::Renderer* renderer, const ve::Mat4& transform);
    void onDebugDraw(b2World* world, const ve::Mat4& transform);

    float getPtmRatio() const { return m_ratio; }

private:
    std::vector<ve::Vec2> toPoints(const b2Vec2* vertices, int32 count) const;
    std::vector<ve::Vec2> circlePoints(const b2Vec2& center, float radius) const;
    void addString(const ve::Vec2& place, const char* format, va_list arguments);
    void drawStrings();

    struct Text {
        ve::Vec2 place; // points
        std::string text;
    };

    float m_ratio;
    ve::CustomCommand m_command;
    std::vector<b2Vec2> m_particles;
    std::vector<b2Color> m_particleColours;
    float m_particleRadius = 0.0f;
    std::vector<Text> m_texts;       // given since the last debug draw was queued
    std::vector<Text> m_queuedTexts; // taken by the queued debug draw
    ve::RefList<ve::Label> m_labels; // one per text of the busiest draw so far
    b2Color m_stringColor{0.9f, 0.9f, 0.9f};
    float m_stringFontSize = 16.0f;
};
