/*
 * Keeps a picture in an off-screen render and lets a pen stamp lines, curves and finger strokes
 * into it. Drawing calls are bracketed by beginDraw and endDraw, which may nest; the outermost
 * pair chooses the target, opens it and flushes the renderer. A stroke runs from
 * beginContinuousLine to endContinuousLine and may gather in a second render, made visible for
 * that time, until it is merged into the picture or dropped. The touch handlers drive these same
 * calls and can push an undo snapshot before the first stamp.
 */
#include "wj/paint/WJCanvas.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/events/Touch.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/NodeDrawing.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "wj/paint/WJPen.h"
#include "wj/paint/WJPenDouble.h"
#include "wj/utils/WJUtils.h"

// Read when an outermost pass begins and remembered in m_passQueued, so a change during a pass
// takes effect with the next one.
bool WJCanvas::s_useRenderQueueMode = true;

namespace {

const char* kTag = "WJUtils";
// Finger moves shorter than this are not kept as points of a smoothed stroke.
const float kSmoothMinDistance = 5.0f;
// Stacking above the picture at 0: the stroke in progress, the two renders of a double pen, then
// the pen itself.
const int kTempZ = 10;
const int kPenRenderZ[2] = {98, 99};
const int kPenZ = 100;

// The angle between two directions, 0 to 180: (1, 0) and (0, 1) give 90. A zero-length vector has
// no direction and yields 0. Rounding can push the cosine just past 1, where acos gives NaN, hence
// the clamp.
float degreesBetween(const ve::Vec2& a, const ve::Vec2& b) {
    float la = a.length(), lb = b.length();
    if (la <= 0 || lb <= 0) return 0.0f;
    float cosine = std::min(1.0f, std::max(-1.0f, a.dot(b) / (la * lb)));
    return std::acos(cosine) * 180.0f / float(M_PI);
}

} // namespace

WJCanvas* WJCanvas::create(int width, int height) {
    auto* canvas = new WJCanvas();
    return ve::created(canvas, canvas->initWithSize(width, height));
}

WJCanvas::~WJCanvas() = default;

// Uses m_width and m_height, so callers set these first. The render becomes a child of the canvas,
// centred on it: at 400 x 300 it sits at (200, 150). Null when it cannot be made.
ve::RenderTexture* WJCanvas::makeRender(int zOrder, bool visible) {
    ve::RenderTexture* render = ve::RenderTexture::create(m_width, m_height);
    if (!render) return nullptr;
    render->setAntiAliasTexParameters();
    render->setAnchorPoint(ve::Vec2(0.5f, 0.5f));
    render->setPosition(m_width * 0.5f, m_height * 0.5f);
    render->setVisible(visible);
    addChild(render, zOrder);
    return render;
}

bool WJCanvas::initWithSize(int width, int height) {
    if (!WJLayer::init() || width <= 0 || height <= 0) return false;
    m_width = width;
    m_height = height;
    setContentSize(getCanvasSize());
    m_touchRect = ve::Rect(0, 0, float(width), float(height));
    m_mainRender = makeRender(0, true);
    m_tempRender = makeRender(kTempZ, false);
    // A finger on the canvas is a touch of the framework's (one node at a time, onTouchAble,
    // a click for a tap) without the press look, which would tint the picture.
    setClickAble(true);
    noClickMoveEffect();
    return m_mainRender && m_tempRender;
}

void WJCanvas::setCanvasSize(int width, int height) {
    if (width <= 0 || height <= 0 || (width == m_width && height == m_height)) return;
    // The new render is made while the old one is still in place, so a failure can restore the
    // size and keep the picture.
    ve::RenderTexture* old = m_mainRender;
    int oldWidth = m_width, oldHeight = m_height;
    m_width = width;
    m_height = height;
    ve::RenderTexture* fresh = makeRender(0, true);
    if (!fresh) {
        m_width = oldWidth;
        m_height = oldHeight;
        return;
    }
    // The old picture, centred in the new one.
    ve::Sprite* picture = old->getSprite();
    ve::Vec2 where = picture->getPosition();
    // The old render's sprite is borrowed for the copy and put back afterwards. Going from 400 to
    // 600 wide, its centre moves to 300, so the old picture covers 100 to 500.
    picture->setPosition(width * 0.5f, height * 0.5f);
    drawInto(fresh, picture);
    picture->setPosition(where);
    removeChild(old, true);
    m_mainRender = fresh;
    if (m_tempRender) removeChild(m_tempRender, true);
    m_tempRender = makeRender(kTempZ, false);
    // These have the old size; beginContinuousLine makes new ones when a double pen next needs
    // them.
    for (auto& render : m_penRenders) {
        if (render) removeChild(render, true);
        render.reset();
    }
    setContentSize(getCanvasSize());
    // The touch rectangle goes back to the whole canvas, replacing one set before.
    m_touchRect = ve::Rect(0, 0, float(width), float(height));
}

