// The scene-graph node: a transform (position, anchor, size, scale, skew rotations), a
// colour and opacity that can cascade to children, an ordered list of children, a life
// cycle (enter, transition finished, exit transition started, exit, clean-up), per-node
// timers and actions, and the visit that hands drawing to the renderer.
//
// Conventions:
// - Coordinates: y grows upwards; a node's own space has its origin at the bottom-left
//   of its content. The anchor point is in unit coordinates of the content size; the
//   position places the anchor in the parent unless the node ignores the anchor for
//   positioning (scenes and layers do), in which case the position places the content's
//   bottom-left corner. Rotation and scale always turn about the anchor.
// - Rotations are in degrees, clockwise positive. rotationSkewX turns the node's y axis,
//   rotationSkewY its x axis; setRotation sets both.
// - Children are kept sorted by local z-order; siblings with equal z-order stay in order
//   of arrival (adding or reordering a child makes it the latest arrival).
// - A node ticks (timers, update, actions) and receives events only while it is running
//   (between onEnter and onExit) and not paused.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Affine.h"
#include "engine/base/Color.h"
#include "engine/base/Mat4.h"
#include "engine/base/Rect.h"
#include "engine/base/RefCounted.h"
#include "engine/base/RefList.h"
#include "engine/base/Retained.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/renderer/QuadRecording.h"

namespace ve {

class Action;
class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;
class Touch;

class Node : public RefCounted {
public:
    // Bits of the flags passed down the visit.
    static constexpr uint32_t FLAGS_TRANSFORM_DIRTY = 1u << 0;
    static constexpr uint32_t FLAGS_CONTENT_SIZE_DIRTY = 1u << 1;
    static constexpr uint32_t FLAGS_DIRTY_MASK = FLAGS_TRANSFORM_DIRTY | FLAGS_CONTENT_SIZE_DIRTY;
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    ~Node() override;

    virtual bool init();

    // --- transform ---
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return m_position; }
    void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return m_anchorPoint; }
    const Vec2& getAnchorPointInPoints() const { return m_anchorPointInPoints; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return m_contentSize; }

    virtual void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorPointForPosition; }

    virtual void setScale(float scale);
    virtual void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    // The x scale (meaningful when both are equal).
    float getScale() const { return m_scaleX; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }

    virtual void setRotation(float degrees);
    float getRotation() const { return m_rotationX; }
    virtual void setRotationSkewX(float degrees);
    virtual void setRotationSkewY(float degrees);
    float getRotationSkewX() const { return m_rotationX; }
    float getRotationSkewY() const { return m_rotationY; }

    virtual void setVisible(bool visible);
    bool isVisible() const { return m_visible; }

    // Parent space from own space, and back.
    const Mat4& getNodeToParentTransform() const;
    Affine getNodeToParentAffine() const;
    Mat4 getParentToNodeTransform() const;
    Affine getParentToNodeAffine() const;
    // World is the space of the root of the tree (the scene: design points).
    Mat4 getNodeToWorldTransform() const;
    Affine getNodeToWorldAffine() const;
    Mat4 getWorldToNodeTransform() const;
    Affine getWorldToNodeAffine() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, with node points measured from the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;
    // The content rectangle in the parent's space (the bounds of the transformed corners).
    virtual Rect getBoundingBox() const;

    // --- ordering, identity, user data ---
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return m_localZOrder; }
    // Orders drawing (and touch priority) across the whole scene; 0 by default.
    virtual void setGlobalZOrder(float z);
    float getGlobalZOrder() const { return m_globalZOrder; }
    uint64_t getOrderOfArrival() const { return m_orderOfArrival; }

    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }
    void setName(const std::string& name) { m_name = name; }
    const std::string& getName() const { return m_name; }

    void setUserData(void* data) { m_userData = data; }
    void* getUserData() const { return m_userData; }
    // Retained while set.
    void setUserObject(RefCounted* object);
    RefCounted* getUserObject() const { return m_userObject; }

    // --- colour and opacity ---
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return m_realColor; }
    const Color3B& getDisplayedColor() const { return m_displayedColor; }
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return m_realOpacity; }
    uint8_t getDisplayedOpacity() const { return m_displayedOpacity; }
    virtual void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return m_cascadeColor; }
    virtual void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    // Displayed = own × parent's displayed / 255 (per channel), passed on to children
    // when this node cascades.
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    // Nodes that premultiply their colour by their opacity (sprites with premultiplied
    // textures) override these; plain nodes have no such notion.
    virtual void setOpacityModifyRGB(bool) {}
    virtual bool isOpacityModifyRGB() const { return false; }

    // Picture hooks for actions and timeline frames; nodes that show a picture override
    // them, the others ignore them.
    virtual void setFlippedX(bool) {}
    virtual void setFlippedY(bool) {}
    virtual bool isFlippedX() const { return false; }
    virtual bool isFlippedY() const { return false; }
    // Shows the picture of a file (spriteFrame false) or of a sprite frame by name.
    virtual void setPicture(const std::string& name, bool spriteFrame) {
        (void)name;
        (void)spriteFrame;
    }

    // --- hierarchy ---
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    const RefList<Node>& getChildren() const { return m_children; }
    size_t getChildrenCount() const { return m_children.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    Node* getParent() const { return m_parent; }
    // The scene at the root of this node's tree, or null.
    Scene* getScene() const;

    void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int localZOrder);
    // Sorts children by local z-order (stable) if an addition or reorder asked for it.
    virtual void sortAllChildren();

    // --- life cycle ---
    virtual void onEnter();
    virtual void onEnterTransitionFinished();
    virtual void onExitTransitionStarted();
    virtual void onExit();
    // Stops actions and timers, here and in every descendant.
    virtual void cleanup();
    bool isRunning() const { return m_running; }

    // --- drawing ---
    // Skips invisible nodes; computes the model-view transform; visits children with
    // negative local z-order, draws this node, then visits the other children. A node of a
    // class that only queues world quads (QuadOnlyNodes.h), whose subtree is of such classes
    // too, hands the renderer last frame's quads instead when nothing in the subtree changed
    // and its model-view is the same (see Renderer::replayQuads).
    virtual void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);
    // Nothing in a plain node.
    virtual void draw(Renderer* renderer, const Mat4& transform, uint32_t flags);
    // The model-view transform of the last visit.
    const Mat4& getModelViewTransform() const { return m_modelViewTransform; }
    // Appends this subtree in drawing order (the order visit draws it, invisible nodes
    // included), which decides the touch priority of nodes in the scene graph. Nodes that
    // draw their children differently override it together with visit.
    virtual void collectVisitOrder(std::vector<Node*>& out);

    // --- scheduling ---
    // Per-frame update(dt) while running.
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);
    // Keyed timers on this node: interval 0 = every frame.
    void schedule(std::function<void(float)> fn, const std::string& key);
    void schedule(std::function<void(float)> fn, const std::string& key, float interval);
    void schedule(std::function<void(float)> fn, const std::string& key, float interval, unsigned int repeat,
                  float delay);
    void scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Pauses (resumes) this node's timers, update, actions and event listeners together.
    virtual void pause();
    virtual void resume();
    bool isPaused() const { return m_paused; }

    // --- actions ---
    // Starts the action on this node (it takes its first step in the next frame).
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    EventDispatcher* getEventDispatcher() const;

