/*
 * Classifies a drag by direction from three limits, and passes the click state through to the
 * source node, reading as no click when there is none.
 */
#include "wj/base/WJTouchEvent.h"

#include <cmath>

#include "wj/base/WJBase.h"

namespace {

// Float division on purpose: a zero denominator gives infinity, which passes.
bool steeper(float along, float across, float a, float b) {
    return std::fabs(along) / std::fabs(across) > a / b;
}

} // namespace

// With a = 2, b = 50, c = 100, a drag of (-120, 30) whose maxDragY is 40 passes, since 120 / 30 =
// 4 exceeds 2. A maxDragY of 60 fails even if the finger came back, because the largest excursion
// counts, not the last.
bool WJTouchEvent::isDragOutLeft(float a, float b, float c) const {
    return dragX < -c && maxDragY < b && steeper(dragX, dragY, a, b);
}

bool WJTouchEvent::isDragOutRight(float a, float b, float c) const {
    return dragX > c && maxDragY < b && steeper(dragX, dragY, a, b);
}

bool WJTouchEvent::isDragOutLeftRight(float a, float b, float c) const {
    return std::fabs(dragX) > c && maxDragY < b && steeper(dragX, dragY, a, b);
}

bool WJTouchEvent::isDragOutUp(float a, float b, float c) const {
    return dragY > c && maxDragX < b && steeper(dragY, dragX, a, b);
}

bool WJTouchEvent::isDragOutDown(float a, float b, float c) const {
    return dragY < -c && maxDragX < b && steeper(dragY, dragX, a, b);
}

bool WJTouchEvent::isDragOutUpDown(float a, float b, float c) const {
    return std::fabs(dragY) > c && maxDragX < b && steeper(dragY, dragX, a, b);
}

bool WJTouchEvent::isDragOut(float a, float b, float c) const {
    return isDragOutLeftRight(a, b, c) || isDragOutUpDown(a, b, c);
}

bool WJTouchEvent::isClick() const {
    return source && source->isClick();
}

void WJTouchEvent::setIsClick(bool click) {
    if (source) source->setIsClick(click);
}
