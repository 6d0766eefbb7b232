// Node geometry and lookups over the scene graph.
#include "wj/utils/WJUtils.h"

#include <algorithm>
#include <cstdarg>

#include "engine/base/Log.h"
#include "engine/platform/Director.h"
#include "engine/scene/FadeTransition.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleSystem.h"
#include "wj/utils/WJContentBox.h"

// Switches scenes, searches the node tree, and converts scale, rotation, anchors and boxes between
// a node and the world. The world values come from walking up the parents, the searches from
// walking down the children. The box methods all rest on calculateAABBInWorld, which takes a
// node's box in its parent's space and carries it through the parent's transform. Most methods
// accept a null node and return a neutral value.
void WJUtils::showScene(ve::Scene* scene, float fadeSeconds) {
    if (!scene) return;
    // A fade needs a positive length; anything else changes at once.
    if (fadeSeconds > 0.0f) {
        showScene(ve::FadeTransition::create(fadeSeconds, scene));
        return;
    }
    ve::Director::getInstance()->replaceScene(scene);
}

void WJUtils::showScene(ve::FadeTransition* transition) {
    if (!transition) return;
    ve::Director::getInstance()->replaceScene(transition);
}

bool WJUtils::isVisibleInParent(ve::Node* node) {
    for (ve::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    // The loop does not run for a null node, so that case is answered here with false. A chain
    // that ends without a scene still counts as visible, as only the flags are read.
    return node != nullptr;
}

ve::Node* WJUtils::findChildByTag(ve::Node* node, int tag) {
    if (!node) return nullptr;
    const auto& children = node->getChildren();
    // All direct children are tested before any of them is searched deeper, so a direct child wins
    // over a grandchild under an earlier sibling. The node itself is not tested.
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i]->getTag() == tag) return children[i];
    for (size_t i = 0; i < children.size(); ++i)
        if (ve::Node* found = findChildByTag(children[i], tag)) return found;
    return nullptr;
}

ve::Node* WJUtils::findChildByNameStartWith(ve::Node* node, const std::string& prefix) {
    if (!node) return nullptr;
    const auto& children = node->getChildren();
    // The search order is the same as in findChildByTag. An empty prefix fits any name and so
    // returns the first child.
    for (size_t i = 0; i < children.size(); ++i)
        if (startWith(children[i]->getName(), prefix)) return children[i];
    for (size_t i = 0; i < children.size(); ++i)
        if (ve::Node* found = findChildByNameStartWith(children[i], prefix)) return found;
    return nullptr;
}

ve::Vec2 WJUtils::getNodeToWorldScale(ve::Node* node) {
    ve::Vec2 scale(1.0f, 1.0f);
    for (ve::Node* n = node; n; n = n->getParent()) {
        // The node's own scale is included: 0.5 inside a parent scaled by 2 gives 1. A null node
        // gives (1, 1).
        scale.x *= n->getScaleX();
        scale.y *= n->getScaleY();
    }
    return scale;
}

float WJUtils::getNodeToWorldRotation(ve::Node* node) {
    // The x part stands for the whole rotation, which holds as long as no node on the way up has
    // different x and y values.
    return getNodeToWorldRotationXY(node).x;
}

ve::Vec2 WJUtils::getNodeToWorldRotationXY(ve::Node* node) {
    ve::Vec2 rotation;
    for (ve::Node* n = node; n; n = n->getParent()) {
        // Angles are added up the chain and not brought into one turn, so 200 inside 200 gives
        // 400.
        rotation.x += n->getRotationSkewX();
        rotation.y += n->getRotationSkewY();
    }
    return rotation;
}

void WJUtils::setNodeAnchorPoint(ve::Node* node, const ve::Vec2& anchor) {
    if (!node) return;
    ve::Vec2 old = node->getAnchorPoint();
    const ve::Size& size = node->getContentSize();
    // The shift is the anchor's move in scaled units: from 0 to 0.5 on a node 100 wide at scale 2
    // it is 0.5 * 100 * 2 = 100. Rotation does not enter it; setNodeAnchorPoint2 goes through the
    // transforms for that.
    ve::Vec2 shift((anchor.x - old.x) * size.width * node->getScaleX(),
                   (anchor.y - old.y) * size.height * node->getScaleY());
    node->setAnchorPoint(anchor);
    node->setPosition(node->getPosition() + shift);
}

