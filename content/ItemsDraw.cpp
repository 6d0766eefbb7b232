// Dress-up pictures: tiaras, veils, jewellery, gowns, shoes and bouquets. Every item number gets
// its own colour from itemColor() and its own shape or pattern from the number itself, so
// neighbouring items never look alike.
#include <cmath>

#include "Princess.h"

namespace content {
namespace draw {

namespace {

// Each metal has a darker partner for its outline. metal() and metalLine() choose by the same
// test, odd for gold and even for silver, and have to stay in step or a gold piece would get a
// silver rim.
const Color kGold = rgb(246, 200, 90);
const Color kGoldLine = rgb(176, 120, 40);
const Color kSilver = rgb(226, 230, 244);
const Color kSilverLine = rgb(130, 136, 170);

Color metal(int item) {
    return item % 2 ? kGold : kSilver;
}
Color metalLine(int item) {
    return item % 2 ? kGoldLine : kSilverLine;
}

// Callers pass item numbers straight in as `shape`, and the remainder picks the form: 0 round, 1
// heart, 2 star. The star gets a larger outer radius, 1.2 r, because its points fill less of the
// space than the other forms.
void gem(Canvas& c, double x, double y, double r, const Color& col, int shape) {
    if (shape % 3 == 0)
        c.ellipse(x, y, r, r);
    else if (shape % 3 == 1)
        c.heart(x, y, r);
    else
        c.star(x, y, r * 1.2, r * 0.55, 5);
    c.fillOutlined(lighter(col, 0.4), darker(col, 0.15), darker(col, 0.55), 1.6);
    c.gloss(x - r * 0.3, y - r * 0.35, r * 0.4, r * 0.25, 0.9);
}

// Paired pieces are described once, for the side with negative x, and mirrored across x = 0 when
// `side` is positive. The mirror flips highlights too. The save and restore keep it from reaching
// whatever is drawn next.
template <typename F> void sided(Canvas& c, int side, F paint) {
    cairo_save(c.cr());
    if (side > 0) cairo_scale(c.cr(), -1, 1);
    paint();
    cairo_restore(c.cr());
}

} // namespace

// The tiara comes in two pictures, the band behind the head and the crown in front. Both take
// colour and metal from the item, so they match only if called with the same number and princess.
void tiara(Canvas& c, int item, bool back, const PrincessStyle& p) {
    cairo_t* cr = c.cr();
    Color col = itemColor(item, p, 0.55, 0.95);
    if (back) {
        // the band behind the head, with small gems
        cairo_move_to(cr, -116, -1040);
        cairo_curve_to(cr, -80, -1100, 80, -1100, 116, -1040);
        // A stroke of 14 under one of 9 leaves a darker rim of 2.5 along both edges of the band.
        c.stroke(metalLine(item), 14);
        cairo_move_to(cr, -116, -1040);
        cairo_curve_to(cr, -80, -1100, 80, -1100, 116, -1040);
        c.stroke(metal(item), 9);
        // The gems rise towards the middle to follow the arch: y is -1072, -1076, -1080, -1076,
        // -1072.
        for (int i = 0; i < 5; ++i)
            gem(c, -80 + i * 40, -1072 - (i % 2 ? 4 : 0) * 1.0 - (i == 2 ? 8 : 0), 6, col, 0);
        return;
    }
    // The number of peaks repeats every 3 items and the height every 4, so a pair of the two comes
    // back only after 12 items. Item 1 has 4 peaks and a height of 40.
    int peaks = 3 + item % 3;
    double height = 34 + (item % 4) * 6;
    cairo_move_to(cr, -84, -1050);
    // The top edge is a zigzag in which odd steps are peaks and even steps are valleys. `centre`
    // falls from 1 in the middle to 0.4 at the ends, so the crown slopes down to the sides. For
    // item 1, step 3 has t = 0.375 and centre = 0.85, a peak at y = -1058 - 34 = -1092; step 4 is
    // the middle valley at -1076.
    for (int i = 0; i <= peaks * 2; ++i) {
        double t = static_cast<double>(i) / (peaks * 2);
        double x = -84 + 168 * t;
        double centre = 1 - std::fabs(t - 0.5) * 1.2;
        double y = (i % 2 == 1) ? -1058 - height * centre : -1062 - height * 0.35 * centre;
        // Even items get curved peaks and odd ones straight spikes.
        if (item % 2 == 0 && i % 2 == 1)
            cairo_curve_to(cr, x - 8, y + 6, x - 4, y, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, 84, -1050);
    cairo_curve_to(cr, 40, -1040, -40, -1040, -84, -1050);
    cairo_close_path(cr);
    c.fillOutlined(lighter(metal(item), 0.3), metal(item), metalLine(item), 3);
    // The side gems use item + 1, so their form differs from that of the middle gem.
    gem(c, 0, -1070 - height * 0.5, 10 + item % 3, col, item);
    for (int s : {-1, 1}) gem(c, s * 42, -1066 - height * 0.25, 6, lighter(col, 0.2), item + 1);
}

void veil(Canvas& c, int item, const PrincessStyle& p) {
    cairo_t* cr = c.cr();
    Color tint = mix(rgb(255, 255, 255), itemColor(item, p, 0.45, 1.0), 0.6);
    // y grows downwards, so a more negative `bottom` makes a shorter veil. Item 1 has a spread of
    // 184 and a bottom of -370.
    double spread = 170 + (item % 4) * 14;
    double bottom = -340 - (item % 3) * 30;
    cairo_move_to(cr, -100, -1060);
    cairo_curve_to(cr, -150, -900, -spread - 40, -700, -spread, bottom + 40);
    // Each scallop ends at `bottom`, except that the comparison counts as 1 for the last and adds
    // 40. The hem thus finishes at bottom + 40, the height at which the left edge came down, and
    // the right edge can mirror it.
    int scallops = 6 + item % 4;
    for (int i = 0; i < scallops; ++i) {
        double x0 = -spread + 2 * spread * i / scallops, x1 = -spread + 2 * spread * (i + 1) / scallops;
        cairo_curve_to(cr, x0, bottom - 16, x1, bottom - 16, x1, bottom + 40 * (i + 1 == scallops));
    }
    cairo_curve_to(cr, spread + 40, -700, 150, -900, 100, -1060);
    cairo_curve_to(cr, 40, -1090, -40, -1090, -100, -1060);
    cairo_close_path(cr);
    c.fillOutlined(withAlpha(tint, 0.85), withAlpha(tint, 0.6), withAlpha(darker(tint, 0.45), 0.9), 4);
    // folds and a pattern that tells the veils apart
    for (int i = 1; i < 5; ++i) {
        // Four folds at 0.48 and 0.16 of the spread on either side. Their tops are drawn in to 0.4
        // of that, so they fan out from the head.
        double x = -spread * 0.8 + i * spread * 0.32;
        cairo_move_to(cr, x * 0.4, -1040);
        cairo_curve_to(cr, x * 0.7, -800, x, -600, x, bottom + 20);
        c.stroke(rgb(255, 255, 255, 0.5), 3);
    }
    // The seed comes from the item and the princess alone, so drawing the same veil again starts
    // from the same seed. Adding or dropping a call to `r` shifts the marks that follow.
    Random r(static_cast<unsigned>(item * 31 + p.number));
    for (int i = 0; i < 16; ++i) {
        double y = -980 + r.uniform(0, 1) * (bottom + 1000);
        // The half-width allowed for a mark grows with y, from about 60 near the head to the full
        // spread at `bottom`. For item 1 it is about 64 at y = -980 and 184 at y = -370. Numerator
        // and denominator are both negative here, so the ratio is positive; the 1e-6 matters only
        // for a bottom of exactly -1000.
        double half = 60 + (spread - 60) * (-(y + 1000) / (-(bottom)-1000 + 1e-6));
        double x = r.uniform(-half, half) * 0.85;
        if (item % 3 == 0)
            c.star(x, y, 8, 3.5, 5);
        else if (item % 3 == 1)
            c.ellipse(x, y, 4.5, 4.5);
        else
            c.heart(x, y, 7);
        c.fill(withAlpha(darker(itemColor(item, p, 0.6, 1.0), 0.1), 0.9));
    }
}

void earring(Canvas& c, int item, int side, const PrincessStyle& p) {
    sided(c, side, [&] {
        cairo_t* cr = c.cr();
        Color col = itemColor(item, p, 0.6, 0.95);
        c.ellipse(-116, -882, 4, 4);
        c.fill(metal(item));
        cairo_move_to(cr, -116, -882);
        // The length of the wire and the height of the gem move by the same (item % 3) * 6, which
        // keeps the end of the wire at the gem. Change both together.
        cairo_line_to(cr, -116, -860 + (item % 3) * 6);
        c.stroke(metalLine(item), 2.5);
        double y = -850 + (item % 3) * 6;
        switch (item % 4) {
        case 0:
            gem(c, -116, y, 11, col, 0);
            break;
        case 1:
            gem(c, -116, y, 12, col, 1);
            break;
        case 2:
            gem(c, -116, y, 12, col, 2);
            break;
        // Remainder 3 is a pearl with a small round gem hanging below it.
        default:
            c.ellipse(-116, y - 6, 8, 8);
            c.fillOutlined(rgb(255, 255, 255), rgb(230, 226, 240), kSilverLine, 1.5);
            gem(c, -116, y + 12, 8, col, 0);
            break;
        }
    });
}

void necklace(Canvas& c, int item, const PrincessStyle& p) {
    cairo_t* cr = c.cr();
    Color col = itemColor(item, p, 0.55, 0.96);
    double drop = 18 + (item % 3) * 8;
    // Odd items are strings of eleven pearls along half an ellipse, even items a chain. As the
    // chain is drawn for even items only, metal() gives silver there. Pearls for item 1 have a
    // drop of 26 and reach y = -738.8, and the pendant sits 8 lower.
    if (item % 2) {
        // pearls
        for (int i = 0; i <= 10; ++i) {
            double t = i / 10.0, a = M_PI * t;
            double x = -50 * std::cos(a), y = -770 + drop * std::sin(a) * 1.2;
            c.ellipse(x, y, 6, 6);
            c.fillOutlined(rgb(255, 255, 255), mix(rgb(240, 236, 250), col, 0.3), rgb(170, 160, 190), 1.2);
        }
    } else {
        cairo_move_to(cr, -50, -770);
        cairo_curve_to(cr, -30, -770 + drop * 1.5, 30, -770 + drop * 1.5, 50, -770);
        c.stroke(metalLine(item), 4);
        cairo_move_to(cr, -50, -770);
        cairo_curve_to(cr, -30, -770 + drop * 1.5, 30, -770 + drop * 1.5, 50, -770);
        c.stroke(metal(item), 2.5);
    }
    gem(c, 0, -762 + drop * 1.2, 11 + item % 3, col, item);
}

void bracelet(Canvas& c, int item, int side, const PrincessStyle& p) {
    sided(c, side, [&] {
        Color col = itemColor(item, p, 0.55, 0.96);
        c.roundRect(-78, -540, 44, 16, 8);
        c.fillOutlined(lighter(metal(item), 0.3), metal(item), metalLine(item), 2);
        // Two to four gems are spread evenly from x = -72 to -40; item 1 has three, at -72, -56
        // and -40. The std::max keeps the divisor from being zero should the count ever become 1.
        int gems = 2 + item % 3;
        for (int i = 0; i < gems; ++i) gem(c, -72 + 32.0 * i / std::max(1, gems - 1), -532, 5, col, item + i);
    });
}

namespace {

// The outline of a gown: waist at y -560, hem at `hem`, half-widths at the hem and the hips.
void gownPath(Canvas& c, int shape, double hem, double hemHalf, bool shortDress) {
    // Only builds the path: the caller must fill or clip it. It runs along the neckline from left
    // to right, down the right side, back along the hem and up the left side.
    cairo_t* cr = c.cr();
    double neck = -712;
    cairo_move_to(cr, -62, neck);
    cairo_curve_to(cr, -30, neck + 8, 30, neck + 8, 62, neck); // neckline
    cairo_curve_to(cr, 60, -650, 50, -600, 52, -560);          // bodice
    switch (shape) {
    case 1: // ball gown
        cairo_curve_to(cr, 120, -540, hemHalf + 20, hem + 120, hemHalf, hem);
        break;
    case 2: // mermaid
        cairo_curve_to(cr, 70, -470, shortDress ? 80 : 40, hem + 160, hemHalf, hem);
        break;
    case 3: // empire waist
        cairo_curve_to(cr, 70, -600, hemHalf * 0.8, hem + 200, hemHalf, hem);
        break;
    default: // A-line
        cairo_curve_to(cr, 70, -520, hemHalf * 0.9, hem + 60, hemHalf, hem);
        break;
    }
    // The hem is laid from right to left. The control points lie 14 below it, so each wave dips
    // about 10 under `hem`.
    int waves = shortDress ? 7 : 9;
    for (int i = 0; i < waves; ++i) {
        double x0 = hemHalf - 2 * hemHalf * i / waves, x1 = hemHalf - 2 * hemHalf * (i + 1) / waves;
        cairo_curve_to(cr, x0 - 6, hem + 14, x1 + 6, hem + 14, x1, hem);
    }
    // The left side repeats the right one with x negated and the two control points swapped,
    // because it is drawn upwards. A change to a shape has to be made in both switches or the gown
    // turns lopsided.
    switch (shape) {
    case 1:
        cairo_curve_to(cr, -hemHalf - 20, hem + 120, -120, -540, -52, -560);
        break;
    case 2:
        cairo_curve_to(cr, shortDress ? -80 : -40, hem + 160, -70, -470, -52, -560);
        break;
    case 3:
        cairo_curve_to(cr, -hemHalf * 0.8, hem + 200, -70, -600, -52, -560);
        break;
    default:
        cairo_curve_to(cr, -hemHalf * 0.9, hem + 60, -70, -520, -52, -560);
        break;
    }
    cairo_curve_to(cr, -50, -600, -60, -650, -62, neck);
    cairo_close_path(cr);
}

// Marks are spread loosely and may pass the edge of the gown; the dots, for instance, reach 20
// below the hem. The caller must therefore set a clip to the gown first, as dress() does.
void pattern(Canvas& c, int kind, const Color& col, double hem, double hemHalf, int seed) {
    cairo_t* cr = c.cr();
    Color ink = withAlpha(lighter(col, 0.6), 0.9);
    Color deep = withAlpha(darker(col, 0.25), 0.8);
    Random r(static_cast<unsigned>(seed));
    switch (kind) {
    case 0: // polka dots
        for (int i = 0; i < 26; ++i) {
            double y = -540 + r.uniform(0, 1) * (hem + 560);
            // The half-width grows in a straight line from 50 at y = -540 to hemHalf at the hem.
            // In a long A-line gown, with 205 at y = -14, it is 127.5 halfway down at y = -277.
            double half = 50 + (hemHalf - 50) * (y + 540) / (hem + 540);
            c.ellipse(r.uniform(-half, half) * 0.85, y, 7, 7);
            c.fill(ink);
        }
        break;
    case 1: // vertical pleats
        // Nine pleats start 10 apart at the waist and fan out to the hem, where the outermost
        // reach about 0.87 of hemHalf.
        for (int i = -4; i <= 4; ++i) {
            cairo_move_to(cr, i * 10, -560);
            cairo_line_to(cr, i * hemHalf / 4.6, hem - 8);
            c.stroke(deep, 3);
        }
        break;
    case 2: // lace band near the hem
        for (int i = 0; i < 14; ++i) {
            // Fourteen rings have thirteen gaps between them, hence the 13: the row runs evenly
            // from -0.92 to 0.92 of hemHalf.
            double x = -hemHalf * 0.92 + i * hemHalf * 1.84 / 13;
            c.ellipse(x, hem - 30, 12, 12);
            c.stroke(ink, 3);
        }
        cairo_move_to(cr, -hemHalf * 0.95, hem - 48);
        cairo_line_to(cr, hemHalf * 0.95, hem - 48);
        c.stroke(ink, 4);
        break;
    case 3: // stars
        for (int i = 0; i < 16; ++i) {
            double y = -530 + r.uniform(0, 1) * (hem + 560);
            double half = 50 + (hemHalf - 50) * (y + 540) / (hem + 540);
            c.star(r.uniform(-half, half) * 0.8, y, 11, 4.5, 5, r.uniform(0, 1));
            c.fill(withAlpha(rgb(255, 246, 190), 0.95));
        }
        break;
    case 4: // tiers of ruffles
        for (int k = 1; k <= 3; ++k) {
            // Dividing by 3.6 and not by 3 keeps the third ruffle above the hem. In a long gown
            // the tiers are at about -408, -257 and -105.
            double y = -560 + (hem + 560) * k / 3.6;
            double half = 55 + (hemHalf - 55) * (y + 560) / (hem + 560);
            cairo_move_to(cr, -half, y);
            for (int i = 0; i < 8; ++i) {
                double x0 = -half + 2 * half * i / 8, x1 = -half + 2 * half * (i + 1) / 8;
                cairo_curve_to(cr, x0 + 4, y + 16, x1 - 4, y + 16, x1, y);
            }
            c.stroke(deep, 4);
        }
        break;
    default: // little hearts
        for (int i = 0; i < 18; ++i) {
            double y = -530 + r.uniform(0, 1) * (hem + 560);
            double half = 50 + (hemHalf - 50) * (y + 540) / (hem + 540);
            c.heart(r.uniform(-half, half) * 0.8, y, 9);
            c.fill(withAlpha(rgb(255, 150, 190), 0.85));
        }
        break;
    }
}

} // namespace

void dress(Canvas& c, int picture, bool longDress, bool back, const PrincessStyle& p) {
    cairo_t* cr = c.cr();
    Color col = mix(itemColor(picture, p, 0.42, 0.98), rgb(255, 255, 255), picture % 5 == 0 ? 0.6 : 0.1);
    // Pictures count from 1: 1 is the A-line, 2 the ball gown, 3 the mermaid, 4 the empire waist,
    // and 5 starts again.
    int shape = (picture - 1) % 4;
    double hem = longDress ? -14 : -318;
    double hemHalf = longDress ? (shape == 1 ? 226 : shape == 2 ? 190 : 205) : (shape == 1 ? 182 : 160);
    if (back) {
        // the part of the gown seen behind her: a train or a petticoat, and a bow
        Color shade = darker(col, 0.18);
        // Both back parts are wider than the gowns in front, 262 against at most 226 and 220
        // against at most 182, so they show at the sides. The petticoat also hangs lower than the
        // short hem at -318.
        if (longDress) {
            double half = 262;
            cairo_move_to(cr, -80, -640);
            cairo_curve_to(cr, -200, -500, -half, -200, -half, -8);
            cairo_curve_to(cr, -100, 8, 100, 8, half, -8);
            cairo_curve_to(cr, half, -200, 200, -500, 80, -640);
            cairo_close_path(cr);
            c.fillOutlined(withAlpha(lighter(shade, 0.2), 0.9), withAlpha(shade, 0.9), darker(col, 0.5), 3);
        } else {
            double half = 220;
            cairo_move_to(cr, -70, -600);
            cairo_curve_to(cr, -160, -520, -half, -380, -half, -290);
            for (int i = 0; i < 8; ++i) {
                double x0 = -half + 2 * half * i / 8, x1 = -half + 2 * half * (i + 1) / 8;
                cairo_curve_to(cr, x0 + 8, -262, x1 - 8, -262, x1, -290);
            }
            cairo_curve_to(cr, half, -380, 160, -520, 70, -600);
            cairo_close_path(cr);
            c.fillOutlined(rgb(255, 255, 255, 0.9), withAlpha(lighter(shade, 0.3), 0.9), darker(col, 0.4), 3);
        }
        if (picture % 3 != 0) {
            for (int s : {-1, 1}) {
                cairo_move_to(cr, 0, -580);
                cairo_curve_to(cr, s * 90, -640, s * 110, -540, s * 80, -520);
                cairo_curve_to(cr, s * 60, -500, s * 20, -560, 0, -580);
                cairo_close_path(cr);
                c.fillOutlined(lighter(col, 0.2), darker(col, 0.1), darker(col, 0.5), 3);
            }
        }
        return;
    }
    // The outline is built once for the fill and again for the clip. The clip holds the pattern
    // and gloss inside the gown, and the restore lifts it before the sash and straps, which reach
    // past the outline.
    gownPath(c, shape, hem, hemHalf, !longDress);
    c.fillOutlined(lighter(col, 0.35), darker(col, 0.08), darker(col, 0.5), 3.5);
    cairo_save(cr);
    gownPath(c, shape, hem, hemHalf, !longDress);
    cairo_clip(cr);
    // Since 7 leaves 1 when divided by 6, the kind goes up by one with each picture, and short
    // gowns are three kinds ahead. Picture 1 has pleats when long, (7 + 0) % 6 = 1, and ruffles
    // when short, (7 + 3) % 6 = 4.
    pattern(c, (picture * 7 + (longDress ? 0 : 3)) % 6, col, hem, hemHalf, picture * 13 + p.number);
    c.gloss(-30, -640, 20, 60, 0.45);
    c.gloss(-hemHalf * 0.4, hem + 160, hemHalf * 0.25, 120, 0.3);
    cairo_restore(cr);
    // sash at the waist
    double waist = shape == 3 ? -640 : -562;
    c.roundRect(-56, waist - 10, 112, 20, 10);
    c.fillOutlined(lighter(col, 0.5), lighter(col, 0.2), darker(col, 0.45), 2);
    // Odd pictures are A-line or mermaid gowns, so just those two shapes get straps.
    if (picture % 2) {
        // shoulder straps
        for (int s : {-1, 1}) {
            cairo_move_to(cr, s * 50, -708);
            cairo_curve_to(cr, s * 66, -730, s * 76, -736, s * 80, -732);
            c.stroke(darker(col, 0.1), 8);
        }
    }
    // The clasp borrows the colour of the item five further on, to set it apart from the gown.
    gem(c, 0, waist, 8, lighter(itemColor(picture + 5, p, 0.6, 1.0), 0.1), picture);
}

void shoe(Canvas& c, int item, int side, const PrincessStyle& p) {
    sided(c, side, [&] {
        cairo_t* cr = c.cr();
        Color col = itemColor(item, p, 0.5, 0.96);
        bool heel = item % 2 == 0;
        // a pump seen from the side, toe turned outwards, heel under the ankle
        if (heel) {
            cairo_move_to(cr, -22, -20);
            cairo_line_to(cr, -12, 0);
            cairo_line_to(cr, -6, 0);
            cairo_line_to(cr, -10, -22);
            cairo_close_path(cr);
            c.fillOutlined(darker(col, 0.1), darker(col, 0.3), darker(col, 0.55), 2);
        }
        // With a heel, the back of the shoe and its opening rise by 10 while the toe stays on the
        // ground. The heel was drawn first so that the shoe covers its top.
        double lift = heel ? 10 : 0;
        cairo_move_to(cr, -80, -6);
        cairo_curve_to(cr, -82, -18, -70, -26, -56, -30);
        cairo_curve_to(cr, -44, -34, -36, -42 - lift, -24, -48 - lift);
        cairo_curve_to(cr, -14, -52 - lift, -4, -44 - lift, -4, -30 - lift);
        cairo_curve_to(cr, -6, -20, -14, -10 - lift * 0.3, -30, -6);
        cairo_curve_to(cr, -50, -2, -70, 0, -80, -6);
        cairo_close_path(cr);
        c.fillOutlined(lighter(col, 0.4), darker(col, 0.12), darker(col, 0.55), 2.5);
        // the opening
        c.ellipse(-22, -40 - lift, 14, 6);
        c.fill(darker(col, 0.45));
        if (item % 3 == 0) {
            c.heart(-56, -22, 8);
            c.fill(lighter(itemColor(item + 3, p, 0.6, 1.0), 0.1));
        } else if (item % 3 == 1) {
            for (int s : {-1, 1}) {
                c.ellipse(-54 + s * 7, -24, 7, 4.5);
                c.fillOutlined(lighter(col, 0.6), lighter(col, 0.3), darker(col, 0.4), 1.2);
            }
            c.ellipse(-54, -24, 3, 3);
            c.fill(darker(col, 0.3));
        } else {
            c.star(-54, -22, 8, 3.5, 5);
            c.fill(rgb(255, 244, 180));
        }
        c.gloss(-66, -18, 10, 4, 0.7);
    });
}

void bouquet(Canvas& c, int item, const PrincessStyle& p) {
    cairo_t* cr = c.cr();
    Color col = itemColor(item, p, 0.5, 0.97);
    // stems and a ribbon
    for (int i = -2; i <= 2; ++i) {
        // The stems are 6 apart at the top and 10 apart at the bottom. They are painted first
        // because the ribbon, leaves and flowers lie over them.
        cairo_move_to(cr, i * 6, -500);
        cairo_line_to(cr, i * 10, -410);
        c.stroke(rgb(110, 170, 100), 6);
    }
    c.roundRect(-22, -470, 44, 22, 8);
    c.fillOutlined(lighter(col, 0.4), col, darker(col, 0.4), 2);
    // leaves
    for (int s : {-1, 1}) {
        c.petal(0, -520, 70, 20, s * 1.1);
        c.fillOutlined(rgb(170, 220, 150), rgb(110, 180, 110), rgb(70, 130, 80), 2);
    }
    // Five to seven flowers stand on a flat ellipse, 46 wide and 30 high from its centre; item 1
    // has six, 60 degrees apart. Adding `a` to the petal angle turns each flower by its own place
    // in the ring.
    int flowers = 5 + item % 3;
    for (int f = 0; f < flowers; ++f) {
        double a = 2 * M_PI * f / flowers;
        double x = std::cos(a) * 46, y = -540 + std::sin(a) * 30;
        Color fc = f % 2 ? col : mix(col, rgb(255, 255, 255), 0.6);
        int petals = 5 + (item % 2);
        for (int k = 0; k < petals; ++k) c.petal(x, y, 26, 14, k * 2 * M_PI / petals + a);
        c.fillOutlined(lighter(fc, 0.3), fc, darker(fc, 0.45), 2);
        c.ellipse(x, y, 7, 7);
        c.fill(item % 2 ? rgb(255, 220, 100) : rgb(255, 250, 240));
    }
    // The middle flower is painted last so that it covers the inner petals of the ring.
    for (int k = 0; k < 6; ++k) c.petal(0, -548, 30, 16, k * M_PI / 3);
    c.fillOutlined(lighter(col, 0.5), lighter(col, 0.1), darker(col, 0.4), 2);
    c.ellipse(0, -548, 9, 9);
    c.fill(rgb(255, 224, 110));
}

} // namespace draw
} // namespace content
