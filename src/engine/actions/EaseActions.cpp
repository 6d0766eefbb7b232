/*
 * Bends the progress of an interval action before a wrapped action sees it. ActionEase takes over
 * the inner action's duration, starts and stops it together with itself, and passes each update on
 * through the virtual ease(). The fixed curves get there through easeCurveValue, while EaseBezier
 * holds four values of its own. Clones and reverses wrap a new inner action, so two wrappers do
 * not share start state.
 */
#include "engine/actions/EaseActions.h"

namespace ve {

// Only the elastic and rate curves read param; the others ignore it.
float easeCurveValue(EaseCurve curve, float t, float param) {
    using namespace easing;
    switch (curve) {
    case EaseCurve::SineIn: return sineIn(t);
    case EaseCurve::SineOut: return sineOut(t);
    case EaseCurve::SineInOut: return sineInOut(t);
    case EaseCurve::QuadIn: return quadIn(t);
    case EaseCurve::QuadOut: return quadOut(t);
    case EaseCurve::QuadInOut: return quadInOut(t);
    case EaseCurve::CubicIn: return cubicIn(t);
    case EaseCurve::CubicOut: return cubicOut(t);
    case EaseCurve::CubicInOut: return cubicInOut(t);
    case EaseCurve::QuartIn: return quartIn(t);
    case EaseCurve::QuartOut: return quartOut(t);
    case EaseCurve::QuartInOut: return quartInOut(t);
    case EaseCurve::QuintIn: return quintIn(t);
    case EaseCurve::QuintOut: return quintOut(t);
    case EaseCurve::QuintInOut: return quintInOut(t);
    case EaseCurve::ExpoIn: return expoIn(t);
    case EaseCurve::ExpoOut: return expoOut(t);
    case EaseCurve::ExpoInOut: return expoInOut(t);
    case EaseCurve::CircIn: return circIn(t);
    case EaseCurve::CircOut: return circOut(t);
    case EaseCurve::CircInOut: return circInOut(t);
    case EaseCurve::ElasticIn: return elasticIn(t, param);
    case EaseCurve::ElasticOut: return elasticOut(t, param);
    case EaseCurve::ElasticInOut: return elasticInOut(t, param);
    case EaseCurve::BackIn: return backIn(t);
    case EaseCurve::BackOut: return backOut(t);
    case EaseCurve::BackInOut: return backInOut(t);
    case EaseCurve::BounceIn: return bounceIn(t);
    case EaseCurve::BounceOut: return bounceOut(t);
    case EaseCurve::BounceInOut: return bounceInOut(t);
    case EaseCurve::RateIn: return rateIn(t, param);
    case EaseCurve::RateOut: return rateOut(t, param);
    case EaseCurve::RateInOut: return rateInOut(t, param);
    }
    // A value outside the enum is eased linearly.
    return t;
}

ActionEase::~ActionEase() = default;

// The action must not be null, since its duration is read here; the create functions check first.
bool ActionEase::initWithAction(ActionInterval* action) {
    m_inner = action;
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void ActionEase::stop() {
    m_inner->stop();
    ActionInterval::stop();
}

// The eased value may leave [0, 1]: with BackIn, t = 0.5 gives about -0.088, so a wrapped MoveBy
// first backs away from its goal.
void ActionEase::update(float t) {
    // The end is exact whatever the curve's rounding.
    m_inner->update(t >= 1.0f ? 1.0f : ease(t));
}

// Until setBezierParameters is called, the values 0, 0, 1, 1 give 3t² - 2t³, so t = 0.25 becomes
// about 0.156.
EaseBezier* EaseBezier::create(ActionInterval* action) {
    if (!action) return nullptr;
    auto* ease = new EaseBezier();
    ease->initWithAction(action);
    return created(ease);
}

void EaseBezier::setBezierParameters(float p0, float p1, float p2, float p3) {
    m_p0 = p0;
    m_p1 = p1;
    m_p2 = p2;
    m_p3 = p3;
}

EaseBezier* EaseBezier::clone() const {
    ActionInterval* copy = m_inner->clone();
    if (!copy) return nullptr;
    EaseBezier* ease = create(copy);
    ease->setBezierParameters(m_p0, m_p1, m_p2, m_p3);
    return ease;
}

EaseBezier* EaseBezier::reverse() const {
    ActionInterval* back = m_inner->reverse();
    if (!back) return nullptr;
    EaseBezier* ease = create(back);
    ease->setBezierParameters(m_p3, m_p2, m_p1, m_p0);
    return ease;
}

// Progress is used directly as the curve parameter; no x coordinate is solved for.
float EaseBezier::ease(float t) const { return easing::bezier(t, m_p0, m_p1, m_p2, m_p3); }

} // namespace ve