// The canvas holds the pen as a child. Null takes the pen away, after which the line and stroke
// calls do nothing.
void WJCanvas::setPen(WJPen* pen) {
    if (pen == m_pen) return;
    if (m_pen) removeChild(m_pen, true);
    m_pen = pen;
    if (pen) addChild(pen, kPenZ);
}

// --- passes ---

ve::RenderTexture* WJCanvas::passTarget() const {
    bool stroke = m_pen && m_pen->isDrawContinuousLine();
    // A two-picture pen paints into its own renders; the canvas puts them together.
    if (stroke && m_pen->isDoublePen()) return nullptr;
    // The temp render's visibility doubles as the sign that a stroke is being kept apart from the
    // picture.
    if (m_tempRender && m_tempRender->isVisible()) return m_tempRender;
    return m_mainRender;
}

void WJCanvas::renderQueue() {
    // Draws what is queued so far, unless the renderer is already at work, as it must not be
    // entered twice. The pen's batch index then starts over, for the inner pen of a double pen
    // too.
    if (ve::Renderer::hasInstance() && !ve::Renderer::getInstance()->isRendering())
        ve::Renderer::getInstance()->render();
    if (m_pen) m_pen->resetBatchIndex();
    if (auto* twin = dynamic_cast<WJPenDouble*>(m_pen.get())) twin->getInnerPen()->resetBatchIndex();
}

void WJCanvas::beginDraw() {
    // Only the outermost call opens the target. With beginDraw, two drawLine calls and endDraw the
    // depth runs 1, 2, 1, 2, 1, 0: one begin, one end and one flush. Target and mode are
    // remembered so that endDraw closes exactly what was opened here.
    if (m_passDepth++ == 0) {
        m_passTarget = passTarget();
        m_passQueued = s_useRenderQueueMode;
        // Queued, the pass paints into the open render and is drawn when it ends; else the
        // pen draws every stamp into the render as it comes.
        if (m_passQueued && m_passTarget) m_passTarget->begin();
        if (!m_passQueued && m_pen) m_pen->setDrawImmediately(true, m_passTarget);
    }
    if (m_pen) m_pen->beginDraw();
}

void WJCanvas::beginDrawWithClear(float r, float g, float b, float a) {
    // Cleared before the pass opens, because clear flushes the renderer itself.
    clear(r, g, b, a);
    beginDraw();
}

void WJCanvas::endDraw() {
    if (m_pen) m_pen->endDraw();
    // The depth test lets a surplus endDraw pass without taking the count below zero.
    if (m_passDepth == 0 || --m_passDepth > 0) return;
    if (m_passQueued && m_passTarget) m_passTarget->end();
    if (!m_passQueued && m_pen) m_pen->setDrawImmediately(false);
    m_passTarget = nullptr;
    if (m_pen && m_pen->isDoublePen() && m_pen->isDrawContinuousLine() && m_tempRender && m_penRenders[0] &&
        m_penRenders[1]) {
        // The two renders hold the whole stroke so far, so the temp render is wiped and put
        // together anew after a pass, the second picture over the first.
        m_tempRender->beginWithClear(0, 0, 0, 0);
        ve::visitNode(ve::Renderer::getInstance(), m_penRenders[0]->getSprite());
        ve::visitNode(ve::Renderer::getInstance(), m_penRenders[1]->getSprite());
        m_tempRender->end();
    }
    renderQueue();
}

void WJCanvas::drawPoint(const ve::Vec2& point) {
    drawLine(point, point);
}

void WJCanvas::drawLine(const ve::Vec2& from, const ve::Vec2& to) {
    if (!m_pen) return;
    // Inside a pass opened by the caller this pair just changes the depth; on its own it makes a
    // complete pass with its flush.
    beginDraw();
    m_pen->drawLine(from, to);
    endDraw();
}

