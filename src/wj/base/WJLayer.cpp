/*
 * Draws a layer's content between two renderer commands that set and restore the scissor box, and
 * passes rectangle, picture and clone requests on to the framework children. visit only queues the
 * clip; beginClip and endClip do the work when the renderer runs the commands, and share the
 * scissor state saved in the m_previousScissor members. Rectangles are joined in world space, and
 * the node-space version is converted back from that union.
 */
#include "wj/base/WJLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Affine.h"
#include "engine/platform/Director.h"
#include "engine/renderer/Renderer.h"
#include "wj/base/WJProtectedNode.h"
#include "wj/utils/WJUtils.h"

namespace {

// Start value for the union in getContentRectInWorld: minima begin at +99999 and maxima at -99999,
// so the first rectangle replaces both. World coordinates have to stay inside that range.
constexpr float kNoEdge = 99999;

// {0, 0, 100, 100} and {50, 50, 100, 100} give {50, 50, 50, 50}. Boxes that are apart or only
// touch give an all-zero box, never a negative size.
ve::GLBox intersectBoxes(const ve::GLBox& a, const ve::GLBox& b) {
    int left = std::max(a.x, b.x);
    int bottom = std::max(a.y, b.y);
    int right = std::min(a.x + a.width, b.x + b.width);
    int top = std::min(a.y + a.height, b.y + b.height);
    if (right <= left || top <= bottom) return ve::GLBox{0, 0, 0, 0};
    return ve::GLBox{left, bottom, right - left, top - bottom};
}

// The far edge is rounded, not the width: x 10.5 with width 5 ends at 15.5, so the box runs from
// 10 to 16 and is 6 wide. A width of 5 would cut off the last pixel.
ve::GLBox toBox(float x, float y, float width, float height) {
    // Whole pixels that cover the rectangle.
    int left = static_cast<int>(std::floor(x));
    int bottom = static_cast<int>(std::floor(y));
    int right = static_cast<int>(std::ceil(x + width));
    int top = static_cast<int>(std::ceil(y + height));
    return ve::GLBox{left, bottom, std::max(0, right - left), std::max(0, top - bottom)};
}

} // namespace

WJLayer::WJLayer() : WJBase(this) {
    m_cascadeColor = true;
    m_cascadeOpacity = true;
}

// The two clip commands are members and their callbacks capture this, so the renderer must let go
// of them before the layer's memory does.
WJLayer::~WJLayer() {
    if (ve::Renderer::hasInstance()) {
        ve::Renderer::getInstance()->removeCommand(&m_beforeClipCommand);
        ve::Renderer::getInstance()->removeCommand(&m_afterClipCommand);
    }
}

WJLayer* WJLayer::create() {
    auto* layer = new WJLayer();
    return ve::created(layer, layer->init());
}

// --- clipping ---

void WJLayer::setClipArea(const ve::Rect& rect, bool inParentSpace) {
    m_clipRect = rect;
    m_clipInParentSpace = inParentSpace;
    m_clipEnabled = true;
}

// Goes from node space to world space, then to frame pixels by the view scale and the viewport
// origin. With scale 2 and origin (0, 60), a world rectangle at (10, 20) of 100 by 50 becomes {20,
// 100, 200, 100}. Without a parent, the layer's own space is used even if the parent's was asked
// for.
ve::GLBox WJLayer::clipBoxOnScreen() const {
    ve::Affine toWorld =
        (m_clipInParentSpace && m_parent) ? m_parent->getNodeToWorldAffine() : getNodeToWorldAffine();
    ve::Rect world = toWorld.applyToRect(m_clipRect);
    ve::Director* director = ve::Director::getInstance();
    float sx = director->getScaleX();
    float sy = director->getScaleY();
    ve::Vec2 origin = director->getViewportRect().origin;
    return toBox(world.origin.x * sx + origin.x, world.origin.y * sy + origin.y, world.size.width * sx,
                 world.size.height * sy);
}

// Saves the scissor state found at draw time, so clipped layers can nest; endClip puts it back.
void WJLayer::beginClip(ve::Renderer* renderer) {
    m_previousScissorEnabled = renderer->isScissorEnabled();
    if (m_previousScissorEnabled) m_previousScissorBox = renderer->getScissorBox();
    renderer->setScissorEnabled(true);
    ve::GLBox box;
    if (WJUtils::s_isCaptureScreen) {
        // The picture is drawn with the captured node moved; the box follows it there. The
        // screen box counts from the frame's corner, the picture from the design area's.
        ve::Director* director = ve::Director::getInstance();
        float sx = WJUtils::s_isCaptureScreenFrameSize ? 1.0f : director->getScaleX();
        float sy = WJUtils::s_isCaptureScreenFrameSize ? 1.0f : director->getScaleY();
        ve::Vec2 origin = director->getViewportRect().origin;
        const ve::Vec2& offset = WJUtils::s_isCaptureScreenOffset;
        // Undoes the sum of clipBoxOnScreen: {20, 100, 200, 100} with scale 2, origin (0, 60) and
        // no offset gives {10, 20, 100, 50}. It starts from m_lastClipBox, so the layer needs a
        // clipped draw on screen before the capture.
        box =
            toBox((m_lastClipBox.x - origin.x) / sx + offset.x, (m_lastClipBox.y - origin.y) / sy + offset.y,
                  m_lastClipBox.width / sx, m_lastClipBox.height / sy);
    } else {
        box = clipBoxOnScreen();
        m_lastClipBox = box;
    }
    // An inner layer may only narrow the outer clip, never draw outside it.
    if (m_previousScissorEnabled) box = intersectBoxes(box, m_previousScissorBox);
    renderer->setScissorInFramePixels(box.x, box.y, box.width, box.height);
}

