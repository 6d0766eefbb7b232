/*
 * Changes a node's position, scale, rotation, opacity or colour gradually over a duration. The
 * create functions store the goal or the difference, startWithTarget reads the node's present
 * state, and update(t) computes the value for that progress from the start state, so
 * startWithTarget must come before update. Moves, jumps and Bézier paths go through stackedMove
 * and add up with other movement, while scale, rotation, opacity and colour are written as
 * absolute values. The "to" versions of the movements turn their goal into an offset at the start
 * and then work like the "by" versions.
 */
#include "engine/actions/IntervalActions.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace ve {

namespace {

// Clamping matters because an easing curve can push t outside [0, 1], and converting an
// out-of-range float to uint8_t is undefined. From 200 to 255 at t = 1.1 gives 260.5, returned as
// 255. Fractions are cut off, so 127.5 becomes 127.
uint8_t lerpByte(uint8_t from, uint8_t to, float t) {
    float v = from + (to - from) * t;
    if (v <= 0) return 0;
    if (v >= 255) return 255;
    return static_cast<uint8_t>(v);
}

// One coordinate of a cubic Bézier: exactly a at t = 0 and d at t = 1, with b and c only pulling
// the path between them.
float bezierAt(float a, float b, float c, float d, float t) {
    float u = 1 - t;
    return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}

// Angle difference taken the short way round, in (-180, 180].
float shortestTurn(float from, float to) {
    // fmod keeps the sign and leaves a value between -360 and 360, so one correction is enough:
    // from 350 to 10 the difference -340 becomes 20, and from 10 to 350 the difference 340 becomes
    // -20.
    float diff = std::fmod(to - from, 360.0f);
    if (diff > 180) diff -= 360;
    if (diff <= -180) diff += 360;
    return diff;
}

// Moves the target to start + offset while keeping whatever other actions moved it
// since the previous step.
void stackedMove(Node* target, Vec2& start, Vec2& previous, const Vec2& offset) {
    Vec2 current = target->getPosition();
    // Whatever moved the node since the last step is added to the start. If this action left it at
    // x = 5 and it is now at 8, the start shifts by 3 and the later steps keep that shift.
    start += current - previous;
    Vec2 next = start + offset;
    target->setPosition(next);
    // Must hold the position just written; otherwise this action's own step would count as outside
    // movement next time.
    previous = next;
}

} // namespace

// --- MoveBy / MoveTo ---

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* action = new MoveBy();
    action->initWithDuration(duration);
    action->m_delta = delta;
    return created(action);
}

// Built from the parameters alone, so the copy has no start position until it is started itself.
MoveBy* MoveBy::clone() const { return create(m_duration, m_delta); }
MoveBy* MoveBy::reverse() const { return create(m_duration, -m_delta); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both are set to the same point so that the first step finds no outside movement.
    m_startPosition = m_previousPosition = target->getPosition();
}

void MoveBy::update(float t) {
    if (!m_target) return;
    stackedMove(m_target, m_startPosition, m_previousPosition, m_delta * t);
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* action = new MoveTo();
    action->initWithDuration(duration);
    action->m_endPosition = position;
    return created(action);
}

MoveTo* MoveTo::clone() const { return create(m_duration, m_endPosition); }

// The offset is worked out anew at each start, so the same action can run again from another
// place: from x = 10 to 30 it is 20. If something else moves the node meanwhile, the end shifts by
// that amount too.
void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    m_delta = m_endPosition - target->getPosition();
}

// --- ScaleTo / ScaleBy ---

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo();
    action->initWithDuration(duration);
    action->m_endX = scaleX;
    action->m_endY = scaleY;
    return created(action);
}

ScaleTo* ScaleTo::clone() const { return create(m_duration, m_endX, m_endY); }

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
    m_deltaX = m_endX - m_startX;
    m_deltaY = m_endY - m_startY;
}

void ScaleTo::update(float t) {
    if (!m_target) return;
    // Writes the scale outright, so a change made by another action between steps is lost.
    m_target->setScale(m_startX + m_deltaX * t, m_startY + m_deltaY * t);
}

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleBy();
    action->initWithDuration(duration);
    action->m_endX = scaleX;
    action->m_endY = scaleY;
    return created(action);
}

