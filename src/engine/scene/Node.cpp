#include "engine/scene/Node.h"

#include <cstring>

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/QuadOnlyNodes.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Stage.h"
#include "engine/scheduler/MainScheduler.h"
#include "engine/scheduler/Scheduler.h"

namespace ve {

namespace {

constexpr const char* kTag = "Node";
constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;

// Arrival counter shared by all nodes, so "later" means the same thing everywhere.
uint64_t g_nextArrival = 0;
// Numbers of the model-views made (see Node::m_modelViewVersion); 0 is never one.
uint64_t g_nextModelView = 0;

uint8_t multiplyChannel(uint8_t own, uint8_t parent) {
    return static_cast<uint8_t>(own * parent / 255.0f);
}

} // namespace

Node* Node::create() {
    auto* node = new Node();
    return created(node, node->init());
}

Node::Node() = default;

Node::~Node() {
    // Children outlive nothing of ours: detach them so they do not point back here.
    for (Node* child : m_children) child->m_parent = nullptr;
    m_children.clear();
    m_userObject = nullptr;
    // What does not exist (yet, or any more) cannot refer to this node.
    if (ActionManager* actions = Stage::peekActionManager()) actions->removeAllActionsFromTarget(this);
    if (Scheduler* scheduler = MainScheduler::peek()) scheduler->unscheduleAllForTarget(this);
    if (EventDispatcher* dispatcher = Stage::peekEventDispatcher())
        dispatcher->removeEventListenersForTarget(this);
}

bool Node::init() {
    return true;
}

Scheduler* Node::getScheduler() const {
    return MainScheduler::get();
}
ActionManager* Node::getActionManager() const {
    return Stage::getActionManager();
}
EventDispatcher* Node::getEventDispatcher() const {
    return Stage::getEventDispatcher();
}

// --- transform ---

void Node::setTransformDirty() {
    m_transformDirty = true;
    m_transformUpdated = true;
    markDrawingChanged();
}

void Node::markDrawingChanged() {
    // All the way up: a node's mark may stay set below an ancestor whose was cleared (an
    // invisible node is not visited), so a set mark says nothing about the ones above.
    for (Node* node = this; node; node = node->m_parent) node->m_drawingChanged = true;
}

Node::QuadOnly Node::computeQuadOnly() const {
    return queuesOnlyWorldQuads(*this) ? QuadOnly::Yes : QuadOnly::No;
}

void Node::setPosition(const Vec2& position) {
    if (m_position == position) return;
    m_position = position;
    setTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    if (m_anchorPoint == anchor) return;
    m_anchorPoint = anchor;
    m_anchorPointInPoints = Vec2(m_contentSize.width * anchor.x, m_contentSize.height * anchor.y);
    setTransformDirty();
}

void Node::setContentSize(const Size& size) {
    if (m_contentSize == size) return;
    m_contentSize = size;
    m_anchorPointInPoints = Vec2(size.width * m_anchorPoint.x, size.height * m_anchorPoint.y);
    m_contentSizeDirty = true;
    setTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (m_ignoreAnchorPointForPosition == ignore) return;
    m_ignoreAnchorPointForPosition = ignore;
    setTransformDirty();
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY) {
    if (m_scaleX == scaleX && m_scaleY == scaleY) return;
    m_scaleX = scaleX;
    m_scaleY = scaleY;
    setTransformDirty();
}

void Node::setScaleX(float scaleX) {
    setScale(scaleX, m_scaleY);
}
void Node::setScaleY(float scaleY) {
    setScale(m_scaleX, scaleY);
}

void Node::setRotation(float degrees) {
    if (m_rotationX == degrees && m_rotationY == degrees) return;
    m_rotationX = m_rotationY = degrees;
    setTransformDirty();
}

void Node::setRotationSkewX(float degrees) {
    if (m_rotationX == degrees) return;
    m_rotationX = degrees;
    setTransformDirty();
}

void Node::setRotationSkewY(float degrees) {
    if (m_rotationY == degrees) return;
    m_rotationY = degrees;
    setTransformDirty();
}

void Node::setVisible(bool visible) {
    if (m_visible == visible) return;
    m_visible = visible;
    if (visible)
        setTransformDirty();
    else
        markDrawingChanged();
}

Affine Node::getNodeToParentAffine() const {
    // Clockwise rotations: the x axis turns by rotationSkewY, the y axis by rotationSkewX.
    float ry = -m_rotationY * kDegreesToRadians;
    float rx = -m_rotationX * kDegreesToRadians;
    float a = std::cos(ry) * m_scaleX;
    float b = std::sin(ry) * m_scaleX;
    float c = -std::sin(rx) * m_scaleY;
    float d = std::cos(rx) * m_scaleY;
    // The anchor is the fixed point of rotation and scale; it sits at the position, or
    // at position + anchor when the anchor does not place the node.
    Vec2 anchor = m_anchorPointInPoints;
    Vec2 at = m_ignoreAnchorPointForPosition ? m_position + anchor : m_position;
    float tx = at.x - (a * anchor.x + c * anchor.y);
    float ty = at.y - (b * anchor.x + d * anchor.y);
    return Affine(a, b, c, d, tx, ty);
}

const Mat4& Node::getNodeToParentTransform() const {
    if (m_transformDirty) {
        m_transform = getNodeToParentAffine().toMat4();
        m_transformDirty = false;
    }
    return m_transform;
}

Mat4 Node::getParentToNodeTransform() const {
    return getNodeToParentTransform().inverse();
}
Affine Node::getParentToNodeAffine() const {
    return getNodeToParentAffine().inverse();
}

Mat4 Node::getNodeToWorldTransform() const {
    Mat4 result = getNodeToParentTransform();
    for (const Node* p = m_parent; p; p = p->m_parent) result = p->getNodeToParentTransform() * result;
    return result;
}

Affine Node::getNodeToWorldAffine() const {
    Affine result = getNodeToParentAffine();
    for (const Node* p = m_parent; p; p = p->m_parent) result = result.then(p->getNodeToParentAffine());
    return result;
}

Mat4 Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}
Affine Node::getWorldToNodeAffine() const {
    return getNodeToWorldAffine().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().transformPoint(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().transformPoint(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - m_anchorPointInPoints;
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + m_anchorPointInPoints);
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2::ZERO;
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return touch ? convertToNodeSpaceAR(touch->getLocation()) : Vec2::ZERO;
}

Rect Node::getBoundingBox() const {
    return getNodeToParentAffine().applyToRect(Rect(0, 0, m_contentSize.width, m_contentSize.height));
}

// --- ordering, identity, user data ---

void Node::setLocalZOrder(int z) {
    if (m_parent) {
        m_parent->reorderChild(this, z);
        return;
    }
    m_localZOrder = z;
    markDrawingChanged();
}

void Node::setGlobalZOrder(float z) {
    m_globalZOrder = z;
    markDrawingChanged();
}

void Node::setUserObject(RefCounted* object) {
    m_userObject = object;
}

// --- colour and opacity ---

void Node::setColor(const Color3B& color) {
    m_realColor = color;
    Color3B parentColor = Color3B::WHITE;
    if (m_parent && m_parent->isCascadeColorEnabled()) parentColor = m_parent->getDisplayedColor();
    updateDisplayedColor(parentColor);
}

void Node::setOpacity(uint8_t opacity) {
    m_realOpacity = opacity;
    uint8_t parentOpacity = 255;
    if (m_parent && m_parent->isCascadeOpacityEnabled()) parentOpacity = m_parent->getDisplayedOpacity();
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    m_displayedColor =
        Color3B(multiplyChannel(m_realColor.r, parentColor.r), multiplyChannel(m_realColor.g, parentColor.g),
                multiplyChannel(m_realColor.b, parentColor.b));
    markDrawingChanged();
    if (!m_cascadeColor) return;
    for (Node* child : m_children) child->updateDisplayedColor(m_displayedColor);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    m_displayedOpacity = multiplyChannel(m_realOpacity, parentOpacity);
    markDrawingChanged();
    if (!m_cascadeOpacity) return;
    for (Node* child : m_children) child->updateDisplayedOpacity(m_displayedOpacity);
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (m_cascadeColor == enabled) return;
    m_cascadeColor = enabled;
    Color3B passOn = enabled ? m_displayedColor : Color3B::WHITE;
    for (Node* child : m_children) child->updateDisplayedColor(passOn);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (m_cascadeOpacity == enabled) return;
    m_cascadeOpacity = enabled;
    uint8_t passOn = enabled ? m_displayedOpacity : 255;
    for (Node* child : m_children) child->updateDisplayedOpacity(passOn);
}

// --- hierarchy ---

void Node::addChild(Node* child) {
    addChild(child, child ? child->m_localZOrder : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    addChild(child, localZOrder, child ? child->m_tag : 0);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    if (child->m_parent) {
        VE_LOGE(kTag, "child already has a parent; not added");
        return;
    }
    child->m_tag = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) return;
    if (child->m_parent) {
        VE_LOGE(kTag, "child already has a parent; not added");
        return;
    }
    child->m_name = name;
    insertChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder) {
    for (const Node* p = this; p; p = p->m_parent) {
        if (p == child) {
            VE_LOGE(kTag, "a node cannot be added under itself");
            return;
        }
    }
    m_reorderChildDirty = true;
    markDrawingChanged();
    keepChildrenForVisits();
    m_children.pushBack(child);
    child->m_localZOrder = localZOrder;
    child->m_orderOfArrival = ++g_nextArrival;
    child->m_parent = this;
    child->setTransformDirty();
    child->updateDisplayedColor(m_cascadeColor ? m_displayedColor : Color3B::WHITE);
    child->updateDisplayedOpacity(m_cascadeOpacity ? m_displayedOpacity : 255);
    if (!m_running) return;
    child->onEnter();
    if (m_transitionFinished) child->onEnterTransitionFinished();
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : m_children)
        if (child->m_tag == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (Node* child : m_children)
        if (child->m_name == name) return child;
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* root = this;
    while (root->m_parent) root = root->m_parent;
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (m_parent) m_parent->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    long index = m_children.getIndex(child);
    if (index < 0) return;
    detachChild(child, index, cleanup);
}

void Node::detachChild(Node* child, long index, bool cleanup) {
    // Keep the child alive through its exit calls even if the list held the last reference.
    child->retain();
    if (m_running) {
        child->onExitTransitionStarted();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    markDrawingChanged();
    child->m_parent = nullptr;
    child->markDrawingChanged();
    // The exit calls may have changed the list.
    if (index >= static_cast<long>(m_children.size()) || m_children[static_cast<size_t>(index)] != child)
        index = m_children.getIndex(child);
    if (index >= 0) {
        keepChildrenForVisits();
        m_children.erase(static_cast<size_t>(index));
    }
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Work on a copy: the exit calls of one child may remove another.
    RefList<Node> children = m_children;
    for (Node* child : children) {
        if (child->m_parent != this) continue;
        removeChild(child, cleanup);
    }
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->m_parent != this) return;
    m_reorderChildDirty = true;
    child->markDrawingChanged();
    child->m_localZOrder = localZOrder;
    child->m_orderOfArrival = ++g_nextArrival;
}

void Node::sortAllChildren() {
    if (!m_reorderChildDirty) return;
    m_reorderChildDirty = false;
    keepChildrenForVisits();
    std::stable_sort(m_children.raw().begin(), m_children.raw().end(), [](const Node* a, const Node* b) {
        if (a->m_localZOrder != b->m_localZOrder) return a->m_localZOrder < b->m_localZOrder;
        return a->m_orderOfArrival < b->m_orderOfArrival;
    });
}

// --- life cycle ---

void Node::onEnter() {
    markDrawingChanged();
    m_transitionFinished = false;
    m_running = true;
    resume();
    RefList<Node> children = m_children;
    for (Node* child : children)
        if (child->m_parent == this && !child->m_running) child->onEnter();
}

void Node::onEnterTransitionFinished() {
    m_transitionFinished = true;
    RefList<Node> children = m_children;
    for (Node* child : children)
        if (child->m_parent == this) child->onEnterTransitionFinished();
}

void Node::onExitTransitionStarted() {
    RefList<Node> children = m_children;
    for (Node* child : children)
        if (child->m_parent == this) child->onExitTransitionStarted();
}

void Node::onExit() {
    RefList<Node> children = m_children;
    for (Node* child : children)
        if (child->m_parent == this && child->m_running) child->onExit();
    pause();
    m_running = false;
    m_transitionFinished = false;
    markDrawingChanged();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    RefList<Node> children = m_children;
    for (Node* child : children) child->cleanup();
}

// --- drawing ---

// Out of line, so that the common case above stays a few instructions without the product's
// registers to save.
__attribute__((noinline)) void Node::remakeModelView(const Mat4& parentTransform) {
    m_modelViewParent = parentTransform;
    m_modelViewTransform = parentTransform * getNodeToParentTransform();
    m_modelViewVersion = ++g_nextModelView;
}

uint32_t Node::processParentFlags(const Mat4& parentTransform, uint32_t parentFlags) {
    return mergeParentFlags(parentTransform, parentFlags);
}

// Inlined into visit: a leaf's whole visit is little more than this.
inline uint32_t Node::mergeParentFlags(const Mat4& parentTransform, uint32_t parentFlags) {
    uint32_t flags = parentFlags;
    if (m_transformUpdated) flags |= FLAGS_TRANSFORM_DIRTY;
    if (m_contentSizeDirty) flags |= FLAGS_CONTENT_SIZE_DIRTY;
    // A node that did not move, under a parent that did not move, keeps last frame's
    // model-view: most of a scene stands still, and the product is most of a visit's cost.
    // Bitwise: -0 against 0 only costs a product; equal bits always mean the same result.
    // Under its own parent, the parent's model-view number says so without the comparison.
    const bool fromParent = m_parent && &parentTransform == &m_parent->m_modelViewTransform;
    const bool parentUnchanged =
        !(flags & FLAGS_TRANSFORM_DIRTY) &&
        ((fromParent && m_modelViewParentVersion != 0 &&
          m_modelViewParentVersion == m_parent->m_modelViewVersion) ||
         std::memcmp(parentTransform.m, m_modelViewParent.m, sizeof parentTransform.m) == 0);
    if (!parentUnchanged) {
        remakeModelView(parentTransform);
        // Children and draw() learn that the model-view moved.
        flags |= FLAGS_TRANSFORM_DIRTY;
    }
    m_modelViewParentVersion = fromParent ? m_parent->m_modelViewVersion : 0;
    m_transformUpdated = false;
    m_contentSizeDirty = false;
    return flags;
}

namespace {
// A visit going through a node's children, innermost first. It reads the node's own list;
// the first change to that list during the visit leaves the visit a retained copy of the
// list as it was, so the visit still goes through the children it began with, in their
// order, each kept alive until visited (one removed by a draw is still drawn this frame,
// one added is drawn from the next).
struct ChildVisit {
    ChildVisit(const Node* visited, ChildVisit* outerVisit) : node(visited), outer(outerVisit) {}
    const Node* node;
    ChildVisit* outer;
    bool copied = false;
    RefList<Node> copy;
};
ChildVisit* g_innermostChildVisit = nullptr;

// What a visit reads of a node: the node's own first members, and as many bytes of what a
// subclass adds (a sprite's draw reads its texture, world corners and command
// there, 232 bytes).
constexpr size_t kVisitNodeBytes = 80;
constexpr size_t kVisitSubclassBytes = 256;
constexpr size_t kVisitAhead = 4;

void prefetchBytes(const char* from, size_t count) {
    for (size_t offset = 0; offset < count; offset += 64) __builtin_prefetch(from + offset);
    __builtin_prefetch(from + count - 1);
}
} // namespace

void Node::copyChildrenForVisits() {
    for (ChildVisit* visit = g_innermostChildVisit; visit; visit = visit->outer) {
        if (visit->node != this || visit->copied) continue;
        visit->copy = m_children;
        visit->copied = true;
    }
}

void Node::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!m_visible) return;
    uint32_t flags = mergeParentFlags(parentTransform, parentFlags);
    // Most nodes are leaves: nothing to sort or to guard, and no frame for it.
    if (m_children.empty())
        draw(renderer, m_modelViewTransform, flags);
    else
        visitChildren(renderer, flags);
}

