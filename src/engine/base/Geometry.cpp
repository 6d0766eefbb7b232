// Constants and the out-of-line operations of the small geometry types.
#include <algorithm>

#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace ve {

const Vec2 Vec2::ZERO(0.0f, 0.0f);
const Vec2 Vec2::ONE(1.0f, 1.0f);
// Anchors are fractions of width and height measured from the bottom-left corner, so a top anchor
// has y = 1.
const Vec2 Vec2::ANCHOR_MIDDLE(0.5f, 0.5f);
const Vec2 Vec2::ANCHOR_BOTTOM_LEFT(0.0f, 0.0f);
const Vec2 Vec2::ANCHOR_TOP_LEFT(0.0f, 1.0f);
const Vec2 Vec2::ANCHOR_BOTTOM_RIGHT(1.0f, 0.0f);
const Vec2 Vec2::ANCHOR_TOP_RIGHT(1.0f, 1.0f);
const Vec2 Vec2::ANCHOR_MIDDLE_LEFT(0.0f, 0.5f);
const Vec2 Vec2::ANCHOR_MIDDLE_RIGHT(1.0f, 0.5f);
const Vec2 Vec2::ANCHOR_MIDDLE_TOP(0.5f, 1.0f);
const Vec2 Vec2::ANCHOR_MIDDLE_BOTTOM(0.5f, 0.0f);

const Size Size::ZERO(0.0f, 0.0f);
const Rect Rect::ZERO(0.0f, 0.0f, 0.0f, 0.0f);

Rect Rect::unionWithRect(const Rect& o) const {
    // Works on edges, not sizes, so a gap between the two is covered as well: x ranges 0 to 2 and
    // 5 to 6 give x 0 and width 6.
    float minX = std::min(getMinX(), o.getMinX());
    float minY = std::min(getMinY(), o.getMinY());
    float maxX = std::max(getMaxX(), o.getMaxX());
    float maxY = std::max(getMaxY(), o.getMaxY());
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

Rect Rect::intersection(const Rect& o) const {
    // Without this return, separate rectangles would get a negative size: x ranges 0 to 2 and 5 to
    // 6 would give width 2 - 5 = -3. Rectangles that only touch go on and yield a zero width or
    // height.
    if (!intersectsRect(o)) return Rect::ZERO;
    float minX = std::max(getMinX(), o.getMinX());
    float minY = std::max(getMinY(), o.getMinY());
    float maxX = std::min(getMaxX(), o.getMaxX());
    float maxY = std::min(getMaxY(), o.getMaxY());
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

} // namespace ve
