// Touch handling of WJBase: listeners, the single-finger state machine (click, double click,
// drag), the second finger (pinch and twist), press feedback and the enable / grey switches.
#include "wj/base/WJBase.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/ProcessReset.h"
#include "engine/base/RefCounted.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/platform/Director.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/scheduler/Scheduler.h"
#include "wj/effects/WJSpriteShaderGray.h"
#include "wj/utils/WJUtils.h"

// The finger a framework node is holding, or -1. touchBegan claims it; finishTouch, resetVariable
// and the destructor give it back. Nodes with m_touchOneNodeOnce refuse other fingers meanwhile.
int WJBase::globalMovingTouchId = -1;
int WJBase::endTouchCounter = 0;

namespace {

// A finger that travels this far (on either axis) is no longer a tap.
constexpr float kClickSlop = 15.0f;
// A per-event step beyond this changes the tracked drag direction.
constexpr float kTurnStep = 20.0f;

// Null when there is no director; the callers check, since nodes may be destroyed after it has
// gone.
ve::EventDispatcher* dispatcher() {
    ve::Director* director = ve::Director::peekInstance();
    return director ? director->getEventDispatcher() : nullptr;
}

// Limits the size and keeps the sign, so a mirrored node stays mirrored: -0.2 with limits 0.5 and
// 2 becomes -0.5.
float clampAbs(float value, float low, float high) {
    float magnitude = std::fabs(value);
    if (magnitude < low) magnitude = low;
    if (magnitude > high) magnitude = high;
    return value < 0 ? -magnitude : magnitude;
}

// Direction of (dx, dy) in degrees, counter-clockwise from +x, in [0, 360).
double directionDegrees(double dx, double dy) {
    // The absolute values give an angle from 0 to 90, which the signs then place in its quadrant:
    // (-1, 1) gives 45 and so 135, (1, -1) gives 315. A zero dx divides to infinity, so (0, -5)
    // gives 90 and so 270. Both being zero has no answer, and the caller must exclude it.
    double a = std::atan(std::fabs(dy) / std::fabs(dx)) * 57.29578;
    if (dx < 0 && dy >= 0) return 180 - a;
    if (dx < 0 && dy < 0) return a + 180;
    if (dx >= 0 && dy < 0) return 360 - a;
    return a;
}

// The process-wide touch state goes back to its start between tests; registered again by
// the first framework node made after each reset.
ve::ProcessResetOnce g_touchStateReset([] {
    WJBase::globalMovingTouchId = -1;
    WJBase::endTouchCounter = 0;
});

} // namespace

WJBase::WJBase(ve::Node* node) : m_node(node) {
    g_touchStateReset.arm();
}

WJBase::~WJBase() {
    // Scheduled callbacks and listeners capture `this`, so both are withdrawn here. A finger still
    // held is given back, or nodes that take one finger at a time would go on refusing others.
    followNode(nullptr, ve::Vec2::ZERO, true, true);
    if (ve::Director* director = ve::Director::peekInstance())
        director->getScheduler()->unscheduleAllForTarget(this);
    if (globalMovingTouchId == m_touchId && m_touchId != -1) globalMovingTouchId = -1;
    removeTouchEventListener();
}

WJBase* WJBase::convertToWJBase(ve::Node* node) {
    return node ? dynamic_cast<WJBase*>(node) : nullptr;
}

int WJBase::nodeWJInstanceType(ve::Node* node) {
    WJBase* base = convertToWJBase(node);
    return base ? base->getWJInstanceType() : kWJNone;
}

// --- callbacks and hooks ---

void WJBase::setOnClick(const WJTouchCallback& fn) {
    m_onClick = fn;
    // Being clickable follows the two callbacks together: clearing one leaves the node clickable
    // while the other is set. This overrides an earlier setClickAble.
    setClickAble(m_onClick || m_onDoubleClick);
}

void WJBase::setOnDoubleClick(const WJTouchCallback& fn) {
    m_onDoubleClick = fn;
    setClickAble(m_onClick || m_onDoubleClick);
}

void WJBase::setOnWillMoveTo(const WJTouchCheck& fn) {
    m_onWillMoveTo = fn;
    // The three move callbacks decide together, in the same way, whether the node can be dragged.
    setMoveAble(m_onMoving || m_onWillMoveTo || m_onMoveEnded);
}

