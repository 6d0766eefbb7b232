// Interface pictures: the round buttons, the panel frame and highlights, the finger, the page
// border, the category icons, the app icon and the photograph frame.
#include <cmath>

#include "Pack.h"
#include "Princess.h"
#include "Thumbs.h"
#include "Tree.h"

namespace content {

namespace {

// These colours are shared: kRoseDeep outlines the glyphs, the panel and the icon discs alike, so
// a change to it shows in all of them together.
const Color kRose = rgb(246, 120, 170);
const Color kRoseDeep = rgb(200, 70, 130);
const Color kWhite = rgb(255, 255, 255);

// A glossy round button with a glyph drawn by `glyph` in a 100 x 100 box.
void roundButton(const std::string& path, const Color& base, const std::function<void(Canvas&)>& glyph) {
    // The canvas is painted from back to front: shadow, disc, inner ring, glyph, gloss. The shadow
    // has the disc's radius of 44 but sits 4 lower, so just its lower rim shows. A glyph should
    // keep within about 36 of (50, 49), where the white ring runs. The gloss comes after the glyph
    // so that the shine lies over it too.
    Canvas c(100, 100);
    c.ellipse(50, 53, 44, 44);
    c.fill(rgb(120, 60, 100, 0.25)); // soft shadow
    c.ellipse(50, 49, 44, 44);
    c.fillOutlined(lighter(base, 0.45), darker(base, 0.08), darker(base, 0.55), 4);
    c.ellipse(50, 49, 36, 36);
    c.stroke(withAlpha(kWhite, 0.6), 3);
    glyph(c);
    c.gloss(38, 26, 24, 10, 0.7);
    c.save(path);
}

// Finishes whatever path the caller has built, so shapes added before one call share a single fill
// and outline. Shapes that overlap but need their own outlines take a call each, as the camera's
// body and hump do.
void glyphFill(Canvas& c) {
    c.fillOutlined(kWhite, rgb(255, 236, 246), kRoseDeep, 3);
}

// Draws two joined notes, the right one 6 higher than the left. The stems are 36 tall and end
// level with the centres of the heads: 30 + 36 = 66 and 24 + 36 = 60. With `off` set, the same
// notes get a red slash on top.
void note(Canvas& c, bool off) {
    cairo_t* cr = c.cr();
    c.ellipse(38, 66, 10, 8);
    c.ellipse(64, 60, 10, 8);
    glyphFill(c);
    cairo_rectangle(cr, 44, 30, 5, 36);
    cairo_rectangle(cr, 70, 24, 5, 36);
    glyphFill(c);
    // The beam is stroked after the stems, so it covers their outlined tops and joins the two
    // notes.
    cairo_move_to(cr, 46, 30);
    cairo_line_to(cr, 74, 24);
    c.stroke(kWhite, 7);
    if (off) {
        cairo_move_to(cr, 24, 24);
        cairo_line_to(cr, 76, 76);
        c.stroke(rgb(230, 60, 90), 8);
    }
}

void speaker(Canvas& c, bool off) {
    cairo_t* cr = c.cr();
    cairo_move_to(cr, 26, 40);
    cairo_line_to(cr, 38, 40);
    cairo_line_to(cr, 54, 26);
    cairo_line_to(cr, 54, 72);
    cairo_line_to(cr, 38, 58);
    cairo_line_to(cr, 26, 58);
    cairo_close_path(cr);
    glyphFill(c);
    // The cross takes the place of the sound waves, hence the early return.
    if (off) {
        cairo_move_to(cr, 62, 38);
        cairo_line_to(cr, 80, 60);
        cairo_move_to(cr, 80, 38);
        cairo_line_to(cr, 62, 60);
        c.stroke(rgb(230, 60, 90), 7);
        return;
    }
    // The waves are centred on the mouth of the cone at (54, 49), with radii 14 and 24. Each spans
    // 0.8 radians, about 46 degrees, above and below the horizontal.
    for (int i = 0; i < 2; ++i) {
        cairo_arc(cr, 54, 49, 14 + i * 10, -0.8, 0.8);
        c.stroke(kWhite, 5);
    }
}

} // namespace

void writeBase() {
    Tree& t = tree();
    t.copy("fonts/DejaVuSans.ttf", VELMORA_CONTENT_FONT);
    // Saved with nothing drawn on it, which gives an empty picture of 90 x 90.
    Canvas none(90, 90);
    none.save("base/none.png");

    roundButton("button/menu.png", kRose, [](Canvas& c) {
        for (int i = 0; i < 3; ++i) {
            c.roundRect(28, 32 + i * 14, 44, 8, 4);
            glyphFill(c);
        }
    });
    roundButton("button/menu_opened.png", rgb(190, 140, 240), [](Canvas& c) {
        cairo_t* cr = c.cr();
        cairo_move_to(cr, 32, 31);
        cairo_line_to(cr, 68, 67);
        cairo_move_to(cr, 68, 31);
        cairo_line_to(cr, 32, 67);
        // The same cross is stroked twice, 14 wide in dark rose and then 8 wide in white. This
        // leaves a dark rim of 3 on each side, a line's counterpart to the outline glyphFill()
        // gives to closed shapes.
        c.stroke(kRoseDeep, 14);
        cairo_move_to(cr, 32, 31);
        cairo_line_to(cr, 68, 67);
        cairo_move_to(cr, 68, 31);
        cairo_line_to(cr, 32, 67);
        c.stroke(kWhite, 8);
    });
    roundButton("button/home.png", rgb(120, 200, 240), [](Canvas& c) {
        cairo_t* cr = c.cr();
        cairo_move_to(cr, 50, 22);
        cairo_line_to(cr, 78, 48);
        cairo_line_to(cr, 70, 48);
        cairo_line_to(cr, 70, 74);
        cairo_line_to(cr, 30, 74);
        cairo_line_to(cr, 30, 48);
        cairo_line_to(cr, 22, 48);
        cairo_close_path(cr);
        glyphFill(c);
        c.roundRect(44, 56, 12, 18, 4);
        c.fill(rgb(246, 150, 190));
    });
    // The `def` pictures are drawn exactly like the plain music ones, under other file names, so a
    // change to one pair has to be repeated in the other. The off state of music and sound alike
    // uses the same grey base.
    roundButton("button/music_on.png", rgb(250, 180, 90), [](Canvas& c) { note(c, false); });
    roundButton("button/music_off.png", rgb(190, 186, 200), [](Canvas& c) { note(c, true); });
    roundButton("button/music_def_on.png", rgb(250, 180, 90), [](Canvas& c) { note(c, false); });
    roundButton("button/music_def_off.png", rgb(190, 186, 200), [](Canvas& c) { note(c, true); });
    roundButton("button/sound_on.png", rgb(130, 210, 170), [](Canvas& c) { speaker(c, false); });
    roundButton("button/sound_off.png", rgb(190, 186, 200), [](Canvas& c) { speaker(c, true); });
    roundButton("button/camera.png", rgb(160, 150, 240), [](Canvas& c) {
        c.roundRect(22, 34, 56, 38, 10);
        glyphFill(c);
        c.roundRect(38, 26, 22, 12, 4);
        glyphFill(c);
        c.ellipse(50, 53, 12, 12);
        c.fillOutlined(rgb(200, 190, 255), rgb(130, 110, 220), kRoseDeep, 3);
        c.gloss(46, 49, 4, 3, 0.9);
    });
    roundButton("button/rate.png", rgb(250, 200, 80), [](Canvas& c) {
        c.star(50, 52, 28, 12, 5);
        glyphFill(c);
    });
    roundButton("button/moregame.png", rgb(110, 200, 220), [](Canvas& c) {
        // i % 2 gives the column and i / 2 the row. Squares of 19 at steps of 24 leave gaps of 5;
        // for i = 3 the corner is at (52, 52).
        for (int i = 0; i < 4; ++i) {
            c.roundRect(28 + (i % 2) * 24, 28 + (i / 2) * 24, 19, 19, 5);
            glyphFill(c);
        }
    });
    roundButton("button/return.png", rgb(246, 140, 140), [](Canvas& c) {
        cairo_t* cr = c.cr();
        cairo_move_to(cr, 22, 48);
        cairo_line_to(cr, 46, 26);
        cairo_line_to(cr, 46, 38);
        cairo_curve_to(cr, 70, 38, 80, 52, 76, 74);
        cairo_curve_to(cr, 70, 60, 62, 56, 46, 58);
        cairo_line_to(cr, 46, 70);
        cairo_close_path(cr);
        glyphFill(c);
    });
    roundButton("button/reset.png", rgb(240, 170, 100), [](Canvas& c) {
        cairo_t* cr = c.cr();
        // The arc runs clockwise on the screen and leaves a gap of 0.9 radians on the right. It
        // stops at -0.3 radians, about (69, 44), which is the middle of the triangle drawn below
        // as the arrowhead. Moving the end of the arc means moving that triangle as well.
        cairo_arc(cr, 50, 50, 20, 0.6, 2 * M_PI - 0.3);
        c.stroke(kRoseDeep, 13);
        cairo_arc(cr, 50, 50, 20, 0.6, 2 * M_PI - 0.3);
        c.stroke(kWhite, 7);
        cairo_move_to(cr, 74, 34);
        cairo_line_to(cr, 76, 52);
        cairo_line_to(cr, 58, 46);
        cairo_close_path(cr);
        glyphFill(c);
    });
    roundButton("button/forParents.png", rgb(150, 200, 120), [](Canvas& c) {
        c.ellipse(38, 36, 9, 9);
        c.ellipse(62, 36, 9, 9);
        glyphFill(c);
        c.roundRect(26, 48, 24, 28, 10);
        c.roundRect(50, 48, 24, 28, 10);
        glyphFill(c);
        c.heart(50, 66, 8);
        c.fill(rgb(246, 110, 150));
    });
    roundButton("button/info.png", rgb(120, 170, 240), [](Canvas& c) {
        c.ellipse(50, 30, 7, 7);
        glyphFill(c);
        c.roundRect(43, 42, 14, 34, 6);
        glyphFill(c);
    });
    roundButton("button/award.png", rgb(250, 190, 70), [](Canvas& c) {
        cairo_t* cr = c.cr();
        // The ribbon tails come first because the medal, which reaches down to y 62, has to cover
        // their top edge at y 56.
        cairo_move_to(cr, 40, 56);
        cairo_line_to(cr, 32, 80);
        cairo_line_to(cr, 44, 74);
        cairo_line_to(cr, 50, 84);
        cairo_line_to(cr, 56, 74);
        cairo_line_to(cr, 68, 80);
        cairo_line_to(cr, 60, 56);
        cairo_close_path(cr);
        c.fill(rgb(240, 100, 130));
        c.ellipse(50, 42, 20, 20);
        glyphFill(c);
        c.star(50, 42, 12, 5, 5);
        c.fill(rgb(250, 190, 70));
    });

    // The application icon stamped on photographs.
    {
        Canvas c(128, 128);
        c.roundRect(4, 4, 120, 120, 28);
        c.fillOutlined(rgb(255, 200, 226), rgb(240, 150, 200), kRoseDeep, 4);
        c.heart(64, 70, 34);
        c.fillOutlined(kWhite, rgb(255, 220, 236), kRoseDeep, 3);
        c.star(64, 36, 16, 7, 5);
        c.fillOutlined(rgb(255, 240, 170), rgb(250, 200, 90), rgb(200, 140, 40), 2);
        c.gloss(48, 26, 30, 10, 0.6);
        c.save("appIcon.png");
    }
    // Photograph frame and camera flash of the code-built photograph layer.
    {
        // Both rectangles are inset evenly, by 6 and by 24: 682 - 2 * 6 = 670 and 682 - 2 * 24 =
        // 634. The outer one is filled right across, so the picture is a backing sheet without an
        // opening. The hearts at y 15 and 369 sit midway between the two outlines.
        Canvas c(682, 384);
        c.roundRect(6, 6, 670, 372, 36);
        c.fillOutlined(rgb(255, 246, 250), rgb(255, 226, 240), kRoseDeep, 5);
        c.roundRect(24, 24, 634, 336, 24);
        c.stroke(withAlpha(kRose, 0.6), 3);
        for (int i = 0; i < 12; ++i) {
            double x = 40 + i * 55.5;
            c.heart(x, 15, 6);
            c.heart(x, 369, 6);
            c.fill(withAlpha(kRose, 0.8));
        }
        c.save("snapshotBg.png");
        // One flat white colour has no detail to lose, so a tiny picture can be stretched to any
        // size.
        Canvas flash(8, 8);
        cairo_set_source_rgb(flash.cr(), 1, 1, 1);
        cairo_paint(flash.cr());
        flash.save("snapshotEffect.png");
    }
}

namespace {

// The insets follow the size given, but the row of hearts does not: it spans 120 around the middle
// whatever the width. The frame therefore has to be clearly wider than that, and both sides must
// exceed 36 or the inner outline has no area left.
void panelFrame(const std::string& path, int w, int h) {
    Canvas c(w, h);
    c.roundRect(6, 6, w - 12, h - 12, 40);
    c.fillOutlined(rgb(255, 240, 248, 0.96), rgb(246, 220, 246, 0.96), kRoseDeep, 5);
    c.roundRect(18, 18, w - 36, h - 36, 30);
    c.stroke(withAlpha(kRose, 0.55), 3);
    for (int i = 0; i < 6; ++i) {
        c.heart(w / 2.0 - 60 + i * 24, 12, 5);
        c.heart(w / 2.0 - 60 + i * 24, h - 12, 5);
        c.fill(kRose);
    }
    c.save(path);
}

// The returned painter keeps its own copy of the name but only a reference to the first princess.
// The list from princesses() must therefore hold at least one entry and outlive the painter.
Painter iconPainter(const std::string& name) {
    const PrincessStyle& p = princesses()[0];
    return [name, &p](Canvas& c) {
        cairo_t* cr = c.cr();
        // Each icon is the category's own item 1 (or a pictogram), fitted into the circle.
        auto fit = [&](const Box& box, const std::function<void()>& paint) {
            // The smaller ratio wins, so the whole box fits in a square of 62. For the long dress,
            // 480 x 720, the height decides: 62 / 720 = 0.086, which gives about 41 x 62. Half the
            // diagonal of that square is about 44, so even its corners stay inside the icon disc
            // of radius 45.
            double s = std::min(62 / box.w, 62 / box.h);
            cairo_save(cr);
            cairo_translate(cr, 50, 50);
            cairo_scale(cr, s, s);
            // Boxes count y upwards while the drawings count it downwards, hence -cx but +cy. The
            // earring box has its centre at (-116, 855) and the earring is drawn around (-116,
            // -855). Cairo applies the last transform first: centre to the origin, then scale,
            // then the move to (50, 50).
            cairo_translate(cr, -box.cx, box.cy);
            paint();
            cairo_restore(cr);
        };
        // A name that matches no branch ends in the last one, the four stars. "particle" relies on
        // this, and a misspelt name would get the same picture without an error.
        if (name == "eyeBrow")
            fit({-48, 962, 80, 30}, [&] { draw::eyeBrow(c, 2, -1, p); });
        else if (name == "eye")
            fit(geo::eyeL, [&] { draw::eye(c, 1, -1, p); });
        else if (name == "eyeShadow")
            fit(geo::mascaraL, [&] {
                draw::eyeShadow(c, 3, -1, 1, p);
                draw::eye(c, 1, -1, p);
            });
        else if (name == "mascara")
            fit(geo::mascaraL, [&] { draw::mascara(c, 5, -1, 1, p); });
        else if (name == "lip")
            fit({0, 852, 56, 30}, [&] { draw::lip(c, 1, 1, p); });
        else if (name == "hair")
            fit({0, 900, 320, 400}, [&] {
                // Painted from back to front: piece 3 lies behind the face, pieces 2 and 1 over
                // it.
                draw::hairPiece(c, 1, 3, p.hair[0]);
                draw::face(c, p);
                for (int side : {-1, 1}) draw::eye(c, 1, side, p);
                draw::lip(c, 1, 1, p);
                draw::hairPiece(c, 1, 2, p.hair[0]);
                draw::hairPiece(c, 1, 1, p.hair[0]);
            });
        else if (name == "tiara")
            fit(geo::tiara, [&] { draw::tiara(c, 1, false, p); });
        else if (name == "veil")
            fit(geo::veil, [&] { draw::veil(c, 2, p); });
        else if (name == "earings")
            fit({-116, 855, 40, 70}, [&] { draw::earring(c, 2, -1, p); });
        else if (name == "necklace")
            fit(geo::necklace, [&] { draw::necklace(c, 1, p); });
        else if (name == "bracelet")
            fit({-56, 532, 56, 40}, [&] { draw::bracelet(c, 1, -1, p); });
        else if (name == "dressLong")
            fit({0, 360, 480, 720}, [&] { draw::dress(c, 2, true, false, p); });
        else if (name == "dressShort")
            fit({0, 500, 380, 420}, [&] { draw::dress(c, 3, false, false, p); });
        else if (name == "shoe")
            fit({-40, 28, 84, 64}, [&] { draw::shoe(c, 2, -1, p); });
        else if (name == "bouquet")
            fit(geo::bouquet, [&] { draw::bouquet(c, 1, p); });
        else if (name == "decoration") {
            // From here on the pictograms use the 100 x 100 canvas directly, without fit(). With y
            // running down, the arc from pi to 2 pi is the upper half. The five beads follow it at
            // steps of 45 degrees, from (24, 66) over (50, 40) to (76, 66).
            cairo_arc(cr, 50, 66, 26, M_PI, 2 * M_PI);
            c.stroke(rgb(250, 160, 200), 9);
            for (int i = 0; i < 5; ++i) {
                double a = M_PI + i * M_PI / 4;
                c.ellipse(50 + std::cos(a) * 26, 66 + std::sin(a) * 26, 6, 6);
                c.fill(rgb(255, 250, 255));
            }
        } else if (name == "object") {
            c.roundRect(30, 44, 40, 32, 5);
            c.fillOutlined(rgb(170, 220, 255), rgb(110, 170, 240), rgb(60, 110, 190), 3);
            c.roundRect(46, 44, 8, 32, 2);
            c.fill(rgb(255, 140, 180));
            c.heart(50, 38, 10);
            c.fill(rgb(255, 140, 180));
        } else if (name == "music") {
            note(c, false);
        } else if (name == "prince") {
            c.ellipse(50, 54, 18, 20);
            c.fillOutlined(rgb(255, 226, 206), rgb(246, 206, 186), rgb(180, 120, 100), 2);
            c.ellipse(50, 40, 20, 10);
            c.fill(rgb(150, 100, 60));
            c.star(50, 28, 12, 5, 5);
            c.fill(rgb(250, 200, 80));
        } else {
            // The stars shrink from 12 to 9 and turn a little further each time. The colour goes
            // by column, since i % 2 also sets x.
            for (int i = 0; i < 4; ++i) {
                c.star(34 + (i % 2) * 30, 34 + (i / 2) * 30, 12 - i, 5, 5, i * 0.4);
                c.fill(i % 2 ? rgb(255, 210, 100) : rgb(255, 160, 210));
            }
        }
    };
}

} // namespace

void writeInterface() {
    // The panel puts its category list from 145 points up to the frame's height less 30: a
    // frame of 600 keeps the top icon on the screen and clear of the banner at the bottom.
    panelFrame("game/05_ui/frame.png", 240, 600);
    {
        Canvas c(140, 140);
        c.roundRect(4, 4, 132, 132, 30);
        c.fillOutlined(rgb(255, 250, 180, 0.95), rgb(255, 200, 120, 0.95), rgb(240, 150, 60), 5);
        c.gloss(70, 30, 50, 14, 0.7);
        c.save("game/05_ui/choose.png");
    }
    {
        // With a radius of 58 against the 45 of the icon discs below, a rim of 13 shows if it lies
        // centred behind one at the same scale.
        Canvas c(124, 124);
        c.ellipse(62, 62, 58, 58);
        c.fillOutlined(rgb(255, 250, 200, 0.95), rgb(255, 190, 220, 0.95), rgb(230, 110, 160), 5);
        c.save("game/05_ui/choose002.png");
    }
    {
        // a pointing hand
        Canvas c(96, 110);
        cairo_t* cr = c.cr();
        // The finger is drawn before the palm, which covers its lower end, and the nail goes on
        // last. The tip is at about (48, 6), so the picture points with the middle of its top edge
        // and not with its centre.
        c.roundRect(38, 6, 20, 58, 10);
        c.fillOutlined(rgb(255, 236, 222), rgb(250, 214, 196), rgb(190, 120, 100), 3);
        cairo_move_to(cr, 30, 50);
        cairo_curve_to(cr, 20, 60, 22, 88, 40, 102);
        cairo_line_to(cr, 72, 102);
        cairo_curve_to(cr, 86, 90, 88, 62, 80, 50);
        cairo_curve_to(cr, 70, 44, 40, 44, 30, 50);
        cairo_close_path(cr);
        c.fillOutlined(rgb(255, 236, 222), rgb(250, 214, 196), rgb(190, 120, 100), 3);
        c.roundRect(40, 8, 16, 12, 6);
        c.fill(rgb(255, 250, 250, 0.8));
        c.save("game/05_ui/finger.png");
    }
    {
        Canvas c(40, 768);
        // The strip starts 20 above the canvas and ends 20 below it, so its rounded corners fall
        // outside and the sides run straight to both edges. The 16 hearts at steps of 48 fill 768
        // exactly, with 24 left at either end, so stacked copies keep the spacing.
        c.roundRect(4, -20, 32, 808, 14);
        c.fillOutlined(rgb(255, 214, 232), rgb(236, 170, 210), kRoseDeep, 4);
        for (int i = 0; i < 16; ++i) {
            c.heart(20, 24 + i * 48, 8);
            c.fill(kWhite);
        }
        c.save("game/05_ui/sceneBorder.png");
    }
    // Each name serves twice, as the file name and as the key that iconPainter() compares. A new
    // category needs an entry here and a branch there.
    const char* makeup[] = {"eyeBrow", "eye", "eyeShadow", "mascara", "lip", "hair"};
    const char* dressup[] = {"tiara",     "veil",       "earings", "necklace", "bracelet",
                             "dressLong", "dressShort", "shoe",    "bouquet"};
    const char* show[] = {"decoration", "object", "music", "prince", "particle"};
    auto icon = [](const std::string& path, const std::string& name) {
        Canvas c(100, 100);
        c.ellipse(50, 50, 45, 45);
        c.fillOutlined(rgb(255, 255, 255), rgb(255, 222, 238), kRoseDeep, 4);
        iconPainter(name)(c);
        c.gloss(38, 22, 22, 8, 0.6);
        c.save(path);
    };
    for (const char* n : makeup) icon(format("game/02_makeup/icon/%s.png", n), n);
    for (const char* n : dressup) icon(format("game/03_dressup/icon/%s.png", n), n);
    for (const char* n : show) icon(format("game/04_show/icon/%s.png", n), n);
}

} // namespace content
