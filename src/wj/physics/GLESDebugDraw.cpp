/*
 * Turns Box2D's drawing callbacks into renderer primitives, scaling metres to points on the way.
 * draw() sets the pending texts aside and queues one command; when that runs, onDebugDraw()
 * installs the transform, lets the world call back into the Draw methods, then adds the particles
 * and finally the texts. Shape methods hand their vertices to the renderer at once, whereas
 * DrawString only stores text until drawStrings() empties both lists. Particles stay set from one
 * draw to the next.
 */
#include "wj/physics/GLESDebugDraw.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "engine/base/BlendFunc.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/NodeDrawing.h"

namespace {

const int kCircleSegments = 16;

ve::Color4F colorOf(const b2Color& c, float alpha) {
    return ve::Color4F(c.r, c.g, c.b, alpha);
}

ve::Renderer* renderer() {
    return ve::Renderer::getInstance();
}

} // namespace

GLESDebugDraw::GLESDebugDraw(float ptmRatio) : m_ratio(ptmRatio) {}

GLESDebugDraw::~GLESDebugDraw() = default;

// Null vertices or a count of zero or less give an empty list, which callers take as nothing to
// draw. With a ratio of 32, the vertex (2, 0.5) becomes (64, 16).
std::vector<ve::Vec2> GLESDebugDraw::toPoints(const b2Vec2* vertices, int32 count) const {
    std::vector<ve::Vec2> points;
    if (!vertices || count <= 0) return points;
    points.reserve(size_t(count));
    for (int32 i = 0; i < count; ++i) points.emplace_back(vertices[i].x * m_ratio, vertices[i].y * m_ratio);
    return points;
}

std::vector<ve::Vec2> GLESDebugDraw::circlePoints(const b2Vec2& center, float radius) const {
    std::vector<ve::Vec2> points;
    for (int i = 0; i < kCircleSegments; ++i) {
        // Sixteen segments put the points 22.5 degrees apart, from 0 to 337.5. The first point is
        // not repeated at 360, because a line loop closes itself. The radius is added in metres
        // before the ratio is applied, so centre and radius scale alike.
        float angle = 2.0f * b2_pi * float(i) / kCircleSegments;
        points.emplace_back((center.x + radius * std::cos(angle)) * m_ratio,
                            (center.y + radius * std::sin(angle)) * m_ratio);
    }
    return points;
}

void GLESDebugDraw::DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) {
    std::vector<ve::Vec2> points = toPoints(vertices, vertexCount);
    if (points.empty()) return;
    renderer()->drawUniformColor(ve::Primitive::LineLoop, points.data(), unsigned(points.size()),
                                 colorOf(color, 1));
}

void GLESDebugDraw::DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) {
    std::vector<ve::Vec2> points = toPoints(vertices, vertexCount);
    if (points.empty()) return;
    unsigned count = unsigned(points.size());
    // The fill goes first, at half brightness and half opacity, so the full-strength outline drawn
    // next stays visible on top of it.
    renderer()->drawUniformColor(ve::Primitive::TriangleFan, points.data(), count,
                                 ve::Color4F(color.r * 0.5f, color.g * 0.5f, color.b * 0.5f, 0.5f));
    renderer()->drawUniformColor(ve::Primitive::LineLoop, points.data(), count, colorOf(color, 1));
}

void GLESDebugDraw::DrawFlatPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) {
    std::vector<ve::Vec2> points = toPoints(vertices, vertexCount);
    if (points.empty()) return;
    renderer()->drawUniformColor(ve::Primitive::TriangleFan, points.data(), unsigned(points.size()),
                                 colorOf(color, 1));
}

void GLESDebugDraw::DrawCircle(const b2Vec2& center, float radius, const b2Color& color) {
    std::vector<ve::Vec2> points = circlePoints(center, radius);
    renderer()->drawUniformColor(ve::Primitive::LineLoop, points.data(), unsigned(points.size()),
                                 colorOf(color, 1));
}

