// Angles, rectangles and point lists: geometry that needs no node.
#include "wj/utils/WJUtils.h"

#include <cmath>

static const float kPi = 3.14159265358979f;

ve::Rect WJUtils::zoomRect(const ve::Rect& rect, float factor) {
    float width = rect.size.width * factor;
    float height = rect.size.height * factor;
    return ve::Rect(rect.getMidX() - width * 0.5f, rect.getMidY() - height * 0.5f, width, height);
}

float WJUtils::twoPointRadian(const ve::Vec2& a, const ve::Vec2& b) {
    float dx = a.x - b.x;
    float dy = a.y - b.y;
    if (dx == 0.0f) return dy == 0.0f ? 0.0f : kPi / 2.0f;
    return std::atan(dy / dx);
}

float WJUtils::twoPointRadianNormal(const ve::Vec2& a, const ve::Vec2& b) {
    float dx = a.x - b.x;
    float dy = a.y - b.y;
    if (dx == 0.0f && dy == 0.0f) return 0.0f;
    // The quadrant decides what to add to the arc tangent: pi on the left half, 2 pi below
    // the axis on the right. A vertical pair points straight up or straight down.
    float angle = std::atan2(dy, dx);
    if (angle < 0.0f) angle += 2.0f * kPi;
    if (angle >= 2.0f * kPi) angle = 0.0f;
    return angle;
}

float WJUtils::twoPointDegreeNormal(const ve::Vec2& a, const ve::Vec2& b) {
    return radianToDegree(twoPointRadianNormal(a, b));
}

float WJUtils::subDegree(float a, float b) {
    float difference = std::fmod(std::fabs(a - b), 360.0f);
    return difference > 180.0f ? 360.0f - difference : difference;
}

std::vector<ve::Vec2*>* WJUtils::cloneCcpArray(const std::vector<ve::Vec2*>* points) {
    auto* copy = new std::vector<ve::Vec2*>();
    if (!points) return copy;
    copy->reserve(points->size());
    for (const ve::Vec2* point : *points) copy->push_back(point ? new ve::Vec2(*point) : nullptr);
    return copy;
}

void WJUtils::clearCcpArray(std::vector<ve::Vec2*>* points) {
    if (!points) return;
    for (ve::Vec2* point : *points) delete point;
    points->clear();
}

void WJUtils::releaseCcpArray(std::vector<ve::Vec2*>* points) {
    clearCcpArray(points);
    delete points;
}