void WJBase::setOnMoving(const WJTouchCallback& fn) {
    m_onMoving = fn;
    setMoveAble(m_onMoving || m_onWillMoveTo || m_onMoveEnded);
}

void WJBase::setOnMoveEnded(const WJTouchCallback& fn) {
    m_onMoveEnded = fn;
    setMoveAble(m_onMoving || m_onWillMoveTo || m_onMoveEnded);
}

bool WJBase::doEventTouchAble(ve::Node* node, WJTouchEvent* event) {
    return m_onTouchAble ? m_onTouchAble(node, event) : true;
}

void WJBase::doEventClick(ve::Node* node, WJTouchEvent* event) {
    if (m_onClick) m_onClick(node, event);
}

void WJBase::doEventDblClick(ve::Node* node, WJTouchEvent* event) {
    if (m_onDoubleClick) m_onDoubleClick(node, event);
}

bool WJBase::doEventWillMoveTo(ve::Node* node, WJTouchEvent* event) {
    return m_onWillMoveTo ? m_onWillMoveTo(node, event) : true;
}

void WJBase::doEventMoving(ve::Node* node, WJTouchEvent* event) {
    if (m_onMoving) m_onMoving(node, event);
}

void WJBase::doEventMoveEnded(ve::Node* node, WJTouchEvent* event) {
    if (m_onMoveEnded) m_onMoveEnded(node, event);
}

void WJBase::doEventSelected(ve::Node* node, bool selected) {
    if (m_onSelected) m_onSelected(node, selected);
}

void WJBase::doEventTouchEnded(ve::Node* node, WJTouchEvent* event) {
    if (m_onTouchEnded) m_onTouchEnded(node, event);
}

void WJBase::doEventTouchCancelled(ve::Node* node, WJTouchEvent* event) {
    if (m_onTouchCancelled) m_onTouchCancelled(node, event);
}

void WJBase::doOnEnter() {
    autoAddTouchEventListener();
}

void WJBase::doOnExit() {
    // With automatic registration off, the owner manages the listeners, and leaving the scene
    // keeps both them and the touch state.
    if (!m_autoRegisterTouchEventListener) return;
    resetVariable();
    removeTouchEventListener();
}

// --- switches ---

void WJBase::setClickAble(bool on) {
    m_clickAble = on;
    // A node not yet running gets its listener from doOnEnter instead. Switching off leaves the
    // listener registered; touchBegan then refuses once neither clicks nor moves are on.
    if (on && m_node->isRunning()) autoAddTouchEventListener();
}

void WJBase::setMoveAble(bool on) {
    m_moveAble = on;
    if (on && m_node->isRunning()) autoAddTouchEventListener();
}

void WJBase::setZoomAble(bool on, bool anchorToTouches) {
    m_zoomAble = on;
    m_anchorToTouches = anchorToTouches;
    // A second finger counts only while touchBegan holds a first one, and that needs the
    // single-finger listener, which clicking brings. Switching zoom off later leaves clicking on.
    // m_anchorToTouches is shared with setRotateAble, so the last call decides.
    if (on) m_clickAble = true;
    if (on && m_node->isRunning()) autoAddTouchEventListener();
}

void WJBase::setRotateAble(bool on, bool anchorToTouches) {
    m_rotateAble = on;
    m_anchorToTouches = anchorToTouches;
    if (on) m_clickAble = true;
    if (on && m_node->isRunning()) autoAddTouchEventListener();
}

// The recursion passes through framework children only. Framework nodes below a plain node keep
// their own setting.
void WJBase::setEnabled(bool enabled, bool recursive) {
    m_enabled = enabled;
    if (!recursive) return;
    for (ve::Node* child : m_node->getChildren())
        if (WJBase* base = convertToWJBase(child)) base->setEnabled(enabled, true);
}

void WJBase::applyGrayProgram(ve::Node* node, bool gray) {
    // Null gives back the shared state of the standard world-space textured program, so
    // the node batches with every other sprite again.
    ve::ShaderProgram* program = gray ? WJSpriteShaderGray::getShader() : nullptr;
    if (auto* sprite = dynamic_cast<ve::Sprite*>(node)) {
        sprite->setProgram(program);
        return;
    }
    if (auto* slices = dynamic_cast<ve::NineSliceSprite*>(node)) slices->setProgram(program);
}

