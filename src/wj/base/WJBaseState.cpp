// Node-state helpers of WJBase: saved properties and their restores, ready-made action
// sequences, fades that run down a subtree, coordinate conversions between nodes,
// following another node every frame, and cloning with the framework settings.
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/platform/Director.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/GradientLayer.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/scheduler/Scheduler.h"
#include "wj/base/WJBase.h"
#include "wj/base/WJInstantActions.h"
#include "wj/utils/WJUtils.h"

namespace {

// Both branches yield a step, so fadeNodeTo can place the result in its sequence without
// branching; with show false, a zero-length Delay leaves a hidden node hidden.
ve::FiniteTimeAction* showOrWait(bool show) {
    if (show) return ve::Show::create();
    return ve::Delay::create(0);
}

// Steps 2 and 3 of a subtree fade on one node: the target opacity, the reset to 0 where
// the fade starts from nothing, then (wait, show or not, fade).
void fadeNodeTo(ve::Node* node, float duration, int opacity, float delay, bool show, bool stopAll,
                uint8_t savedOpacity) {
    if (stopAll) node->stopAllActions();
    uint8_t target;
    // A value from 0 to 255 is a plain target, and the fade starts from the opacity the node has
    // now. Anything else fades up from 0: -1 aims at the node's present opacity, -2 at
    // savedOpacity, and other values wrap into a byte, so 300 gives 44 and -3 gives 253.
    if (opacity >= 0 && opacity <= 255) {
        target = static_cast<uint8_t>(opacity);
    } else {
        if (opacity == -1)
            target = node->getOpacity();
        else if (opacity == -2)
            target = savedOpacity;
        else
            target = static_cast<uint8_t>(((opacity % 256) + 256) % 256);
        // Has to follow the choice of target: with -1, a node at 180 must be read before it drops
        // to 0, or it would fade from 0 to 0.
        node->setOpacity(0);
    }
    node->runAction(ve::Sequence::create(ve::Delay::create(delay), showOrWait(show),
                                         ve::FadeTo::create(duration, target)));
}

void fadeNodeOut(ve::Node* node, float duration, float delay, bool hide, bool stopAll) {
    if (stopAll) node->stopAllActions();
    std::vector<ve::FiniteTimeAction*> steps{ve::Delay::create(delay), ve::FadeOut::create(duration)};
    // Hide goes last so that the node disappears only after the fade has finished.
    if (hide) steps.push_back(ve::Hide::create());
    node->runAction(ve::Sequence::create(steps));
}

// A position is measured in the parent's space, so the parent converts it. Without a parent, the
// position is taken as a world position unchanged.
ve::Vec2 worldPositionOf(ve::Node* node) {
    ve::Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

// Null stands for the world itself, with scale 1, so callers can pass the parent of a node that
// has none.
ve::Vec2 worldScaleOf(ve::Node* node) {
    return node ? WJUtils::getNodeToWorldScale(node) : ve::Vec2(1, 1);
}

ve::Vec2 worldRotationOf(ve::Node* node) {
    return node ? WJUtils::getNodeToWorldRotationXY(node) : ve::Vec2(0, 0);
}

// Builds a node of the same kind from the properties its factory needs; cloneSubNodes sets
// position, scale, rotation, visibility and anchor afterwards. Null means that the kind is not
// handled, a texture is absent or the factory failed, and the caller then skips the child.
ve::Node* copyPlainNode(ve::Node* child) {
    // Tested ahead of ColorLayer, so a gradient that is also a color layer keeps both colors and
    // its direction instead of becoming one flat color.
    if (auto* gradient = dynamic_cast<ve::GradientLayer*>(child)) {
        ve::GradientLayer* copy = ve::GradientLayer::create(
            ve::Color4B(gradient->getStartColor(), gradient->getStartOpacity()),
            ve::Color4B(gradient->getEndColor(), gradient->getEndOpacity()), gradient->getVector());
        if (copy) copy->setContentSize(gradient->getContentSize());
        return copy;
    }
    if (auto* layer = dynamic_cast<ve::ColorLayer*>(child)) {
        const ve::Size& size = layer->getContentSize();
        return ve::ColorLayer::create(ve::Color4B(layer->getColor(), layer->getOpacity()), size.width,
                                      size.height);
    }
    if (auto* sprite = dynamic_cast<ve::Sprite*>(child)) {
        if (!sprite->getTexture()) return nullptr;
        ve::Sprite* copy = ve::Sprite::createWithTexture(sprite->getTexture(), sprite->getTextureRect(),
                                                         sprite->isTextureRectRotated());
        if (copy) copy->setBlendFunc(sprite->getBlendFunc());
        return copy;
    }
    if (auto* slices = dynamic_cast<ve::NineSliceSprite*>(child)) {
        if (!slices->getTexture()) return nullptr;
        ve::NineSliceSprite* copy =
            ve::NineSliceSprite::createWithTexture(slices->getTexture(), slices->getCapInsets());
        if (!copy) return nullptr;
        copy->setContentSize(slices->getContentSize());
        copy->setScale9Enabled(slices->isScale9Enabled());
        return copy;
    }
    return nullptr;
}

} // namespace

// --- saved properties ---

void WJBase::saveCurrentPosition() {
    m_savedPosition = m_node->getPosition();
}

void WJBase::saveCurrentScale() {
    m_savedScaleX = m_node->getScaleX();
    m_savedScaleY = m_node->getScaleY();
}

void WJBase::saveCurrentZOrder() {
    m_savedZOrder = m_node->getLocalZOrder();
}

void WJBase::saveCurrentGlobalZOrder() {
    // The fraction is dropped, so a global z order of 2.7 is saved as 2 and restored as 2.0.
    m_savedGlobalZOrder = static_cast<int>(m_node->getGlobalZOrder());
}

void WJBase::saveCurrentRotation() {
    m_savedRotation = m_node->getRotation();
}

void WJBase::saveCurrentVisible() {
    m_savedVisible = m_node->isVisible();
}

// Each WJBase records its own flag, which lets restoreSavedEnabled bring back a subtree of mixed
// states. The walk passes only through children that convert to WJBase and does not look below a
// plain node.
void WJBase::saveCurrentEnabled(bool recursive) {
    m_savedEnabled = m_enabled;
    if (!recursive) return;
    for (ve::Node* child : m_node->getChildren())
        if (WJBase* base = convertToWJBase(child)) base->saveCurrentEnabled(true);
}

void WJBase::saveCurrentOpacity() {
    m_savedOpacity = m_node->getOpacity();
}

void WJBase::saveCurrentProperties() {
    saveCurrentPosition();
    saveCurrentRotation();
    saveCurrentScale();
    saveCurrentZOrder();
    saveCurrentGlobalZOrder();
    saveCurrentVisible();
    // Saves this node's flag alone; descendants keep whatever they saved earlier.
    saveCurrentEnabled(false);
    saveCurrentOpacity();
}

void WJBase::setSavedEnabled(bool enabled, bool recursive) {
    m_savedEnabled = enabled;
    if (!recursive) return;
    for (ve::Node* child : m_node->getChildren())
        if (WJBase* base = convertToWJBase(child)) base->m_savedEnabled = enabled;
}

// A positive duration animates, while zero or less applies the value at once without an action.
// The scale, rotation and opacity restores follow the same rule.
void WJBase::restoreSavedPosition(float duration) {
    if (duration > 0)
        m_node->runAction(ve::MoveTo::create(duration, m_savedPosition));
    else
        m_node->setPosition(m_savedPosition);
}

// The enabledBefore state holds through the delay and the move; enabledAfter is applied on
// arrival, and fn runs last. Passing false and then true keeps the node disabled until it is back
// in place.
void WJBase::restoreSavedPosition(float duration, bool enabledBefore, bool enabledAfter, bool recursive,
                                  float delay, const std::function<void()>& fn) {
    // The sequence ends after this call has returned, so the lambda carries its own copy rather
    // than the caller's reference. It may be empty, hence the test before the call.
    std::function<void()> done = fn;
    m_node->runAction(
        ve::Sequence::create(WJActionSetEnabled::create(enabledBefore, recursive), ve::Delay::create(delay),
                             ve::MoveTo::create(duration, m_savedPosition),
                             WJActionSetEnabled::create(enabledAfter, recursive), ve::Call::create([done] {
                                 if (done) done();
                             })));
}

void WJBase::restoreSavedScale(float duration) {
    if (duration > 0) {
        m_node->runAction(ve::ScaleTo::create(duration, m_savedScaleX, m_savedScaleY));
        return;
    }
    m_node->setScaleX(m_savedScaleX);
    m_node->setScaleY(m_savedScaleY);
}

void WJBase::restoreSavedZOrder() {
    m_node->setLocalZOrder(m_savedZOrder);
}

void WJBase::restoreSavedGlobalZOrder() {
    m_node->setGlobalZOrder(static_cast<float>(m_savedGlobalZOrder));
}

void WJBase::restoreSavedRotation(float duration) {
    if (duration > 0)
        m_node->runAction(ve::RotateTo::create(duration, m_savedRotation));
    else
        m_node->setRotation(m_savedRotation);
}

void WJBase::restoreSavedVisible() {
    m_node->setVisible(m_savedVisible);
}

// Passing false to setEnabled keeps this node's flag from being handed to the children; the loop
// instead lets each WJBase child restore the value it saved itself.
void WJBase::restoreSavedEnabled(bool recursive) {
    setEnabled(m_savedEnabled, false);
    if (!recursive) return;
    for (ve::Node* child : m_node->getChildren())
        if (WJBase* base = convertToWJBase(child)) base->restoreSavedEnabled(true);
}

void WJBase::restoreSavedOpacity(float duration) {
    if (duration > 0)
        m_node->runAction(ve::FadeTo::create(duration, m_savedOpacity));
    else
        m_node->setOpacity(m_savedOpacity);
}

// --- action helpers ---

ve::Action* WJBase::runActionMoveTo(float duration, const ve::Vec2& point, float delay) {
    if (delay > 0)
        return m_node->runAction(
            ve::Sequence::create(ve::Delay::create(delay), ve::MoveTo::create(duration, point)));
    return m_node->runAction(ve::MoveTo::create(duration, point));
}

// The present position is the destination, so the node should already rest in its final place.
// From (100, 50) with offset (0, 200) it jumps to (100, 250), stays hidden during the delay, then
// appears and slides back to (100, 50).
ve::Action* WJBase::runActionMoveIn(float duration, const ve::Vec2& offset, float delay) {
    ve::Vec2 place = m_node->getPosition();
    m_node->setPosition(place + offset);
    m_node->setVisible(false);
    return m_node->runAction(ve::Sequence::create(ve::Delay::create(delay), ve::Show::create(),
                                                  ve::MoveTo::create(duration, place)));
}

// The node slides away, is hidden, and only then returns to its starting place. That last
// zero-length move goes unseen, and a later runActionMoveIn finds the original position as its
// destination.
ve::Action* WJBase::runActionMoveOut(float duration, const ve::Vec2& offset, float delay) {
    ve::Vec2 place = m_node->getPosition();
    return m_node->runAction(ve::Sequence::create(ve::Delay::create(delay),
                                                  ve::MoveTo::create(duration, place + offset),
                                                  ve::Hide::create(), ve::MoveTo::create(0, place)));
}

ve::Action* WJBase::runActionDelayRemoveSelf(float delay) {
    return m_node->runAction(ve::Sequence::create(ve::Delay::create(delay), ve::RemoveSelf::create(true)));
}

ve::Action* WJBase::runActionDelay(float delay, const std::function<void()>& fn) {
    return m_node->runAction(ve::Sequence::create(ve::Delay::create(delay), ve::Call::create(fn)));
}

// The delay is inside the repeated part, so it precedes every call, the first included. With delay
// 2 and times 3, fn runs after about 2, 4 and 6 seconds.
ve::Action* WJBase::runActionRepeat(float delay, unsigned int times, const std::function<void()>& fn) {
    return m_node->runAction(
        ve::Repeat::create(ve::Sequence::create(ve::Delay::create(delay), ve::Call::create(fn)), times));
}

// The calls go on until the action is stopped, for which the returned pointer serves as the
// handle.
ve::Action* WJBase::runActionRepeatForever(float delay, const std::function<void()>& fn) {
    return m_node->runAction(
        ve::RepeatForever::create(ve::Sequence::create(ve::Delay::create(delay), ve::Call::create(fn))));
}

// --- fades over a subtree ---

void WJBase::runActionFadeIn(float duration, float delay, bool show, int depth, bool stopAll) {
    // For a plain target such as 255, fadeNodeTo starts from the present opacity, so the subtree
    // is set to 0 first; otherwise an opaque node would fade from 255 to 255.
    setOpacityAndChildren(0);
    runActionFadeTo(duration, 255, delay, show, depth, stopAll);
}

void WJBase::runActionFadeInCurrentOpacity(float duration, float delay, bool show, int depth, bool stopAll) {
    // With -1, each node that is faded takes its own present opacity as the target, so differences
    // between nodes are kept.
    runActionFadeTo(duration, -1, delay, show, depth, stopAll);
}

void WJBase::runActionFadeInSavedOpacity(float duration, float delay, bool show, int depth, bool stopAll) {
    // With -2, a WJBase aims at the opacity it last saved. Plain children have no saved value and
    // get 255 instead.
    runActionFadeTo(duration, -2, delay, show, depth, stopAll);
}

// Starts the fade here and lets each WJBase child handle its own subtree. The depth limits
// showing, not fading: with depth 1, this node and its direct children are shown, while
// grandchildren still fade but are not made visible. Plain children fade, but nothing below them
// is visited.
void WJBase::runActionFadeTo(float duration, int opacity, float delay, bool show, int depth, bool stopAll) {
    bool cascades = m_node->isCascadeOpacityEnabled();
    if (getWJInstanceType() == kWJLayer && !cascades) {
        // The layer itself draws nothing worth fading; it only has to appear.
        if (show && !m_node->isVisible())
            m_node->runAction(ve::Sequence::create(ve::Delay::create(delay), ve::Show::create()));
    } else {
        fadeNodeTo(m_node, duration, opacity, delay, show, stopAll, m_savedOpacity);
    }
    // A cascading node already passes its opacity on to its descendants, so fading them too would
    // apply the fade twice. As a result, show and stopAll do not reach below such a node.
    if (cascades) return;
    bool showChildren = show && depth > 0;
    for (ve::Node* child : m_node->getChildren()) {
        if (WJBase* base = convertToWJBase(child))
            base->runActionFadeTo(duration, opacity, delay, showChildren, depth - 1, stopAll);
        else
            fadeNodeTo(child, duration, opacity, delay, showChildren, stopAll, 255);
    }
}

void WJBase::runActionFadeOut(float duration, float delay, bool hide, int depth, bool stopAll) {
    bool cascades = m_node->isCascadeOpacityEnabled();
    // A layer that does not cascade is not faded itself. Hiding it waits for delay + duration, for
    // example 0.5 + 1 = 1.5 seconds, when the children's fades end; hiding it sooner would cut
    // them off.
    if (getWJInstanceType() != kWJLayer || cascades)
        fadeNodeOut(m_node, duration, delay, hide, stopAll);
    else if (hide)
        m_node->runAction(ve::Sequence::create(ve::Delay::create(delay + duration), ve::Hide::create()));
    if (cascades) return;
    for (ve::Node* child : m_node->getChildren()) {
        // For a WJBase child, depth decides only whether it is hidden at the end; the fade is
        // passed on regardless. A plain child that is already invisible is skipped and keeps its
        // opacity.
        if (WJBase* base = convertToWJBase(child))
            base->runActionFadeOut(duration, delay, depth > 0 ? hide : false, depth - 1, stopAll);
        else if (child->isVisible())
            fadeNodeOut(child, duration, delay, hide, stopAll);
    }
}

// --- coordinates ---

ve::Vec2 WJBase::getPositionWorld() const {
    return worldPositionOf(m_node);
}

void WJBase::setPositionWorld(const ve::Vec2& point) {
    ve::Node* parent = m_node->getParent();
    // The parent's space is the one setPosition works in; a node without a parent stays where it
    // is.
    if (parent) m_node->setPosition(parent->convertToNodeSpace(point));
}

ve::Vec2 WJBase::getPositionInNode(ve::Node* other) const {
    ve::Vec2 world = getPositionWorld();
    return other ? other->convertToNodeSpace(world) : world;
}

// Gives the position this node needs within its own parent to lie on top of other, going through
// world space. Null gives the present position, so setting the result moves nothing.
ve::Vec2 WJBase::getPositionFromNode(ve::Node* other) const {
    if (!other) return m_node->getPosition();
    ve::Vec2 world = worldPositionOf(other);
    ve::Node* parent = m_node->getParent();
    return parent ? parent->convertToNodeSpace(world) : world;
}

void WJBase::setPositionFromNode(ve::Node* other) {
    if (other && other->getParent()) setPositionWorld(worldPositionOf(other));
}

// Gives the local scale that makes this node appear as large as other. With other at world scale 2
// and the parent at 0.5, the result is 4, since 4 x 0.5 = 2. The parent's world scale must not be
// 0 on either axis.
ve::Vec2 WJBase::getScaleFromNode(ve::Node* other) const {
    ve::Vec2 theirs = worldScaleOf(other);
    ve::Vec2 parents = worldScaleOf(m_node->getParent());
    return ve::Vec2(theirs.x / parents.x, theirs.y / parents.y);
}

// Gives the scale this node would need as a child of other to keep its present size: world scale 3
// under a node at 1.5 gives 2.
ve::Vec2 WJBase::getScaleInNode(ve::Node* other) const {
    ve::Vec2 mine = worldScaleOf(m_node);
    ve::Vec2 theirs = worldScaleOf(other);
    return ve::Vec2(mine.x / theirs.x, mine.y / theirs.y);
}

float WJBase::getRotationFromNode(ve::Node* other) const {
    return getRotationFromNodeXY(other).x;
}

// The parent's rotation is subtracted because the node inherits it: 90 degrees for other and 30
// for the parent leave 60 to set locally.
ve::Vec2 WJBase::getRotationFromNodeXY(ve::Node* other) const {
    return worldRotationOf(other) - worldRotationOf(m_node->getParent());
}

float WJBase::getRotationInNode(ve::Node* other) const {
    return getRotationInNodeXY(other).x;
}

ve::Vec2 WJBase::getRotationInNodeXY(ve::Node* other) const {
    return worldRotationOf(m_node) - worldRotationOf(other);
}

// --- following ---

void WJBase::followNode(ve::Node* node, const ve::Vec2& offset, bool followScale, bool followRotation) {
    ve::Director* director = ve::Director::peekInstance();
    if (director) {
        // Comparing with the old m_followNode registers the update only when following starts and
        // removes it when following ends, which is why the member is assigned afterwards.
        // Switching from one target to another keeps the existing registration.
        if (node && !m_followNode)
            director->getScheduler()->scheduleUpdate(this, 0, [this](float) { followUpdate(); });
        else if (!node && m_followNode)
            director->getScheduler()->unscheduleUpdate(this);
    }
    // Held while followed: a followed node removed from the scene and freed would leave the
    // follower reading freed memory on its next update.
    m_followNode = node;
    m_followOffset = offset;
    m_followScale = followScale;
    m_followRotation = followRotation;
}

void WJBase::followUpdate() {
    // Following pauses while either node is outside a running scene; the update stays registered,
    // so it resumes without another call.
    if (!m_followNode || !m_followNode->isRunning() || !m_node->isRunning()) return;
    ve::Vec2 world = worldPositionOf(m_followNode);
    ve::Node* parent = m_node->getParent();
    // The offset is added after the conversion, so it counts in units of this node's parent and
    // does not scale or turn with the followed node.
    ve::Vec2 target = (parent ? parent->convertToNodeSpace(world) : world) + m_followOffset;
    if (!(target == m_node->getPosition())) m_node->setPosition(target);
    if (m_followScale) {
        ve::Vec2 scale = getScaleFromNode(m_followNode);
        if (scale.x != m_node->getScaleX() || scale.y != m_node->getScaleY())
            m_node->setScale(scale.x, scale.y);
    }
    if (m_followRotation) {
        ve::Vec2 rotation = getRotationFromNodeXY(m_followNode);
        if (rotation.x != m_node->getRotationSkewX()) m_node->setRotationSkewX(rotation.x);
        if (rotation.y != m_node->getRotationSkewY()) m_node->setRotationSkewY(rotation.y);
    }
}

// --- cloning ---

void WJBase::cloneSubNodes(ve::Node* from, ve::Node* to, bool withTouch, bool copyPlainChildren) {
    if (!from || !to) return;
    ve::RefList<ve::Node> children = from->getChildren();
    for (ve::Node* child : children) {
        if (WJBase* base = convertToWJBase(child)) {
            WJBase* copy = base->clone(withTouch, copyPlainChildren);
            if (copy) to->addChild(copy->nodeInstance(), child->getLocalZOrder(), child->getTag());
            continue;
        }
        if (!copyPlainChildren) continue;
        ve::Node* copy = copyPlainNode(child);
        if (!copy) continue;
        copy->setPosition(child->getPosition());
        copy->setScale(child->getScale());
        copy->setRotationSkewX(child->getRotationSkewX());
        copy->setRotationSkewY(child->getRotationSkewY());
        copy->setVisible(child->isVisible());
        copy->setAnchorPoint(child->getAnchorPoint());
        to->addChild(copy, child->getLocalZOrder(), child->getTag());
    }
}

// withTouch selects the handlers and the move, click, zoom and rotate settings; transform,
// visibility, name, custom touch rect, selection and enabled state are copied either way. Local z
// order is left out, and the cloning methods pass it to addChild.
void WJBase::copyProperties(WJBase* from, WJBase* to, bool withTouch) {
    if (!from || !to) return;
    ve::Node* source = from->m_node;
    ve::Node* target = to->m_node;
    if (withTouch) {
        to->setOnTouchAble(from->m_onTouchAble);
        to->setOnClick(from->m_onClick);
        to->setOnDoubleClick(from->m_onDoubleClick);
        to->setOnMoveEnded(from->m_onMoveEnded);
        to->setOnTouchEnded(from->m_onTouchEnded);
        to->setOnMoving(from->m_onMoving);
        to->setOnWillMoveTo(from->m_onWillMoveTo);
    }
    target->setScaleX(source->getScaleX());
    target->setScaleY(source->getScaleY());
    target->setRotationSkewX(source->getRotationSkewX());
    target->setRotationSkewY(source->getRotationSkewY());
    target->setAnchorPoint(source->getAnchorPoint());
    target->setPosition(source->getPosition());
    target->setVisible(source->isVisible());
    target->setName(source->getName());
    if (withTouch) {
        to->m_moveAble = from->m_moveAble;
        to->m_horizontalMove = from->m_horizontalMove;
        to->m_verticalMove = from->m_verticalMove;
        to->m_clickAble = from->m_clickAble;
        to->m_touchPriority = from->m_touchPriority;
        to->setTouchSwallowsTouches(from->m_touchSwallowsTouches);
        to->m_moveEffect = from->m_moveEffect;
        to->m_clickEffect = from->m_clickEffect;
        to->m_effectColor = from->m_effectColor;
        to->m_effectOpacity = from->m_effectOpacity;
        to->m_effectColorEnabled = from->m_effectColorEnabled;
        to->m_effectOpacityEnabled = from->m_effectOpacityEnabled;
    }
    if (from->m_customizeTouchRectEnabled)
        to->setCustomizeTouchRect(from->m_customizeTouchRect, from->m_customizeTouchRectNodeSpace);
    // Comes before setIsSelected so that the suffix and file name are in place when the selected
    // state is applied.
    to->setSelectedSpriteSuffix(from->getSelectedSpriteSuffix(), from->m_selectedFileName, false);
    to->setIsSelected(from->m_isSelected);
    if (withTouch) {
        to->m_zoomAble = from->m_zoomAble;
        to->m_zoomMinScale = from->m_zoomMinScale;
        to->m_zoomMaxScale = from->m_zoomMaxScale;
        to->m_rotateAble = from->m_rotateAble;
        to->m_anchorToTouches = from->m_anchorToTouches;
        to->setOnSelected(from->m_onSelected);
    }
    // Written straight to the field rather than through setEnabled, so none of that method's work
    // runs on the copy.
    to->m_enabled = from->m_enabled;
    to->m_invisibleTouchAble = from->m_invisibleTouchAble;
    to->m_relativeMove = from->m_relativeMove;
    to->m_userTag = from->m_userTag;
}

// Places the copy so that it appears where this node is, with the same size and angle: the InNode
// methods express the world transform in the new parent's space. A null parent or a failed clone
// returns null and adds nothing.
WJBase* WJBase::cloneToNode(ve::Node* parent, int zOrder, bool withTouch, bool copyPlainChildren) {
    if (!parent) return nullptr;
    WJBase* copy = clone(withTouch, copyPlainChildren);
    if (!copy) return nullptr;
    ve::Node* node = copy->nodeInstance();
    node->setPosition(getPositionInNode(parent));
    node->setRotation(getRotationInNode(parent));
    ve::Vec2 scale = getScaleInNode(parent);
    node->setScale(scale.x, scale.y);
    // -99999 marks that this node's own z order is kept; any other value, negative ones included,
    // is used as given.
    parent->addChild(node, zOrder == -99999 ? m_node->getLocalZOrder() : zOrder);
    return copy;
}
