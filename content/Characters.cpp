// The princes and the animated title pieces: prince skeletons, the welcome flower and logo, and
// the pointing hint of the selection pages.
#include <cmath>

#include "Pack.h"
#include "Scenery.h"
#include "Tree.h"

namespace content {

namespace {

// The looks are filled in by position, so the order of the fields matters. cape also colours the
// sash and the crown's stone, and trim the buttons, shoulders, belt, cuffs and crown. hairStyle
// picks the hairline in princeHair.
struct PrinceLook {
    Color jacket, trim, hair, skin, cape;
    int hairStyle;
};

// n counts from 1 and must not be lower; past kPrinces it starts again with the first look. The
// table is static, so the returned reference stays valid for the painters that capture it.
const PrinceLook& princeLook(int n) {
    static const PrinceLook looks[kPrinces] = {
        {rgb(110, 140, 220), rgb(250, 210, 110), rgb(248, 214, 120), rgb(255, 222, 200), rgb(200, 60, 90), 1},
        {rgb(250, 250, 255), rgb(240, 190, 90), rgb(110, 70, 50), rgb(240, 200, 170), rgb(110, 140, 220), 2},
        {rgb(180, 70, 110), rgb(250, 220, 140), rgb(50, 40, 60), rgb(220, 170, 130), rgb(90, 70, 150), 3},
    };
    return looks[(n - 1) % kPrinces];
}

// Keys are stored in the order given, so callers list them by rising time.
J keys(std::initializer_list<J> list) {
    J a = J::array();
    for (const auto& k : list) a.push(k);
    return a;
}

// Shrinks centre and size together. The painters keep working in full-size coordinates, and just
// the placement in the skeleton uses the smaller box.
Box scaled(const Box& b, double k) {
    return {b.cx * k, b.cy * k, b.w * k, b.h * k};
}

// All prince painters share one coordinate system: the origin is on the ground between the feet
// and y grows downward, so the body has negative y and the crown's tip is at -1126. The boxes in
// writePrince count upward instead: the cape's, centred at 430 and 680 high, covers 90 to 770,
// which is -90 to -770 here.
void princeCape(Canvas& c, const PrinceLook& l) {
    cairo_t* cr = c.cr();
    cairo_move_to(cr, -90, -740);
    cairo_curve_to(cr, -150, -600, -170, -300, -160, -120);
    cairo_curve_to(cr, -60, -100, 60, -100, 160, -120);
    cairo_curve_to(cr, 170, -300, 150, -600, 90, -740);
    cairo_close_path(cr);
    c.fillOutlined(lighter(l.cape, 0.2), darker(l.cape, 0.15), darker(l.cape, 0.5), 4);
}

// The boot begins at -160 and covers the trouser leg, which ends at -60; the foot then covers the
// boot's end. The colours are the same for each prince, and the look is taken so that the
// signature matches the other painters.
void princeLegs(Canvas& c, const PrinceLook& l) {
    for (int s : {-1, 1}) {
        c.roundRect(s * 38 - 30, -480, 60, 420, 20);
        c.fillOutlined(rgb(250, 250, 255), rgb(220, 222, 236), rgb(150, 150, 180), 3);
        c.roundRect(s * 40 - 34, -160, 68, 150, 18);
        c.fillOutlined(rgb(120, 90, 90), rgb(80, 60, 70), rgb(50, 40, 50), 3);
        c.ellipse(s * 46, -16, 42, 18);
        c.fillOutlined(rgb(120, 90, 90), rgb(80, 60, 70), rgb(50, 40, 50), 3);
    }
    (void)l;
}

void princeBody(Canvas& c, const PrinceLook& l) {
    cairo_t* cr = c.cr();
    // The neck goes first: the jacket covers its lower end, and the head, painted later, its upper
    // end, because the chin reaches down to -803 and the neck begins at -820.
    c.roundRect(-26, -820, 52, 90, 14);
    c.fillOutlined(darker(l.skin, 0.1), l.skin, darker(l.skin, 0.45), 3);
    cairo_move_to(cr, -40, -752);
    cairo_curve_to(cr, -80, -750, -100, -740, -100, -700);
    cairo_line_to(cr, -84, -440);
    cairo_curve_to(cr, -40, -420, 40, -420, 84, -440);
    cairo_line_to(cr, 100, -700);
    cairo_curve_to(cr, 100, -740, 80, -750, 40, -752);
    cairo_close_path(cr);
    c.fillOutlined(lighter(l.jacket, 0.25), darker(l.jacket, 0.1), darker(l.jacket, 0.55), 4);
    // sash, buttons, epaulettes
    cairo_move_to(cr, -80, -720);
    cairo_line_to(cr, 70, -480);
    // The sash is a single thick line, stroked before the buttons so that they stay visible where
    // it crosses them.
    c.stroke(withAlpha(l.cape, 0.9), 22);
    for (int i = 0; i < 4; ++i) {
        c.ellipse(-18, -700 + i * 60, 7, 7);
        c.fillOutlined(lighter(l.trim, 0.3), l.trim, darker(l.trim, 0.5), 2);
    }
    for (int s : {-1, 1}) {
        c.roundRect(s * 92 - 26, -760, 52, 26, 12);
        c.fillOutlined(lighter(l.trim, 0.3), l.trim, darker(l.trim, 0.5), 2);
    }
    c.roundRect(-86, -470, 172, 26, 10);
    c.fillOutlined(lighter(l.trim, 0.3), l.trim, darker(l.trim, 0.5), 2);
}

// One arm is drawn and the x axis flipped for the other, so side must be 1 or -1; a 0 would make
// the scale unusable. The restore at the end keeps the flip from reaching later pieces.
void princeArm(Canvas& c, const PrinceLook& l, int side) {
    cairo_save(c.cr());
    cairo_scale(c.cr(), side, 1);
    c.roundRect(88, -740, 44, 270, 20);
    c.fillOutlined(lighter(l.jacket, 0.2), darker(l.jacket, 0.1), darker(l.jacket, 0.55), 3);
    c.roundRect(86, -500, 48, 22, 8);
    c.fill(l.trim);
    c.ellipse(110, -460, 20, 22);
    c.fillOutlined(lighter(l.skin, 0.1), l.skin, darker(l.skin, 0.45), 3);
    cairo_restore(c.cr());
}

void princeHead(Canvas& c, const PrinceLook& l) {
    cairo_t* cr = c.cr();
    // The ears come before the face, which covers their inner parts: they start 82 units from the
    // middle and the face reaches 102.
    for (int s : {-1, 1}) {
        c.ellipse(s * 100, -915, 18, 26);
        c.fillOutlined(l.skin, darker(l.skin, 0.1), darker(l.skin, 0.45), 3);
    }
    c.ellipse(0, -925, 102, 122);
    c.fillOutlined(lighter(l.skin, 0.2), darker(l.skin, 0.05), darker(l.skin, 0.45), 4);
    for (int s : {-1, 1}) {
        c.ellipse(s * 40, -918, 13, 17);
        c.fill(rgb(60, 50, 80));
        // The highlight is shifted 4 units left in both eyes, not mirrored, so the light seems to
        // come from one side.
        c.ellipse(s * 40 - 4, -924, 5, 5);
        c.fill(rgb(255, 255, 255));
        cairo_move_to(cr, s * 22, -952);
        cairo_line_to(cr, s * 60, -956);
        c.stroke(darker(l.hair, 0.4), 7);
    }
    // With y downward the angles from 0.3 to pi - 0.3 run through the lower half of the circle,
    // which makes a smile. The stroke before it has emptied the path, so no line leads to the
    // mouth.
    cairo_arc(cr, 0, -870, 26, 0.3, M_PI - 0.3);
    c.stroke(rgb(200, 90, 100), 5);
    for (int s : {-1, 1}) {
        c.ellipse(s * 62, -878, 18, 9);
        c.fill(rgb(250, 150, 160, 0.35));
    }
}

// The outer contour runs from the left temple over the top to the right one, and each style then
// adds its own hairline back to the left. A new style must also end near x = -90 so that closing
// the path makes a short edge at the temple.
void princeHair(Canvas& c, const PrinceLook& l) {
    cairo_t* cr = c.cr();
    cairo_move_to(cr, -108, -900);
    cairo_curve_to(cr, -120, -1050, -60, -1070, 0, -1070);
    cairo_curve_to(cr, 60, -1070, 120, -1050, 108, -900);
    if (l.hairStyle == 1) {
        cairo_line_to(cr, 90, -960);
        cairo_curve_to(cr, 40, -1000, -40, -990, -90, -960);
    } else if (l.hairStyle == 2) {
        cairo_line_to(cr, 96, -980);
        cairo_curve_to(cr, 20, -1020, -30, -960, -96, -950);
    } else {
        // The fringe has five teeth across 192 units, 38.4 each: the tips lie at 57.6, 19.2,
        // -19.2, -57.6 and -96, with a notch 30 units higher before each.
        for (int i = 0; i < 5; ++i) {
            double x = 96 - (i + 1) * 38.4;
            cairo_line_to(cr, x + 19, -990);
            cairo_line_to(cr, x, -960);
        }
    }
    cairo_close_path(cr);
    c.fillOutlined(lighter(l.hair, 0.25), darker(l.hair, 0.1), darker(l.hair, 0.5), 4);
    c.gloss(-30, -1040, 40, 14, 0.5);
}

void princeCrown(Canvas& c, const PrinceLook& l) {
    cairo_t* cr = c.cr();
    // The lower edge at -1050 lies below the hair's top at -1070, so the crown sits in the hair
    // when it is drawn after it.
    cairo_move_to(cr, -56, -1050);
    cairo_line_to(cr, -60, -1110);
    cairo_line_to(cr, -30, -1080);
    cairo_line_to(cr, 0, -1126);
    cairo_line_to(cr, 30, -1080);
    cairo_line_to(cr, 60, -1110);
    cairo_line_to(cr, 56, -1050);
    cairo_close_path(cr);
    c.fillOutlined(rgb(255, 236, 150), l.trim, darker(l.trim, 0.5), 3);
    c.ellipse(0, -1074, 9, 9);
    c.fill(l.cape);
}

} // namespace

// Paints the whole figure in one picture, back to front, in the coordinates described at
// princeCape; the caller sets the transform that brings them into its canvas. A bust leaves out
// cape, legs and arms but still has the jacket down to the belt.
void drawPrince(Canvas& c, int n, bool bust) {
    const PrinceLook& l = princeLook(n);
    if (!bust) {
        princeCape(c, l);
        princeLegs(c, l);
    }
    princeBody(c, l);
    if (!bust) {
        princeArm(c, l, -1);
        princeArm(c, l, 1);
    }
    princeHead(c, l);
    princeHair(c, l);
    princeCrown(c, l);
}

namespace {

// Princes are drawn at the princess's proportions and shrunk, so at the show scene's scale of
// 0.85 they stand a little taller than her.
constexpr double kPrinceScale = 0.68;

// Builds the skeleton from the same painters as drawPrince, one picture for each piece, so that
// the bones can move them separately. Boxes are written in full-size units with y upward; bones,
// placed boxes and the final size are multiplied by k.
void writePrince(int n) {
    const PrinceLook& l = princeLook(n);
    std::string base = format("prince%02d", n);
    SkeletonBuilder s(base);
    double k = kPrinceScale;
    s.bone("root", "", 0, 0);
    s.bone("hip", "root", 0, 470 * k);
    s.bone("chest", "hip", 0, 660 * k);
    s.bone("head", "chest", 0, 930 * k);
    // The arm's pivot is near the top of the sleeve, which is painted from -740, so the arm swings
    // from the shoulder.
    s.bone("armL", "chest", -110 * k, 730 * k);
    s.bone("armR", "chest", 110 * k, 730 * k);
    struct Piece {
        const char* slot;
        const char* bone;
        Box box;
        Painter paint;
    };
    // The pieces are listed back to front in the same order as in drawPrince; a change in one
    // belongs in the other too.
    const Piece pieces[] = {
        {"cape", "chest", {0, 430, 360, 680}, [&](Canvas& c) { princeCape(c, l); }},
        {"legs", "hip", {0, 250, 200, 500}, [&](Canvas& c) { princeLegs(c, l); }},
        {"body", "chest", {0, 630, 220, 400}, [&](Canvas& c) { princeBody(c, l); }},
        {"armL", "armL", {-110, 600, 70, 300}, [&](Canvas& c) { princeArm(c, l, -1); }},
        {"armR", "armR", {110, 600, 70, 300}, [&](Canvas& c) { princeArm(c, l, 1); }},
        {"head", "head", {0, 925, 250, 260}, [&](Canvas& c) { princeHead(c, l); }},
        {"hair", "head", {0, 990, 240, 190}, [&](Canvas& c) { princeHair(c, l); }},
        {"crown", "head", {0, 1088, 130, 90}, [&](Canvas& c) { princeCrown(c, l); }},
    };
    for (const auto& piece : pieces) {
        s.slot(piece.slot, piece.bone, piece.slot);
        // The painter gets the unscaled box because it draws at full size, while the skeleton gets
        // the scaled one. The legs' centre at 250 thus becomes 170.
        s.region("default", piece.slot, piece.slot, piece.slot, scaled(piece.box, k),
                 paintBox(piece.box, 0.6, piece.paint));
    }
    J a = J::object();
    // b refers into a, so all tracks must be added before a is moved into the animations.
    J& b = a["bones"];
    b["hip"].set("translate",
                 keys({translateKey(0, 0, 0), translateKey(1.6, 0, 4), translateKey(3.2, 0, 0)}));
    b["chest"].set("rotate", keys({rotateKey(0, 0), rotateKey(1.6, -1.5), rotateKey(3.2, 0)}));
    b["head"].set("rotate",
                  keys({rotateKey(0, 0), rotateKey(0.8, 3), rotateKey(2.4, -2), rotateKey(3.2, 0)}));
    // The arms turn by opposite angles, so they move as mirror images. The first and last keys of
    // each track are equal and all tracks end at 3.2, so the loop closes without a jump.
    b["armL"].set("rotate", keys({rotateKey(0, 0), rotateKey(1.6, 3), rotateKey(3.2, 0)}));
    b["armR"].set("rotate", keys({rotateKey(0, 0), rotateKey(1.6, -3), rotateKey(3.2, 0)}));
    s.animations().set("aniIdle", std::move(a));
    s.write("game/skeleton/" + base, base, 320 * k, 1150 * k);
}

// All petals hang on the bloom bone and share its position, so scaling the bloom opens the whole
// flower, while each petal can still turn about the flower's centre.
void writeFlower() {
    SkeletonBuilder s("flower");
    s.bone("root", "", 0, 0);
    s.bone("bloom", "root", 0, 230);
    const int petals = 6;
    for (int i = 1; i <= petals; ++i) s.bone(format("petal%d", i), "bloom", 0, 230);
    s.slot("leaves", "root", "leaves");
    Box leaves{0, 110, 360, 230};
    s.region("default", "leaves", "leaves", "leaves", leaves, paintBox(leaves, 0.8, [](Canvas& c) {
                 cairo_move_to(c.cr(), 0, -230);
                 cairo_line_to(c.cr(), 0, -10);
                 c.stroke(rgb(110, 180, 110), 12);
                 for (int side : {-1, 1}) {
                     c.petal(0, -60, 150, 40, side * 1.2);
                     c.fillOutlined(rgb(180, 236, 160), rgb(110, 190, 120), rgb(70, 140, 90), 4);
                 }
             }));
    // Each petal is painted at its own angle into the same box centred on the pivot, so none needs
    // an offset of its own. A petal is 180 long and fits the box's half size of 190.
    Box bloom{0, 230, 380, 380};
    for (int i = 1; i <= petals; ++i) {
        std::string name = format("petal%d", i);
        s.slot(name, name, name);
        double angle = (i - 1) * 2 * M_PI / petals;
        // The two pinks alternate. With an even number of petals the last and the first also
        // differ.
        Color col = i % 2 ? rgb(255, 170, 206) : rgb(255, 206, 226);
        s.region("default", name, name, name, bloom, paintBox(bloom, 0.8, [=](Canvas& c) {
                     c.petal(0, -230, 180, 80, angle);
                     c.fillOutlined(lighter(col, 0.4), col, rgb(220, 100, 150), 4);
                     c.petal(0, -230, 120, 40, angle);
                     c.fill(rgb(255, 255, 255, 0.35));
                 }));
    }
    // Added after the petals so that the centre covers the point where they meet.
    s.slot("centre", "bloom", "centre");
    Box centre{0, 230, 110, 110};
    s.region("default", "centre", "centre", "centre", centre, paintBox(centre, 0.8, [](Canvas& c) {
                 c.ellipse(0, -230, 50, 50);
                 c.fillOutlined(rgb(255, 246, 170), rgb(250, 200, 90), rgb(210, 150, 60), 4);
                 c.heart(0, -232, 26);
                 c.fill(rgb(255, 150, 186));
                 c.gloss(-14, -246, 16, 8, 0.8);
             }));
    // The bloom grows past its size to 1.15 and settles at 1. The petals end at rotation 0, so
    // this animation finishes in the pose that aniIdle starts from.
    J action = J::object();
    action["bones"]["bloom"].set(
        "scale", keys({scaleKey(0, 0.05, 0.05), scaleKey(0.7, 1.15, 1.15), scaleKey(1.0, 1, 1)}));
    J idle = J::object();
    idle["bones"]["bloom"].set("scale",
                               keys({scaleKey(0, 1, 1), scaleKey(1.2, 1.04, 1.04), scaleKey(2.4, 1, 1)}));
    for (int i = 1; i <= petals; ++i) {
        std::string name = format("petal%d", i);
        // The second key holds the petal at -40 until its turn: petal 1 opens from 0.48 to 0.95,
        // petal 6 from 0.88 to 1.2. The hold grows faster than the end time, and the keys stay in
        // order while i is below 17.
        action["bones"][name].set("rotate", keys({rotateKey(0, -40), rotateKey(0.4 + i * 0.08, -40),
                                                  rotateKey(0.9 + i * 0.05, 0)}));
        // Neighbouring petals sway in opposite directions.
        double swing = i % 2 ? 4 : -4;
        idle["bones"][name].set("rotate", keys({rotateKey(0, 0), rotateKey(1.2, swing), rotateKey(2.4, 0)}));
    }
    s.animations().set("aniAction", std::move(action));
    s.animations().set("aniIdle", std::move(idle));
    s.write("game/skeleton/flower", "flower", 380, 440);
}

void writeLogo() {
    SkeletonBuilder s("logo");
    s.bone("root", "", 0, 0);
    s.bone("title", "root", 0, 0);
    s.bone("heart", "root", 0, 120);
    s.bone("spark1", "root", -330, 70);
    s.bone("spark2", "root", 330, -50);
    s.bone("spark3", "root", 230, 90);
    s.slot("heart", "heart", "heart");
    Box heart{0, 130, 130, 120};
    s.region("default", "heart", "heart", "heart", heart, paintBox(heart, 1, [](Canvas& c) {
                 c.heart(0, -130, 50);
                 c.fillOutlined(rgb(255, 190, 216), rgb(246, 100, 156), rgb(196, 50, 110), 5);
                 c.gloss(-20, -150, 16, 10, 0.8);
             }));
    s.slot("title", "title", "title");
    Box title{0, 0, 780, 200};
    s.region("default", "title", "title", "title", title, paintBox(title, 1, [](Canvas& c) {
                 c.roundRect(-370, -80, 740, 160, 70);
                 c.fillOutlined(rgb(255, 255, 255, 0.85), rgb(255, 226, 240, 0.85), rgb(236, 130, 180), 5);
                 c.text("Velmora Dream", 0, 0, 80, rgb(255, 140, 190), rgb(150, 50, 110), 10);
                 // The second pass is 4 units higher, so the darker lettering below it shows along
                 // the lower edge as a shadow.
                 c.text("Velmora Dream", 0, -4, 80, rgb(255, 200, 226), rgb(255, 255, 255), 3);
             }));
    Box spark{0, 0, 70, 70};
    for (int i = 1; i <= 3; ++i) {
        std::string name = format("spark%d", i);
        s.slot(name, name, name);
        // These repeat the positions of the spark bones above and must be changed with them: each
        // star is centred on its bone and so grows and turns in place.
        double bx = i == 1 ? -330 : i == 2 ? 330 : 230, by = i == 1 ? 70 : i == 2 ? -50 : 90;
        Box at{bx, by, spark.w, spark.h};
        // The three slots share the picture name spark. Box and star move together, so the star
        // sits in the middle of its box each time.
        s.region("default", name, name, "spark", at, paintBox(at, 1, [=](Canvas& c) {
                     c.star(bx, -by, 32, 12, 4);
                     c.fillOutlined(rgb(255, 255, 220), rgb(255, 220, 120), rgb(230, 160, 60), 3);
                 }));
    }
    J action = J::object();
    action["bones"]["title"].set(
        "scale", keys({scaleKey(0, 0.2, 0.2), scaleKey(0.5, 1.12, 1.12), scaleKey(0.8, 1, 1)}));
    // The heart drops from 220 units above, goes 10 below its place and returns, settling at 0.9,
    // just after the title at 0.8.
    action["bones"]["heart"].set(
        "translate", keys({translateKey(0, 0, 220), translateKey(0.6, 0, -10), translateKey(0.9, 0, 0)}));
    J idle = J::object();
    idle["bones"]["title"].set(
        "translate", keys({translateKey(0, 0, 0), translateKey(1.0, 0, 8), translateKey(2.0, 0, 0)}));
    // The beat takes the first second and the equal keys at 1.0 and 2.0 make the pause after it.
    idle["bones"]["heart"].set("scale", keys({scaleKey(0, 1, 1), scaleKey(0.5, 1.12, 1.12),
                                              scaleKey(1.0, 1, 1), scaleKey(2.0, 1, 1)}));
    for (int i = 1; i <= 3; ++i) {
        std::string name = format("spark%d", i);
        // The second zero key keeps the spark hidden; without it the growth would begin at time 0.
        // The sparks appear from 0.6, 0.7 and 0.8 and are full at 0.95, 1.0 and 1.05.
        action["bones"][name].set("scale", keys({scaleKey(0, 0, 0), scaleKey(0.5 + i * 0.1, 0, 0),
                                                 scaleKey(0.9 + i * 0.05, 1, 1)}));
        // The sparks dim one after another, smallest at 0.5, 1.0 and 1.5.
        double t = i * 0.5;
        idle["bones"][name].set("scale", keys({scaleKey(0, 1, 1), scaleKey(t, 0.4, 0.4),
                                               scaleKey(t + 0.5, 1, 1), scaleKey(2.0, 1, 1)}));
        // A quarter turn brings a star with four points back to the same picture, so the jump from
        // 90 to 0 when the loop restarts cannot be seen.
        idle["bones"][name].set(
            "rotate", keys({rotateKey(0, 0, false), rotateKey(1.0, 45, false), rotateKey(2.0, 90, false)}));
    }
    s.animations().set("aniAction", std::move(action));
    s.animations().set("aniIdle", std::move(idle));
    s.write("game/skeleton/logo", "logo", 780, 300);
}

// The skeleton's origin is the spot being pointed at: the ring is centred on it, and the fingertip
// touches it when the hand's translation is 0.
void writeTips() {
    SkeletonBuilder s("tips");
    s.bone("root", "", 0, 0);
    s.bone("ring", "root", 0, 0);
    s.bone("hand", "root", 0, 0);
    s.slot("ring", "ring", "ring");
    Box ring{0, 0, 90, 90};
    s.region("default", "ring", "ring", "ring", ring, paintBox(ring, 1, [](Canvas& c) {
                 c.ellipse(0, 0, 38, 38);
                 c.stroke(rgb(255, 255, 255, 0.95), 6);
                 // A stroke uses up its path, so the circle is added again. The thinner pink line
                 // lies on the middle of the white one and leaves a white rim on both sides.
                 c.ellipse(0, 0, 38, 38);
                 c.stroke(rgb(246, 120, 170, 0.8), 3);
             }));
    s.slot("hand", "hand", "hand");
    Box hand{30, -50, 90, 110};
    s.region("default", "hand", "hand", "hand", hand, paintBox(hand, 1, [](Canvas& c) {
                 cairo_t* cr = c.cr();
                 // The finger is painted before the palm, which covers its lower end from about 44
                 // to 58.
                 c.roundRect(-6, 0, 20, 58, 10);
                 c.fillOutlined(rgb(255, 236, 222), rgb(250, 214, 196), rgb(190, 120, 100), 3);
                 cairo_move_to(cr, -12, 44);
                 cairo_curve_to(cr, -20, 60, -16, 90, 4, 100);
                 cairo_line_to(cr, 50, 100);
                 cairo_curve_to(cr, 66, 86, 68, 56, 58, 44);
                 cairo_curve_to(cr, 40, 38, 0, 38, -12, 44);
                 cairo_close_path(cr);
                 c.fillOutlined(rgb(255, 236, 222), rgb(250, 214, 196), rgb(190, 120, 100), 3);
             }));
    J idle = J::object();
    // The hand comes from 16 units right and below, touches at 0.4, rests until 0.6 and is back at
    // its start at 1.2.
    idle["bones"]["hand"].set("translate", keys({translateKey(0, 16, -16), translateKey(0.4, 0, 0),
                                                 translateKey(0.6, 0, 0), translateKey(1.2, 16, -16)}));
    // The ring stays small until the touch at 0.4 and then spreads. Its jump from 1.4 back to 0.2
    // at the restart is not seen, because the colour keys below make it transparent at both ends
    // of the loop.
    idle["bones"]["ring"].set(
        "scale", keys({scaleKey(0, 0.2, 0.2), scaleKey(0.4, 0.2, 0.2), scaleKey(1.2, 1.4, 1.4)}));
    J colours = J::array();
    // The last two digits are the alpha. The first element spells out its type because the list's
    // type is deduced from it, and the other two convert to it.
    for (auto [t, c] :
         {std::pair<double, const char*>{0, "ffffff00"}, {0.4, "ffffffff"}, {1.2, "ffffff00"}}) {
        J k = J::object();
        k.set("time", t);
        k.set("color", c);
        colours.push(std::move(k));
    }
    idle["slots"]["ring"].set("color", std::move(colours));
    s.animations().set("aniIdle", std::move(idle));
    s.write("game/skeleton/tips", "tips", 120, 160);
}

} // namespace

// The count starts at 1 because princeLook and the names of the prince folders expect it.
void writeCharacters() {
    for (int n = 1; n <= kPrinces; ++n) writePrince(n);
    writeFlower();
    writeLogo();
    writeTips();
}

} // namespace content
