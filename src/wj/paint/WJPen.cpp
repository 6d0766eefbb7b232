/*
 * Paints lines and curves as rows of evenly spaced sprite stamps. Curves are cut into short lines
 * for stepLine, which carries the last stamp's position from one line to the next, so the spacing
 * holds across joints. placeStamp then colours, turns and scales a sprite from a growing pool, and
 * drawStamp queues it or renders it at once. Passes opened with beginDraw and closed with endDraw
 * may nest, and only the outermost starts a new path. Queued stamps occupy their sprites until the
 * queue is rendered; after that, resetBatchIndex frees the pool.
 */
#include "wj/paint/WJPen.h"

#include <algorithm>
#include <cmath>

#include "engine/renderer/Renderer.h"
#include "engine/scene/NodeDrawing.h"
#include "engine/scene/RenderTexture.h"
#include "wj/utils/WJUtils.h"

namespace {

const ve::BlendFunc kPaintBlend{ve::BlendFactor::ONE, ve::BlendFactor::ONE_MINUS_SRC_ALPHA};
// Only the stamp's alpha counts here, not its colour: where it is 0.25, the picture keeps 75% of
// its colour and alpha.
const ve::BlendFunc kEraserBlend{ve::BlendFactor::ZERO, ve::BlendFactor::ONE_MINUS_SRC_ALPHA};
// Where the path is before the first line of a pass.
const ve::Vec2 kNoPoint(-99999.0f, -99999.0f);

float directionDegrees(const ve::Vec2& from, const ve::Vec2& to) {
    return std::atan2(to.y - from.y, to.x - from.x) * 180.0f / float(M_PI);
}

ve::Vec2 cubicPoint(const ve::Vec2& p0, const ve::Vec2& c1, const ve::Vec2& c2, const ve::Vec2& p3, float t) {
    float u = 1.0f - t;
    return p0 * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + p3 * (t * t * t);
}

} // namespace

WJPen* WJPen::create(const std::string& file) {
    auto* pen = new WJPen();
    return ve::created(pen, pen->initWithFile(file));
}

WJPen::~WJPen() = default;

bool WJPen::initWithFile(const std::string& file) {
    if (!ve::Node::init()) return false;
    WJPenSprite* stamp = WJPenSprite::create(file);
    if (!stamp) return false;
    m_fileName = file;
    setAnchorPoint(ve::Vec2(0.5f, 0.5f));
    stamp->setBlendFunc(kPaintBlend);
    m_stamps.pushBack(stamp);
    return true;
}

// --- appearance ---

void WJPen::setPenColor(const ve::Color3B& color) {
    // Goes over the whole pool, because nextStamp hands out existing sprites without copying the
    // settings again.
    for (WJPenSprite* stamp : m_stamps) stamp->setColor(color);
}

ve::Color3B WJPen::getPenColor() const {
    return master() ? master()->getColor() : ve::Color3B::WHITE;
}

void WJPen::setPenOpacity(uint8_t opacity) {
    for (WJPenSprite* stamp : m_stamps) stamp->setOpacity(opacity);
}

uint8_t WJPen::getPenOpacity() const {
    return master() ? master()->getOpacity() : 255;
}

void WJPen::setPenRotate(float degrees) {
    for (WJPenSprite* stamp : m_stamps) stamp->setRotation(degrees);
}

float WJPen::getPenRotation() const {
    return master() ? master()->getRotation() : 0.0f;
}

void WJPen::setPenSize(float size) {
    m_minSize = m_maxSize = size;
    for (WJPenSprite* stamp : m_stamps) stamp->setScale(size);
}

void WJPen::setRandomPenSize(float minSize, float maxSize) {
    if (minSize == maxSize) {
        setPenSize(minSize);
        return;
    }
    m_minSize = std::min(minSize, maxSize);
    m_maxSize = std::max(minSize, maxSize);
}

float WJPen::getPenTextureSize() const {
    WJPenSprite* stamp = master();
    if (!stamp) return 0.0f;
    ve::Size size = stamp->getContentSize();
    return std::max(size.width * stamp->getScaleX(), size.height * stamp->getScaleY());
}

void WJPen::setPenBlendMode(const ve::BlendFunc& blend) {
    for (WJPenSprite* stamp : m_stamps) stamp->setBlendFunc(blend);
}

