// Readers of Bézier path files: the curves as control-point triples, as point samples along
// them, or as move actions that follow them.
#include "wj/utils/WJUtils.h"

#include <algorithm>

#include "engine/actions/InstantActions.h"
#include "engine/base/Log.h"
#include "engine/io/PropertyList.h"
#include "wj/utils/BezierPathFile.h"

// The points are read before the curves because a curve is a list of indexes into them, and each
// index is checked against the finished list. A file lacking either list logs a warning and gives
// an empty path, which the readers below turn into an empty result.
BezierPathFile BezierPathFile::read(const std::string& file) {
    BezierPathFile path;
    ve::ValueDict root = ve::readPropertyList(file);
    auto points = root.find("points");
    auto curves = root.find("curves");
    if (points == root.end() || curves == root.end() || points->second.getType() != ve::Value::Type::List ||
        curves->second.getType() != ve::Value::Type::List) {
        VE_LOGW("WJUtils", "%s: %s has no \"points\" and \"curves\" lists", "readBezierPlist", file.c_str());
        return path;
    }
    for (const ve::Value& text : points->second.asValueList()) {
        std::vector<std::string> parts;
        WJUtils::split(text.asString(), "|", parts);
        BezierPoint point;
        // A point's text is "position|incoming|outgoing". A part left out keeps the value
        // BezierPoint starts with, and the point is stored all the same, so the indexes of the
        // points after it do not shift.
        if (parts.size() > 0) WJUtils::parsePositionString(parts[0], point.point.x, point.point.y);
        if (parts.size() > 1) WJUtils::parsePositionString(parts[1], point.incoming.x, point.incoming.y);
        if (parts.size() > 2) WJUtils::parsePositionString(parts[2], point.outgoing.x, point.outgoing.y);
        path.points.push_back(point);
    }
    for (const ve::Value& text : curves->second.asValueList()) {
        std::vector<int> indexes;
        WJUtils::parseIntString(text.asString(), indexes);
        std::vector<int> valid;
        for (int index : indexes) {
            // The readers below index path.points without a check and rely on this one. A bad
            // index is dropped and its neighbours close up: with 4 points, the indexes 0, 9, 2
            // become 0, 2, and the next segment runs from point 0 to point 2.
            if (index >= 0 && static_cast<size_t>(index) < path.points.size())
                valid.push_back(index);
            else
                VE_LOGW("WJUtils", "%s: %s names point %d of %zu, skipped", "readBezierPlist", file.c_str(),
                        index, path.points.size());
        }
        // A curve left without valid indexes is still stored, so results keep the order and
        // numbering of the file's curves.
        path.curves.push_back(valid);
    }
    return path;
}

std::vector<std::vector<ve::BezierConfig>> WJUtils::preReadBezierPlist(const std::string& file) {
    BezierPathFile path = BezierPathFile::read(file);
    std::vector<std::vector<ve::BezierConfig>> result;
    for (const std::vector<int>& curve : path.curves) {
        std::vector<ve::BezierConfig> configs;
        for (int index : curve) {
            const BezierPoint& p = path.points[index];
            // Holds one point with its own two handles, not a segment: a segment needs the
            // outgoing handle of one point and the incoming handle of the next, as
            // readBezierActionPlist combines them.
            configs.push_back(ve::BezierConfig{p.point, p.incoming, p.outgoing});
        }
        result.push_back(configs);
    }
    return result;
}

std::vector<std::vector<ve::FiniteTimeAction*>> WJUtils::readBezierActionPlist(const std::string& file,
                                                                               float segmentSeconds, bool closed) {
    BezierPathFile path = BezierPathFile::read(file);
    std::vector<std::vector<ve::FiniteTimeAction*>> result;
    for (const std::vector<int>& curve : path.curves) {
        std::vector<ve::FiniteTimeAction*> actions;
        // BezierTo starts from wherever the node stands, so the node is first put on the curve's
        // first point. Three indexes give one Place and two BezierTo actions.
        if (!curve.empty()) actions.push_back(ve::Place::create(path.points[curve[0]].point));
        for (size_t i = 1; i < curve.size(); ++i) {
            const BezierPoint& from = path.points[curve[i - 1]];
            const BezierPoint& to = path.points[curve[i]];
            ve::BezierConfig config{to.point, from.outgoing, to.incoming};
            if (closed && i + 1 == curve.size()) {
                const BezierPoint& first = path.points.front();
                config = ve::BezierConfig{first.point, path.points.back().outgoing, first.incoming};
            }
            actions.push_back(ve::BezierTo::create(segmentSeconds, config));
        }
        result.push_back(actions);
    }
    return result;
}

// Cubic Bernstein form: t = 0 gives p0, t = 1 gives p3, and at t = 0.5 the weights are 1/8, 3/8,
// 3/8 and 1/8.
static ve::Vec2 cubicAt(const ve::Vec2& p0, const ve::Vec2& p1, const ve::Vec2& p2, const ve::Vec2& p3,
                        float t) {
    float u = 1.0f - t;
    return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
}

// Works in two passes: the first adds up straight chords to estimate the length, the second
// appends points to `out`, keeping what is already there. The points are even in t, so their real
// distances only average about `spacing`.
void WJUtils::getPointVector(std::vector<ve::Vec2>& out, const ve::Vec2& p0, const ve::Vec2& p1,
                             const ve::Vec2& p2, const ve::Vec2& p3, float spacing, int samples) {
    // The lower bounds keep both divisions below away from zero and cap the count at one point per
    // unit of length.
    samples = std::max(samples, 2);
    spacing = std::max(spacing, 1.0f);
    float length = 0.0f;
    ve::Vec2 previous = p0;
    for (int i = 1; i <= samples; ++i) {
        ve::Vec2 next = cubicAt(p0, p1, p2, p3, static_cast<float>(i) / samples);
        length += previous.distance(next);
        previous = next;
    }
    // A length of 95 with spacing 10 gives 9 points, at t = 0, 1/9 ... 8/9. The end point p3 is
    // left out, so the next segment does not repeat it; a segment shorter than the spacing adds
    // nothing.
    int count = static_cast<int>(length / spacing);
    for (int i = 0; i < count; ++i) out.push_back(cubicAt(p0, p1, p2, p3, static_cast<float>(i) / count));
}

std::vector<std::vector<ve::Vec2>> WJUtils::readBezierPonitsFromPlist(const std::string& file, float spacing,
                                                                      int samples) {
    BezierPathFile path = BezierPathFile::read(file);
    std::vector<std::vector<ve::Vec2>> result;
    for (const std::vector<int>& curve : path.curves) {
        std::vector<ve::Vec2> points;
        for (size_t i = 1; i < curve.size(); ++i) {
            const BezierPoint& from = path.points[curve[i - 1]];
            const BezierPoint& to = path.points[curve[i]];
            // Segments of one curve share one list. The curve's final point is not in it, and a
            // curve with fewer than two indexes gives an empty list.
            getPointVector(points, from.point, from.outgoing, to.incoming, to.point, spacing, samples);
        }
        result.push_back(points);
    }
    return result;
}