void WJCanvas::drawBezier(const ve::Vec2& p0, const ve::Vec2& c1, const ve::Vec2& c2, const ve::Vec2& p3) {
    if (!m_pen) return;
    beginDraw();
    m_pen->drawBezier(p0, c1, c2, p3);
    endDraw();
}

void WJCanvas::drawSmoothLine(const std::vector<ve::Vec2>& points, float k) {
    if (!m_pen) return;
    beginDraw();
    m_pen->drawSmoothLine(points, k);
    endDraw();
}

void WJCanvas::drawInto(ve::RenderTexture* render, ve::Node* node) {
    if (!render || !node || !ve::Renderer::hasInstance()) return;
    render->begin();
    ve::visitNode(ve::Renderer::getInstance(), node);
    render->end();
    // Flushed before returning, since callers go on to change or remove what was drawn:
    // setCanvasSize drops the old render right after its copy.
    renderQueue();
}

void WJCanvas::drawSprite(ve::Node* sprite, const ve::Vec2& position) {
    if (!sprite) return;
    // The node keeps this position afterwards. It goes straight into the picture, even while a
    // stroke gathers in the temp render.
    sprite->setPosition(position);
    drawInto(m_mainRender, sprite);
}

void WJCanvas::clear(float r, float g, float b, float a) {
    if (!m_mainRender) return;
    m_mainRender->clear(r, g, b, a);
    renderQueue();
}

void WJCanvas::clearWithRandomColor() {
    // A colour from the palette when there is one, otherwise three random parts: a draw of 262144
    // out of 1048576 gives 0.25. Both ways are fully opaque.
    if (!m_randomColors.empty()) {
        const ve::Color3B& c = m_randomColors[size_t(WJUtils::randomInt(int(m_randomColors.size())))];
        clear(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f);
        return;
    }
    auto unit = [] { return float(WJUtils::randomInt(1 << 20)) / float(1 << 20); };
    float r = unit(), g = unit(), b = unit();
    clear(r, g, b, 1.0f);
}

// --- strokes ---

void WJCanvas::beginContinuousLine(bool fromTouch) {
    if (!m_pen) return;
    m_strokeFromTouch = fromTouch;
    auto* twin = dynamic_cast<WJPenDouble*>(m_pen.get());
    if (twin) {
        for (int i = 0; i < 2; ++i) {
            if (!m_penRenders[i]) m_penRenders[i] = makeRender(kPenRenderZ[i], false);
            if (m_penRenders[i]) m_penRenders[i]->clear(0, 0, 0, 0);
        }
        twin->setPenRender(m_penRenders[0], m_penRenders[1]);
    }
    // A plain finger stroke with a single pen paints straight into the picture. The others need a
    // render of their own: a discarded stroke must leave no trace, a smoothed one is drawn twice,
    // and a double pen is put together from two renders.
    if (twin || !fromTouch || m_discard || m_smooth) {
        if (!m_tempRender) m_tempRender = makeRender(kTempZ, false);
        if (m_tempRender) {
            m_tempRender->clear(0, 0, 0, 0);
            m_tempRender->setVisible(true);
        }
    }
    renderQueue();
    // The pen starts after the renders are cleared and flushed, so nothing queued earlier lands in
    // the new stroke.
    m_pen->beginDrawContinuousLine();
}

void WJCanvas::endContinuousLine(bool fromTouch) {
    if (!m_pen) return;
    // Remembered now, since the temp render is hidden before the end of this method.
    bool shown = m_tempRender && m_tempRender->isVisible();
    if (shown && fromTouch && m_smooth && !m_discard) {
        // The stroke again, through its key points only.
        m_pen->restorePenColor();
        m_smoothPoints = keyPointsOf(m_rawPoints);
        m_pen->endDrawContinuousLine();
        m_pen->beginDrawContinuousLine();
        for (ve::RenderTexture* render : m_penRenders)
            if (render) render->clear(0, 0, 0, 0);
        m_tempRender->clear(0, 0, 0, 0);
        beginDraw();
        m_pen->drawSmoothLine(m_smoothPoints, 0);
        endDraw();
    }
    // A tap with auto-rotate places its stamp as the stroke ends: still part of the stroke.
    if (m_pen->isPenAutoRotate()) {
        beginDraw();
        m_pen->endDrawContinuousLine();
        endDraw();
    } else {
        m_pen->endDrawContinuousLine();
    }
    if (shown) {
        // This merges the stroke into the picture. A discarded finger stroke skips it and
        // disappears when the temp render is hidden.
        if (!(fromTouch && m_discard)) drawInto(m_mainRender, m_tempRender->getSprite());
        // Hidden only after the passes above, which passTarget would otherwise send to the
        // picture.
        m_tempRender->setVisible(false);
    }
    if (auto* twin = dynamic_cast<WJPenDouble*>(m_pen.get())) twin->setPenRender(nullptr, nullptr);
    renderQueue();
}

