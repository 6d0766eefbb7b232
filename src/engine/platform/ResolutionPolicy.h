// How the design resolution is fitted into the frame (the window or screen in pixels).
//   ExactFit:   stretched to fill the frame; x and y scale differ; nothing is cropped.
//   NoBorder:   one scale, the larger of the two, so the design covers the frame; the
//               overflow is cropped and the visible rectangle is the part on screen.
//   ShowAll:    one scale, the smaller of the two, so the whole design shows; the rest
//               of the frame is left as borders.
//   FixedHeight / FixedWidth: the design height (width) fills the frame and the other
//               side of the design grows or shrinks to the frame's aspect.
#pragma once

namespace ve {

enum class ResolutionPolicy { ExactFit, NoBorder, ShowAll, FixedHeight, FixedWidth };

} // namespace ve