ve::BlendFunc WJPen::getPenBlendMode() const {
    return master() ? master()->getBlendFunc() : kPaintBlend;
}

void WJPen::setPenEraserMode(bool on) {
    m_eraser = on;
    setPenBlendMode(on ? kEraserBlend : kPaintBlend);
}

void WJPen::setAntiAliasTexParameters() {
    if (master() && master()->getTexture()) master()->getTexture()->setAntiAliasTexParameters();
}

// --- colours ---

ve::Color3B WJPen::getPenRandomColor() {
    if (!m_palette.empty()) return m_palette[size_t(WJUtils::randomInt(int(m_palette.size())))];
    return ve::Color3B(uint8_t(WJUtils::randomInt(256)), uint8_t(WJUtils::randomInt(256)),
                       uint8_t(WJUtils::randomInt(256)));
}

void WJPen::randomPenColor() {
    if (m_smoothColorPerPoint) {
        randomSmoothPenColor();
        return;
    }
    setPenColor(getPenRandomColor());
}

void WJPen::setSmoothPenColorEveryPoint(bool on, int steps) {
    m_smoothColorPerPoint = on;
    m_smoothSteps = std::max(steps, 1);
}

// Mixes entry `index` with the one after it: from 0 to 200 in 10 steps, step 3 gives 60. The
// double modulo wraps negative indexes too: with 3 entries, −1 becomes 2, whose successor is entry
// 0.
ve::Color3B WJPen::smoothColor(int index, int step) const {
    if (m_palette.empty()) return ve::Color3B::WHITE;
    int count = int(m_palette.size());
    const ve::Color3B& from = m_palette[size_t(((index % count) + count) % count)];
    const ve::Color3B& to = m_palette[size_t((((index + 1) % count) + count) % count)];
    auto mix = [&](uint8_t a, uint8_t b) {
        return uint8_t(int(a) + (int(b) - int(a)) * step / m_smoothSteps);
    };
    return ve::Color3B(mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b));
}

ve::Color3B WJPen::getNextSmoothPenColor() {
    if (m_palette.empty()) return ve::Color3B::WHITE;
    // On reaching the next entry the gradient goes on from it, so no colour is given twice.
    if (++m_smoothStep >= m_smoothSteps) {
        m_smoothStep = 0;
        m_smoothIndex = (m_smoothIndex + 1) % int(m_palette.size());
    }
    return smoothColor(m_smoothIndex, m_smoothStep);
}

void WJPen::randomSmoothPenColor() {
    if (m_palette.empty()) return;
    m_smoothIndex = WJUtils::randomInt(int(m_palette.size()));
    m_smoothStep = WJUtils::randomInt(m_smoothSteps);
    setPenColor(smoothColor(m_smoothIndex, m_smoothStep));
}

void WJPen::setSmoothPenColor(int index, int step) {
    if (m_palette.empty()) return;
    int count = int(m_palette.size());
    if (std::abs(step) > m_smoothSteps) {
        index += step / m_smoothSteps;
        step %= m_smoothSteps;
        if (step <= 0) step += m_smoothSteps;
    }
    m_smoothIndex = ((index % count) + count) % count;
    m_smoothStep = step;
    setPenColor(smoothColor(m_smoothIndex, m_smoothStep));
}

// Keeps a single backup, including the gradient position, which the colour alone doesn't tell.
void WJPen::backupPenColor() {
    m_backupColor = getPenColor();
    m_backupSmoothIndex = m_smoothIndex;
    m_backupSmoothStep = m_smoothStep;
}

void WJPen::restorePenColor() {
    setPenColor(m_backupColor);
    m_smoothIndex = m_backupSmoothIndex;
    m_smoothStep = m_backupSmoothStep;
}

void WJPen::setRandomPenRotate(bool on, float range) {
    m_randomRotate = on;
    m_randomRotateRange = range;
}

// --- drawing passes ---

void WJPen::setDrawContinuousLineRender(ve::RenderTexture* render) {
    m_continuousRender = render;
}