void WJLayer::endClip(ve::Renderer* renderer) {
    renderer->resetViewport();
    if (m_previousScissorEnabled) {
        renderer->setScissorInFramePixels(m_previousScissorBox.x, m_previousScissorBox.y,
                                          m_previousScissorBox.width, m_previousScissorBox.height);
        // The scissor test stays on here, since the outer layer still has content to draw inside
        // its own box.
        return;
    }
    renderer->setScissorEnabled(false);
}

// --- drawing ---

void WJLayer::visit(ve::Renderer* renderer, const ve::Mat4& parentTransform, uint32_t parentFlags) {
    if (!m_visible) return;
    // Decided once, so the begin and end commands are queued as a pair even if a child's visit
    // switches clipping off or on.
    bool clips = m_clipEnabled && renderer;
    if (clips) {
        m_beforeClipCommand.init(m_globalZOrder, [this, renderer] { beginClip(renderer); });
        renderer->addCommand(&m_beforeClipCommand);
    }
    visitContent(renderer, processParentFlags(parentTransform, parentFlags));
    if (clips) {
        m_afterClipCommand.init(m_globalZOrder, [this, renderer] { endClip(renderer); });
        renderer->addCommand(&m_afterClipCommand);
    }
}

// --- rectangles ---

void WJLayer::initContentRectInWorldEdge(float&, float&, float&, float&) {}

ve::Rect WJLayer::getSelfRectInNode() {
    return ve::Rect(0, 0, m_contentSize.width, m_contentSize.height);
}

ve::Rect WJLayer::getSelfRectInWorld() {
    return getNodeToWorldAffine().applyToRect(getSelfRectInNode());
}

// Children at (0, 0) of 10 by 10 and at (20, 5) of 10 by 10 give (0, 0) of 30 by 15. Plain nodes
// are skipped, and visibility is not looked at here.
ve::Rect WJLayer::getContentRectInWorld() {
    if (m_children.empty()) return getSelfRectInWorld();
    float minX = kNoEdge, minY = kNoEdge, maxX = -kNoEdge, maxY = -kNoEdge;
    initContentRectInWorldEdge(minX, minY, maxX, maxY);
    for (ve::Node* child : m_children) {
        WJBase* base = convertToWJBase(child);
        if (!base) continue;
        ve::Rect rect = base->getContentRectInWorld();
        minX = std::min(minX, rect.getMinX());
        minY = std::min(minY, rect.getMinY());
        maxX = std::max(maxX, rect.getMaxX());
        maxY = std::max(maxY, rect.getMaxY());
    }
    // Still the start value: the layer has plain children only and the hook preset nothing, so its
    // own box counts.
    if (minX == kNoEdge) return getSelfRectInWorld();
    return ve::Rect(minX, minY, maxX - minX, maxY - minY);
}

ve::Rect WJLayer::getContentRectInNode() {
    return getWorldToNodeAffine().applyToRect(getContentRectInWorld());
}

ve::Size WJLayer::getContentScaleSize() {
    return getContentRectInWorld().size;
}

// --- pictures ---

void WJLayer::loadSpriteTexture(bool async) {
    setVisible(true);
    for (ve::Node* child : m_children)
        if (WJBase* base = convertToWJBase(child)) base->loadSpriteTexture(async);
}

// Hides the layer as loadSpriteTexture shows it, so either call overwrites a visibility set by the
// caller.
void WJLayer::unloadSpriteTexture() {
    setVisible(false);
    for (ve::Node* child : m_children)
        if (WJBase* base = convertToWJBase(child)) base->unloadSpriteTexture();
}

void WJLayer::loadSpriteTextureAddSuffix(const char* suffix, const std::string& fileName, bool async) {
    for (ve::Node* child : m_children)
        if (WJBase* base = convertToWJBase(child)) base->loadSpriteTextureAddSuffix(suffix, fileName, async);
}

void WJLayer::loadSpriteTextureRemoveSuffix(const char* suffix, bool async) {
    for (ve::Node* child : m_children)
        if (WJBase* base = convertToWJBase(child)) base->loadSpriteTextureRemoveSuffix(suffix, async);
}

// The copy is made by WJLayer's own create, so a subclass has to override this to get a copy of
// its own type. The copy's protected node is made only when this layer has one.
WJBase* WJLayer::clone(bool withTouch, bool copyPlainChildren) {
    WJLayer* copy = create();
    if (!copy) return nullptr;
    copy->setContentSize(getContentSize());
    copy->setIgnoreAnchorPointForPosition(isIgnoreAnchorPointForPosition());
    copyProperties(this, copy, withTouch);
    if (m_protectedNode)
        cloneSubNodes(m_protectedNode, copy->getProtectedNode(), withTouch, copyPlainChildren);
    cloneSubNodes(this, copy, withTouch, copyPlainChildren);
    return copy;
}

// --- life cycle ---

void WJLayer::onEnter() {
    doOnEnter();
    WJProtectedNodeOwner::onEnter();
}

void WJLayer::onExit() {
    doOnExit();
    WJProtectedNodeOwner::onExit();
}