__attribute__((noinline)) void Node::visitChildren(Renderer* renderer, uint32_t flags) {
    // Last frame's quads of this subtree stand for its visit when nothing in it changed since
    // they were recorded (no mark) and its model-view is the one they were made under (no
    // dirty flag: mergeParentFlags kept it). Only for a subtree of nodes whose visit queues
    // nothing else, and only in the frame's main queue.
    const bool records = renderer && isQuadOnly() && renderer->canRecordQuads();
    if (records && flags == 0 && !m_drawingChanged && renderer->replayQuads(m_quadRecording)) return;
    Renderer::RecordingStart recording;
    if (records) {
        m_drawingChanged = false;
        recording = renderer->beginQuadRecording();
    }
    sortAllChildren();
    // Drawing code may change the tree: see ChildVisit.
    struct Guard {
        Node* node;
        ChildVisit visit;
        explicit Guard(Node* n) : node(n), visit(n, g_innermostChildVisit) {
            g_innermostChildVisit = &visit;
            ++node->m_childVisits;
        }
        ~Guard() {
            --node->m_childVisits;
            g_innermostChildVisit = visit.outer;
        }
    } guard(this);
    const ChildVisit& walk = guard.visit;
    const size_t count = m_children.size();
    auto child = [&](size_t i) { return walk.copied ? walk.copy[i] : m_children[i]; };
    // After the last frame's rasterising the nodes are out of the caches, and a visit is mostly
    // waiting for them: ask for what the visit reads of the node a few ahead while this one is
    // visited.
    auto visitChild = [&](size_t i) {
        if (i + kVisitAhead < count) {
            const char* ahead = reinterpret_cast<const char*>(child(i + kVisitAhead));
            prefetchBytes(ahead, kVisitNodeBytes);
            prefetchBytes(ahead + sizeof(Node), kVisitSubclassBytes);
        }
        Node* node = child(i);
        // What a node of another class queues is not known: no recording around it holds.
        if (renderer && !node->isQuadOnly()) renderer->voidQuadRecordings();
        node->visit(renderer, m_modelViewTransform, flags);
    };
    size_t i = 0;
    for (; i < count && child(i)->m_localZOrder < 0; ++i) visitChild(i);
    draw(renderer, m_modelViewTransform, flags);
    for (; i < count; ++i) visitChild(i);
    // A change during the visit (marked again) may have come after the quads it changed.
    if (records) m_quadRecording = m_drawingChanged ? QuadRecording{} : renderer->endQuadRecording(recording);
}