void WJBase::setGrayEnabled(bool gray, bool recursive) {
    if (gray != m_grayEnabled) {
        m_grayEnabled = gray;
        applyGrayProgram(m_node, gray);
    }
    // Children are visited even when this node's own state did not change, so children added since
    // the last call are brought into line.
    if (!recursive) return;
    for (ve::Node* child : m_node->getChildren()) {
        if (WJBase* base = convertToWJBase(child)) {
            base->setGrayEnabled(gray, true);
            continue;
        }
        // A plain sprite is switched, but its own children are not visited.
        if (dynamic_cast<ve::Sprite*>(child)) applyGrayProgram(child, gray);
    }
}

void WJBase::setTouchSwallowsTouches(bool swallow) {
    if (swallow != m_touchSwallowsTouches && m_oneByOneListener)
        m_oneByOneListener->setSwallowTouches(swallow);
    m_touchSwallowsTouches = swallow;
}

void WJBase::setTouchPriority(int priority) {
    bool anyListener = m_oneByOneListener || m_allAtOnceListener;
    // Listeners added at priority 0 are ordered by the scene graph and take no number in place, so
    // the call is ignored while they exist. forceTouchPriority registers them again instead.
    if (m_touchPriority == 0 && anyListener) return;
    m_touchPriority = priority;
    ve::EventDispatcher* events = dispatcher();
    if (!events || priority == 0) return;
    if (m_oneByOneListener) events->setPriority(m_oneByOneListener, priority);
    if (m_allAtOnceListener) events->setPriority(m_allAtOnceListener, priority);
}

void WJBase::forceTouchPriority(int priority) {
    // Noted before the removal, which clears both pointers, so that the same kinds of listener are
    // added again. m_touchPriority must be set before the adding, which reads it to pick the kind
    // of registration.
    bool single = m_oneByOneListener != nullptr, multi = m_allAtOnceListener != nullptr;
    if (priority == 0 || m_touchPriority != 0 || !(single || multi)) {
        setTouchPriority(priority);
        return;
    }
    removeTouchEventListener();
    m_touchPriority = priority;
    addTouchEventListener(single, multi);
}

void WJBase::setCustomizeTouchRect(const ve::Rect& rect, bool nodeSpace) {
    m_customizeTouchRect = rect;
    m_customizeTouchRectNodeSpace = nodeSpace;
    m_customizeTouchRectEnabled = true;
}

void WJBase::setAutoRegisterTouchEventListener(bool on, bool recursive) {
    m_autoRegisterTouchEventListener = on;
    if (!recursive) return;
    for (ve::Node* child : m_node->getChildren())
        if (WJBase* base = convertToWJBase(child)) base->setAutoRegisterTouchEventListener(on, true);
}

void WJBase::setIsSelected(bool selected) {
    // Stored because touches return to it: when a press ends, the look goes back to m_isSelected,
    // not simply to unpressed.
    m_isSelected = selected;
    setEffect(selected);
    doEventSelected(m_node, selected);
}

void WJBase::setSelectedSpriteSuffix(const char* suffix, const std::string& fileName, bool async) {
    // Null switches the picture swap off, while a non-null suffix, even an empty one, leaves it
    // on; the string alone could not tell the two apart.
    m_hasSelectedSuffix = suffix != nullptr;
    m_selectedSuffix = suffix ? suffix : "";
    m_selectedFileName = fileName;
    m_selectedAsync = async;
}

void WJBase::setDisabledSpriteSuffix(const char* suffix, const std::string& fileName) {
    m_hasDisabledSuffix = suffix != nullptr;
    m_disabledSuffix = suffix ? suffix : "";
    m_disabledFileName = fileName;
}

// Clears the tint and opacity feedback only. A picture suffix set earlier still applies, and
// feedbackApplies still answers true for it.
WJBase* WJBase::noClickMoveEffect() {
    m_moveEffect = false;
    m_clickEffect = false;
    m_effectColor = ve::Color3B::WHITE;
    m_effectOpacity = 255;
    m_effectColorEnabled = false;
    m_effectOpacityEnabled = false;
    return this;
}

WJBase* WJBase::defaultClickMoveEffect() {
    m_moveEffect = true;
    m_clickEffect = true;
    m_effectColor = ve::Color3B(166, 166, 166);
    // About 71 percent of full opacity (180 of 255), together with the grey tint above.
    m_effectOpacity = 180;
    m_effectColorEnabled = true;
    m_effectOpacityEnabled = true;
    return this;
}

