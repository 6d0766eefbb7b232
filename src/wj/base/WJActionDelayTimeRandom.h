// WJActionDelayTimeRandom: a wait of random length in [min, max), drawn again each time
// the action starts, at a resolution of 0.1 ms. Equal bounds wait exactly that long.
#pragma once

#include "engine/actions/IntervalActions.h"

class WJActionDelayTimeRandom : public ve::Delay {
public:
    static WJActionDelayTimeRandom* create(float minSeconds, float maxSeconds);

    float getNewDuration() const;
    float getMin() const { return m_min; }
    float getMax() const { return m_max; }

    WJActionDelayTimeRandom* clone() const override;
    WJActionDelayTimeRandom* reverse() const override;
    // Draws this run's length; a sequence holding the wait asks before it starts.
    void prepareRun() override;
    void startWithTarget(ve::Node* target) override;

private:
    float m_min = 0;
    float m_max = 0;
    bool m_prepared = false;
};
