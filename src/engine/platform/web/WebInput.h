// The browser's mouse, touch screen and keys as the phone's fingers and keys, through the
// desktop's input rules (DesktopInput): the left button is finger 0, the right button or Ctrl
// adds the mirrored finger 1, each finger on a touch screen is one more finger, several at
// once. Escape and Backspace are the back key, F1 the menu key. Positions arrive in CSS
// pixels of the canvas and are scaled to its drawing pixels, so a canvas the page shows
// larger or smaller than its pixels is still hit where it is touched.
#pragma once

namespace ve {

class FrameLoop;

class WebInput {
public:
    // Listens on the canvas (and the window for keys) for the loop's lifetime.
    static void attach(FrameLoop* loop);
    static void detach();
};

} // namespace ve