void GLESDebugDraw::DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis,
                                    const b2Color& color) {
    std::vector<ve::Vec2> points = circlePoints(center, radius);
    unsigned count = unsigned(points.size());
    renderer()->drawUniformColor(ve::Primitive::TriangleFan, points.data(), count,
                                 ve::Color4F(color.r * 0.5f, color.g * 0.5f, color.b * 0.5f, 0.5f));
    renderer()->drawUniformColor(ve::Primitive::LineLoop, points.data(), count, colorOf(color, 1));
    // The radius along the body's x axis shows how it turns.
    b2Vec2 rim = center + radius * axis;
    // The rim is still in metres, since DrawSegment applies the ratio itself; converting it here
    // would scale it twice.
    DrawSegment(center, rim, color);
}

void GLESDebugDraw::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) {
    ve::Vec2 points[2] = {ve::Vec2(p1.x * m_ratio, p1.y * m_ratio), ve::Vec2(p2.x * m_ratio, p2.y * m_ratio)};
    renderer()->drawUniformColor(ve::Primitive::Lines, points, 2, colorOf(color, 1));
}

void GLESDebugDraw::DrawTransform(const b2Transform& xf) {
    // The axis length is in metres, so it grows with the ratio: at 32 each axis is 12.8 points
    // long. Red marks x and green marks y.
    const float axisScale = 0.4f;
    DrawSegment(xf.p, xf.p + axisScale * xf.q.GetXAxis(), b2Color(1, 0, 0));
    DrawSegment(xf.p, xf.p + axisScale * xf.q.GetYAxis(), b2Color(0, 1, 0));
}

void GLESDebugDraw::DrawPoint(const b2Vec2& p, float size, const b2Color& color) {
    ve::Vec2 point(p.x * m_ratio, p.y * m_ratio);
    // Only the position is scaled; the size is passed on as given, unlike the particle size in
    // DrawParticles.
    renderer()->drawUniformColor(ve::Primitive::Points, &point, 1, colorOf(color, 1), size);
}

void GLESDebugDraw::DrawAABB(const b2AABB& box, const b2Color& color) {
    // The corners run round the box from the lower left, so that the line loop follows its edges;
    // another order could draw diagonals.
    b2Vec2 corners[4] = {box.lowerBound, b2Vec2(box.upperBound.x, box.lowerBound.y), box.upperBound,
                         b2Vec2(box.lowerBound.x, box.upperBound.y)};
    DrawPolygon(corners, 4, color);
}

void GLESDebugDraw::DrawParticles(const b2Vec2* centers, float radius, const b2Color* colors, int32 count) {
    std::vector<ve::Vec2> points = toPoints(centers, count);
    if (points.empty()) return;
    std::vector<ve::Color4F> pointColors;
    pointColors.reserve(points.size());
    // A non-empty point list means it holds exactly count entries, so both arrays match in length.
    // When colours are given, there must be at least count of them.
    for (int32 i = 0; i < count; ++i)
        pointColors.push_back(colors ? colorOf(colors[i], 0.35f) : ve::Color4F(0.1f, 0.2f, 0.3f, 0.35f));
    // A radius of 0.1 at a ratio of 32 gives a point size of 25.6.
    renderer()->drawVertexColors(ve::Primitive::Points, points.data(), pointColors.data(),
                                 unsigned(points.size()), radius * m_ratio * 8.0f,
                                 ve::BlendFunc{ve::BlendFactor::SRC_ALPHA, ve::BlendFactor::ONE});
}

// Copies both lists, replacing the earlier ones; empty centres stop the particle drawing. The
// colours count only if there are as many as centres, otherwise onDebugDraw() falls back to the
// default colour.
void GLESDebugDraw::setParticles(const std::vector<b2Vec2>& centres, float radius,
                                 const std::vector<b2Color>& colours) {
    m_particles = centres;
    m_particleRadius = radius;
    m_particleColours = colours;
}

void GLESDebugDraw::DrawString(int x, int y, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    addString(ve::Vec2(float(x), float(y)), format, arguments);
    va_end(arguments);
}

void GLESDebugDraw::DrawString(const b2Vec2& place, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    addString(ve::Vec2(place.x * m_ratio, place.y * m_ratio), format, arguments);
    va_end(arguments);
}

