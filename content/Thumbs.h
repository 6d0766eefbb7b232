// Thumbnails and icons: a rounded pastel tile with a picture fitted into it.
#pragma once

#include <string>

#include "Skeleton.h"

namespace content {

constexpr int kThumbSize = 120;

// Draws the world box `world` (skeleton units, y up) fitted into a tile; the painter draws in
// world units with y down, as for attachment pictures.
void thumbnail(const std::string& path, const Box& world, const Painter& paint);
// The same tile with a painter in tile pixels (0..kThumbSize).
void tile(const std::string& path, const Painter& paint, int size = kThumbSize);
void tileBackground(Canvas& c, int size, const Color& top, const Color& bottom);

} // namespace content
