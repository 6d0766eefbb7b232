// The edge a host-drawn element (a banner, the more-games button, a video frame) is pinned
// to when design coordinates become device pixels for the host. The design area is scaled to
// cover the screen, so its edges may lie outside it: an element pinned to the centre follows
// the design area, one pinned to an edge keeps its distance from that screen edge.
#pragma once

enum WJAlignment {
    // viewport origin + scale x value: follows the design area.
    WJAlignmentCenter = 0,
    // scale x value: measured from the screen's left or bottom edge.
    WJAlignmentLeftBottom = 1,
    // 2 x viewport origin + scale x value: keeps its distance from the right or top edge.
    WJAlignmentRightTop = 2,
};
