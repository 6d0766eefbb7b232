// A node that draws primitives: points, lines and thick segments, rectangles, polygons
// (outlined, filled, or both), circles and triangles. Shapes accumulate until clear();
// all of them are triangles in the node's space, drawn in one command with the
// position-colour program, so several shape nodes in a row share a draw call. The node's
// displayed opacity fades every shape. Used for debug drawing (physics bodies).
#pragma once

#include <vector>

#include "engine/base/BlendFunc.h"
#include "engine/base/Color.h"
#include "engine/renderer/TrianglesCommand.h"
#include "engine/renderer/Vertex.h"
#include "engine/scene/Node.h"

namespace ve {

class ShapeNode : public Node {
public:
    static ShapeNode* create();

    // A square of pointSize points centred on p.
    void drawPoint(const Vec2& p, float pointSize, const Color4F& color);
    void drawPoints(const Vec2* points, unsigned int count, float pointSize, const Color4F& color);
    // A line of the current line width.
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    // A line of width 2 × radius with round ends.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawPoly(const Vec2* vertices, unsigned int count, bool closed, const Color4F& color);
    void drawSolidPoly(const Vec2* vertices, unsigned int count, const Color4F& color);
    // A convex polygon filled with one colour and outlined (borderWidth > 0) with another.
    void drawPolygon(const Vec2* vertices, unsigned int count, const Color4F& fill, float borderWidth,
                     const Color4F& border);
    // angle in radians; segments >= 3.
    void drawCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                    bool drawLineToCenter, const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                         const Color4F& color);
    void drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color);
    void clear();

    void setLineWidth(float width) { m_lineWidth = width > 0 ? width : 1.0f; }
    float getLineWidth() const { return m_lineWidth; }
    void setBlendFunc(const BlendFunc& blend) { m_blend = blend; }
    const BlendFunc& getBlendFunc() const { return m_blend; }

    size_t getVertexCount() const { return m_points.size(); }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    ShapeNode() = default;

private:
    void addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color);
    void addQuad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, const Color4F& color);
    void addFan(const Vec2* ring, unsigned int count, const Color4F& color);

    struct Point {
        Vec2 p;
        Color4F color;
    };
    std::vector<Point> m_points;         // three per triangle
    std::vector<V3F_C4B_T2F> m_vertices; // premultiplied, faded by the displayed opacity
    std::vector<uint16_t> m_indices;
    bool m_dirty = false;
    uint8_t m_builtOpacity = 255;
    float m_lineWidth = 1.0f;
    BlendFunc m_blend = BlendFunc::ALPHA_PREMULTIPLIED;
    TrianglesCommand m_command;
};

} // namespace ve