void WJUtils::setNodeAnchorPoint2(ve::Node* node, const ve::Vec2& anchor) {
    if (!node) return;
    // Here the position does not refer to the anchor, so it needs no correction.
    if (node->isIgnoreAnchorPointForPosition()) {
        node->setAnchorPoint(anchor);
        return;
    }
    // Where the new anchor is drawn now, in the parent's space: after the change the position
    // puts the anchor there, so nothing moves on screen.
    const ve::Size& size = node->getContentSize();
    // An anchor is a fraction of the size; this turns it into a point in the node's own space.
    ve::Vec2 local(anchor.x * size.width, anchor.y * size.height);
    ve::Vec2 world = node->convertToWorldSpace(local);
    ve::Node* parent = node->getParent();
    // Must be worked out before setAnchorPoint, because the new anchor changes the transforms used
    // here. Without a parent, the node's own transform already leads to the space its position is
    // in.
    ve::Vec2 inParent =
        parent ? parent->convertToNodeSpace(world) : node->getNodeToParentTransform().transformPoint(local);
    node->setAnchorPoint(anchor);
    node->setPosition(inParent);
}

static ve::Rect boxThrough(const ve::Rect& box, const ve::Mat4& transform) {
    // All four corners are needed, since after a rotation any of them can be the outermost. A unit
    // square turned by 45 degrees gets a box about 1.41 wide.
    ve::Vec2 corners[4] = {
        transform.transformPoint(ve::Vec2(box.getMinX(), box.getMinY())),
        transform.transformPoint(ve::Vec2(box.getMaxX(), box.getMinY())),
        transform.transformPoint(ve::Vec2(box.getMinX(), box.getMaxY())),
        transform.transformPoint(ve::Vec2(box.getMaxX(), box.getMaxY())),
    };
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const ve::Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return ve::Rect(minX, minY, maxX - minX, maxY - minY);
}

ve::Rect WJUtils::calculateAABBInWorld(ve::Node* node) {
    if (!node) return ve::Rect::ZERO;
    ve::Rect box = node->getBoundingBox();
    ve::Node* parent = node->getParent();
    if (!parent) return box;
    // getBoundingBox already includes the node's own transform, so the parent's is applied; the
    // node's would count its position and scale twice.
    return boxThrough(box, parent->getNodeToWorldTransform());
}

ve::Rect WJUtils::combineAABBInWorld(const ve::Rect& rect, ve::Node* node) {
    if (!node) return rect;
    return rect.unionWithRect(calculateAABBInWorld(node));
}

ve::Rect WJUtils::combineAABBInWorld(ve::Node* first, ...) {
    // The arguments must end with a null pointer, which is what stops the loop; without it va_arg
    // reads beyond them. A null first argument therefore means an empty list.
    if (!first) return ve::Rect::ZERO;
    ve::Rect box = calculateAABBInWorld(first);
    va_list nodes;
    va_start(nodes, first);
    while (ve::Node* node = va_arg(nodes, ve::Node*)) box = box.unionWithRect(calculateAABBInWorld(node));
    va_end(nodes);
    return box;
}

ve::ParticleSystem* WJUtils::playParticle(const std::string& file, ve::Node* parent, int z, bool autoRemove,
                                          bool centered, const ve::Vec2& position, float scale, float rotation) {
    if (!parent) {
        VE_LOGW("WJUtils", "%s: no parent for %s", "playParticle", file.c_str());
        return nullptr;
    }
    ve::ParticleSystem* particle = ve::ParticleSystem::create(file);
    if (!particle) return nullptr;
    particle->setAutoRemoveOnFinish(autoRemove);
    // When centered is true, the position argument is ignored.
    if (centered) {
        // A framework node's content is what its framework children cover, which need not
        // be its own box.
        if (auto* box = dynamic_cast<WJContentBox*>(parent)) {
            // The middle of this rectangle includes its origin, so content that does not start at
            // (0, 0) is still centred correctly.
            ve::Rect content = box->getContentRectInNode();
            particle->setPosition(content.getMidX(), content.getMidY());
        } else {
            const ve::Size& size = parent->getContentSize();
            particle->setPosition(size.width * 0.5f, size.height * 0.5f);
        }
    } else {
        particle->setPosition(position);
    }
    particle->setScale(scale);
    particle->setRotation(rotation);
    parent->addChild(particle, z, file);
    return particle;
}