// Only the outermost call forgets the path, so nested lines carry on from the last stamp. The
// render is opened at each level by the same test that closes it in endDraw; the continuous
// render, the continuous flag and the immediate mode must therefore not change in between.
void WJPen::beginDraw() {
    if (m_continuousRender && m_continuousLine && !m_immediate) m_continuousRender->begin();
    if (++m_depth == 1) {
        m_lastPoint = kNoPoint;
        m_firstPoint = true;
    }
}

void WJPen::endDraw() {
    if (m_continuousRender && m_continuousLine && !m_immediate) m_continuousRender->end();
    if (m_depth > 0) --m_depth;
}

// Doesn't open the render: each line of the stroke does so through its own beginDraw, which finds
// the depth at 1 and leaves the path alone.
void WJPen::beginDrawContinuousLine() {
    m_continuousLine = true;
    m_pendingRotatedStamp = m_autoRotate;
    // The stroke is one pass for the path: every line of it continues the last.
    m_depth = 1;
    m_lastPoint = kNoPoint;
    m_firstPoint = true;
}

void WJPen::endDrawContinuousLine() {
    // Still pending means that no line of the stroke has placed a stamp. This runs before the flag
    // and depth are reset, so that beginDraw still sees the stroke and keeps m_lastPoint.
    if (m_pendingRotatedStamp && m_continuousLine) {
        // A tap: one stamp, turned towards a random nearby point.
        beginDraw();
        ve::Vec2 towards =
            m_lastPoint + ve::Vec2(float(WJUtils::randomInt(10)), float(WJUtils::randomInt(10)));
        placeStamp(m_lastPoint, m_lastPoint, towards);
        endDraw();
        m_pendingRotatedStamp = false;
    }
    m_continuousLine = false;
    if (m_depth > 0) --m_depth;
}

void WJPen::setDrawStep(float step) {
    // A step of 0 would keep the loop in stepLine from advancing, so such values are ignored.
    if (step > 0.0f) m_drawStep = step;
}

// nextStamp adds 1 first, so −1 makes the first sprite next. Call this only after the queued
// stamps are rendered, or sprites still waiting to be drawn would be moved.
void WJPen::resetBatchIndex() {
    m_batchIndex = -1;
}

void WJPen::setDrawImmediately(bool on, ve::RenderTexture* render) {
    m_immediate = on;
    m_immediateRender = on ? render : nullptr;
}

// --- stamps ---

WJPenSprite* WJPen::nextStamp() {
    WJPenSprite* first = master();
    if (!first) return nullptr;
    // The pool grows to the longest run of stamps between two resets and is reused from then on.
    size_t index = size_t(++m_batchIndex);
    if (index < m_stamps.size()) return m_stamps.at(index);
    // Each stamp of a pass is drawn when the queue is rendered, so each needs a sprite.
    WJPenSprite* copy = WJPenSprite::createWithTexture(first->getTexture());
    if (!copy) return first;
    copy->setScale(first->getScaleX(), first->getScaleY());
    copy->setOpacity(first->getOpacity());
    copy->setColor(first->getColor());
    copy->setRotation(first->getRotation());
    copy->setBlendFunc(first->getBlendFunc());
    m_stamps.pushBack(copy);
    return copy;
}

float WJPen::randomUnit() const {
    return float(WJUtils::randomInt(1 << 20)) / float(1 << 20);
}

void WJPen::placeStamp(const ve::Vec2& at, const ve::Vec2& from, const ve::Vec2& to) {
    WJPenSprite* stamp = nextStamp();
    if (!stamp) return;
    stamp->setPosition(at);
    if (m_randomColorPerPoint)
        stamp->setColor(getPenRandomColor());
    else if (m_smoothColorPerPoint)
        stamp->setColor(getNextSmoothPenColor());
    if (m_randomRotate) {
        // A range of 30 gives a span of 60 and angles from 30 down to −29; a range below 0.5
        // truncates to a span of 0, which means no turn.
        int span = int(2.0f * m_randomRotateRange);
        stamp->setRotation(span > 0 ? m_randomRotateRange - float(WJUtils::randomInt(span)) : 0.0f);
    } else if (m_autoRotate) {
        stamp->setRotation(-directionDegrees(from, to));
    }
    if (m_minSize != m_maxSize) stamp->setScale(m_minSize + (m_maxSize - m_minSize) * randomUnit());
    drawStamp(stamp);
    if (m_onStamp) m_onStamp(this, stamp);
}

