// Backgrounds: the title screen, the three wedding settings of the show scene (also behind the
// selection pages) and the three dressing rooms, painted at half the design size.
#include <cmath>

#include "Pack.h"
#include "Scenery.h"
#include "Tree.h"

namespace content {

// The five leaf ellipses go into one path and are filled together, so a single gradient runs over
// the whole bush, while each rose is filled on its own. Positions and sizes scale with s, outline
// widths do not.
void roseBush(Canvas& c, double x, double y, double s, const Color& rose) {
    for (int i = 0; i < 5; ++i) c.ellipse(x + (i - 2) * 30 * s, y - (i % 2) * 18 * s, 36 * s, 30 * s);
    c.fillOutlined(rgb(150, 210, 140), rgb(100, 170, 110), rgb(70, 130, 80), 2);
    for (int i = 0; i < 6; ++i) {
        double rx = x + (i - 2.5) * 24 * s, ry = y - 20 * s - (i % 3) * 10 * s;
        c.ellipse(rx, ry, 11 * s, 11 * s);
        c.fillOutlined(lighter(rose, 0.3), rose, darker(rose, 0.4), 1.5);
    }
}

namespace {

const Color kRoseDeep = rgb(200, 70, 130);

// A half-size picture drawn in design coordinates (1363 x 768, y down).
struct Background {
    Canvas canvas{682, 384};
    // The scale stays on the context for the picture's whole life, so line widths are in design
    // units too: an outline of 3 comes out about 1.5 pixels wide.
    Background() { cairo_scale(canvas.cr(), 682.0 / 1363.0, 384.0 / 768.0); }
};

// The rectangle reaches 2 units past each edge, so no softened border shows inside the picture.
// With a line width of 0 the third colour is not used.
void sky(Canvas& c, const Color& top, const Color& bottom) {
    c.roundRect(-2, -2, 1367, 772, 0);
    c.fillOutlined(top, bottom, top, 0);
}

// The four puffs share one path and one fill. Filled one by one, the 0.8 white would build up to
// brighter patches where they overlap.
void cloud(Canvas& c, double x, double y, double s) {
    for (int i = 0; i < 4; ++i) c.ellipse(x + (i - 1.5) * 34 * s, y - (i % 2) * 16 * s, 40 * s, 28 * s);
    c.fill(rgb(255, 255, 255, 0.8));
}

// The far ridge goes first because the near one is painted over its lower part, although near
// comes first in the parameters. Callers draw castles and trees before the hills, which then hide
// their feet.
void hills(Canvas& c, const Color& near, const Color& far) {
    cairo_t* cr = c.cr();
    cairo_move_to(cr, 0, 520);
    cairo_curve_to(cr, 300, 440, 600, 500, 800, 470);
    cairo_curve_to(cr, 1000, 440, 1200, 480, 1363, 460);
    cairo_line_to(cr, 1363, 768);
    cairo_line_to(cr, 0, 768);
    cairo_close_path(cr);
    c.fillOutlined(lighter(far, 0.2), far, darker(far, 0.2), 3);
    cairo_move_to(cr, 0, 600);
    cairo_curve_to(cr, 400, 560, 900, 600, 1363, 570);
    cairo_line_to(cr, 1363, 768);
    cairo_line_to(cr, 0, 768);
    cairo_close_path(cr);
    c.fillOutlined(lighter(near, 0.15), near, darker(near, 0.2), 3);
}

// x is the middle and base the foot; heights are subtracted from base because y grows downward.
// The roof overhangs by 10 units a side at any size and rises 1.2 widths: with w = 70 and h = 260
// its tip is 344 units above base.
void tower(Canvas& c, double x, double base, double w, double h, const Color& wall, const Color& roof) {
    cairo_t* cr = c.cr();
    c.roundRect(x - w / 2, base - h, w, h, 6);
    c.fillOutlined(lighter(wall, 0.3), wall, darker(wall, 0.4), 3);
    cairo_move_to(cr, x - w / 2 - 10, base - h);
    cairo_line_to(cr, x, base - h - w * 1.2);
    cairo_line_to(cr, x + w / 2 + 10, base - h);
    cairo_close_path(cr);
    c.fillOutlined(lighter(roof, 0.3), roof, darker(roof, 0.4), 3);
    c.roundRect(x - w * 0.15, base - h * 0.7, w * 0.3, h * 0.25, w * 0.15);
    c.fill(rgb(255, 246, 200));
}

// The side towers come first so that the wall covers their inner edges: at s = 1 the left one ends
// 115 units left of cx and the wall begins at 130. The middle tower stands in front, its foot 80
// units below the wall's top.
void castle(Canvas& c, double cx, double base, double s, const Color& wall, const Color& roof) {
    tower(c, cx - 150 * s, base, 70 * s, 260 * s, wall, roof);
    tower(c, cx + 150 * s, base, 70 * s, 260 * s, wall, roof);
    c.roundRect(cx - 130 * s, base - 200 * s, 260 * s, 200 * s, 8);
    c.fillOutlined(lighter(wall, 0.3), wall, darker(wall, 0.4), 3);
    tower(c, cx, base - 120 * s, 90 * s, 230 * s, wall, roof);
    c.roundRect(cx - 30 * s, base - 90 * s, 60 * s, 90 * s, 30 * s);
    c.fillOutlined(rgb(250, 210, 230), rgb(220, 150, 190), darker(wall, 0.4), 3);
}

// Any number other than 1 and 3 gets the last setting. Each branch paints from back to front, so
// moving a call changes what covers what.
void showBackground(const PrincessStyle& p) {
    Background b;
    Canvas& c = b.canvas;
    cairo_t* cr = c.cr();
    if (p.number == 1) {
        // a garden wedding at sunset
        sky(c, rgb(255, 206, 226), rgb(255, 236, 210));
        cloud(c, 220, 130, 1.2);
        cloud(c, 900, 90, 0.9);
        castle(c, 1090, 470, 0.7, rgb(255, 240, 246), rgb(246, 150, 186));
        hills(c, rgb(170, 226, 160), rgb(200, 236, 180));
        for (int i = 0; i < 6; ++i)
            roseBush(c, 80 + i * 250, 620 + (i % 2) * 30, 1.1,
                     i % 2 ? rgb(255, 150, 190) : rgb(255, 230, 240));
    } else if (p.number == 3) {
        // an ice palace under the northern lights
        sky(c, rgb(196, 186, 246), rgb(220, 240, 255));
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, 0, 140 + i * 40);
            cairo_curve_to(cr, 400, 60 + i * 40, 900, 220 + i * 40, 1363, 100 + i * 40);
            c.stroke(withAlpha(i % 2 ? rgb(170, 250, 220) : rgb(255, 200, 250), 0.45), 26);
        }
        castle(c, 680, 500, 1.0, rgb(230, 244, 255), rgb(160, 200, 246));
        hills(c, rgb(250, 252, 255), rgb(226, 238, 252));
        // The generator is local and its seed fixed, so changing the random draws of another
        // picture does not move these stars.
        Random r(7);
        for (int i = 0; i < 60; ++i) {
            c.star(r.uniform(0, 1363), r.uniform(0, 560), r.uniform(3, 8), 1.5, 6);
            c.fill(rgb(255, 255, 255, 0.85));
        }
    } else {
        // an enchanted forest glade
        sky(c, rgb(170, 230, 220), rgb(236, 250, 220));
        // The trunks end at 650, well below the ridge, and the hills painted next cover their
        // lower ends.
        for (int i = 0; i < 5; ++i) {
            double x = 60 + i * 310;
            c.roundRect(x - 26, 150, 52, 500, 20);
            c.fillOutlined(rgb(200, 160, 130), rgb(160, 120, 100), rgb(120, 80, 70), 3);
            c.ellipse(x, 170, 150, 110);
            c.fillOutlined(rgb(170, 230, 170), rgb(110, 190, 140), rgb(70, 140, 100), 3);
        }
        hills(c, rgb(150, 220, 160), rgb(186, 236, 190));
        Random r(11);
        for (int i = 0; i < 40; ++i) c.gloss(r.uniform(0, 1363), r.uniform(100, 600), 14, 14, 0.8);
        for (int i = 0; i < 4; ++i) {
            // Painted after the hills so that the mushrooms stand on them. The cap is centred 4
            // units above the stalk's top and hides it.
            double x = 150 + i * 360, y = 650;
            c.roundRect(x - 16, y - 40, 32, 60, 10);
            c.fillOutlined(rgb(255, 250, 240), rgb(240, 230, 220), rgb(170, 150, 140), 2);
            c.ellipse(x, y - 44, 60, 34);
            c.fillOutlined(rgb(250, 150, 190), rgb(230, 100, 150), rgb(170, 60, 100), 3);
            for (int k = 0; k < 4; ++k) {
                c.ellipse(x - 36 + k * 24, y - 54 + (k % 2) * 10, 7, 6);
                c.fill(rgb(255, 255, 255));
            }
        }
    }
    b.canvas.save(format("game/04_show/bg/bg%02d.png", p.number));
}