void WJBase::setUserRef(ve::RefCounted* ref) {
    m_userRef = ref;
}

// --- feedback ---

bool WJBase::feedbackApplies() const {
    // Asked both when a press starts and when it ends, so a look that is put on is also taken off.
    // Tap feedback counts only while clickable and drag feedback only while movable, but a picture
    // suffix serves either.
    return (m_clickAble && (m_clickEffect || m_hasSelectedSuffix)) ||
           (m_moveAble && (m_moveEffect || m_hasSelectedSuffix));
}

void WJBase::setEffect(bool on) {
    if (m_hasSelectedSuffix) {
        if (on)
            loadSpriteTextureAddSuffix(m_selectedSuffix.c_str(), m_selectedFileName, m_selectedAsync);
        else
            loadSpriteTextureRemoveSuffix(m_selectedSuffix.c_str(), m_selectedAsync);
    }
    // Off means white here and 255 below, not the values the node had before the press.
    if (m_effectColorEnabled) setColorAndChildren(on ? m_effectColor : ve::Color3B::WHITE);
    if (m_effectOpacityEnabled) setOpacityAndChildren(on ? m_effectOpacity : 255);
}

void WJBase::setOpacityAndChildren(uint8_t opacity) {
    m_node->setOpacity(opacity);
    // With cascading on, the engine carries the opacity down by itself. Otherwise it is set on the
    // children here, going deeper only through framework nodes.
    if (m_node->isCascadeOpacityEnabled()) return;
    for (ve::Node* child : m_node->getChildren()) {
        if (WJBase* base = convertToWJBase(child))
            base->setOpacityAndChildren(opacity);
        else
            child->setOpacity(opacity);
    }
}

void WJBase::setColorAndChildren(const ve::Color3B& color) {
    m_node->setColor(color);
    if (m_node->isCascadeOpacityEnabled()) return;
    for (ve::Node* child : m_node->getChildren()) {
        if (WJBase* base = convertToWJBase(child))
            base->setColorAndChildren(color);
        else
            child->setColor(color);
    }
}

// --- listeners ---

void WJBase::addTouchEventListener(bool single, bool multi) {
    ve::EventDispatcher* events = dispatcher();
    if (!events) return;
    // A listener that already exists is kept, so the switches can call this repeatedly without
    // registering twice.
    if (single && !m_oneByOneListener) {
        ve::TouchListener* listener = ve::TouchListener::create();
        listener->setSwallowTouches(m_touchSwallowsTouches);
        listener->onTouchBegan = [this](ve::Touch* t, ve::Event* e) { return touchBegan(t, e); };
        listener->onTouchMoved = [this](ve::Touch* t, ve::Event* e) { touchMoved(t, e); };
        listener->onTouchEnded = [this](ve::Touch* t, ve::Event* e) { touchEnded(t, e); };
        listener->onTouchCancelled = [this](ve::Touch* t, ve::Event* e) { touchCancelled(t, e); };
        m_oneByOneListener = listener;
        // Priority 0 stands for scene-graph order and is never used as a fixed priority.
        if (m_touchPriority != 0)
            events->addEventListenerWithFixedPriority(listener, m_touchPriority);
        else
            events->addEventListenerWithSceneGraphPriority(listener, m_node);
    }
    if (multi && !m_allAtOnceListener) {
        ve::MultiTouchListener* listener = ve::MultiTouchListener::create();
        listener->onTouchesBegan = [this](const std::vector<ve::Touch*>& t, ve::Event* e) {
            touchesBegan(t, e);
        };
        listener->onTouchesMoved = [this](const std::vector<ve::Touch*>& t, ve::Event* e) {
            touchesMoved(t, e);
        };
        listener->onTouchesEnded = [this](const std::vector<ve::Touch*>& t, ve::Event* e) {
            touchesEnded(t, e);
        };
        listener->onTouchesCancelled = [this](const std::vector<ve::Touch*>& t, ve::Event* e) {
            touchesCancelled(t, e);
        };
        m_allAtOnceListener = listener;
        if (m_touchPriority != 0)
            events->addEventListenerWithFixedPriority(listener, m_touchPriority);
        else
            events->addEventListenerWithSceneGraphPriority(listener, m_node);
    }
}