void WJPen::drawStamp(WJPenSprite* stamp) {
    if (!ve::Renderer::hasInstance()) return;
    ve::Renderer* renderer = ve::Renderer::getInstance();
    ve::RenderTexture* target =
        (m_continuousLine && m_continuousRender) ? m_continuousRender : m_immediateRender;
    // Queued only: the sprite stays taken until the queue is rendered, so the batch index isn't
    // reset here.
    if (!m_immediate || !target) {
        ve::visitNode(renderer, stamp);
        return;
    }
    target->begin();
    ve::visitNode(renderer, stamp);
    target->end();
    // Called from inside a render (a custom command): the stamp goes with that queue.
    if (renderer->isRendering()) return;
    renderer->render();
    // Drawn: the sprite is free for the next stamp.
    resetBatchIndex();
}

// Measures from the last stamp; `from` counts only before the path's first one. With step 5 and no
// auto-rotation, a line from 0 to 12 stamps 0, 5 and 10, and the next line to 20 stamps 15 and 20.
// The result tells whether anything was stamped.
bool WJPen::stepLine(const ve::Vec2& from, const ve::Vec2& to) {
    if (m_firstPoint) m_lastPoint = from;
    const float step = m_drawStep;
    const ve::Vec2 start = m_lastPoint;
    const float distance = to.distance(start);
    // An auto-rotating pen has no direction at the first point yet, so it doesn't stamp there; in
    // a continuous line the pending stamp is placed once the next point is known.
    bool startsPath = m_firstPoint && !m_autoRotate;
    // With a step above 0, a distance of 0 ends in this branch and never reaches the division
    // below. A path's first point is still stamped, so a dot leaves a mark.
    if (step > distance) {
        if (!startsPath) return false;
        placeStamp(to, start, to);
        m_lastPoint = to;
        m_firstPoint = false;
        return true;
    }
    // Every stamp is measured from the segment's start, so rounding never piles up.
    bool drew = false;
    for (float t = startsPath ? 0.0f : step; t <= distance; t += step) {
        ve::Vec2 point = start + (to - start) * (t / distance);
        if (m_pendingRotatedStamp) {
            placeStamp(m_lastPoint, m_lastPoint, point);
            m_pendingRotatedStamp = false;
        }
        placeStamp(point, m_lastPoint, point);
        m_lastPoint = point;
        drew = true;
    }
    m_firstPoint = false;
    return drew;
}

bool WJPen::drawLine(const ve::Vec2& from, const ve::Vec2& to) {
    beginDraw();
    bool drew = stepLine(from, to);
    endDraw();
    return drew;
}

void WJPen::drawBezier(const ve::Vec2& p0, const ve::Vec2& c1, const ve::Vec2& c2, const ve::Vec2& p3) {
    beginDraw();
    int length = int(p0.distance(c1) + c1.distance(c2) + c2.distance(p3));
    // The control polygon is at least as long as the curve, so 4 units of it per segment is fine
    // enough: a length of 100 gives 25 segments. Below 4 there are none, and the last stepLine
    // alone draws to p3.
    int segments = length / 4;
    ve::Vec2 previous = p0;
    for (int i = 0; i < segments; ++i) {
        ve::Vec2 point = cubicPoint(p0, c1, c2, p3, float(i) / float(segments));
        // Until an auto-rotating pen has stamped, stepLine measures from `previous`. Moving that
        // on without a stamp would keep segments shorter than the step from ever adding up to one.
        if (stepLine(previous, point)) previous = point;
    }
    stepLine(previous, p3);
    endDraw();
}

// Raises the curve to a cubic of the same shape: (0, 0), (3, 6), (6, 0) gets the control points
// (2, 4) and (4, 4).
void WJPen::drawQuadraticBezier(const ve::Vec2& p0, const ve::Vec2& c, const ve::Vec2& p2) {
    ve::Vec2 c1 = p0 + (c - p0) * (2.0f / 3.0f);
    drawBezier(p0, c1, c1 + (p2 - p0) * (1.0f / 3.0f), p2);
}

