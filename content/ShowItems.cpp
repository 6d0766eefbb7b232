// Show-scene items: the ten decorations of each princess's wedding setting, the twelve free
// objects, and the thumbnails of every show category (decorations, objects, music, princes,
// particle effects).
#include <cmath>

#include "Pack.h"
#include "Scenery.h"
#include "Thumbs.h"
#include "Tree.h"

namespace content {

namespace {

// Paints the show-scene pictures and their thumbnails. decoration() and object() only draw, on
// whatever canvas they are given, and leave size, scale and saving to writeShow(), which calls
// them once at full size and again under a scaled transform for the thumbnail. decorationPlace()
// supplies the size for which a decoration is drawn, so its table and the cases of decoration()
// must stay in the same order. Music, princes and particle effects get thumbnails only here, drawn
// directly in the callbacks given to tile().
void decoration(Canvas& c, int k, const PrincessStyle& p, int w, int h) {
    cairo_t* cr = c.cr();
    // The second colour uses the key three further on, so that it can differ from the first. Cases
    // with several coloured parts ask itemColor() again with k + i.
    Color a = itemColor(k, p, 0.45, 0.97), b = itemColor(k + 3, p, 0.4, 0.98);
    switch (k) {
    case 1: { // flower arch
        // With y pointing down, the angles from pi to 2 pi trace the upper half of the circle. At
        // 460 by 420 the radius is 184 and the centre height 231, so the arch peaks at 47.
        cairo_arc(cr, w / 2.0, h * 0.55, w * 0.4, M_PI, 2 * M_PI);
        c.stroke(rgb(255, 250, 255), 26);
        cairo_arc(cr, w / 2.0, h * 0.55, w * 0.4, M_PI, 2 * M_PI);
        c.stroke(withAlpha(a, 0.6), 6);
        for (int s : {-1, 1}) {
            // The posts are 26 wide, like the arch's broad stroke, and are centred under its two
            // ends, so band and posts join without a step.
            c.roundRect(w / 2.0 + s * w * 0.4 - 13, h * 0.55, 26, h * 0.45 - 4, 8);
            c.fillOutlined(rgb(255, 255, 255), rgb(236, 232, 244), rgb(190, 180, 200), 3);
        }
        // Thirteen flowers at 15-degree steps, both ends included. At 460 by 420, i = 0 sits at
        // (46, 231) on the left end and i = 6 at (230, 47) on the top.
        for (int i = 0; i <= 12; ++i) {
            double an = M_PI + i * M_PI / 12;
            double x = w / 2.0 + std::cos(an) * w * 0.4, y = h * 0.55 + std::sin(an) * w * 0.4;
            c.ellipse(x, y, 16, 16);
            c.fillOutlined(lighter(i % 2 ? a : b, 0.3), i % 2 ? a : b, darker(a, 0.4), 2);
        }
        break;
    }
    case 2: { // aisle carpet
        cairo_move_to(cr, w * 0.35, 4);
        cairo_line_to(cr, w * 0.65, 4);
        cairo_line_to(cr, w - 4, h - 4);
        cairo_line_to(cr, 4, h - 4);
        cairo_close_path(cr);
        c.fillOutlined(lighter(a, 0.3), a, darker(a, 0.45), 4);
        // Sizes grow from 6 at the narrow far end to 16.5 at the near one, following the carpet's
        // perspective. The centres run from 20 to h - 20 because the seven gaps share h - 40.
        for (int i = 0; i < 8; ++i) {
            c.heart(w / 2.0, 20 + i * (h - 40) / 7.0, 6 + i * 1.5);
            c.fill(rgb(255, 255, 255, 0.8));
        }
        break;
    }
    case 3:   // balloons
    case 9: { // doves become heart balloons for the second set
        // Both cases spread n balloons from 0.2 w to 0.8 w. Five on a 220-wide canvas stand at 44,
        // 77, 110, 143 and 176, the odd ones hanging lower by 0.12 h. The max() keeps the divisor
        // above zero should n ever become 1.
        int n = k == 3 ? 5 : 3;
        for (int i = 0; i < n; ++i) {
            double x = w * (0.2 + 0.6 * i / std::max(1, n - 1)), y = h * (0.25 + (i % 2) * 0.12);
            // The string goes first so that the balloon hides its upper end. All strings meet at
            // (w / 2, h - 6), which makes one bunch of them.
            cairo_move_to(cr, x, y + 40);
            cairo_curve_to(cr, x + 10, y + 120, w / 2.0 - 10, h - 60, w / 2.0, h - 6);
            c.stroke(rgb(200, 180, 200), 2);
            Color bc = itemColor(k + i, p, 0.45, 0.98);
            if (k == 9)
                c.heart(x, y, 34);
            else
                c.ellipse(x, y, 34, 42);
            c.fillOutlined(lighter(bc, 0.35), bc, darker(bc, 0.45), 3);
            c.gloss(x - 10, y - 16, 10, 14, 0.8);
        }
        break;
    }
    case 4: { // garland of hearts and flags
        cairo_move_to(cr, 6, 20);
        cairo_curve_to(cr, w * 0.3, h * 0.8, w * 0.7, h * 0.8, w - 6, 20);
        c.stroke(rgb(230, 200, 220), 4);
        // Starts at 1 and stops at 11 because 0 and 12 would fall on the ends of the string. The
        // charms follow a sine that only approximates the curve above: at 900 by 130 the middle
        // one hangs from height 90, where the string is at 83. A change to the sag has to be made
        // in both places.
        for (int i = 1; i < 12; ++i) {
            double t = i / 12.0;
            double x = 6 + (w - 12) * t, y = 20 + (h * 0.6) * std::sin(t * M_PI) * 0.9;
            Color fc = itemColor(k + i, p, 0.4, 0.98);
            if (i % 2)
                c.heart(x, y + 14, 16);
            else {
                cairo_move_to(cr, x - 16, y);
                cairo_line_to(cr, x + 16, y);
                cairo_line_to(cr, x, y + 34);
                cairo_close_path(cr);
            }
            c.fillOutlined(lighter(fc, 0.3), fc, darker(fc, 0.45), 2);
        }
        break;
    }
    case 5: { // wedding cake
        // Tiers are stacked from the bottom up, 0.86, 0.64 and 0.42 of the width. On a 230-high
        // canvas each is 50.6 high and their tops lie at about 171, 121 and 70, which leaves room
        // for the heart at 41.
        for (int t = 0; t < 3; ++t) {
            double tw = w * (0.86 - t * 0.22), th = h * 0.22;
            double y = h - 8 - (t + 1) * th;
            c.roundRect((w - tw) / 2, y, tw, th, 12);
            c.fillOutlined(rgb(255, 255, 255), lighter(a, 0.5), darker(a, 0.4), 3);
            for (int i = 0; i < 6; ++i) {
                // The half step centres six icing drops in equal sixths of the tier, so they keep
                // clear of its ends at any width.
                c.ellipse((w - tw) / 2 + tw * (i + 0.5) / 6, y + 6, tw / 14, 6);
                c.fill(lighter(a, 0.2));
            }
        }
        c.heart(w / 2.0, h * 0.18, 16);
        c.fillOutlined(rgb(255, 150, 190), rgb(240, 100, 150), rgb(190, 60, 110), 2);
        break;
    }
    case 6: { // candles
        for (int i = 0; i < 3; ++i) {
            // The middle candle is taller, 0.6 h against 0.45 h. Glow and flame are measured from
            // the candle's top at h - 8 - ch, so they move with its height.
            double x = w * (0.25 + 0.25 * i), ch = h * (0.45 + 0.15 * (i % 2));
            c.roundRect(x - 14, h - 8 - ch, 28, ch, 8);
            c.fillOutlined(rgb(255, 250, 240), lighter(a, 0.5), darker(a, 0.35), 2);
            // Painted before the flame so that the glow lies behind it.
            c.gloss(x, h - 16 - ch, 16, 22, 0.9);
            c.ellipse(x, h - 22 - ch, 7, 12);
            c.fillOutlined(rgb(255, 246, 170), rgb(255, 170, 80), rgb(230, 120, 40), 1.5);
        }
        break;
    }
    case 7: { // hanging lanterns
        for (int i = 0; i < 2; ++i) {
            double x = w * (0.3 + 0.4 * i), y = h * (0.45 + 0.2 * i);
            cairo_move_to(cr, x, 0);
            // The cord ends at y - 40, inside the lantern whose top is at y - 44. The lantern is
            // painted afterwards and covers the join.
            cairo_line_to(cr, x, y - 40);
            c.stroke(rgb(200, 170, 150), 3);
            c.ellipse(x, y, 36, 44);
            c.fillOutlined(rgb(255, 246, 200), itemColor(k + i, p, 0.4, 0.98), darker(a, 0.45), 3);
            c.gloss(x, y, 24, 30, 0.8);
        }
        break;
    }
    case 8: // rose bush
        roseBush(c, w / 2.0, h * 0.68, 1.2, a);
        break;
    // Item 10 arrives here, as 1 to 9 have cases of their own. Basin, water and column are painted
    // from back to front.
    default: { // a fountain
        c.ellipse(w / 2.0, h * 0.82, w * 0.45, h * 0.14);
        c.fillOutlined(rgb(240, 240, 250), rgb(210, 216, 236), rgb(150, 160, 190), 3);
        c.ellipse(w / 2.0, h * 0.78, w * 0.38, h * 0.08);
        c.fill(rgb(170, 220, 250));
        c.roundRect(w / 2.0 - 12, h * 0.35, 24, h * 0.45, 8);
        c.fillOutlined(rgb(250, 250, 255), rgb(220, 224, 240), rgb(150, 160, 190), 3);
        // Mirrored jets. Their sideways reach is a fixed 80 units rather than a share of w, so at
        // the table's width of 200 they come down at 20 and 180. A narrower fountain would need
        // smaller offsets.
        for (int s : {-1, 1}) {
            cairo_move_to(cr, w / 2.0, h * 0.3);
            cairo_curve_to(cr, w / 2.0 + s * 40, h * 0.1, w / 2.0 + s * 70, h * 0.3, w / 2.0 + s * 80,
                           h * 0.7);
            c.stroke(rgb(170, 220, 250, 0.8), 6);
        }
        // Covers the point where the two jets start.
        c.heart(w / 2.0, h * 0.3, 14);
        c.fill(b);
        break;
    }
    }
}

// Draws one free object in a fixed 110 by 110 space with m as its middle. Unlike decoration() it
// takes no size, so a caller that wants another size must scale the canvas first.
void object(Canvas& c, int k) {
    cairo_t* cr = c.cr();
    double m = 55;
    // Hues go past a full turn, from 367 for object 1 to 884 for object 12, so this relies on
    // hsv() accepting values above 360.
    Color col = hsv(k * 47.0 + 320, 0.45, 0.98);
    switch (k) {
    case 1: // gift box
        c.roundRect(18, 40, 74, 60, 8);
        c.fillOutlined(lighter(col, 0.3), col, darker(col, 0.5), 3);
        c.roundRect(48, 40, 14, 60, 2);
        c.fill(rgb(255, 255, 255));
        for (int s : {-1, 1}) {
            c.ellipse(m + s * 14, 32, 14, 9);
            c.fillOutlined(rgb(255, 255, 255), rgb(240, 236, 246), darker(col, 0.4), 2);
        }
        break;
    case 2: // heart balloon
        cairo_move_to(cr, m, 70);
        cairo_curve_to(cr, m + 10, 90, m - 10, 96, m, 106);
        c.stroke(rgb(190, 170, 190), 2);
        c.heart(m, 42, 34);
        c.fillOutlined(lighter(col, 0.3), col, darker(col, 0.5), 3);
        c.gloss(m - 12, 30, 8, 10, 0.8);
        break;
    case 3: // cupcake
        cairo_move_to(cr, 28, 60);
        cairo_line_to(cr, 82, 60);
        cairo_line_to(cr, 74, 100);
        cairo_line_to(cr, 36, 100);
        cairo_close_path(cr);
        c.fillOutlined(rgb(250, 220, 180), rgb(230, 180, 140), rgb(180, 120, 90), 3);
        // The three swirls, with half-widths 30, 23 and 16, are gathered in one path and painted
        // by a single call, so they share one gradient and outline style.
        for (int i = 0; i < 3; ++i) c.ellipse(m, 56 - i * 14, 30 - i * 7, 14);
        c.fillOutlined(rgb(255, 240, 250), col, darker(col, 0.4), 3);
        c.ellipse(m, 20, 7, 7);
        c.fill(rgb(236, 60, 90));
        break;
    case 4: // rose
        cairo_move_to(cr, m, 60);
        cairo_line_to(cr, m, 104);
        c.stroke(rgb(100, 170, 100), 5);
        c.petal(m, 82, 26, 9, 1.0);
        c.fillOutlined(rgb(170, 220, 150), rgb(110, 180, 110), rgb(70, 130, 80), 2);
        for (int i = 0; i < 6; ++i) c.petal(m, 40, 22, 14, i * M_PI / 3);
        c.fillOutlined(lighter(col, 0.2), col, darker(col, 0.5), 2);
        // The arc stops at 4 radians, about 229 degrees, which leaves it open like a curled inner
        // petal.
        cairo_arc(cr, m, 40, 8, 0, 4);
        c.stroke(darker(col, 0.4), 2.5);
        break;
    case 5: // ring box
        c.roundRect(20, 56, 70, 44, 8);
        c.fillOutlined(lighter(col, 0.3), col, darker(col, 0.5), 3);
        // The same circle is stroked twice: 8 wide in dark gold, then 5 wide in light gold, which
        // leaves a dark rim of 1.5 on either side.
        c.ellipse(m, 44, 20, 20);
        c.stroke(rgb(176, 120, 40), 8);
        c.ellipse(m, 44, 20, 20);
        c.stroke(rgb(250, 210, 110), 5);
        c.star(m, 22, 12, 5, 4);
        c.fillOutlined(rgb(255, 255, 255), rgb(210, 240, 255), rgb(120, 160, 200), 2);
        break;
    case 6: // butterfly
        for (int s : {-1, 1}) {
            c.ellipse(m + s * 22, 40, 22, 24);
            c.ellipse(m + s * 18, 74, 15, 17);
            c.fillOutlined(lighter(col, 0.3), col, darker(col, 0.5), 2.5);
            c.ellipse(m + s * 22, 40, 8, 8);
            c.fill(rgb(255, 255, 255, 0.8));
        }
        // The body comes after both pairs of wings and covers the place where they meet.
        c.roundRect(m - 5, 30, 10, 56, 5);
        c.fill(rgb(110, 80, 100));
        break;
    case 7: // dove
        c.ellipse(m, 60, 36, 22);
        c.fillOutlined(rgb(255, 255, 255), rgb(236, 236, 246), rgb(150, 150, 180), 3);
        c.ellipse(m + 30, 46, 14, 13);
        c.fillOutlined(rgb(255, 255, 255), rgb(236, 236, 246), rgb(150, 150, 180), 3);
        c.petal(m - 6, 54, 40, 16, -0.6);
        c.fillOutlined(rgb(255, 255, 255), rgb(226, 230, 246), rgb(150, 150, 180), 3);
        c.ellipse(m + 34, 43, 2.5, 2.5);
        c.fill(rgb(60, 40, 60));
        c.heart(m + 48, 64, 8);
        c.fill(col);
        break;
    case 8: // teddy bear
        // Ears first, so that the head painted next overlaps their lower parts.
        for (int s : {-1, 1}) {
            c.ellipse(m + s * 24, 22, 12, 12);
            c.fillOutlined(rgb(230, 190, 150), rgb(200, 150, 110), rgb(140, 100, 70), 2);
        }
        c.ellipse(m, 72, 30, 30);
        c.ellipse(m, 40, 26, 24);
        c.fillOutlined(rgb(230, 190, 150), rgb(200, 150, 110), rgb(140, 100, 70), 3);
        c.ellipse(m, 46, 10, 7);
        c.fill(rgb(250, 230, 210));
        c.ellipse(m - 9, 36, 3, 3);
        c.ellipse(m + 9, 36, 3, 3);
        c.fill(rgb(60, 40, 40));
        c.heart(m, 76, 12);
        c.fill(col);
        break;
    case 9: // magic wand
        cairo_move_to(cr, 30, 100);
        cairo_line_to(cr, 66, 44);
        c.stroke(rgb(200, 160, 230), 7);
        c.star(70, 36, 26, 11, 5);
        c.fillOutlined(rgb(255, 246, 180), rgb(250, 200, 90), rgb(200, 140, 40), 3);
        c.gloss(64, 30, 8, 5, 0.9);
        break;
    case 10: // lantern
        c.roundRect(34, 30, 42, 66, 14);
        c.fillOutlined(rgb(255, 246, 200), col, darker(col, 0.5), 3);
        c.gloss(m, 60, 18, 24, 0.9);
        c.roundRect(40, 18, 30, 14, 5);
        c.fill(darker(col, 0.3));
        break;
    case 11: // teacup
        // The handle is a full ellipse. The cup is painted over its left part, so only the outer
        // curve remains visible.
        c.ellipse(82, 62, 12, 14);
        c.stroke(darker(col, 0.4), 5);
        cairo_move_to(cr, 22, 44);
        cairo_line_to(cr, 86, 44);
        cairo_curve_to(cr, 84, 80, 70, 92, m, 92);
        cairo_curve_to(cr, 40, 92, 24, 80, 22, 44);
        cairo_close_path(cr);
        c.fillOutlined(rgb(255, 255, 255), lighter(col, 0.4), darker(col, 0.5), 3);
        c.heart(m - 2, 66, 10);
        c.fill(col);
        c.ellipse(m, 100, 40, 7);
        c.fillOutlined(rgb(255, 255, 255), lighter(col, 0.4), darker(col, 0.5), 2);
        break;
    // Object 12 arrives here, as 1 to 11 have cases of their own.
    default: // kitten
        for (int s : {-1, 1}) {
            cairo_move_to(cr, m + s * 26, 40);
            cairo_line_to(cr, m + s * 30, 10);
            cairo_line_to(cr, m + s * 8, 26);
            cairo_close_path(cr);
            c.fillOutlined(rgb(255, 240, 230), rgb(250, 220, 210), rgb(170, 130, 130), 2);
        }
        c.ellipse(m, 78, 30, 24);
        c.ellipse(m, 44, 28, 24);
        c.fillOutlined(rgb(255, 244, 236), rgb(250, 226, 216), rgb(170, 130, 130), 3);
        c.ellipse(m - 10, 42, 4, 5);
        c.ellipse(m + 10, 42, 4, 5);
        c.fill(rgb(60, 80, 120));
        c.heart(m, 52, 4);
        c.fill(rgb(246, 140, 170));
        c.roundRect(m - 20, 60, 40, 6, 3);
        c.fill(col);
        break;
    }
}

} // namespace

// Items count from 1, and numbers above kDecorations wrap round: 11 gives the first place again.
// The item must be at least 1, since 0 would give index -1. The reference points into a static
// table and stays valid until the program ends.
const DecorationPlace& decorationPlace(int item) {
    // Entry n also sets the canvas size for case n of decoration(), so entries cannot be reordered
    // alone. The fourth, 900 by 130, is the garland.
    static const DecorationPlace places[kDecorations] = {
        {560, 430, 460, 420}, {560, 110, 300, 220}, {150, 470, 220, 320}, {520, 690, 900, 130},
        {900, 170, 170, 230}, {200, 110, 170, 130}, {880, 560, 150, 220}, {360, 90, 240, 160},
        {260, 610, 200, 200}, {800, 330, 200, 190}};
    return places[(item - 1) % kDecorations];
}

// Writes the show pictures category by category. Thumbnails are drawn again from the shapes
// instead of shrinking the saved pictures, so a change to decoration() or object() reaches both.
void writeShow() {
    for (const auto& p : princesses()) {
        for (int k = 1; k <= kDecorations; ++k) {
            const DecorationPlace& d = decorationPlace(k);
            Canvas c(d.w, d.h);
            decoration(c, k, p, d.w, d.h);
            c.save(format("game/04_show/01_decoration/%s/decoration%03d.png", p.folder, k));
            tile(format("game/04_show/01_decoration/%s/thum/thum%03d.png", p.folder, k), [&](Canvas& t) {
                // a long garland shows its middle part, big enough to read
                double shown = std::min<double>(d.w, 2.2 * d.h);
                // Fits the shown part into 96 units in both directions. For the 900 by 130
                // garland, shown is 286 and the scale 96 / 286, about 0.34; fitting the full width
                // would give only about 0.11. The arch is not cropped and gets 96 / 460, about
                // 0.21.
                double s = std::min(96.0 / shown, 96.0 / d.h);
                cairo_save(t.cr());
                // The offset uses the full width, not the shown one, so the middle of the
                // decoration lands on (60, 60) and the cropped part is centred too.
                cairo_translate(t.cr(), 60 - d.w * s / 2, 60 - d.h * s / 2);
                cairo_scale(t.cr(), s, s);
                // The clip is set in decoration units, after the scaling. For the garland it keeps
                // x from 307 to 593. It has to stay between save and restore, because the restore
                // is what removes it again.
                cairo_rectangle(t.cr(), (d.w - shown) / 2, 0, shown, d.h);
                cairo_clip(t.cr());
                decoration(t, k, p, d.w, d.h);
                cairo_restore(t.cr());
            });
        }
    }
    for (int k = 1; k <= kObjects; ++k) {
        Canvas c(110, 110);
        object(c, k);
        c.save(format("game/04_show/02_object/object/object%03d.png", k));
        tile(format("game/04_show/02_object/thum/thum%03d.png", k), [&](Canvas& t) {
            cairo_save(t.cr());
            // The 110-unit object shrinks to 99, covering 10 to 109 across and 8 to 107 down.
            cairo_translate(t.cr(), 10, 8);
            cairo_scale(t.cr(), 0.9, 0.9);
            object(t, k);
            cairo_restore(t.cr());
        });
    }
    for (int k = 1; k <= kMusicTracks; ++k) {
        tile(format("game/04_show/03_music/thum/thum%03d.png", k), [&](Canvas& t) {
            // Steps of 72 degrees spread the five tracks evenly round the colour circle. Another
            // track count needs another step.
            Color col = hsv(k * 72.0 + 300, 0.45, 0.97);
            t.ellipse(60, 60, 40, 40);
            t.fillOutlined(lighter(col, 0.4), col, darker(col, 0.5), 3);
            cairo_t* cr = t.cr();
            // Odd tracks show one note and even ones two. The second stands 22 to the right with
            // its head 4 higher, while both stems end at 38.
            for (int i = 0; i < (k % 2 ? 1 : 2); ++i) {
                double x = 50 + i * 22;
                t.ellipse(x - 6, 78 - i * 4, 9, 7);
                t.fill(rgb(255, 255, 255));
                cairo_move_to(cr, x + 2, 78 - i * 4);
                cairo_line_to(cr, x + 2, 38);
                t.stroke(rgb(255, 255, 255), 4);
            }
            t.text(std::to_string(k), 86, 34, 22, rgb(255, 255, 255), darker(col, 0.6), 4);
        });
    }
    for (int k = 1; k <= kPrinces; ++k) {
        tile(format("game/04_show/04_prince/thum/thum%03d.png", k), [&](Canvas& t) {
            cairo_save(t.cr());
            // Puts the world point (0, -900) on (60, 64) at 0.3 scale. The order matters: the last
            // translation is in world units, the first in tile units.
            cairo_translate(t.cr(), 60, 64);
            cairo_scale(t.cr(), 0.3, 0.3);
            cairo_translate(t.cr(), 0, 900);
            drawPrince(t, k, true);
            cairo_restore(t.cr());
        });
    }
    // particle items: the effect's own motif on a tinted disc
    for (int k = 1; k <= kShowParticles; ++k) {
        tile(format("game/04_show/05_particle/thum/thum%03d.png", k), [&](Canvas& t) {
            Color col = hsv(k * 36.0 + 200, 0.35, 0.97);
            t.ellipse(60, 60, 42, 42);
            t.fillOutlined(lighter(col, 0.4), col, darker(col, 0.5), 3);
            // Seeded with the item number, so the scatter belongs to the item and does not depend
            // on tiles drawn before it.
            Random r(static_cast<unsigned>(k));
            for (int i = 0; i < 7; ++i) {
                // Separate declarators fix the order in which the numbers are drawn, which
                // arguments of one call would not. Centres stay on the disc: the farthest corner
                // is 28 * sqrt(2), about 39.6, from the middle, and the radius is 42. A motif's
                // edge may still reach beyond it.
                double x = r.uniform(32, 88), y = r.uniform(32, 88), size = r.uniform(6, 12);
                switch (k) {
                case 1:
                    t.heart(x, y, size);
                    break;
                case 2:
                    // The extra draw for the angle shifts the later positions within this tile
                    // only, since the generator is local to it.
                    t.petal(x, y, size * 2, size, r.uniform(0, 6));
                    break;
                case 3:
                    t.roundRect(x - size / 2, y - size / 4, size, size / 2, 2);
                    break;
                case 5:
                    t.ellipse(x, y, size * 0.7, size * 0.7);
                    break;
                case 6:
                    t.star(x, y, size, size * 0.3, 6);
                    break;
                case 7:
                // Effects 7 and 8 share a shape and are told apart by disc colour and scatter.
                case 8:
                    t.star(x, y, size, size * 0.25, 8);
                    break;
                case 9:
                    t.heart(x, y, size * 0.8);
                    break;
                // Effects 4 and 10 use this five-pointed star.
                default:
                    t.star(x, y, size, size * 0.45, 5);
                    break;
                }
                t.fill(i % 2 ? rgb(255, 255, 255) : rgb(255, 236, 160));
            }
        });
    }
    {
        Canvas c(240, 60);
        c.ellipse(120, 30, 116, 26);
        c.fill(rgb(120, 80, 120, 0.25));
        c.save("game/04_show/modleLevel.png");
    }
}

} // namespace content
