/*
 * Defines what each kind of key frame does to the node of its timeline. Entering a frame sets its
 * value outright, and apply then writes a blend between it and the next key frame. Kinds without
 * an apply of their own hold their value until the next key frame is entered. Node and action are
 * looked up through the timeline at each use, so a frame outside a timeline, or in an unbound one,
 * changes no node. Clones copy the common fields first and then their own value.
 */
#include "engine/actions/TimelineFrames.h"

#include "engine/actions/Easing.h"
#include "engine/actions/Timeline.h"
#include "engine/actions/TimelineAction.h"
#include "engine/scene/Node.h"

namespace ve {

namespace {

// The fraction is not clamped, so an eased value of 1.1 between 0 and 100 gives 110.
float lerp(float from, float to, float t) { return from + (to - from) * t; }

// Clamps first, because converting a float outside the byte range is undefined in C++. The
// fraction is cut off, not rounded: halfway from 0 to 255 is 127.5 and gives 127.
uint8_t lerpByte(uint8_t from, uint8_t to, float t) {
    float v = from + (to - from) * t;
    if (v <= 0) return 0;
    if (v >= 255) return 255;
    return static_cast<uint8_t>(v);
}

} // namespace

// --- common ---

Node* TimelineFrame::getNode() const { return m_timeline ? m_timeline->getNode() : nullptr; }

// Null until the frame is in a timeline that belongs to an action, and null again once the frame
// is removed from it.
TimelineAction* TimelineFrame::getTimelineAction() const {
    return m_timeline ? m_timeline->getTimelineAction() : nullptr;
}

// By default nothing happens between key frames, so the entered value stays even if the frame is
// marked as a tween.
void TimelineFrame::apply(float, TimelineFrame*) {}

// Turns the linear share of the way into the eased one. The easing of the earlier key frame
// governs the whole span; that of the next one has no say in it.
float TimelineFrame::tweenPercent(float percent) const { return easing::tweenTo(percent, m_tweenType, m_easingParams); }

// The timeline pointer is left out on purpose of ownership: a copy belongs to no timeline until
// addFrame sets it.
void TimelineFrame::copyCommonFrom(const TimelineFrame& other) {
    m_frameIndex = other.m_frameIndex;
    m_tween = other.m_tween;
    m_tweenType = other.m_tweenType;
    m_easingParams = other.m_easingParams;
}

// --- visibility ---

VisibleFrame* VisibleFrame::create() { return created(new VisibleFrame()); }

void VisibleFrame::onEnter(TimelineFrame*, int) {
    if (Node* node = getNode()) node->setVisible(m_visible);
}

TimelineFrame* VisibleFrame::clone() const {
    VisibleFrame* frame = create();
    frame->copyCommonFrom(*this);
    frame->m_visible = m_visible;
    return frame;
}

// --- position ---

PositionFrame* PositionFrame::create() { return created(new PositionFrame()); }

// Sets the exact position. The timeline skips the blend on the key frame's own index, so this
// value is what shows there.
void PositionFrame::onEnter(TimelineFrame*, int) {
    if (Node* node = getNode()) node->setPosition(m_position);
}

void PositionFrame::apply(float percent, TimelineFrame* nextFrame) {
    // The cast gives null for a frame of another kind as well as for no frame; the node then keeps
    // the value set on entering.
    auto* next = dynamic_cast<PositionFrame*>(nextFrame);
    Node* node = getNode();
    if (!next || !node) return;
    float p = tweenPercent(percent);
    // From (0, 0) to (100, 50), an eased share of 0.3 gives (30, 15).
    node->setPosition(Vec2(lerp(m_position.x, next->m_position.x, p), lerp(m_position.y, next->m_position.y, p)));
}

TimelineFrame* PositionFrame::clone() const {
    PositionFrame* frame = create();
    frame->copyCommonFrom(*this);
    frame->m_position = m_position;
    return frame;
}

// --- scale ---

ScaleFrame* ScaleFrame::create() { return created(new ScaleFrame()); }

void ScaleFrame::onEnter(TimelineFrame*, int) {
    if (Node* node = getNode()) node->setScale(m_scaleX, m_scaleY);
}

void ScaleFrame::apply(float percent, TimelineFrame* nextFrame) {
    auto* next = dynamic_cast<ScaleFrame*>(nextFrame);
    Node* node = getNode();
    if (!next || !node) return;
    float p = tweenPercent(percent);
    // Each axis blends on its own: x from 1 to 2 and y from 1 to 3 at 0.5 give 1.5 and 2.
    node->setScale(lerp(m_scaleX, next->m_scaleX, p), lerp(m_scaleY, next->m_scaleY, p));
}

TimelineFrame* ScaleFrame::clone() const {
    ScaleFrame* frame = create();
    frame->copyCommonFrom(*this);
    frame->m_scaleX = m_scaleX;
    frame->m_scaleY = m_scaleY;
    return frame;
}

// --- skew rotations ---

RotationSkewFrame* RotationSkewFrame::create() { return created(new RotationSkewFrame()); }

void RotationSkewFrame::onEnter(TimelineFrame*, int) {
    Node* node = getNode();
    if (!node) return;
    // The two skew angles are set separately, so a frame may hold different values for them.
    node->setRotationSkewX(m_skewX);
    node->setRotationSkewY(m_skewY);
}

void RotationSkewFrame::apply(float percent, TimelineFrame* nextFrame) {
    auto* next = dynamic_cast<RotationSkewFrame*>(nextFrame);
    Node* node = getNode();
    if (!next || !node) return;
    float p = tweenPercent(percent);
    // Blends the plain numbers and does not look for the shortest way round: from 350 to 10 the
    // halfway angle is 180, whereas RotateTo would cross 360.
    node->setRotationSkewX(lerp(m_skewX, next->m_skewX, p));
    node->setRotationSkewY(lerp(m_skewY, next->m_skewY, p));
}

TimelineFrame* RotationSkewFrame::clone() const {
    RotationSkewFrame* frame = create();
    frame->copyCommonFrom(*this);
    frame->m_skewX = m_skewX;
    frame->m_skewY = m_skewY;
    return frame;
}

// --- colour ---

ColorFrame* ColorFrame::create() { return created(new ColorFrame()); }

void ColorFrame::onEnter(TimelineFrame*, int) {
    if (Node* node = getNode()) node->setColor(m_color);
}

void ColorFrame::apply(float percent, TimelineFrame* nextFrame) {
    auto* next = dynamic_cast<ColorFrame*>(nextFrame);
    Node* node = getNode();
    if (!next || !node) return;
    float p = tweenPercent(percent);
    // Each channel is blended and clamped by itself, so an overshooting easing can hold one
    // channel at its limit while the others still move.
    node->setColor(Color3B(lerpByte(m_color.r, next->m_color.r, p), lerpByte(m_color.g, next->m_color.g, p),
                           lerpByte(m_color.b, next->m_color.b, p)));
}

TimelineFrame* ColorFrame::clone() const {
    ColorFrame* frame = create();
    frame->copyCommonFrom(*this);
    frame->m_color = m_color;
    return frame;
}

// --- opacity ---

AlphaFrame* AlphaFrame::create() { return created(new AlphaFrame()); }

void AlphaFrame::onEnter(TimelineFrame*, int) {
    if (Node* node = getNode()) node->setOpacity(m_alpha);
}

void AlphaFrame::apply(float percent, TimelineFrame* nextFrame) {
    auto* next = dynamic_cast<AlphaFrame*>(nextFrame);
    Node* node = getNode();
    if (!next || !node) return;
    // From 255 to 0 at a share of 0.25 the value is 191.25, and 191 is set.
    node->setOpacity(lerpByte(m_alpha, next->m_alpha, tweenPercent(percent)));
}

TimelineFrame* AlphaFrame::clone() const {
    AlphaFrame* frame = create();
    frame->copyCommonFrom(*this);
    frame->m_alpha = m_alpha;
    return frame;
}

// --- event ---

EventFrame* EventFrame::create() { return created(new EventFrame()); }

// A forward step passes each key frame's own index, so events fire even when the step skips over
// their frame. A jump passes the frame it lands on: jumping to 12 with an event at 10 stays
// silent, jumping to 10 fires it.
void EventFrame::onEnter(TimelineFrame*, int currentFrameIndex) {
    // Only when the playhead is on the frame itself, not when a jump lands past it.
    if (currentFrameIndex != m_frameIndex) return;
    // Without an action the event is dropped and not kept for later.
    if (TimelineAction* action = getTimelineAction()) action->emitFrameEvent(this);
}

TimelineFrame* EventFrame::clone() const {
    EventFrame* frame = create();
    frame->copyCommonFrom(*this);
    frame->m_event = m_event;
    return frame;
}

// --- picture ---

TextureFrame* TextureFrame::create() { return created(new TextureFrame()); }

void TextureFrame::onEnter(TimelineFrame*, int) {
    Node* node = getNode();
    // An empty name leaves the current picture in place rather than clearing it.
    if (node && !m_textureName.empty()) node->setPicture(m_textureName, m_spriteFrame);
}

TimelineFrame* TextureFrame::clone() const {
    TextureFrame* frame = create();
    frame->copyCommonFrom(*this);
    frame->m_textureName = m_textureName;
    frame->m_spriteFrame = m_spriteFrame;
    return frame;
}

// --- anchor ---

AnchorPointFrame* AnchorPointFrame::create() { return created(new AnchorPointFrame()); }

// The anchor switches at once on entering, with no blend towards the next key frame.
void AnchorPointFrame::onEnter(TimelineFrame*, int) {
    if (Node* node = getNode()) node->setAnchorPoint(m_anchor);
}

TimelineFrame* AnchorPointFrame::clone() const {
    AnchorPointFrame* frame = create();
    frame->copyCommonFrom(*this);
    frame->m_anchor = m_anchor;
    return frame;
}

// --- z-order ---

ZOrderFrame* ZOrderFrame::create() { return created(new ZOrderFrame()); }

// The order also changes only on key frames, so siblings do not pass through orders in between.
void ZOrderFrame::onEnter(TimelineFrame*, int) {
    if (Node* node = getNode()) node->setLocalZOrder(m_zOrder);
}

TimelineFrame* ZOrderFrame::clone() const {
    ZOrderFrame* frame = create();
    frame->copyCommonFrom(*this);
    frame->m_zOrder = m_zOrder;
    return frame;
}

// --- nested animation ---

InnerActionFrame* InnerActionFrame::create() { return created(new InnerActionFrame()); }

// Entering changes nothing on the node here; this class only carries the settings of the nested
// animation.
void InnerActionFrame::onEnter(TimelineFrame*, int) {}

// Kept apart from clone so that a derived frame can fill a copy of its own type with the same
// settings.
void InnerActionFrame::copyInnerFrom(const InnerActionFrame& other) {
    copyCommonFrom(other);
    m_innerActionType = other.m_innerActionType;
    m_singleFrameIndex = other.m_singleFrameIndex;
    m_startFrameIndex = other.m_startFrameIndex;
    m_endFrameIndex = other.m_endFrameIndex;
    m_enterWithName = other.m_enterWithName;
    m_animationName = other.m_animationName;
}

TimelineFrame* InnerActionFrame::clone() const {
    // Makes a plain InnerActionFrame, so a derived type has to override clone, or cloning its
    // timeline would lose the type.
    InnerActionFrame* frame = create();
    frame->copyInnerFrom(*this);
    return frame;
}

} // namespace ve
