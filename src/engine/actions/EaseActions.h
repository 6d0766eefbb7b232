// Easing wrappers: an interval action whose progress goes through an easing curve. Each
// reverses into the mirrored curve around the reversed inner action (in <-> out; in-out
// stays), so EaseSineIn(MoveBy d)->reverse() is EaseSineOut(MoveBy -d).
#pragma once

#include "engine/actions/Action.h"
#include "engine/actions/Easing.h"
#include "engine/base/Retained.h"

namespace ve {

enum class EaseCurve {
    SineIn, SineOut, SineInOut,
    QuadIn, QuadOut, QuadInOut,
    CubicIn, CubicOut, CubicInOut,
    QuartIn, QuartOut, QuartInOut,
    QuintIn, QuintOut, QuintInOut,
    ExpoIn, ExpoOut, ExpoInOut,
    CircIn, CircOut, CircInOut,
    ElasticIn, ElasticOut, ElasticInOut,
    BackIn, BackOut, BackInOut,
    BounceIn, BounceOut, BounceInOut,
    RateIn, RateOut, RateInOut,
};

// The curve value at t; param is the elastic period or the rate.
float easeCurveValue(EaseCurve curve, float t, float param);

// The common part: holds and drives the inner action.
class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return m_inner; }

protected:
    bool initWithAction(ActionInterval* action);
    virtual float ease(float t) const = 0;

    Retained<ActionInterval> m_inner;
};

template <EaseCurve Curve, EaseCurve Mirror> class EaseAction : public ActionEase {
public:
    // param: the period for elastic curves (0.3 by default), the rate for rate curves.
    static EaseAction* create(ActionInterval* action, float param = defaultParam()) {
        if (!action) return nullptr;
        auto* ease = new EaseAction();
        ease->initWithAction(action);
        ease->m_param = param;
        return created(ease);
    }
    EaseAction* clone() const override {
        ActionInterval* copy = m_inner->clone();
        return copy ? create(copy, m_param) : nullptr;
    }
    ActionInterval* reverse() const override {
        ActionInterval* back = m_inner->reverse();
        return back ? EaseAction<Mirror, Curve>::create(back, m_param) : nullptr;
    }
    float getParam() const { return m_param; }

protected:
    float ease(float t) const override { return easeCurveValue(Curve, t, m_param); }

private:
    static constexpr float defaultParam() {
        return (Curve == EaseCurve::ElasticIn || Curve == EaseCurve::ElasticOut || Curve == EaseCurve::ElasticInOut)
                   ? 0.3f
                   : 1.0f;
    }
    float m_param = 1.0f;
};

using EaseSineIn = EaseAction<EaseCurve::SineIn, EaseCurve::SineOut>;
using EaseSineOut = EaseAction<EaseCurve::SineOut, EaseCurve::SineIn>;
using EaseSineInOut = EaseAction<EaseCurve::SineInOut, EaseCurve::SineInOut>;
using EaseQuadIn = EaseAction<EaseCurve::QuadIn, EaseCurve::QuadOut>;
using EaseQuadOut = EaseAction<EaseCurve::QuadOut, EaseCurve::QuadIn>;
using EaseQuadInOut = EaseAction<EaseCurve::QuadInOut, EaseCurve::QuadInOut>;
using EaseCubicIn = EaseAction<EaseCurve::CubicIn, EaseCurve::CubicOut>;
using EaseCubicOut = EaseAction<EaseCurve::CubicOut, EaseCurve::CubicIn>;
using EaseCubicInOut = EaseAction<EaseCurve::CubicInOut, EaseCurve::CubicInOut>;
using EaseQuartIn = EaseAction<EaseCurve::QuartIn, EaseCurve::QuartOut>;
using EaseQuartOut = EaseAction<EaseCurve::QuartOut, EaseCurve::QuartIn>;
using EaseQuartInOut = EaseAction<EaseCurve::QuartInOut, EaseCurve::QuartInOut>;
using EaseQuintIn = EaseAction<EaseCurve::QuintIn, EaseCurve::QuintOut>;
using EaseQuintOut = EaseAction<EaseCurve::QuintOut, EaseCurve::QuintIn>;
using EaseQuintInOut = EaseAction<EaseCurve::QuintInOut, EaseCurve::QuintInOut>;
using EaseExpoIn = EaseAction<EaseCurve::ExpoIn, EaseCurve::ExpoOut>;
using EaseExpoOut = EaseAction<EaseCurve::ExpoOut, EaseCurve::ExpoIn>;
using EaseExpoInOut = EaseAction<EaseCurve::ExpoInOut, EaseCurve::ExpoInOut>;
using EaseCircIn = EaseAction<EaseCurve::CircIn, EaseCurve::CircOut>;
using EaseCircOut = EaseAction<EaseCurve::CircOut, EaseCurve::CircIn>;
using EaseCircInOut = EaseAction<EaseCurve::CircInOut, EaseCurve::CircInOut>;
using EaseElasticIn = EaseAction<EaseCurve::ElasticIn, EaseCurve::ElasticOut>;
using EaseElasticOut = EaseAction<EaseCurve::ElasticOut, EaseCurve::ElasticIn>;
using EaseElasticInOut = EaseAction<EaseCurve::ElasticInOut, EaseCurve::ElasticInOut>;
using EaseBackIn = EaseAction<EaseCurve::BackIn, EaseCurve::BackOut>;
using EaseBackOut = EaseAction<EaseCurve::BackOut, EaseCurve::BackIn>;
using EaseBackInOut = EaseAction<EaseCurve::BackInOut, EaseCurve::BackInOut>;
using EaseBounceIn = EaseAction<EaseCurve::BounceIn, EaseCurve::BounceOut>;
using EaseBounceOut = EaseAction<EaseCurve::BounceOut, EaseCurve::BounceIn>;
using EaseBounceInOut = EaseAction<EaseCurve::BounceInOut, EaseCurve::BounceInOut>;
// With a rate: EaseIn::create(action, rate).
using EaseIn = EaseAction<EaseCurve::RateIn, EaseCurve::RateOut>;
using EaseOut = EaseAction<EaseCurve::RateOut, EaseCurve::RateIn>;
using EaseInOut = EaseAction<EaseCurve::RateInOut, EaseCurve::RateInOut>;

// A custom curve: the cubic Bézier through four values (0, a, b, 1 gives a curve from 0
// to 1 shaped by a and b). Its reverse runs the mirrored curve.
class EaseBezier : public ActionEase {
public:
    static EaseBezier* create(ActionInterval* action);
    void setBezierParameters(float p0, float p1, float p2, float p3);
    EaseBezier* clone() const override;
    EaseBezier* reverse() const override;

protected:
    float ease(float t) const override;

private:
    float m_p0 = 0, m_p1 = 0, m_p2 = 1, m_p3 = 1;
};

} // namespace ve