void WJBase::autoAddTouchEventListener() {
    if (!m_autoRegisterTouchEventListener) return;
    // Clicks and drags need the single-finger listener, pinch and twist the multi-touch one.
    addTouchEventListener(m_clickAble || m_moveAble, m_zoomAble || m_rotateAble);
}

void WJBase::removeTouchEventListener() {
    if (ve::EventDispatcher* events = dispatcher()) {
        if (m_oneByOneListener) events->removeEventListener(m_oneByOneListener);
        if (m_allAtOnceListener) events->removeEventListener(m_allAtOnceListener);
    }
    // Cleared even without a dispatcher, so a later add registers afresh.
    m_oneByOneListener = nullptr;
    m_allAtOnceListener = nullptr;
}

// --- the single finger ---

bool WJBase::containsTouchLocation(ve::Touch* touch) {
    if (!m_customizeTouchRectEnabled)
        return getContentRectInNode().containsPoint(m_node->convertTouchToNodeSpace(touch));
    ve::Vec2 point =
        m_customizeTouchRectNodeSpace ? m_node->convertTouchToNodeSpace(touch) : touch->getLocation();
    // The custom rectangle replaces the content rectangle entirely. It is compared in the node's
    // own space or with the raw touch location, as setCustomizeTouchRect was told.
    return m_customizeTouchRect.containsPoint(point);
}

// x, y and the offsets are in the parent's space, where positions are set; drags, steps and turn
// drags are in touch coordinates. The call also updates m_maxDrag, the farthest reach on each
// axis: a finger going from x 100 to 160 and back to 110 reports dragX 10 and maxDragX 60. Steps
// are measured from m_lastTouch, so call this before that is updated.
void WJBase::fillEvent(WJTouchEvent& event, ve::Touch* touch) {
    ve::Vec2 world = touch->getLocation();
    ve::Node* parent = m_node->getParent();
    ve::Vec2 inParent = parent ? parent->convertToNodeSpace(world) : m_lastTouchInParent;
    ve::Vec2 drag = world - m_startTouch;
    m_maxDrag.x = std::max(m_maxDrag.x, std::fabs(drag.x));
    m_maxDrag.y = std::max(m_maxDrag.y, std::fabs(drag.y));
    event.x = inParent.x;
    event.y = inParent.y;
    event.offsetX = inParent.x - m_startTouchInParent.x;
    event.offsetY = inParent.y - m_startTouchInParent.y;
    event.dragX = drag.x;
    event.dragY = drag.y;
    event.maxDragX = m_maxDrag.x;
    event.maxDragY = m_maxDrag.y;
    event.stepX = world.x - m_lastTouch.x;
    event.stepY = world.y - m_lastTouch.y;
    event.turnDragX = world.x - m_turnPoint.x;
    event.turnDragY = world.y - m_turnPoint.y;
    event.duration = WJUtils::millisecond() - m_touchBeganTime;
    event.touch = touch;
    event.source = this;
}

// Returning true takes the finger for this node. The refusals come first and change nothing; then
// all per-touch state is reset, and only after that is the touch-able hook asked, so its event is
// already complete.
bool WJBase::touchBegan(ve::Touch* touch, ve::Event*) {
    if (!(m_moveAble || m_clickAble) || !m_enabled) return false;
    if (!m_invisibleTouchAble && !WJUtils::isVisibleInParent(m_node)) return false;
    if (globalMovingTouchId != -1 && globalMovingTouchId != touch->getId() && m_touchOneNodeOnce)
        return false;
    if (m_touching || m_multiTouched || !containsTouchLocation(touch)) return false;

    // m_firstTouchId outlives the release of m_touchId, and touchesBegan uses it to tell the first
    // finger from the second.
    m_touchId = globalMovingTouchId = m_firstTouchId = touch->getId();
    m_secondTouchId = -1;
    m_touchClosed = false;
    m_touching = true;
    m_startPosition = m_node->getPosition();
    ve::Node* parent = m_node->getParent();
    ve::Vec2 world = touch->getLocation();
    m_startTouchInParent = m_lastTouchInParent = parent ? parent->convertToNodeSpace(world) : world;
    m_startTouch = m_lastTouch = m_turnPoint = world;
    m_maxDrag = ve::Vec2::ZERO;
    m_lastPinchDistance = m_lastPinchAngle = 0;
    m_touchBeganTime = WJUtils::millisecond();
    // Keeps the first move from being taken for a turn, since the directions are left over from an
    // earlier drag.
    m_firstMove = true;
    m_isClick = true;

    WJTouchEvent event;
    fillEvent(event, touch);
    bool able = doEventTouchAble(m_node, &event);
    // The hook may itself have ended or cancelled the touch. The finger is then given back, but
    // the hook's own answer is still returned.
    if (!able || m_touchClosed) {
        m_touchId = globalMovingTouchId = -1;
        m_touching = m_multiTouched = false;
        return able;
    }
    if (feedbackApplies()) setEffect(true);
    return true;
}