// --- finger drawing ---

void WJCanvas::setTouchDrawOffset(const ve::Vec2& offset, bool inNodeSpace) {
    m_touchOffset = offset;
    m_offsetInNodeSpace = inNodeSpace;
}

void WJCanvas::setTouchDrawEnabled(bool enabled, bool discard, bool smooth, bool pointOnly) {
    m_touchDrawEnabled = enabled;
    m_discard = discard;
    m_smooth = smooth;
    m_pointOnly = pointOnly;
}

ve::Vec2 WJCanvas::touchPoint(ve::Touch* touch) const {
    // In node space the offset is added after the conversion, in canvas units; otherwise it is
    // added to the screen location first, so the canvas's own scale and rotation affect it.
    ve::Vec2 point = m_offsetInNodeSpace ? convertTouchToNodeSpace(touch) + m_touchOffset
                                         : convertToNodeSpace(touch->getLocation() + m_touchOffset);
    // On a canvas 300 high, y 40 becomes 260.
    if (m_flipY) point.y = float(m_height) - point.y;
    return point;
}

// The touch rectangle holds the point the stroke would start at (offset and flip applied,
// so a finger held off the picture can draw to its edge), not the union of framework
// children a layer is hit on.
bool WJCanvas::containsTouchLocation(ve::Touch* touch) {
    if (m_drawOutside) return true;
    if (isCustomizeTouchRectEnabled() && !WJLayer::containsTouchLocation(touch)) return false;
    return m_touchRect.containsPoint(touchPoint(touch));
}

bool WJCanvas::touchBegan(ve::Touch* touch, ve::Event* event) {
    // A second finger is refused while a stroke runs, because the stroke state describes one
    // touch.
    if (!m_touchDrawEnabled || !isEnabled() || m_drawing || !m_pen) return false;
    // The framework's rules: one framework node touched at a time, visibility, the hit
    // test above, onTouchAble. A touch it closes at once is swallowed but draws nothing.
    if (!WJLayer::touchBegan(touch, event)) return false;
    if (!isTouching()) return true;
    ve::Vec2 point = touchPoint(touch);
    m_drawing = true;
    m_touchId = touch->getId();
    if (m_onTouchDrawBegan) m_onTouchDrawBegan(this, touch);
    // Taken before the first stamp, so undo brings back the picture as it was without this stroke.
    // Changes made by the callback above are already in it.
    if (m_undoEnabled) pushUndo();
    m_lastPoint = point;
    if (m_smooth) {
        m_rawPoints.clear();
        m_smoothPoints.clear();
        m_rawPoints.push_back(point);
        m_pen->backupPenColor();
    }
    beginContinuousLine(true);
    // A mark at the starting point, so a tap without movement draws too.
    drawPoint(point);
    if (m_onTouchDrawBeganAfter) m_onTouchDrawBeganAfter(this, touch);
    return true;
}

void WJCanvas::touchMoved(ve::Touch* touch, ve::Event* event) {
    WJLayer::touchMoved(touch, event);
    if (!m_drawing || touch->getId() != m_touchId || m_pointOnly) return;
    ve::Vec2 point = touchPoint(touch);
    if (m_smooth) {
        // Measured from the last point kept, not from the last event, so slow movement adds up: in
        // steps of 2 the points at 2 and 4 are skipped and the one at 6 is kept.
        if (point.distance(m_lastPoint) < kSmoothMinDistance) return;
        m_rawPoints.push_back(point);
    }
    drawLine(m_lastPoint, point);
    m_lastPoint = point;
    if (m_onTouchDrawing) m_onTouchDrawing(this, touch);
}

