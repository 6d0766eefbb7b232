/*
 * Turns shapes into coloured triangles and draws them with one command. The shape methods end in
 * addTriangle(), which appends to m_points and marks the built buffers stale. draw() rebuilds the
 * vertices and indices from m_points when the points, the displayed opacity or the count changed,
 * and otherwise reuses them. The points keep the colours they were given, so a new opacity is
 * worked out from the originals and fades do not pile up.
 */
#include "engine/scene/ShapeNode.h"

#include <algorithm>
#include <cmath>

#include "engine/renderer/ProgramState.h"
#include "engine/renderer/Renderer.h"

namespace ve {

namespace {
// Enough for a round line end that still looks round at debug sizes.
constexpr unsigned int kCapSegments = 12;
constexpr float kPi = 3.14159265358979f;
} // namespace

ShapeNode* ShapeNode::create() {
    auto* node = new ShapeNode();
    return created(node, node->init());
}

void ShapeNode::addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color) {
    m_points.push_back({a, color});
    m_points.push_back({b, color});
    m_points.push_back({c, color});
    m_dirty = true;
}

// The corners must go round the outline in order, since the quad is split along the diagonal from
// a to c.
void ShapeNode::addQuad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, const Color4F& color) {
    addTriangle(a, b, c, color);
    addTriangle(a, c, d, color);
}

// The triangles share ring[0], so the fill is right for a convex ring; five points give three
// triangles. Writing i + 1 < count keeps a count of 0 from wrapping round as count - 1 would.
void ShapeNode::addFan(const Vec2* ring, unsigned int count, const Color4F& color) {
    for (unsigned int i = 1; i + 1 < count; ++i) addTriangle(ring[0], ring[i], ring[i + 1], color);
}

void ShapeNode::drawPoint(const Vec2& p, float pointSize, const Color4F& color) {
    float h = pointSize * 0.5f;
    addQuad({p.x - h, p.y - h}, {p.x + h, p.y - h}, {p.x + h, p.y + h}, {p.x - h, p.y + h}, color);
}

void ShapeNode::drawPoints(const Vec2* points, unsigned int count, float pointSize, const Color4F& color) {
    if (!points) return;
    for (unsigned int i = 0; i < count; ++i) drawPoint(points[i], pointSize, color);
}

void ShapeNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
    Vec2 d = to - from;
    if (d.isZero()) return;
    Vec2 n = d.getNormalized().getPerp() * (m_lineWidth * 0.5f);
    addQuad(from - n, to - n, to + n, from + n, color);
}

void ShapeNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    Vec2 d = to - from;
    // With equal ends there is no direction, and any normal will do: the two half discs then make
    // one full disc.
    Vec2 n = d.isZero() ? Vec2(0, radius) : d.getNormalized().getPerp() * radius;
    if (!d.isZero()) addQuad(from - n, to - n, to + n, from + n, color);
    // Half discs at both ends, facing away from the segment.
    float base = std::atan2(n.y, n.x);
    for (int end = 0; end < 2; ++end) {
        const Vec2& c = end == 0 ? from : to;
        // Half a turn counter-clockwise from the normal faces away from the segment at its start,
        // given that getPerp() turns counter-clockwise. For a segment to the right the normal is
        // at 90 degrees, so the start gets 90 to 270 and the far end 270 to 450.
        float start = end == 0 ? base : base + kPi;
        for (unsigned int i = 0; i < kCapSegments; ++i) {
            float a0 = start + kPi * float(i) / kCapSegments;
            float a1 = start + kPi * float(i + 1) / kCapSegments;
            addTriangle(c, c + Vec2(std::cos(a0), std::sin(a0)) * radius,
                        c + Vec2(std::cos(a1), std::sin(a1)) * radius, color);
        }
    }
}

void ShapeNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    Vec2 corners[4] = {origin, {destination.x, origin.y}, destination, {origin.x, destination.y}};
    drawPoly(corners, 4, true, color);
}

void ShapeNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    addQuad(origin, {destination.x, origin.y}, destination, {origin.x, destination.y}, color);
}

void ShapeNode::drawPoly(const Vec2* vertices, unsigned int count, bool closed, const Color4F& color) {
    if (!vertices || count < 2) return;
    for (unsigned int i = 0; i + 1 < count; ++i) drawLine(vertices[i], vertices[i + 1], color);
    // With two points the closing line would cover the first one again and show a translucent
    // colour twice.
    if (closed && count > 2) drawLine(vertices[count - 1], vertices[0], color);
}