void WJBase::touchMoved(ve::Touch* touch, ve::Event*) {
    ve::Vec2 world = touch->getLocation();
    ve::Node* parent = m_node->getParent();
    ve::Vec2 inParent = parent ? parent->convertToNodeSpace(world) : m_lastTouchInParent;
    if (!m_pinching && !m_touchClosed) {
        // Once lost, a tap is not regained by moving back. A finger 14 away on both axes is still
        // a tap; at 15 on either axis it is not.
        if (m_isClick)
            m_isClick = !m_multiTouched && std::fabs(world.x - m_startTouch.x) < kClickSlop &&
                        std::fabs(world.y - m_startTouch.y) < kClickSlop;
        bool vetoed = false;
        if (m_moveAble) {
            WJTouchEvent event;
            fillEvent(event, touch);
            ve::Vec2 step = world - m_lastTouch;
            // Steps of up to 20 keep the previous direction, so a trembling finger does not count
            // as turning.
            bool up = step.y > kTurnStep ? true : step.y < -kTurnStep ? false : m_movingUp;
            bool right = step.x > kTurnStep ? true : step.x < -kTurnStep ? false : m_movingRight;
            // Later turn drags are measured from here. The current event was filled above and
            // still carries the old turn point.
            if (!m_firstMove && (up != m_movingUp || right != m_movingRight)) m_turnPoint = m_lastTouch;
            m_movingUp = up;
            m_movingRight = right;
            m_firstMove = false;
            bool moves = true;
            // With neither axis enabled the node stays put, and the moving callback just gets the
            // finger's position.
            if (!m_horizontalMove && !m_verticalMove) {
                event.x = inParent.x;
                event.y = inParent.y;
            } else {
                ve::Vec2 target;
                // Relative moves add the latest step to the current position; absolute ones apply
                // the whole offset to the start position. They differ at a limit: with the right
                // edge at 100 and a node at 90, a finger moving +30 brings both to 100. Moving
                // back 10 then gives 90 in relative mode, but 110 and so still 100 in absolute
                // mode.
                if (m_relativeMove) {
                    target = m_node->getPosition();
                    if (m_horizontalMove) target.x += inParent.x - m_lastTouchInParent.x;
                    if (m_verticalMove) target.y += inParent.y - m_lastTouchInParent.y;
                } else {
                    target = m_startPosition;
                    if (m_horizontalMove) target.x += inParent.x - m_startTouchInParent.x;
                    if (m_verticalMove) target.y += inParent.y - m_startTouchInParent.y;
                }
                const ve::Rect& limit = m_moveAbleRect;
                // An empty size means no limit. If only one side is zero, that axis is pinned to
                // the rectangle's origin.
                if (limit.size.width != 0 || limit.size.height != 0) {
                    target.x =
                        std::min(std::max(target.x, limit.origin.x), limit.origin.x + limit.size.width);
                    target.y =
                        std::min(std::max(target.y, limit.origin.y), limit.origin.y + limit.size.height);
                }
                event.x = target.x;
                event.y = target.y;
                // The hook gets the event by pointer and may change x and y, which are read back
                // below. It may also switch moving off or close the touch, so both are tested
                // again after it.
                moves = doEventWillMoveTo(m_node, &event) && m_moveAble && !m_touchClosed;
                if (moves) m_node->setPosition(event.x, event.y);
                vetoed = !moves;
            }
            if (moves) doEventMoving(m_node, &event);
        }
        // A vetoed move ends the event there, press look included.
        if (!vetoed && m_clickAble && !m_isClick && !m_moveAble && (m_clickEffect || m_hasSelectedSuffix))
            setEffect(m_isSelected);
    }
    // Updated last, since the steps above need the old values, and updated during a pinch too,
    // because touchesMoved takes the first finger's place from m_lastTouch.
    m_lastTouchInParent = inParent;
    m_lastTouch = world;
}

