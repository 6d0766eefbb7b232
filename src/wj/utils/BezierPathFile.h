// The contents of a Bézier path file, as the WJUtils readers share them.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Vec2.h"

struct BezierPoint {
    ve::Vec2 point;
    ve::Vec2 incoming; // control point on the way in
    ve::Vec2 outgoing; // control point on the way out
};

struct BezierPathFile {
    std::vector<BezierPoint> points;
    // Point indexes of each curve, every one valid for `points`.
    std::vector<std::vector<int>> curves;

    // Empty (with a log line) when the file is missing or lacks its two lists.
    static BezierPathFile read(const std::string& file);
};