void ShapeNode::drawSolidPoly(const Vec2* vertices, unsigned int count, const Color4F& color) {
    if (!vertices || count < 3) return;
    addFan(vertices, count, color);
}

void ShapeNode::drawPolygon(const Vec2* vertices, unsigned int count, const Color4F& fill, float borderWidth,
                            const Color4F& border) {
    if (!vertices || count < 3) return;
    // The fill goes first so that the border, centred on the edge, lies over its outer part.
    if (fill.a > 0) addFan(vertices, count, fill);
    if (borderWidth <= 0 || border.a <= 0) return;
    float width = m_lineWidth;
    // drawPoly() takes its width from m_lineWidth, so the border width is lent to it and the old
    // one put back afterwards.
    m_lineWidth = borderWidth;
    drawPoly(vertices, count, true, border);
    m_lineWidth = width;
}

void ShapeNode::drawCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                           bool drawLineToCenter, const Color4F& color) {
    if (segments < 3) segments = 3;
    std::vector<Vec2> ring(segments);
    for (unsigned int i = 0; i < segments; ++i) {
        // The ring stops one step short of a full turn, as drawPoly() closes it: 4 segments from
        // angle 0 give 0, 90, 180 and 270 degrees.
        float a = angle + 2.0f * kPi * float(i) / float(segments);
        ring[i] = center + Vec2(std::cos(a), std::sin(a)) * radius;
    }
    drawPoly(ring.data(), segments, true, color);
    if (drawLineToCenter) drawLine(center, ring[0], color);
}

void ShapeNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                                const Color4F& color) {
    if (segments < 3) segments = 3;
    std::vector<Vec2> ring(segments);
    for (unsigned int i = 0; i < segments; ++i) {
        float a = angle + 2.0f * kPi * float(i) / float(segments);
        ring[i] = center + Vec2(std::cos(a), std::sin(a)) * radius;
    }
    // The fan starts from a point on the rim, so a circle of 12 segments takes 10 triangles and no
    // centre point.
    addFan(ring.data(), segments, color);
}

void ShapeNode::drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color) {
    addTriangle(p1, p2, p3, color);
}

void ShapeNode::clear() {
    m_points.clear();
    m_vertices.clear();
    m_indices.clear();
    // Nothing is left to rebuild: draw() returns on empty points, and the next addTriangle() sets
    // the flag again.
    m_dirty = false;
}

void ShapeNode::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    if (m_points.empty() || !renderer) return;
    // 16-bit indices: whatever does not fit is left out.
    size_t count = std::min<size_t>(m_points.size(), 65535 / 3 * 3);
    uint8_t opacity = getDisplayedOpacity();
    if (m_dirty || opacity != m_builtOpacity || m_vertices.size() != count) {
        m_vertices.resize(count);
        m_indices.resize(count);
        float fade = opacity / 255.0f;
        for (size_t i = 0; i < count; ++i) {
            const Point& src = m_points[i];
            // The colour is multiplied by its faded alpha to suit premultiplied blending: alpha
            // 0.5 at opacity 51 gives 0.1, and a red of 1 becomes 0.1.
            float a = src.color.a * fade;
            V3F_C4B_T2F& v = m_vertices[i];
            v.position = {src.p.x, src.p.y, 0.0f};
            v.color = Color4B(colorByte(src.color.r * a), colorByte(src.color.g * a),
                              colorByte(src.color.b * a), colorByte(a));
            m_indices[i] = static_cast<uint16_t>(i);
        }
        m_dirty = false;
        m_builtOpacity = opacity;
    }
    ProgramState* state = ProgramState::getOrCreateShared("PositionColor");
    if (!state) return;
    TrianglesCommand::Triangles triangles;
    triangles.vertices = m_vertices.data();
    triangles.indices = m_indices.data();
    triangles.vertexCount = static_cast<unsigned int>(count);
    triangles.indexCount = static_cast<unsigned int>(count);
    // Set up again at each draw, because the transform, the global z order and the blend can
    // change without marking m_dirty.
    m_command.init(getGlobalZOrder(), 0u, state, m_blend, triangles, transform);
    renderer->addCommand(&m_command);
}

} // namespace ve