void WJCanvas::endStroke(ve::Touch* touch) {
    // Makes a repeated end harmless: touchEnded and onExit may both come here for one stroke. The
    // touch may be null, and the end callback then receives null.
    if (!m_drawing) return;
    endContinuousLine(true);
    if (m_onTouchDrawEnd) m_onTouchDrawEnd(this, touch);
    // Cleared after the callback, so a new stroke cannot begin while it runs.
    m_drawing = false;
    m_touchId = -1;
}

// A cancelled touch comes here too (the framework ends it like a lifted finger): the
// canvas would otherwise wait for an end that never comes and never take a touch again.
// Without a touch the framework has no place to end it at: the stroke ends and the
// framework lets the touch go without its end callbacks.
void WJCanvas::touchEnded(ve::Touch* touch, ve::Event* event) {
    if (!touch) {
        endStroke(nullptr);
        if (isTouching()) cancelThisTouch(nullptr);
        return;
    }
    if (touch->getId() == m_touchId) endStroke(touch);
    WJLayer::touchEnded(touch, event);
}

void WJCanvas::onEnter() {
    WJLayer::onEnter();
    addTouchEventListener(true, false);
}

void WJCanvas::onExit() {
    // Leaving the scene in mid-stroke ends the stroke first; with m_drawing still set, touchBegan
    // would refuse later touches.
    endStroke(nullptr);
    removeTouchEventListener();
    WJLayer::onExit();
}

// Thins a finger path to its corners. For (0,0), (10,0), (20,0), (20,10) the run starts along
// (10,0). The last point lies about 27 degrees off after a length of 30, and the sharpest corner
// is 90 degrees at (20,0), so the result is (0,0), (20,0), (20,10). Two points or fewer come back
// as they are.
std::vector<ve::Vec2> WJCanvas::keyPointsOf(const std::vector<ve::Vec2>& points) {
    if (points.size() <= 2) return points;
    std::vector<ve::Vec2> keys{points.front()};
    size_t key = 0;
    float length = 0.0f;
    for (size_t i = key + 1; i < points.size(); ++i) {
        length += points[i].distance(points[i - 1]);
        if (i == key + 1) continue;
        ve::Vec2 direction = points[key + 1] - points[key];
        // A run goes on while it stays within 5 degrees of its first step or is no longer than 10,
        // so small tremors make no key points.
        if (degreesBetween(direction, points[i] - points[key]) <= 5.0f || length <= 10.0f) continue;
        // The sharpest corner of the run becomes the next key point.
        size_t sharpest = key + 1;
        // The angle is taken between the ways back and onward: 180 is straight on and smaller is
        // sharper. Starting at 361 lets the first candidate win.
        float smallest = 361.0f;
        for (size_t j = key + 1; j < i; ++j) {
            float corner = degreesBetween(points[j - 1] - points[j], points[j + 1] - points[j]);
            if (corner < smallest) {
                smallest = corner;
                sharpest = j;
            }
        }
        keys.push_back(points[sharpest]);
        key = sharpest;
        // Points after the new key are examined again as a new run. The key moves forward by at
        // least one, so the loop ends.
        i = key; // the loop moves on to key + 1
        length = 0.0f;
    }
    // The end of the path is kept even without a corner, but not entered twice.
    if (!(keys.back() == points.back())) keys.push_back(points.back());
    return keys;
}

// --- the picture ---

ve::Sprite* WJCanvas::getCanvasSprite() const {
    return m_mainRender ? m_mainRender->getSprite() : nullptr;
}

ve::Image* WJCanvas::getCanvasImageNew() {
    if (!m_mainRender) return nullptr;
    // Brings drawing that is still queued into the picture before it is read back.
    renderQueue();
    return m_mainRender->newImage();
}

bool WJCanvas::readCanvasImage(ve::Image* image) {
    ve::Image* picture = getCanvasImageNew();
    if (!image || !picture) return false;
    return image->initWithRawData(picture->getData(), picture->getWidth(), picture->getHeight(), true);
}