void GLESDebugDraw::addString(const ve::Vec2& place, const char* format, va_list arguments) {
    if (!format) return;
    va_list copy;
    // Formatting takes two passes, and the first uses up the argument list it is given. Measuring
    // therefore works on a copy, leaving the original for the real write.
    va_copy(copy, arguments);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length <= 0) return;
    // One extra byte holds the terminator that vsnprintf writes, and the resize below drops it
    // again: "abc" needs four bytes and ends as a string of three.
    std::string text(size_t(length) + 1, '\0');
    std::vsnprintf(&text[0], text.size(), format, arguments);
    text.resize(size_t(length));
    m_texts.push_back(Text{place, std::move(text)});
}

// The debug draw runs inside a render, where nodes cannot be queued for later: each text
// is a label drawn at once at this place in the order.
void GLESDebugDraw::drawStrings() {
    // Texts taken by draw() come first, followed by those added before the command ran, including
    // any given while the world was drawing. Both lists are emptied up front, so no text carries
    // over to the next draw.
    std::vector<Text> texts = std::move(m_queuedTexts);
    m_queuedTexts.clear();
    texts.insert(texts.end(), m_texts.begin(), m_texts.end());
    m_texts.clear();
    auto channel = [](float value) {
        // Clamping comes before the conversion, because a value outside 0 to 1 would not fit a
        // byte: 1.2 becomes 255, and 0.5 gives 127.5, which rounds to 128.
        return uint8_t(std::lround(std::min(1.0f, std::max(0.0f, value)) * 255));
    };
    ve::Color4B color(channel(m_stringColor.r), channel(m_stringColor.g), channel(m_stringColor.b), 255);
    for (size_t i = 0; i < texts.size(); ++i) {
        // Labels are reused by index and the pool grows by one only when the texts outnumber it.
        // If a label cannot be made, the remaining texts of this draw are dropped.
        if (i == m_labels.size()) {
            ve::Label* label = ve::Label::createWithSystemFont("", "", m_stringFontSize);
            if (!label) return;
            label->setAnchorPoint(ve::Vec2::ZERO);
            m_labels.pushBack(label);
        }
        ve::Label* label = m_labels.at(i);
        if (label->getSystemFontSize() != m_stringFontSize) label->setSystemFontSize(m_stringFontSize);
        label->setString(texts[i].text);
        label->setTextColor(color);
        label->setPosition(texts[i].place);
        ve::drawNodeNow(renderer(), label);
    }
}

// With a null world or renderer nothing is queued and the pending texts stay for a later call. The
// command holds plain pointers to this object and the world, so both must live until it has run;
// the transform is captured by value and may go out of scope.
void GLESDebugDraw::draw(b2World* world, float globalZOrder, ve::Renderer* renderer,
                         const ve::Mat4& transform) {
    if (!world || !renderer) return;
    // The texts given so far are this draw's (with any given before it runs); an earlier
    // draw that never ran (no frame was rendered) gives its texts up, so they cannot pile up.
    m_queuedTexts = std::move(m_texts);
    m_texts.clear();
    m_command.init(globalZOrder, [this, world, transform] { onDebugDraw(world, transform); });
    renderer->addCommand(&m_command);
}

void GLESDebugDraw::onDebugDraw(b2World* world, const ve::Mat4& transform) {
    ve::Renderer* r = renderer();
    r->pushMatrix(ve::MatrixStack::ModelView);
    // Loading replaces the current matrix instead of multiplying it, so the transform must be the
    // complete model-view one. The push and the closing pop give later commands their matrix back.
    r->loadMatrix(ve::MatrixStack::ModelView, transform);
    // The world calls back into this object during DebugDraw() and draws only what the flags
    // select; particles and texts below do not depend on those flags.
    world->SetDebugDraw(this);
    world->DebugDraw();
    if (!m_particles.empty())
        DrawParticles(m_particles.data(), m_particleRadius,
                      m_particleColours.size() == m_particles.size() ? m_particleColours.data() : nullptr,
                      int32(m_particles.size()));
    drawStrings();
    r->popMatrix(ve::MatrixStack::ModelView);
}
