// The princess's own pictures: face, body, make-up and hair. Everything is drawn in world units
// with y down; left-hand pieces are drawn at negative x and the right-hand ones mirrored.
#include <cmath>

#include "Princess.h"

namespace content {
namespace draw {

namespace {

// Paints the princess's body, make-up and hair as layers of outlined vector shapes at fixed
// coordinates, with the feet at y = 0 and the crown's top near -1098. Paired pieces are described
// once for the left and mirrored. Make-up takes its colour from the item number, mostly through
// ten-entry tables, and varies its shape by remainders of that number; hairPiece hands each layer
// of a hairstyle to one of four helpers that share their fill and strand drawing. Nothing is
// remembered between calls, so what hides what depends on the order in which the caller paints.
const Color kInk = rgb(120, 72, 80);

Color skinLine(const PrincessStyle& p) {
    return darker(p.skin, 0.45);
}

// Runs `paint` as the left side; the right side is its mirror image about x = 0.
template <typename F> void sided(Canvas& c, int side, F paint) {
    // The flip holds only between save and restore, so later pieces are not mirrored too. A point
    // at x = -40 comes out at 40 for the right side, and `paint` must therefore use left-hand
    // coordinates whatever the side. Highlights are mirrored along with the shape.
    cairo_save(c.cr());
    if (side > 0) cairo_scale(c.cr(), -1, 1);
    paint();
    cairo_restore(c.cr());
}

// This table and the next three are indexed by (item - 1) % 10, so item 11 repeats item 1's
// colour. Items count from 1: a 0, which means nothing worn in a first look, would index -1 and
// must not reach these drawing functions. A table that changes length needs its modulus changed as
// well.
const Color kIris[10] = {rgb(90, 160, 230), rgb(90, 190, 120), rgb(150, 100, 70),  rgb(160, 110, 220),
                         rgb(60, 180, 190), rgb(210, 150, 60), rgb(236, 110, 170), rgb(130, 140, 160),
                         rgb(140, 150, 80), rgb(100, 210, 230)};
const Color kBrow[10] = {rgb(196, 150, 90),  rgb(120, 80, 50),   rgb(70, 50, 45), rgb(170, 90, 60),
                         rgb(150, 120, 110), rgb(210, 170, 120), rgb(90, 60, 80), rgb(186, 110, 140),
                         rgb(130, 100, 70),  rgb(60, 60, 90)};
const Color kLash[10] = {rgb(40, 30, 40),   rgb(90, 50, 40),   rgb(40, 50, 120), rgb(110, 50, 140),
                         rgb(30, 110, 120), rgb(200, 80, 140), rgb(60, 40, 30),  rgb(20, 20, 20),
                         rgb(120, 70, 160), rgb(70, 40, 90)};
const Color kLip[10] = {rgb(240, 120, 150), rgb(246, 130, 110), rgb(220, 60, 80),  rgb(180, 60, 120),
                        rgb(220, 150, 140), rgb(250, 160, 130), rgb(150, 70, 120), rgb(236, 90, 130),
                        rgb(200, 110, 170), rgb(250, 110, 90)};

} // namespace

void face(Canvas& c, const PrincessStyle& p) {
    cairo_t* cr = c.cr();
    // ears behind the cheeks
    for (int s : {-1, 1}) {
        // An ear covers 86 to 122 on its side and the head reaches about 107 at that height, so
        // the head painted afterwards leaves some 15 units of ear in sight.
        c.ellipse(s * 104, -905, 18, 26);
        c.fillOutlined(lighter(p.skin, 0.1), darker(p.skin, 0.1), skinLine(p), 3);
    }
    c.ellipse(0, -925, 108, 128);
    c.fillOutlined(lighter(p.skin, 0.25), darker(p.skin, 0.06), skinLine(p), 4);
    c.gloss(-30, -990, 50, 30, 0.35);
    // nose
    cairo_move_to(cr, -4, -890);
    cairo_curve_to(cr, -8, -878, 2, -872, 8, -876);
    c.stroke(withAlpha(skinLine(p), 0.6), 3);
}

void bodySkin(Canvas& c, const PrincessStyle& p) {
    cairo_t* cr = c.cr();
    // neck
    c.roundRect(-24, -815, 48, 90, 14);
    // The neck runs from -815 to -725. The torso, which starts at -748, is painted next and hides
    // its lower end, while the head's chin at -797 covers the upper end once face is painted over
    // it.
    c.fillOutlined(darker(p.skin, 0.12), p.skin, skinLine(p), 3);
    // shoulders and torso
    cairo_move_to(cr, -26, -748);
    cairo_curve_to(cr, -60, -746, -84, -740, -88, -712);
    cairo_curve_to(cr, -90, -680, -76, -640, -62, -600);
    cairo_curve_to(cr, -52, -560, -70, -500, -72, -452);
    cairo_line_to(cr, 72, -452);
    cairo_curve_to(cr, 70, -500, 52, -560, 62, -600);
    cairo_curve_to(cr, 76, -640, 90, -680, 88, -712);
    cairo_curve_to(cr, 84, -740, 60, -746, 26, -748);
    cairo_close_path(cr);
    c.fillOutlined(lighter(p.skin, 0.15), darker(p.skin, 0.05), skinLine(p), 3);
    // a soft cream slip, so the princess is dressed even without a gown
    cairo_move_to(cr, -66, -700);
    cairo_curve_to(cr, -30, -690, 30, -690, 66, -700);
    cairo_curve_to(cr, 62, -640, 52, -600, 56, -560);
    cairo_curve_to(cr, 64, -520, 72, -480, 74, -452);
    cairo_line_to(cr, -74, -452);
    cairo_curve_to(cr, -72, -480, -64, -520, -56, -560);
    cairo_curve_to(cr, -52, -600, -62, -640, -66, -700);
    cairo_close_path(cr);
    c.fillOutlined(rgb(255, 252, 246), rgb(236, 232, 244), rgb(190, 180, 200), 3);
    for (int s : {-1, 1}) {
        // The straps start at -698, just inside the top edge of the slip, and are painted after it
        // so that no gap shows at the join.
        cairo_move_to(cr, s * 56, -698);
        cairo_line_to(cr, s * 60, -744);
        c.stroke(rgb(236, 232, 244), 5);
    }
    c.gloss(-24, -650, 22, 40, 0.5);
}

void leg(Canvas& c, const PrincessStyle& p, int side) {
    sided(c, side, [&] {
        cairo_t* cr = c.cr();
        // The leg begins at -470, above the torso's lower edge at -452. Painting the legs before
        // bodySkin, as writePreview does, hides the joint under the body.
        cairo_move_to(cr, -66, -470);
        cairo_curve_to(cr, -70, -330, -56, -160, -50, -50);
        cairo_line_to(cr, -28, -50);
        cairo_curve_to(cr, -22, -160, -8, -330, -8, -470);
        cairo_close_path(cr);
        c.fillOutlined(lighter(p.skin, 0.1), darker(p.skin, 0.08), skinLine(p), 3);
        c.ellipse(-40, -30, 20, 16);
        c.fillOutlined(p.skin, darker(p.skin, 0.08), skinLine(p), 3);
    });
}

void arm(Canvas& c, const PrincessStyle& p, int side) {
    sided(c, side, [&] {
        cairo_t* cr = c.cr();
        // The same line is stroked twice, and the path has to be laid again because a Cairo stroke
        // consumes it. The 30-wide dark stroke under the 24-wide skin stroke leaves a rim of 3
        // units on both sides, which outlines the arm without a closed shape.
        auto path = [&] {
            cairo_move_to(cr, -80, -732);
            cairo_curve_to(cr, -100, -700, -104, -640, -100, -604);
            cairo_curve_to(cr, -96, -570, -76, -540, -56, -528);
        };
        path();
        c.stroke(skinLine(p), 30);
        path();
        c.stroke(p.skin, 24);
        c.ellipse(-44, -516, 17, 14);
        c.fillOutlined(lighter(p.skin, 0.1), p.skin, skinLine(p), 3);
        c.gloss(-92, -690, 6, 26, 0.35);
    });
}

void wings(Canvas& c, const PrincessStyle& p) {
    cairo_t* cr = c.cr();
    for (int s : {-1, 1}) {
        cairo_save(cr);
        // Here 1 keeps the left-hand coordinates and -1 mirrors them, the opposite of the sign
        // `sided` takes. It makes no difference to the wings, since both sides are painted alike.
        cairo_scale(cr, s, 1);
        cairo_move_to(cr, -10, -730);
        cairo_curve_to(cr, -120, -940, -290, -940, -270, -820);
        cairo_curve_to(cr, -250, -740, -120, -700, -10, -720);
        cairo_close_path(cr);
        c.fillOutlined(rgb(220, 240, 255, 0.8), withAlpha(lighter(p.hair[0], 0.3), 0.75), rgb(170, 140, 210),
                       4);
        cairo_move_to(cr, -10, -710);
        cairo_curve_to(cr, -120, -690, -230, -600, -180, -540);
        cairo_curve_to(cr, -130, -500, -60, -600, -10, -700);
        cairo_close_path(cr);
        c.fillOutlined(withAlpha(lighter(p.hair[1], 0.3), 0.75), rgb(230, 250, 240, 0.8), rgb(170, 140, 210),
                       4);
        c.gloss(-160, -850, 50, 30, 0.6);
        for (int i = 0; i < 4; ++i) {
            c.star(-200 + i * 34, -800 + (i % 2) * 30, 8, 3.5, 4);
            c.fill(rgb(255, 255, 255, 0.9));
        }
        cairo_restore(cr);
    }
}

void eye(Canvas& c, int item, int side, const PrincessStyle&) {
    sided(c, side, [&] {
        cairo_t* cr = c.cr();
        int k = (item - 1) % 10;
        // Odd items have rounder eyes and even ones narrower eyes. The iris radius below follows
        // the remainder by 3, so items 1, 2 and 3 get 15, 16 and 14, and shape and colour repeat
        // at different intervals.
        double ry = (item % 2) ? 21 : 17;
        c.ellipse(-46, -913, 30, ry);
        c.fillOutlined(rgb(255, 255, 255), rgb(232, 236, 248), kInk, 2.5);
        // The ellipse is laid again because the fill has used it up, this time as a clip that
        // keeps the iris and its highlights within the white. The restore lifts the clip before
        // the lid line is drawn; otherwise its ends, which reach past the eye at -78 and -14,
        // would be cut off.
        cairo_save(cr);
        c.ellipse(-46, -913, 30, ry);
        cairo_clip(cr);
        double ir = 14 + (item % 3);
        c.ellipse(-43, -912, ir, ir);
        c.fillOutlined(lighter(kIris[k], 0.3), darker(kIris[k], 0.3), darker(kIris[k], 0.6), 2);
        c.ellipse(-43, -911, 6.5, 6.5);
        c.fill(rgb(40, 26, 40));
        c.ellipse(-48, -917, 4.5, 4.5);
        c.fill(rgb(255, 255, 255));
        c.ellipse(-38, -906, 2.2, 2.2);
        c.fill(rgb(255, 255, 255, 0.9));
        if (item % 4 == 0) {
            c.star(-40, -914, 5, 2, 4);
            c.fill(rgb(255, 255, 255, 0.8));
        }
        cairo_restore(cr);
        // upper lid line, thicker at the outer corner
        cairo_move_to(cr, -78, -908);
        cairo_curve_to(cr, -66, -913 - ry * 1.3, -26, -913 - ry * 1.3, -14, -914);
        c.stroke(kInk, 4);
    });
}

void eyeBrow(Canvas& c, int item, int side, const PrincessStyle&) {
    sided(c, side, [&] {
        cairo_t* cr = c.cr();
        int k = (item - 1) % 10;
        double arch = 6 + (item % 4) * 3;
        double thick = 4 + (item % 3) * 2.2;
        // The tilt runs from -3 to 3 in steps of 1.5. As y points down, a positive value raises
        // the inner end and lowers the outer one: item 4 has a tilt of 3, which puts the ends at
        // -961 and -951. Item 5 has -3 and slopes the other way, with ends at -955 and -957.
        double tilt = (item % 5 - 2) * 1.5;
        cairo_move_to(cr, -16, -958 - tilt);
        cairo_curve_to(cr, -34, -962 - arch, -62, -962 - arch, -80, -954 + tilt);
        // The darker stroke is 2 units wider than the one painted over it, which leaves an outline
        // of 1 unit on each side.
        c.stroke(darker(kBrow[k], 0.3), thick + 2);
        cairo_move_to(cr, -16, -958 - tilt);
        cairo_curve_to(cr, -34, -962 - arch, -62, -962 - arch, -80, -954 + tilt);
        c.stroke(kBrow[k], thick);
    });
}

void eyeShadow(Canvas& c, int item, int side, int frame, const PrincessStyle& p) {
    sided(c, side, [&] {
        cairo_t* cr = c.cr();
        Color col = itemColor(item, p, 0.6, 0.9);
        if (frame == 1) {
            // a band of colour on the lid, strongest at the lash line, under the eye itself
            c.ellipse(-46, -924, 39, 23);
            // The gradient ends at -926 although the ellipse goes on to -901. Cairo extends a
            // gradient's last colour past its end, so the lower part stays at 0.95 opacity. The
            // eye must be painted after this piece, or the colour would lie across it.
            cairo_pattern_t* g = cairo_pattern_create_linear(0, -948, 0, -926);
            cairo_pattern_add_color_stop_rgba(g, 0, col.r, col.g, col.b, 0.2);
            cairo_pattern_add_color_stop_rgba(g, 1, col.r, col.g, col.b, 0.95);
            cairo_set_source(cr, g);
            cairo_fill(cr);
            // The context holds its own reference to the pattern, so this gives up only the one
            // from its creation. Without it each call would leak a pattern.
            cairo_pattern_destroy(g);
            if (item % 3 == 0) {
                for (int i = 0; i < 5; ++i) {
                    c.ellipse(-66 + i * 10, -934 - (i % 2) * 4, 1.6, 1.6);
                    c.fill(rgb(255, 255, 255, 0.9));
                }
            }
            // This leaves only the lambda; `sided` still runs its restore. Frame 1 is the open
            // eye, and any other frame number falls through to the closed lid.
            return;
        }
        // closed: the lid covers the eye, tinted with the shadow colour
        c.ellipse(-46, -916, 32, 22);
        c.fillOutlined(mix(p.skin, col, 0.55), mix(p.skin, col, 0.25), withAlpha(darker(p.skin, 0.4), 0.8),
                       2);
    });
}

void mascara(Canvas& c, int item, int side, int frame, const PrincessStyle&) {
    sided(c, side, [&] {
        cairo_t* cr = c.cr();
        int k = (item - 1) % 10;
        Color col = kLash[k];
        // Items differ by 3 to 6 lashes and by lengths of 8, 12 or 16. Item 1 has 4 lashes of
        // length 12, and item 2 has 5 of length 16.
        int count = 3 + item % 4;
        double length = 8 + (item % 3) * 4;
        if (frame == 1) {
            cairo_move_to(cr, -80, -906);
            cairo_curve_to(cr, -68, -942, -24, -942, -12, -913);
            c.stroke(col, 3.5);
            for (int i = 0; i < count; ++i) {
                // t goes from 0.08 to 0.5, which keeps the lashes on the outer part of the lid: x
                // runs from about -75.5 to -52. The sine lifts their roots along with the curve of
                // the lid line, up to about -935.6 for the innermost lash.
                double t = 0.08 + 0.42 * i / std::max(1, count - 1);
                double x = -80 + 40 * t * 1.4, y = -906 - 30 * std::sin(t * M_PI * 0.9);
                cairo_move_to(cr, x, y);
                cairo_line_to(cr, x - length * 0.8, y - length * 0.7);
                c.stroke(col, 2.5);
            }
            if (item % 5 == 0) {
                c.star(-70, -936, 4, 1.6, 4);
                c.fill(rgb(255, 240, 160));
            }
            return;
        }
        cairo_move_to(cr, -80, -914);
        cairo_curve_to(cr, -66, -896, -26, -896, -12, -914);
        c.stroke(col, 3.5);
        for (int i = 0; i < count; ++i) {
            double x = -76 + 18 * i / std::max(1.0, count - 1.0) * 1.5;
            double y = -908 + 3.0 * i / count;
            cairo_move_to(cr, x, y);
            // With the eye closed the lashes hang down, so y grows here, whereas the open frame
            // subtracts it. The roots are spread evenly from -76 to -49.
            cairo_line_to(cr, x - length * 0.7, y + length * 0.6);
            c.stroke(col, 2.5);
        }
    });
}

void lip(Canvas& c, int item, int frame, const PrincessStyle&) {
    cairo_t* cr = c.cr();
    Color col = kLip[(item - 1) % 10];
    // The half-width is 20, 22 or 24, and both frames derive their curves from it, so an item
    // keeps its proportions when the mouth opens.
    double w = 20 + (item % 3) * 2;
    if (frame == 1) {
        cairo_move_to(cr, -w, -853);
        cairo_curve_to(cr, -w * 0.5, -862, -4, -862, 0, -857);
        cairo_curve_to(cr, 4, -862, w * 0.5, -862, w, -853);
        cairo_curve_to(cr, w * 0.5, -840, -w * 0.5, -840, -w, -853);
        cairo_close_path(cr);
        c.fillOutlined(lighter(col, 0.2), darker(col, 0.15), darker(col, 0.5), 2);
        cairo_move_to(cr, -w + 3, -853);
        cairo_curve_to(cr, -w * 0.4, -849, w * 0.4, -849, w - 3, -853);
        c.stroke(darker(col, 0.5), 1.6);
        c.gloss(-w * 0.3, -846, 5, 2.5, 0.7);
        return;
    }
    // open smile
    cairo_move_to(cr, -w - 2, -858);
    // The open mouth is three layers: lips, dark inside, teeth. For item 1, w is 22, so the lips
    // reach 24 from the centre and the inside 18, which leaves a visible rim of colour at the
    // corners. The teeth are 26.4 wide and come last, because the dark fill would cover them.
    cairo_curve_to(cr, -w * 0.5, -862, w * 0.5, -862, w + 2, -858);
    cairo_curve_to(cr, w * 0.7, -836, -w * 0.7, -836, -w - 2, -858);
    cairo_close_path(cr);
    c.fillOutlined(lighter(col, 0.1), darker(col, 0.2), darker(col, 0.55), 2.2);
    cairo_move_to(cr, -w + 4, -856);
    cairo_curve_to(cr, -w * 0.4, -858, w * 0.4, -858, w - 4, -856);
    cairo_curve_to(cr, w * 0.5, -842, -w * 0.5, -842, -w + 4, -856);
    cairo_close_path(cr);
    c.fill(rgb(150, 50, 70));
    c.roundRect(-w * 0.6, -857, w * 1.2, 5, 2);
    c.fill(rgb(255, 255, 255));
}

void blush(Canvas& c, const PrincessStyle& p) {
    for (int s : {-1, 1}) {
        cairo_t* cr = c.cr();
        cairo_save(cr);
        cairo_translate(cr, s * 62, -880);
        // Scaling before the pattern is set stretches the radial gradient together with the unit
        // circle, giving an ellipse of 56 by 28. The colour fades to nothing exactly at the
        // circle's edge, so the blush has no visible border.
        cairo_scale(cr, 28, 14);
        cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
        cairo_pattern_add_color_stop_rgba(g, 0, p.cheek.r, p.cheek.g, p.cheek.b, 0.55);
        cairo_pattern_add_color_stop_rgba(g, 1, p.cheek.r, p.cheek.g, p.cheek.b, 0);
        cairo_set_source(cr, g);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        cairo_restore(cr);
    }
}

namespace {

void hairFill(Canvas& c, const Color& colour) {
    c.fillOutlined(lighter(colour, 0.25), darker(colour, 0.12), darker(colour, 0.5), 4);
}

void strands(Canvas& c, const Color& colour, double x0, double y0, double x1, double y1, int n, double bend) {
    cairo_t* cr = c.cr();
    for (int i = 0; i < n; ++i) {
        // The half step centres each strand in its share of the width: five strands from -80 to 80
        // stand at -64, -32, 0, 32 and 64. The two control points lean to opposite sides, which
        // gives a slight S shape, and a bend of 0 would make the strands straight.
        double t = (i + 0.5) / n;
        double x = x0 + (x1 - x0) * t;
        cairo_move_to(cr, x, y0);
        cairo_curve_to(cr, x + bend, y0 + (y1 - y0) * 0.4, x - bend, y0 + (y1 - y0) * 0.7, x, y1);
        c.stroke(withAlpha(darker(colour, 0.3), 0.45), 2.5);
    }
}

void crown(Canvas& c, int style, const Color& colour) {
    cairo_t* cr = c.cr();
    // the cap over the skull, with a fringe whose edge tells the styles apart
    cairo_move_to(cr, -124, -930);
    cairo_curve_to(cr, -130, -1040, -70, -1098, 0, -1098);
    // The outer edge stops at the right temple with the path still open. Each case must carry on
    // from there and trace the fringe leftwards to about -105, where closing the path joins it to
    // the starting point. A move inside a case would break the outline in two.
    cairo_curve_to(cr, 70, -1098, 130, -1040, 124, -930);
    switch (style) {
    case 1: // blunt bangs
        cairo_line_to(cr, 104, -930);
        cairo_curve_to(cr, 100, -975, 60, -985, 0, -982);
        cairo_curve_to(cr, -60, -985, -100, -975, -104, -930);
        break;
    case 2: // side-swept
        cairo_line_to(cr, 106, -940);
        cairo_curve_to(cr, 90, -1010, 10, -1000, -40, -960);
        cairo_curve_to(cr, -70, -940, -96, -930, -106, -915);
        break;
    case 3: // centre parting
        cairo_line_to(cr, 104, -940);
        cairo_curve_to(cr, 90, -1010, 30, -1040, 0, -1050);
        cairo_curve_to(cr, -30, -1040, -90, -1010, -104, -940);
        break;
    case 4: // curly fringe
        cairo_line_to(cr, 106, -950);
        for (int i = 0; i < 5; ++i) {
            // Five steps of 42.4 cover the 212 units from 106 to -106, so a different number of
            // curls needs a different step.
            double x = 106 - (i + 1) * 42.4;
            cairo_curve_to(cr, x + 30, -940 - (i % 2) * 8, x + 12, -928, x, -962);
        }
        break;
    case 5: // parted to one side with a sweep
        cairo_line_to(cr, 104, -930);
        cairo_curve_to(cr, 96, -1000, 50, -1030, 30, -1050);
        cairo_curve_to(cr, -20, -1000, -80, -990, -106, -935);
        break;
    default: // short, feathered
        cairo_line_to(cr, 108, -950);
        for (int i = 0; i < 6; ++i) {
            // Six steps of 36 lead from 108 to -108, with a notch between neighbouring feathers
            // whose height alternates.
            double x = 108 - (i + 1) * 36;
            cairo_line_to(cr, x + 18, -975 - (i % 2) * 12);
            cairo_line_to(cr, x, -955);
        }
        break;
    }
    cairo_close_path(cr);
    hairFill(c, colour);
    strands(c, colour, -80, -1080, 80, -1000, 5, 10);
    c.gloss(-40, -1060, 46, 16, 0.55);
}

void sideLocks(Canvas& c, int style, const Color& colour) {
    cairo_t* cr = c.cr();
    double bottom = (style == 6) ? -800 : (style == 3 ? -840 : -660);
    for (int s : {-1, 1}) {
        // With s = 1 the coordinates stay at negative x, so it is the left-hand curls that end
        // higher, at -700 instead of -660. The change is not undone, which works because this side
        // is painted last; swapping the loop's order would shorten both.
        if (style == 2 && s > 0) bottom = -700;
        cairo_save(cr);
        cairo_scale(cr, s, 1);
        if (style == 5) {
            // a braid over the shoulder
            for (int i = 0; i < 6; ++i) {
                // The beads are 46 apart and 56 tall, so each overlaps the one above, and they
                // narrow from 22 to 14.5 towards the tie. The braid has its own fixed length and
                // ignores `bottom`.
                c.ellipse(-136 + i * 2, -930 + i * 46, 22 - i * 1.5, 28);
                hairFill(c, colour);
            }
            c.ellipse(-124, -650, 12, 10);
            c.fillOutlined(rgb(255, 170, 200), rgb(240, 120, 160), rgb(190, 80, 120), 2);
        } else if (style == 4 || style == 2) {
            // loose curls
            int n = style == 4 ? 5 : 6;
            for (int i = 0; i < n; ++i) {
                // The spacing is derived from the length, so curls stay evenly spread when
                // `bottom` changes. Style 4 puts 5 curls 56 apart, close enough for their height
                // of 68 to overlap.
                double y = -940 + i * ((bottom + 940) / n);
                c.ellipse(-140 - (i % 2) * 10, y, 28, 34);
                hairFill(c, colour);
            }
        } else {
            // the lock falls just outside the ear, so earrings stay in sight
            cairo_move_to(cr, -106, -1000);
            cairo_curve_to(cr, -160, -900, -150, -780, -162, bottom + 30);
            cairo_curve_to(cr, -160, bottom, -132, bottom - 10, -124, bottom + 20);
            cairo_curve_to(cr, -122, -800, -122, -900, -100, -966);
            cairo_close_path(cr);
            hairFill(c, colour);
            strands(c, colour, -150, -960, -128, bottom + 40, 2, 6);
        }
        cairo_restore(cr);
    }
}

void backMass(Canvas& c, int style, const Color& colour) {
    cairo_t* cr = c.cr();
    c.ellipse(0, -960, 140, 145);
    hairFill(c, colour);
    double bottom = style == 1 ? -500 : style == 2 ? -540 : style == 4 ? -620 : style == 5 ? -560 : -820;
    if (style == 3) return; // an up-do: nothing falls down the back
    cairo_move_to(cr, -136, -960);
    if (style == 2) {
        for (int i = 0; i < 5; ++i) {
            // The waves go down the left in five equal steps: with `bottom` at -540 each is 84, so
            // they end at -876, -792, -708, -624 and -540. The last lies on the hem, where the
            // next curve starts.
            double y = -960 + (i + 1) * (bottom + 960) / 5;
            cairo_curve_to(cr, -190, y - 40, -140, y - 20, -170 + (i % 2) * 20, y);
        }
        cairo_curve_to(cr, -80, bottom + 30, 80, bottom + 30, 170, bottom);
        // The right side climbs back with i counting down. At i = 0 it reaches 136, -960, level
        // with the start, so closing the path draws a straight line across the top, within the
        // ellipse already painted.
        for (int i = 4; i >= 0; --i) {
            double y = -960 + i * (bottom + 960) / 5;
            cairo_curve_to(cr, 140, y + 20, 190, y + 40, 136 + (i % 2) * 20, y);
        }
    } else {
        double w = style == 6 ? 150 : 165;
        cairo_curve_to(cr, -170, -800, -w, -650, -w + 10, bottom);
        cairo_curve_to(cr, -60, bottom - 25, 60, bottom - 25, w - 10, bottom);
        cairo_curve_to(cr, w, -650, 170, -800, 136, -960);
    }
    cairo_close_path(cr);
    hairFill(c, colour);
    strands(c, colour, -120, -900, 120, bottom + 40, 6, 14);
}

void extra(Canvas& c, int style, const Color& colour) {
    cairo_t* cr = c.cr();
    switch (style) {
    case 1: // a satin bow at the back of the head
        for (int s : {-1, 1}) {
            cairo_move_to(cr, 0, -1080);
            cairo_curve_to(cr, s * 60, -1140, s * 90, -1080, s * 70, -1050);
            cairo_curve_to(cr, s * 50, -1030, s * 20, -1060, 0, -1080);
            cairo_close_path(cr);
            c.fillOutlined(rgb(255, 200, 220), rgb(246, 150, 186), rgb(200, 90, 130), 3);
        }
        c.ellipse(0, -1080, 14, 12);
        c.fillOutlined(rgb(255, 210, 230), rgb(246, 160, 190), rgb(200, 90, 130), 3);
        break;
    case 2: // extra volume on top
        for (int i = 0; i < 3; ++i) {
            c.ellipse(-60 + i * 60, -1100 + (i == 1 ? -14 : 0), 50, 40);
            hairFill(c, colour);
        }
        break;
    case 3: // the bun
        c.ellipse(0, -1100, 70, 50);
        hairFill(c, colour);
        strands(c, colour, -50, -1140, 50, -1060, 4, 20);
        c.gloss(-20, -1120, 30, 12, 0.5);
        break;
    case 4: // a high ponytail to one side
        cairo_move_to(cr, 60, -1080);
        cairo_curve_to(cr, 170, -1120, 170, -950, 130, -870);
        cairo_curve_to(cr, 110, -960, 110, -1040, 40, -1050);
        cairo_close_path(cr);
        hairFill(c, colour);
        c.ellipse(62, -1072, 16, 16);
        c.fillOutlined(rgb(150, 220, 255), rgb(100, 180, 240), rgb(60, 120, 190), 3);
        break;
    case 5: // a braided crown
        for (int i = 0; i < 7; ++i) {
            // The angle runs from 0.1π to 0.9π, and the negated cosine makes the braid go from
            // left to right. It starts near -114, -1000, peaks at 0, -1090 in the middle and comes
            // down symmetrically.
            double a = M_PI * (0.1 + 0.8 * i / 6.0);
            c.ellipse(-std::cos(a) * 120, -960 - std::sin(a) * 130, 28, 22);
            hairFill(c, colour);
        }
        break;
    default: // a ring of little flowers
        for (int i = 0; i < 5; ++i) {
            double a = M_PI * (0.15 + 0.7 * i / 4.0);
            double x = -std::cos(a) * 118, y = -960 - std::sin(a) * 122;
            // The five petals are turned by 72 degrees each and painted by a single fill after the
            // loop. The yellow centre comes afterwards to cover the point where they meet.
            for (int k = 0; k < 5; ++k) c.petal(x, y, 20, 11, k * 2 * M_PI / 5);
            c.fillOutlined(rgb(255, 250, 255), rgb(255, 210, 230), rgb(210, 130, 170), 2);
            c.ellipse(x, y, 6, 6);
            c.fill(rgb(255, 214, 90));
        }
        break;
    }
}

} // namespace

// Pieces 3 and 4 belong behind the head and 2 and 1 in front of it, so a caller has to paint them
// in separate passes around the face, as writePreview does. A piece outside 1 to 3 is treated as
// 4. Style 6 has no case of its own in crown and extra but is their default branch, so an unknown
// style gets its fringe and flowers there.
void hairPiece(Canvas& c, int style, int piece, const Color& colour) {
    switch (piece) {
    case 1:
        crown(c, style, colour);
        break;
    case 2:
        sideLocks(c, style, colour);
        break;
    case 3:
        backMass(c, style, colour);
        break;
    default:
        extra(c, style, colour);
        break;
    }
}

} // namespace draw
} // namespace content