void WJBase::finishTouch(ve::Touch* touch, WJTouchEvent* event) {
    (void)touch;
    if (m_clickAble && m_isClick && !m_multiTouched && m_enabled) {
        int64_t now = WJUtils::millisecond();
        int64_t gap = now - m_lastClickTime;
        // A double click is a second tap within m_doubleClickSpeed, and the first tap has already
        // been reported as a click. If the limit were 300, taps at 1000, 1200 and 1400 would give
        // a click and two double clicks. Without a double-click callback, every tap is a click.
        if (gap > m_doubleClickSpeed || !m_onDoubleClick)
            doEventClick(m_node, event);
        else
            doEventDblClick(m_node, event);
        m_lastClickTime = now;
    }
    // A tap on a node that is also clickable is no move; a node that can only be moved reports the
    // end every time.
    if (m_moveAble && (!m_isClick || !m_clickAble)) doEventMoveEnded(m_node, event);
    // The finger is given back before the touch-ended callback, which therefore sees the node as
    // free.
    if (globalMovingTouchId == m_touchId) globalMovingTouchId = -1;
    m_touchId = -1;
    m_touching = false;
    m_multiTouched = false;
    doEventTouchEnded(m_node, event);
}

void WJBase::touchEnded(ve::Touch* touch, ve::Event*) {
    // Ignores the real release of a finger whose touch was already ended or cancelled from code.
    if (m_touchClosed || !m_touching) return;
    // The look is restored before the callbacks, so a look set by a click handler is not
    // overwritten.
    if (feedbackApplies()) setEffect(m_isSelected);
    WJTouchEvent event;
    fillEvent(event, touch);
    finishTouch(touch, &event);
}

void WJBase::touchCancelled(ve::Touch* touch, ve::Event* event) {
    ve::log(ve::LogPriority::Debug, "WJUtils", "%s: %s", "touchCancelled", "touch cancelled");
    WJTouchEvent cancelled;
    fillEvent(cancelled, touch);
    // The cancelled event goes out first; the ordinary end then follows, restoring the look and
    // giving the finger back.
    doEventTouchCancelled(m_node, &cancelled);
    touchEnded(touch, event);
}

void WJBase::endThisTouch(ve::Touch* touch) {
    // Shuts out further real events until the scheduled end runs. That end comes from the
    // scheduler, not from inside the handler calling this, and works on a copy because the touch
    // object may be gone by then.
    m_touchClosed = true;
    ve::Touch copy = touch ? *touch : ve::Touch();
    ++endTouchCounter;
    // A new key for each call, so ends pending at the same time stay separate entries.
    std::string key = "EndTouchId" + std::to_string(endTouchCounter);
    ve::Director::getInstance()->getScheduler()->schedule(
        [this, copy](float) mutable {
            // Opened just long enough for touchEnded to get past its check, then shut again so the
            // finger's own release does nothing. The next touchBegan clears the flag.
            m_touchClosed = false;
            touchEnded(&copy, nullptr);
            m_touchClosed = true;
        },
        this, 0.0f, 0, 0.0f, false, key);
}

// Unlike endThisTouch this acts at once and reports neither a click nor a move end; only the look
// and the state are put back.
void WJBase::cancelThisTouch(ve::Touch*) {
    if (feedbackApplies()) setEffect(m_isSelected);
    m_touchClosed = true;
    resetVariable();
}

void WJBase::resetVariable() {
    // Compared before m_touchId is cleared, so a finger held by another node is left alone.
    if (globalMovingTouchId == m_touchId) globalMovingTouchId = -1;
    m_touchId = -1;
    m_touching = m_multiTouched = m_pinching = false;
    m_lastPinchDistance = m_lastPinchAngle = 0;
}

// --- the second finger ---

