/*
 * Draws a wait's length between two bounds, once on creation and again for each run. prepareRun
 * draws and marks the length as ready, so startWithTarget keeps a length a sequence has already
 * asked for.
 */
#include "wj/base/WJActionDelayTimeRandom.h"

#include "wj/utils/WJUtils.h"

WJActionDelayTimeRandom* WJActionDelayTimeRandom::create(float minSeconds, float maxSeconds) {
    auto* action = new WJActionDelayTimeRandom();
    action->m_min = minSeconds;
    action->m_max = maxSeconds;
    action->initWithDuration(action->getNewDuration());
    return ve::created(action);
}

float WJActionDelayTimeRandom::getNewDuration() const {
    // The product is truncated toward zero before the draw.
    int steps = static_cast<int>((m_max - m_min) * 10000);
    // Bounds given the wrong way round wait the lower one.
    if (steps <= 0) return m_min;
    // Bounds 1 and 1.5 give 5000 steps; a draw of 1234 waits 1.1234 seconds.
    return m_min + static_cast<float>(WJUtils::randomInt(steps)) / 10000;
}

WJActionDelayTimeRandom* WJActionDelayTimeRandom::clone() const {
    return create(m_min, m_max);
}

WJActionDelayTimeRandom* WJActionDelayTimeRandom::reverse() const {
    return create(m_min, m_max);
}

void WJActionDelayTimeRandom::prepareRun() {
    if (m_prepared) return;
    initWithDuration(getNewDuration());
    m_prepared = true;
}

void WJActionDelayTimeRandom::startWithTarget(ve::Node* target) {
    prepareRun();
    // Cleared so that the next run draws again.
    m_prepared = false;
    ve::Delay::startWithTarget(target);
}