void dressingRoom(const PrincessStyle& p) {
    Background b;
    Canvas& c = b.canvas;
    cairo_t* cr = c.cr();
    Color wall = lighter(itemColor(1, p, 0.3, 0.98), 0.4);
    sky(c, lighter(wall, 0.3), wall);
    // Thirty stripes 48 units apart are enough to pass the right edge. They run 20 units below the
    // floor's upper edge, and the floor drawn next hides their ends.
    for (int i = 0; i < 30; ++i) {
        c.roundRect(i * 48, 0, 18, 620, 0);
        c.fill(withAlpha(rgb(255, 255, 255), 0.35));
    }
    // floor and rug
    c.roundRect(-4, 600, 1371, 172, 0);
    // The floor's left, right and bottom sides lie outside the picture, so only its upper outline
    // is seen, as the line where it meets the wall.
    c.fillOutlined(rgb(240, 214, 196), rgb(220, 186, 170), rgb(190, 150, 140), 3);
    c.ellipse(560, 690, 360, 70);
    c.fillOutlined(lighter(itemColor(2, p, 0.4, 0.95), 0.3), itemColor(2, p, 0.4, 0.9), kRoseDeep, 4);
    // the mirror behind her
    c.ellipse(560, 330, 230, 290);
    c.fillOutlined(rgb(250, 220, 130), rgb(220, 170, 80), rgb(170, 120, 40), 5);
    // The glass has both radii 30 units smaller than the gold ellipse under it, and the rest of
    // that ellipse is the frame.
    c.ellipse(560, 330, 200, 260);
    c.fillOutlined(rgb(236, 246, 255), rgb(200, 220, 246), rgb(170, 180, 220), 3);
    c.gloss(480, 220, 60, 120, 0.6);
    // curtains
    for (int s : {-1, 1}) {
        // The sign s mirrors one outline: on the left x0 = 0 and the top edge ends at 230, on the
        // right x0 = 1363 and it ends at 1133.
        double x0 = s < 0 ? 0 : 1363;
        cairo_move_to(cr, x0, 0);
        cairo_line_to(cr, x0 + s * -230, 0);
        cairo_curve_to(cr, x0 - s * 160, 260, x0 - s * 60, 420, x0 - s * 120, 640);
        cairo_line_to(cr, x0, 640);
        cairo_close_path(cr);
        Color cur = itemColor(4, p, 0.45, 0.92);
        c.fillOutlined(lighter(cur, 0.3), cur, darker(cur, 0.45), 4);
    }
    c.roundRect(-4, -4, 1371, 40, 0);
    c.fillOutlined(rgb(250, 220, 130), rgb(220, 170, 80), rgb(170, 120, 40), 3);
    b.canvas.save(format("game/05_ui/dressBg%02d.png", p.number));
}