ScaleBy* ScaleBy::clone() const { return create(m_duration, m_endX, m_endY); }
// Undoes the factor by its reciprocal, 2 becoming 0.5, so neither factor may be 0.
ScaleBy* ScaleBy::reverse() const { return create(m_duration, 1 / m_endX, 1 / m_endY); }

// m_endX and m_endY are factors here. The base call reads the start scale but computes its
// differences as if they were final scales, so these must be replaced after it: from 2 with factor
// 3, the difference 1 becomes 4 and the scale ends at 6.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    m_deltaX = m_startX * m_endX - m_startX;
    m_deltaY = m_startY * m_endY - m_startY;
}

// --- RotateTo / RotateBy ---

RotateTo* RotateTo::create(float duration, float angle) { return create(duration, angle, angle); }

RotateTo* RotateTo::create(float duration, float angleX, float angleY) {
    auto* action = new RotateTo();
    action->initWithDuration(duration);
    action->m_endX = angleX;
    action->m_endY = angleY;
    return created(action);
}

RotateTo* RotateTo::clone() const { return create(m_duration, m_endX, m_endY); }

// The node ends at start plus the short turn, which may differ from the given angle by full turns:
// from 350 to 10 it ends at 370.
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getRotationSkewX();
    m_startY = target->getRotationSkewY();
    m_diffX = shortestTurn(m_startX, m_endX);
    m_diffY = shortestTurn(m_startY, m_endY);
}

void RotateTo::update(float t) {
    if (!m_target) return;
    m_target->setRotationSkewX(m_startX + m_diffX * t);
    m_target->setRotationSkewY(m_startY + m_diffY * t);
}

RotateBy* RotateBy::create(float duration, float delta) { return create(duration, delta, delta); }

RotateBy* RotateBy::create(float duration, float deltaX, float deltaY) {
    auto* action = new RotateBy();
    action->initWithDuration(duration);
    action->m_deltaX = deltaX;
    action->m_deltaY = deltaY;
    return created(action);
}

RotateBy* RotateBy::clone() const { return create(m_duration, m_deltaX, m_deltaY); }
RotateBy* RotateBy::reverse() const { return create(m_duration, -m_deltaX, -m_deltaY); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getRotationSkewX();
    m_startY = target->getRotationSkewY();
}

// The difference is not shortened, so 720 makes two full turns.
void RotateBy::update(float t) {
    if (!m_target) return;
    m_target->setRotationSkewX(m_startX + m_deltaX * t);
    m_target->setRotationSkewY(m_startY + m_deltaY * t);
}

// --- fades and tint ---

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* action = new FadeTo();
    action->initWithDuration(duration);
    action->m_toOpacity = opacity;
    return created(action);
}

FadeTo* FadeTo::clone() const { return create(m_duration, m_toOpacity); }

// The fade begins at the node's present opacity, so an action started halfway through another fade
// does not jump.
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_fromOpacity = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!m_target) return;
    m_target->setOpacity(lerpByte(m_fromOpacity, m_toOpacity, t));
}

// Sets only the goal; a node that should appear from nothing must already have opacity 0 when this
// starts.
FadeIn* FadeIn::create(float duration) {
    auto* action = new FadeIn();
    action->initWithDuration(duration);
    action->m_toOpacity = 255;
    return created(action);
}

FadeIn* FadeIn::clone() const { return create(m_duration); }
FadeTo* FadeIn::reverse() const { return FadeOut::create(m_duration); }

FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut();
    action->initWithDuration(duration);
    action->m_toOpacity = 0;
    return created(action);
}

FadeOut* FadeOut::clone() const { return create(m_duration); }
// Fades to 255, not to the opacity the node had before the fade-out.
FadeTo* FadeOut::reverse() const { return FadeIn::create(m_duration); }

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return create(duration, Color3B(red, green, blue));
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* action = new TintTo();
    action->initWithDuration(duration);
    action->m_to = color;
    return created(action);
}

TintTo* TintTo::clone() const { return create(m_duration, m_to); }

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target->getColor();
}

void TintTo::update(float t) {
    if (!m_target) return;
    // Each channel moves separately: from (255, 0, 0) to (0, 0, 255), halfway gives (127, 0, 127).
    m_target->setColor(Color3B(lerpByte(m_from.r, m_to.r, t), lerpByte(m_from.g, m_to.g, t),
                               lerpByte(m_from.b, m_to.b, t)));
}

