// WJTouchEvent: what a framework node tells its touch callbacks about one moment of a touch,
// and the three kinds of callbacks. An event lives only for the call it is made for.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/events/Touch.h"

namespace ve {
class Node;
}

class WJBase;

struct WJTouchEvent {
    // Touch in the node's parent space; during a move of a moving node, its new position.
    float x = 0;
    float y = 0;
    // x, y minus the parent-space touch position at touch start.
    float offsetX = 0;
    float offsetY = 0;
    // World location minus the world location at touch start.
    float dragX = 0;
    float dragY = 0;
    // Largest absolute drag so far in this touch.
    float maxDragX = 0;
    float maxDragY = 0;
    // World location minus the one of the previous event.
    float stepX = 0;
    float stepY = 0;
    // World location minus where the drag last changed direction.
    float turnDragX = 0;
    float turnDragY = 0;
    // Milliseconds since the touch began.
    int64_t duration = 0;
    ve::Touch* touch = nullptr;
    WJBase* source = nullptr;

    // A horizontal fling of more than c points that stayed within b points vertically and
    // is flatter than a / b.
    bool isDragOutLeft(float a, float b, float c) const;
    bool isDragOutRight(float a, float b, float c) const;
    bool isDragOutLeftRight(float a, float b, float c) const;
    bool isDragOutUp(float a, float b, float c) const;
    bool isDragOutDown(float a, float b, float c) const;
    bool isDragOutUpDown(float a, float b, float c) const;
    bool isDragOut(float a, float b, float c) const;

    // The source node's click candidate; clearing it turns this touch into a non-click.
    bool isClick() const;
    void setIsClick(bool click);
};

using WJTouchCallback = std::function<void(ve::Node*, WJTouchEvent*)>;
using WJTouchCheck = std::function<bool(ve::Node*, WJTouchEvent*)>;
using WJSelectCallback = std::function<void(ve::Node*, bool)>;