void WJCanvas::cloneTo(WJCanvas* other) {
    if (!other || other == this || !other->m_mainRender) return;
    // The other canvas keeps its size and loses its picture; this one's is centred in it, with the
    // sprite borrowed as in setCanvasSize. It also receives a clone of the pen.
    other->m_mainRender->clear(0, 0, 0, 0);
    ve::Sprite* picture = getCanvasSprite();
    if (picture) {
        ve::Vec2 where = picture->getPosition();
        picture->setPosition(other->m_width * 0.5f, other->m_height * 0.5f);
        other->drawInto(other->m_mainRender, picture);
        picture->setPosition(where);
    }
    if (m_pen) other->setPen(m_pen->clone());
}

WJBase* WJCanvas::clone(bool withTouch, bool /*copyPlainChildren*/) {
    WJCanvas* copy = create(m_width, m_height);
    if (!copy) return nullptr;
    copyProperties(this, copy, withTouch);
    copy->m_touchRect = m_touchRect;
    copy->m_touchOffset = m_touchOffset;
    copy->m_offsetInNodeSpace = m_offsetInNodeSpace;
    copy->m_flipY = m_flipY;
    copy->m_drawOutside = m_drawOutside;
    copy->setTouchDrawEnabled(m_touchDrawEnabled, m_discard, m_smooth, m_pointOnly);
    copy->m_randomColors = m_randomColors;
    if (m_undoEnabled) copy->setEnableUndo(true, m_undoMaximum);
    cloneTo(copy);
    // Finger and undo callbacks go along only when touch behaviour is cloned; they will be called
    // with the copy as their canvas.
    if (withTouch) {
        copy->m_onTouchDrawBegan = m_onTouchDrawBegan;
        copy->m_onTouchDrawBeganAfter = m_onTouchDrawBeganAfter;
        copy->m_onTouchDrawing = m_onTouchDrawing;
        copy->m_onTouchDrawEnd = m_onTouchDrawEnd;
        copy->m_onUndoChanged = m_onUndoChanged;
    }
    // The canvas's own renders and pen are plain children made above; framework children
    // added by the game are cloned.
    cloneSubNodes(this, copy, withTouch, false);
    return copy;
}

// --- undo ---

void WJCanvas::notifyUndo(CanvasUndoType type) {
    if (m_onUndoChanged) m_onUndoChanged(this, type);
}

void WJCanvas::setEnableUndo(bool on, int maximum, const ve::RefList<ve::Image>* images) {
    m_undoEnabled = on;
    // The history is dropped on each call, also when undo is switched on again, and without a
    // notification. The images argument puts a prepared history in its place.
    m_undoImages.clear();
    if (!on) return;
    if (images) m_undoImages = *images;
    m_undoMaximum = maximum;
}

void WJCanvas::pushUndo() {
    // The snapshot first: a failed one must not cost the oldest.
    ve::Image* snapshot = getCanvasImageNew();
    if (!snapshot) {
        ve::log(ve::LogPriority::Debug, kTag, "%s: %s", "pushUndo", "get render image failed.");
        return;
    }
    bool dropped = false;
    // With a maximum of 3 the fourth push removes the oldest snapshot, so the size stays 3 and
    // listeners receive kCanvasUndoPushedAfterDrop.
    if (!m_undoImages.empty() && int(m_undoImages.size()) >= m_undoMaximum) {
        m_undoImages.erase(0);
        dropped = true;
        ve::log(ve::LogPriority::Debug, kTag, "%s: %s %d", "pushUndo", "pop first:", getUndoSize());
    }
    m_undoImages.pushBack(snapshot);
    notifyUndo(dropped ? kCanvasUndoPushedAfterDrop : kCanvasUndoPushed);
    ve::log(ve::LogPriority::Debug, kTag, "%s: %s %d", "pushUndo", "push undo:", getUndoSize());
}

bool WJCanvas::undo() {
    if (m_undoImages.empty() || !m_mainRender) return false;
    ve::log(ve::LogPriority::Debug, kTag, "%s: %s %d", "undo", "undo:", getUndoSize());
    // Queued drawing is carried out first, or it would land on top of the restored picture.
    renderQueue();
    m_mainRender->loadImage(m_undoImages.back());
    m_mainRender->setAntiAliasTexParameters();
    // Removed before the notification, so a listener that asks for the undo size gets the number
    // of steps left. The picture being replaced is not kept.
    m_undoImages.popBack();
    notifyUndo(kCanvasUndoUndone);
    return true;
}

void WJCanvas::clearUndo(bool notify) {
    m_undoImages.clear();
    if (notify) notifyUndo(kCanvasUndoCleared);
}