// --- jumps ---

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* action = new JumpBy();
    action->initWithDuration(duration);
    action->m_delta = delta;
    action->m_height = height;
    // At least one jump is needed, since with 0 the phase would stay 0 and the node would never
    // rise.
    action->m_jumps = jumps > 0 ? jumps : 1;
    return created(action);
}

JumpBy* JumpBy::clone() const { return create(m_duration, m_delta, m_height, m_jumps); }
// Only the path is negated; the height stays, so the way back also arcs in the same direction.
JumpBy* JumpBy::reverse() const { return create(m_duration, -m_delta, m_height, m_jumps); }

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startPosition = m_previousPosition = target->getPosition();
}

void JumpBy::update(float t) {
    if (!m_target) return;
    // The fraction of the current jump already done: with 2 jumps, t = 0.25 gives 0.5, the top of
    // the first one.
    float phase = std::fmod(t * m_jumps, 1.0f);
    if (t >= 1.0f) phase = 0.0f; // land exactly at the end
    // This parabola is 0 at phases 0 and 1 and reaches m_height at 0.5, where 4 * 0.5 * 0.5 is 1.
    float lift = m_height * 4 * phase * (1 - phase);
    stackedMove(m_target, m_startPosition, m_previousPosition, Vec2(m_delta.x * t, m_delta.y * t + lift));
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    auto* action = new JumpTo();
    action->initWithDuration(duration);
    action->m_endPosition = position;
    action->m_height = height;
    action->m_jumps = jumps > 0 ? jumps : 1;
    return created(action);
}

JumpTo* JumpTo::clone() const { return create(m_duration, m_endPosition, m_height, m_jumps); }

// JumpBy records the start position, then the goal becomes an offset from that same point for its
// update to use.
void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    m_delta = m_endPosition - target->getPosition();
}

// --- Bézier paths ---

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    auto* action = new BezierBy();
    action->initWithDuration(duration);
    action->m_config = config;
    return created(action);
}

BezierBy* BezierBy::clone() const { return create(m_duration, m_config); }

BezierBy* BezierBy::reverse() const {
    // The same curve walked backwards, relative to where the forward one ends.
    BezierConfig back;
    // The control points swap places and are measured from the old end. With points (0, 100) and
    // (50, 100) and end (50, 0), the way back has (0, 100), (-50, 100) and end (-50, 0).
    back.controlPoint1 = m_config.controlPoint2 - m_config.endPosition;
    back.controlPoint2 = m_config.controlPoint1 - m_config.endPosition;
    back.endPosition = -m_config.endPosition;
    return create(m_duration, back);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startPosition = m_previousPosition = target->getPosition();
}

void BezierBy::update(float t) {
    if (!m_target) return;
    const BezierConfig& c = m_config;
    // The path starts at offset 0 because the configuration is relative to the start position.
    Vec2 offset(bezierAt(0, c.controlPoint1.x, c.controlPoint2.x, c.endPosition.x, t),
                bezierAt(0, c.controlPoint1.y, c.controlPoint2.y, c.endPosition.y, t));
    stackedMove(m_target, m_startPosition, m_previousPosition, offset);
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    auto* action = new BezierTo();
    action->initWithDuration(duration);
    action->m_toConfig = config;
    return created(action);
}

// Copies the absolute points; m_config is derived from them only at the start and depends on where
// that node was.
BezierTo* BezierTo::clone() const { return create(m_duration, m_toConfig); }

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    Vec2 start = target->getPosition();
    // m_toConfig is left untouched, so a later start from another position converts the same
    // absolute points again.
    m_config.controlPoint1 = m_toConfig.controlPoint1 - start;
    m_config.controlPoint2 = m_toConfig.controlPoint2 - start;
    m_config.endPosition = m_toConfig.endPosition - start;
}

// --- Delay ---

Delay* Delay::create(float duration) {
    auto* action = new Delay();
    action->initWithDuration(duration);
    return created(action);
}

Delay* Delay::clone() const { return create(m_duration); }
// Waiting is the same in both directions, so the reverse is simply an equal delay rather than
// null.
Delay* Delay::reverse() const { return create(m_duration); }

} // namespace ve