void WJBase::touchesBegan(const std::vector<ve::Touch*>& touches, ve::Event*) {
    // Needs a first finger on this node and takes only one more. m_secondTouchId stays set until
    // the next touchBegan, so further fingers are ignored.
    if (!m_touching || !(m_zoomAble || m_rotateAble) || m_secondTouchId != -1) return;
    for (ve::Touch* touch : touches) {
        if (touch->getId() == m_firstTouchId) continue;
        m_pinching = m_multiTouched = true;
        m_secondTouchId = touch->getId();
        m_isClick = false;
        const ve::Size& size = m_node->getContentSize();
        // Scaling and turning happen about the anchor, so it moves to the midpoint of the two
        // fingers: on a 200 x 100 node, a midpoint of (50, 25) gives the anchor (0.25, 0.25). The
        // position moves to the same point, so the node does not jump. An empty size is left out
        // because it would divide by zero.
        if (m_anchorToTouches && !m_node->isIgnoreAnchorPointForPosition() && size.width != 0 &&
            size.height != 0) {
            ve::Vec2 a = m_node->convertToNodeSpace(m_lastTouch);
            ve::Vec2 b = m_node->convertToNodeSpace(touch->getLocation());
            ve::Vec2 middle = a + (b - a) * 0.5f;
            ve::Vec2 world = m_node->convertToWorldSpace(middle);
            ve::Node* parent = m_node->getParent();
            m_node->setPosition(parent ? parent->convertToNodeSpace(world) : world);
            m_node->setAnchorPoint(ve::Vec2(middle.x / size.width, middle.y / size.height));
        }
        return;
    }
}

void WJBase::touchesMoved(const std::vector<ve::Touch*>& touches, ve::Event*) {
    if (!m_touching || !m_pinching || m_touchClosed) return;
    for (ve::Touch* touch : touches) {
        if (touch->getId() != m_secondTouchId) continue;
        ve::Vec2 second = touch->getLocation();
        double dx = static_cast<double>(second.x) - m_lastTouch.x;
        double dy = static_cast<double>(second.y) - m_lastTouch.y;
        double distance = std::sqrt(dx * dx + dy * dy);
        // The first move only sets the starting distance; there is nothing yet to compare it with.
        if (m_lastPinchDistance == 0) {
            m_lastPinchDistance = distance;
            return;
        }
        if (m_zoomAble) {
            float width = ve::Director::getInstance()->getWinSize().width;
            // Growth is measured against the window's width: on a width of 1000, fingers parting
            // from 100 to 150 give 1 + 2 * 50 / 1000 = 1.1.
            float factor = static_cast<float>(1 + 2 * (distance - m_lastPinchDistance) / width);
            float sx = clampAbs(m_node->getScaleX() * factor, m_zoomMinScale, m_zoomMaxScale);
            // Equal scales are set together and stay equal; unequal ones are limited separately.
            if (m_node->getScaleX() == m_node->getScaleY()) {
                m_node->setScale(sx);
            } else {
                float sy = clampAbs(m_node->getScaleY() * factor, m_zoomMinScale, m_zoomMaxScale);
                m_node->setScale(sx, sy);
            }
        }
        // Two fingers on one spot have no direction; the rotation waits for them to part.
        if (m_rotateAble && (dx != 0 || dy != 0)) {
            double angle = directionDegrees(dx, dy);
            // Zero stands for no earlier angle, so the first direction is only remembered.
            if (m_lastPinchAngle != 0) {
                // The wrap also covers a direction passing 0: from 359 to 1 the difference is
                // -358, so a rotation of 10 becomes 368 and then 8, a turn of 2 degrees.
                float r = m_node->getRotation() - static_cast<float>(angle - m_lastPinchAngle);
                if (r > 360)
                    r -= 360;
                else if (r < 0)
                    r += 360;
                m_node->setRotation(r);
            }
            m_lastPinchAngle = angle;
        }
        m_lastPinchDistance = distance;
        return;
    }
}

void WJBase::touchesEnded(const std::vector<ve::Touch*>&, ve::Event*) {
    // m_multiTouched stays set until the first finger is finished, so a touch that was part of a
    // pinch does not end as a click.
    m_pinching = false;
    m_lastPinchDistance = m_lastPinchAngle = 0;
}

void WJBase::touchesCancelled(const std::vector<ve::Touch*>& touches, ve::Event* event) {
    ve::log(ve::LogPriority::Debug, "WJUtils", "%s: %s", "touchesCancelled", "touches cancelled");
    touchesEnded(touches, event);
}
