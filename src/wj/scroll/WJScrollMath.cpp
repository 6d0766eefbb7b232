// The scroll lists' arithmetic; see WJScrollMath.h.
#include "wj/scroll/WJScrollMath.h"

#include <algorithm>
#include <cmath>

namespace WJScrollMath {

namespace {

// The finger has to travel this far, this fast, for a throw.
constexpr float kThrowMinTravel = 30.0f;
constexpr long long kThrowMaxMs = 299;
// How far a throw overshoots the end it comes back to.
constexpr float kBounceOvershoot = 50.0f;
// The rubber band's softness: the distance outside at which a step counts half.
constexpr float kRubberBand = 50.0f;
// A swipe in a page view must pass this to turn the page.
constexpr float kPageSwipe = 100.0f;
// A remainder up to this share of a window makes no page of its own.
constexpr float kPageRemainder = 0.05f;

} // namespace

float pageCount(float contentLength, float windowLength) {
    if (!(windowLength > 0)) return 0;
    float r = contentLength / windowLength;
    if (!(r > 0) || !std::isfinite(r)) return 0;
    float whole = std::floor(r);
    return r - whole > kPageRemainder ? whole + 1 : whole;
}

bool rubberBand(float position, float minPos, float maxPos, float d, float& proposed) {
    float over = 0;
    if (position < minPos) {
        over = position - minPos;
    } else if (position > maxPos) {
        over = position - maxPos;
    } else {
        return false;
    }
    proposed = position + d * kRubberBand / (std::fabs(over) + kRubberBand);
    return true;
}

int throwFactor(long long t) {
    if (t < 1) return 0;
    return static_cast<int>(200 / t);
}

SettlePlan planSettle(float position, float d, long long t, float minPos, float maxPos, float window) {
    SettlePlan plan;
    if (t >= 1 && t <= kThrowMaxMs && std::fabs(d) > kThrowMinTravel) {
        float target = position + static_cast<float>(throwFactor(t)) * d;
        target = std::max(minPos - window, std::min(maxPos + window, target));
        if (target < minPos) {
            plan.kind = SettlePlan::Bounce;
            plan.bounce = minPos - kBounceOvershoot;
            plan.end = minPos;
        } else if (target > maxPos) {
            plan.kind = SettlePlan::Bounce;
            plan.bounce = maxPos + kBounceOvershoot;
            plan.end = maxPos;
        } else {
            plan.kind = SettlePlan::Throw;
            plan.end = target;
        }
        return plan;
    }
    if (position < minPos) {
        plan.kind = SettlePlan::Return;
        plan.end = minPos;
    } else if (position > maxPos) {
        plan.kind = SettlePlan::Return;
        plan.end = maxPos;
    } else {
        plan.kind = SettlePlan::Stop;
        plan.end = position;
    }
    return plan;
}

int pageSwipe(float d, bool horizontal) {
    if (d < -kPageSwipe) return horizontal ? 1 : -1;
    if (d > kPageSwipe) return horizontal ? -1 : 1;
    return 0;
}

float pageFromDistance(float distance, float windowLength, float pageCount) {
    if (!(windowLength > 0) || !(pageCount > 0)) return 0;
    float page = distance / windowLength;
    if (page >= pageCount) page = pageCount - 1;
    return page;
}

PageSpan pageSpan(const std::vector<float>& cells, float space, float scale, float windowLength, float page) {
    PageSpan span;
    if (cells.empty()) return span;
    float start = windowLength * page;
    float end = windowLength * (page + 1) - 1;
    float total = 0;
    float plain = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        float step = (cells[i] + space) * scale;
        float own = cells[i] * scale;
        total += step;
        plain += own;
        if (span.first < 0 && plain - start > own * 0.5f) {
            span.first = static_cast<int>(i);
            span.before = total - step;
        }
        if (total >= end) {
            span.last = static_cast<int>(i);
            break;
        }
    }
    if (span.last < 0) span.last = static_cast<int>(cells.size()) - 1;
    return span;
}

} // namespace WJScrollMath
