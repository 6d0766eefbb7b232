// A developer aid: `velmora_content_gen --preview <file.png> <princess> <item>` paints a whole
// princess wearing item <item> of every category, the way the skeletons put the pieces
// together, to judge the look without running the game.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "Princess.h"
#include "Tree.h"

namespace content {

// Composes finished pictures from the drawing pieces and from PNG files on disk. writePreview
// paints one princess back to front on a single canvas, so the order of its calls decides what
// covers what: back hair and the dress's back layer go first, front hair and the front of the
// tiara last. An unknown princess number falls back to the first in the list. writeSheet is
// independent of it and scales existing pictures into a grid of equal cells.
void writePreview(const std::string& file, int number, int item, bool longDress) {
    const PrincessStyle* found = &princesses()[0];
    for (const auto& p : princesses())
        if (p.number == number) found = &p;
    const PrincessStyle& p = *found;
    // Hair items wrap round the table: with 15 rows, item 16 shows the same hair as item 1.
    const auto& row = hairRows(p.number)[static_cast<size_t>(item - 1) % hairRows(p.number).size()];
    // Picture sets are grouped by colour, one group per third of the table. With 15 rows a group
    // holds 5 sets, so set 10 gives 9 / 5 = 1, the second colour.
    Color hair = p.hair[(row.pictureSet - 1) / (static_cast<int>(hairRows(p.number).size()) / 3)];
    Canvas c(320, 620);
    cairo_t* cr = c.cr();
    c.roundRect(0, 0, 320, 620, 0);
    c.fillOutlined(rgb(250, 236, 246), rgb(226, 236, 252), rgb(0, 0, 0, 0), 0);
    cairo_translate(cr, 160, 600);
    // At half scale with the feet at y = 600, the crown's top at -1098 lands at 600 - 549 = 51.
    cairo_scale(cr, 0.5, 0.5);
    draw::veil(c, item, p);
    draw::hairPiece(c, row.style, 3, hair);
    draw::hairPiece(c, row.style, 4, hair);
    draw::tiara(c, item, true, p);
    if (p.wings) draw::wings(c, p);
    draw::dress(c, item, longDress, true, p);
    draw::leg(c, p, -1);
    draw::leg(c, p, 1);
    draw::shoe(c, item, -1, p);
    draw::shoe(c, item, 1, p);
    draw::bodySkin(c, p);
    draw::dress(c, item, longDress, false, p);
    draw::necklace(c, item, p);
    draw::arm(c, p, -1);
    draw::arm(c, p, 1);
    draw::bracelet(c, item, -1, p);
    draw::bracelet(c, item, 1, p);
    draw::bouquet(c, item, p);
    draw::face(c, p);
    draw::blush(c, p);
    draw::earring(c, item, -1, p);
    draw::earring(c, item, 1, p);
    for (int s : {-1, 1}) {
        draw::eyeShadow(c, item, s, 1, p);
        draw::eye(c, item, s, p);
        draw::mascara(c, item, s, 1, p);
        draw::eyeBrow(c, item, s, p);
    }
    draw::lip(c, item, 1, p);
    draw::hairPiece(c, row.style, 2, hair);
    draw::hairPiece(c, row.style, 1, hair);
    draw::tiara(c, item, false, p);
    Tree t("/");
    setTree(&t);
    // The first character is cut off to suit a tree rooted at "/", so `file` must be an absolute
    // path.
    c.save(file.substr(1));
}

} // namespace content

namespace content {

// `velmora_content_gen --sheet <out.png> <columns> <picture>...`: the pictures side by side on a
// light grid, to look at many items at once.
void writeSheet(const std::string& file, int columns, const std::vector<std::string>& pictures) {
    const int cell = 160;
    // Rounds up, so 7 pictures in 3 columns take 3 rows; `columns` must be at least 1.
    int rows = (static_cast<int>(pictures.size()) + columns - 1) / columns;
    Canvas sheet(columns * cell, rows * cell);
    cairo_t* cr = sheet.cr();
    cairo_set_source_rgb(cr, 0.93, 0.93, 0.96);
    cairo_paint(cr);
    for (size_t i = 0; i < pictures.size(); ++i) {
        cairo_surface_t* s = cairo_image_surface_create_from_png(pictures[i].c_str());
        int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        // A picture that can't be read gives a surface of size 0 and leaves its cell empty.
        if (w > 0 && h > 0) {
            // Shrinks to fit with a 4-pixel margin but never enlarges: 320 × 640 is scaled by 152
            // / 640 = 0.2375 to 76 × 152.
            double k = std::min(1.0, std::min((cell - 8.0) / w, (cell - 8.0) / h));
            cairo_save(cr);
            cairo_translate(cr, (i % columns) * cell + (cell - w * k) / 2,
                            (i / columns) * cell + (cell - h * k) / 2);
            cairo_scale(cr, k, k);
            cairo_set_source_surface(cr, s, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        cairo_surface_destroy(s);
    }
    cairo_surface_write_to_png(sheet.surface(), file.c_str());
}

} // namespace content