void welcomeBackground() {
    Background b;
    Canvas& c = b.canvas;
    sky(c, rgb(250, 190, 226), rgb(255, 232, 214));
    for (int i = 0; i < 14; ++i) {
        // Rays start every pi / 7 (about 0.45) radians and are 0.2 wide, which leaves gaps between
        // them. Their length of 1200 passes the farthest corner, about 800 units from the centre,
        // so their outer ends stay unseen.
        double a = i * M_PI / 7;
        cairo_t* cr = c.cr();
        cairo_move_to(cr, 681, 420);
        cairo_line_to(cr, 681 + std::cos(a) * 1200, 420 + std::sin(a) * 1200);
        cairo_line_to(cr, 681 + std::cos(a + 0.2) * 1200, 420 + std::sin(a + 0.2) * 1200);
        cairo_close_path(cr);
        c.fill(rgb(255, 255, 255, 0.18));
    }
    cloud(c, 180, 160, 1.4);
    cloud(c, 1160, 120, 1.1);
    castle(c, 681, 600, 1.2, rgb(255, 236, 246), rgb(230, 130, 180));
    hills(c, rgb(176, 226, 170), rgb(206, 240, 190));
    Random r(3);
    for (int i = 0; i < 18; ++i) {
        c.heart(r.uniform(0, 1363), r.uniform(0, 700), r.uniform(8, 18));
        c.fill(rgb(255, 255, 255, 0.6));
    }
    b.canvas.save("game/01_welcome/bg.png");
}

} // namespace

void writeBackgrounds() {
    welcomeBackground();
    for (const auto& p : princesses()) {
        showBackground(p);
        dressingRoom(p);
    }
}

} // namespace content