void Node::draw(Renderer*, const Mat4&, uint32_t) {}

void Node::collectVisitOrder(std::vector<Node*>& out) {
    sortAllChildren();
    size_t i = 0;
    for (; i < m_children.size() && m_children[i]->m_localZOrder < 0; ++i)
        m_children[i]->collectVisitOrder(out);
    out.push_back(this);
    for (; i < m_children.size(); ++i) m_children[i]->collectVisitOrder(out);
}

// --- scheduling ---

void Node::scheduleUpdate() {
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority) {
    getScheduler()->scheduleUpdate(
        this, priority, [this](float dt) { update(dt); }, !m_running || m_paused);
}

void Node::unscheduleUpdate() {
    getScheduler()->unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(std::function<void(float)> fn, const std::string& key) {
    schedule(std::move(fn), key, 0.0f);
}

void Node::schedule(std::function<void(float)> fn, const std::string& key, float interval) {
    schedule(std::move(fn), key, interval, Scheduler::REPEAT_FOREVER, 0.0f);
}

void Node::schedule(std::function<void(float)> fn, const std::string& key, float interval,
                    unsigned int repeat, float delay) {
    getScheduler()->schedule(std::move(fn), this, interval, repeat, delay, !m_running || m_paused, key);
}

void Node::scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key) {
    schedule(std::move(fn), key, 0.0f, 0, delay);
}

void Node::unschedule(const std::string& key) {
    getScheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return getScheduler()->isScheduled(key, const_cast<Node*>(this));
}

void Node::unscheduleAllCallbacks() {
    getScheduler()->unscheduleAllForTarget(this);
}

void Node::pause() {
    m_paused = true;
    getScheduler()->pauseTarget(this);
    getActionManager()->pauseTarget(this);
}

void Node::resume() {
    m_paused = false;
    getScheduler()->resumeTarget(this);
    getActionManager()->resumeTarget(this);
}

// --- actions ---

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    getActionManager()->addAction(action, this, !m_running || m_paused);
    return action;
}

void Node::stopAllActions() {
    getActionManager()->removeAllActionsFromTarget(this);
}
void Node::stopAction(Action* action) {
    getActionManager()->removeAction(action);
}
void Node::stopActionByTag(int tag) {
    getActionManager()->removeActionByTag(tag, this);
}
void Node::stopAllActionsByTag(int tag) {
    getActionManager()->removeAllActionsByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return getActionManager()->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return getActionManager()->getNumberOfRunningActionsInTarget(this);
}

} // namespace ve