namespace {

struct Controls {
    ve::Vec2 before;
    ve::Vec2 after;
};

// The two control points of P between A and C. With k = 0 the factor follows the corner:
// none for a hairpin (≤ 15°), a third for a nearly straight run (≥ 135°).
Controls controlsAt(const ve::Vec2& a, const ve::Vec2& p, const ve::Vec2& c, float k) {
    if (k == 0.0f) {
        ve::Vec2 toA = a - p, toC = c - p;
        float cosine = toA.dot(toC) / (toA.length() * toC.length());
        // Rounding can push the cosine just past ±1, where acos would give NaN.
        float angle = std::acos(std::min(1.0f, std::max(-1.0f, cosine))) * 180.0f / float(M_PI);
        k = angle <= 15.0f ? 0.0f : angle >= 135.0f ? 1.0f / 3.0f : (angle - 15.0f) / 90.0f / 3.0f;
    }
    float d1 = p.distance(a), d2 = c.distance(p);
    // Both handles run parallel to AC, so the curve passes P without a kink, and the nearer
    // neighbour gets the shorter one. With k = 0.3, A (0, 0), P (10, 0) and C (30, 0), o is 0.1
    // and r is 0.2, giving (7, 0) and (16, 0).
    float o = k * d1 / (d1 + d2);
    float r = k - o;
    return Controls{p + (a - c) * o, p - (a - c) * r};
}

} // namespace

void WJPen::drawSmoothLine(const std::vector<ve::Vec2>& input, float k) {
    // Repeated points would divide 0 by 0 in the control points.
    std::vector<ve::Vec2> points;
    for (const ve::Vec2& p : input)
        if (points.empty() || !(p == points.back())) points.push_back(p);
    if (points.empty()) return;
    // This outer pass keeps the depth above 0, so the curves below form one path and the spacing
    // carries over their joints.
    beginDraw();
    size_t n = points.size();
    bool closed = n >= 4 && input.size() > 1 && input.front() == input.back();
    if (n == 1) {
        drawLine(points[0], points[0]);
    } else if (n == 2) {
        drawLine(points[0], points[1]);
    } else if (closed) {
        // points[n − 1] is points[0] again: the ring is points[0 .. n − 2].
        size_t m = n - 1;
        std::vector<Controls> controls(m);
        for (size_t i = 0; i < m; ++i)
            controls[i] = controlsAt(points[(i + m - 1) % m], points[i], points[(i + 1) % m], k);
        for (size_t i = 0; i < m; ++i)
            drawBezier(points[i], controls[i].after, controls[(i + 1) % m].before, points[(i + 1) % m]);
    } else {
        if (points.front() == points.back()) points.pop_back(); // a ring of three: drawn open
        n = points.size();
        std::vector<Controls> controls(n);
        // End points have only one neighbour and get no controls, which is why the outer pieces
        // are quadratic: four points give a quadratic, a cubic and a quadratic.
        for (size_t i = 1; i + 1 < n; ++i)
            controls[i] = controlsAt(points[i - 1], points[i], points[i + 1], k);
        drawQuadraticBezier(points[0], controls[1].before, points[1]);
        for (size_t i = 1; i + 2 < n; ++i)
            drawBezier(points[i], controls[i].after, controls[i + 1].before, points[i + 1]);
        if (n >= 3) drawQuadraticBezier(points[n - 2], controls[n - 2].after, points[n - 1]);
    }
    endDraw();
}

// --- copies ---

void WJPen::copySettingsTo(WJPen* other) const {
    // Only the basic look and the step are copied; the other pen keeps its own palette, per-point
    // colours and rotation modes.
    if (m_minSize == m_maxSize)
        other->setPenSize(m_minSize);
    else
        other->setRandomPenSize(m_minSize, m_maxSize);
    other->setPenColor(getPenColor());
    other->setPenOpacity(getPenOpacity());
    other->setPenRotate(getPenRotation());
    other->setPenBlendMode(getPenBlendMode());
    // Set directly, because setPenEraserMode would replace the blend mode just copied.
    other->m_eraser = m_eraser;
    other->setDrawStep(m_drawStep);
}

WJPen* WJPen::clone() {
    WJPen* copy = WJPen::create(m_fileName);
    if (copy) copySettingsTo(copy);
    return copy;
}
