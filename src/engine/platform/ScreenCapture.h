// Pictures of what nodes look like, drawn now: a node (with its children) into a new
// render target (RGBA8 with a 24/8 depth-stencil buffer) cleared to transparent black, read
// back the right way up. The node is drawn in the target's own space (pixels, origin at
// the bottom left), ignoring its parents; the caller moves and scales it first when it
// wants another part or another resolution. Screenshots of the whole screen draw the
// running scene at the frame size exactly as the screen shows it.
#pragma once

#include "engine/base/Color.h"

namespace ve {

class Image;
class Node;

class ScreenCapture {
public:
    // Autoreleased; null without a GL context, for a null node or an empty size, or while
    // the renderer is in the middle of drawing.
    static Image* captureNode(Node* node, int width, int height, const Color4F& clear = Color4F(0, 0, 0, 0));
    // The running scene at the frame size, design resolution fitted as on screen, over
    // opaque black. Null as above, or without a running scene.
    static Image* captureScreen();
};

} // namespace ve
