// Thumbnail tiles.
#include "Thumbs.h"

#include <algorithm>

namespace content {

// Paints a rounded tile, lets a painter draw over it and saves it; thumbnails add a transform that
// fits a world box into the tile.
void tileBackground(Canvas& c, int size, const Color& top, const Color& bottom) {
    c.roundRect(3, 3, size - 6, size - 6, size * 0.2);
    c.fillOutlined(top, bottom, rgb(232, 150, 186), 3);
    c.gloss(size * 0.35, size * 0.2, size * 0.3, size * 0.1, 0.6);
}

void tile(const std::string& path, const Painter& paint, int size) {
    Canvas c(size, size);
    tileBackground(c, size, rgb(255, 255, 255), rgb(255, 226, 240));
    paint(c);
    c.save(path);
}

void thumbnail(const std::string& path, const Box& world, const Painter& paint) {
    tile(path, [&](Canvas& c) {
        double inner = kThumbSize - 22;
        // The smaller ratio keeps proportions and leaves at least 11 pixels on each side.
        double s = std::min(inner / world.w, inner / world.h);
        cairo_t* cr = c.cr();
        cairo_save(cr);
        cairo_translate(cr, kThumbSize / 2.0, kThumbSize / 2.0);
        cairo_scale(cr, s, s);
        // Centres the box; cy keeps its sign because the painter's y runs down.
        cairo_translate(cr, -world.cx, world.cy);
        paint(c);
        cairo_restore(cr);
    });
}

} // namespace content
