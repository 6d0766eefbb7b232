// The arithmetic of the scroll lists, kept apart from the nodes so each rule can be read
// (and checked) on plain numbers: page counts, the rubber band, the throw after a swipe
// and its bounce, which page a position shows, and which items a page holds.
//
// Positions are the list layer's coordinate along its axis (x for horizontal lists, y for
// vertical ones) in its parent's space. Every division by a window length is guarded: a
// window of no length, or a list with no pages, answers page 0.
#pragma once

#include <vector>

namespace WJScrollMath {

// Whole windows in the content, plus one when the rest is more than 5 % of a window (a
// list 1.04 windows long has one page, 1.06 windows two). 0 for a window of no length.
float pageCount(float contentLength, float windowLength);

// The rubber band: outside [minPos, maxPos] a finger step d moves the list by
// d × 50 / (distance outside + 50), so the farther out, the stiffer. Returns false (and
// leaves `proposed` alone) when the position is inside the limits.
bool rubberBand(float position, float minPos, float maxPos, float d, float& proposed);

// Whole-number factor of the throw: 200 / t for 1 <= t (ms); 0 beyond 200 ms.
int throwFactor(long long t);

// What the list does when the finger lifts in free scrolling.
struct SettlePlan {
    enum Kind {
        Stop,   // report stopped at once; the list stays
        Throw,  // ease out to `end` over 0.3 s
        Bounce, // overshoot to `bounce` (ease in, 0.1 s; a 0 s wait with hard limits), then ease out to `end`
                // over 0.3 s
        Return, // back inside: ease out to the nearer limit over 0.2 s
    };
    Kind kind = Stop;
    float bounce = 0;
    float end = 0;
};

// d: the finger's travel along the axis (world points); t: ms since the touch began;
// window: the engine window's length along the axis.
SettlePlan planSettle(float position, float d, long long t, float minPos, float maxPos, float window);

// Page view: which way a swipe of d points turns the page. +1 next, -1 previous, 0 stay.
// A horizontal list turns forward on a leftward swipe, a vertical one on a downward swipe.
int pageSwipe(float d, bool horizontal);

// The page a position shows: `distance` from the first page position (positive towards
// later pages) over the window length, capped at the last page. 0 when there is no page.
float pageFromDistance(float distance, float windowLength, float pageCount);

// The items of a page: `first` is the first item whose middle lies past the page start,
// `before` the scaled length (cells plus spaces) of the items before it; `last` is the
// first item whose end reaches the page end, or the final item. first stays -1 (and
// before 0) when no item qualifies.
struct PageSpan {
    int first = -1;
    int last = -1;
    float before = 0;
};
PageSpan pageSpan(const std::vector<float>& cells, float space, float scale, float windowLength, float page);

} // namespace WJScrollMath