protected:
    Node();

    enum class QuadOnly : uint8_t { Unknown, Yes, No };
    // Marks the transform for recomputation (and the drawing changed).
    void setTransformDirty();
    // What this node or a descendant queues may have changed: marks it and every ancestor, so
    // that none of them hands the renderer last frame's quads. Every change a visit or draw
    // would see goes through here.
    void markDrawingChanged();
    bool isQuadOnly() {
        if (m_quadOnly == QuadOnly::Unknown) m_quadOnly = computeQuadOnly();
        return m_quadOnly == QuadOnly::Yes;
    }
    // Called before m_children changes: a visit going through the list keeps a copy of it.
    void keepChildrenForVisits() {
        if (m_childVisits) copyChildrenForVisits();
    }
    void copyChildrenForVisits();
    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, long index, bool cleanup);
    uint32_t processParentFlags(const Mat4& parentTransform, uint32_t parentFlags);
    // The rest of visit() for a node with children: them in order around its own draw.
    void visitChildren(Renderer* renderer, uint32_t flags);

private:
    // What processParentFlags does, inlined into visit (defined in Node.cpp only).
    inline uint32_t mergeParentFlags(const Mat4& parentTransform, uint32_t parentFlags);
    QuadOnly computeQuadOnly() const;

protected:
    void remakeModelView(const Mat4& parentTransform);

    // What a visit reads comes first, so that a node that did not change costs its visit a
    // line or two of memory; a subclass likewise puts what its draw() reads first.
    bool m_visible = true;
    mutable bool m_transformDirty = true;
    bool m_transformUpdated = true; // changed since the last visit
    bool m_contentSizeDirty = true;
    // Set by markDrawingChanged, cleared when a visit starts recording this subtree's quads.
    bool m_drawingChanged = true;
    QuadOnly m_quadOnly = QuadOnly::Unknown; // known from the first visit on (the final class)
    int m_localZOrder = 0;
    float m_globalZOrder = 0.0f;
    bool m_reorderChildDirty = false;
    // Visits going through m_children now (see keepChildrenForVisits).
    uint16_t m_childVisits = 0;
    Node* m_parent = nullptr;
    RefList<Node> m_children;
    // A number no other model-view had, taken whenever m_modelViewTransform is made (only
    // processParentFlags writes it), and the parent's number this node's model-view was made
    // from (0: made from a matrix that is not the parent's model-view). Equal numbers say the
    // parent's model-view is the one m_modelViewParent holds, without comparing 64 bytes.
    uint64_t m_modelViewVersion = 0;
    uint64_t m_modelViewParentVersion = 0;
    // Where last frame's quads of this subtree are (a node with children of QuadOnly classes).
    QuadRecording m_quadRecording;

    Mat4 m_modelViewTransform;
    Mat4 m_modelViewParent; // the parent transform m_modelViewTransform was made from
    mutable Mat4 m_transform;

    Vec2 m_position;
    Vec2 m_anchorPoint;
    Vec2 m_anchorPointInPoints;
    Size m_contentSize;
    bool m_ignoreAnchorPointForPosition = false;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    float m_rotationX = 0.0f;
    float m_rotationY = 0.0f;

    uint64_t m_orderOfArrival = 0;
    int m_tag = INVALID_TAG;
    std::string m_name;
    void* m_userData = nullptr;
    Retained<RefCounted> m_userObject;

    Color3B m_realColor = Color3B::WHITE;
    Color3B m_displayedColor = Color3B::WHITE;
    uint8_t m_realOpacity = 255;
    uint8_t m_displayedOpacity = 255;
    bool m_cascadeColor = false;
    bool m_cascadeOpacity = false;

    bool m_running = false;
    bool m_transitionFinished = false;
    bool m_paused = false;
};

} // namespace ve
