// Who the princesses are and where their pictures sit on the skeleton.
#include <cmath>

#include "Princess.h"

namespace content {

// Holds the fixed tables that the drawing code looks things up in: the princesses' styles, their
// hair items and the attachment boxes. The two lookup functions return references to
// function-local statics, which are built on first use and live until the program ends, so callers
// may keep pointers into them. Only itemColor computes its answer, from the princess's hue and the
// item number.
const std::vector<PrincessStyle>& princesses() {
    static const std::vector<PrincessStyle> list = {
        {1,
         "01_princessNormal",
         "princessNormal",
         rgb(255, 222, 200),
         {rgb(250, 206, 110), rgb(168, 104, 68), rgb(236, 150, 110)},
         rgb(255, 150, 160),
         false,
         0,
         {1, 1, 0, 2, 1, 7, 0, 0, 0, 0, 0, 0, 1, 1, 0}},
        {3,
         "03_princessSnow",
         "princessSnow",
         rgb(255, 238, 234),
         {rgb(238, 240, 252), rgb(168, 208, 246), rgb(206, 186, 236)},
         rgb(250, 170, 200),
         false,
         200,
         {6, 10, 0, 1, 2, 15, 0, 0, 0, 0, 0, 0, 2, 2, 0}},
        {4,
         "04_princessFairy",
         "princessFairy",
         rgb(236, 190, 152),
         {rgb(246, 150, 196), rgb(176, 146, 232), rgb(130, 212, 190)},
         rgb(240, 120, 140),
         true,
         300,
         {3, 5, 4, 0, 3, 6, 0, 0, 0, 1, 0, 0, 4, 3, 0}},
    };
    return list;
}

// The position in a table is the item number minus one, so reordering rows renumbers the items. In
// each table the picture sets run from 1 to its length without repeats, and the style follows from
// the set: with 5 styles, set 14 is style (14 - 1) % 5 + 1 = 4 in the third colour. A number other
// than 3 or 4 gets the first table.
const std::vector<HairRow>& hairRows(int princess) {
    static const std::vector<HairRow> normal = {{10, 5}, {5, 5},  {15, 5}, {4, 4},  {9, 4},
                                                {14, 4}, {1, 1},  {11, 1}, {6, 1},  {7, 2},
                                                {2, 2},  {12, 2}, {8, 3},  {13, 3}, {3, 3}};
    static const std::vector<HairRow> snow = {{7, 1}, {13, 1}, {1, 1},  {8, 2},  {14, 2}, {2, 2},
                                              {5, 5}, {17, 5}, {11, 5}, {10, 4}, {16, 4}, {4, 4},
                                              {9, 3}, {15, 3}, {3, 3},  {12, 6}, {18, 6}, {6, 6}};
    static const std::vector<HairRow> fairy = {{13, 3}, {3, 3}, {8, 3},  {7, 2},  {12, 2},
                                               {2, 2},  {1, 1}, {11, 1}, {6, 1},  {9, 4},
                                               {14, 4}, {4, 4}, {10, 5}, {15, 5}, {5, 5}};
    if (princess == 3) return snow;
    if (princess == 4) return fairy;
    return normal;
}

Color itemColor(int item, const PrincessStyle& p, double saturation, double value) {
    // Golden-angle steps keep neighbouring items far apart on the colour wheel.
    double hue = std::fmod(p.hue + (item - 1) * 137.5 + 330, 360.0);
    // For a princess with hue 0, items 1, 2 and 3 get the hues 330, 107.5 and 245.
    return hsv(hue, saturation, value);
}

namespace geo {
// Each box is centre x, centre y, width and height, with y up. legL thus covers x from -76 to 4
// and y from 0 to 480, while the drawing code paints that leg at negative y. A piece drawn outside
// its box doesn't match its attachment, so change both together.
const Box wings{0, 720, 560, 440};
const Box dressLongH{0, 330, 540, 660};
const Box dressShortH{0, 440, 460, 360};
const Box legL{-36, 240, 80, 480};
const Box legR{36, 240, 80, 480};
const Box shoeL{-40, 30, 84, 64};
const Box shoeR{40, 30, 84, 64};
const Box body{0, 625, 200, 360};
const Box dressShort{0, 500, 380, 400};
const Box dressLong{0, 355, 460, 710};
const Box necklace{0, 752, 124, 84};
const Box armL{-72, 615, 110, 290};
const Box armR{72, 615, 110, 290};
const Box braceletL{-56, 532, 50, 36};
const Box braceletR{56, 532, 50, 36};
const Box bouquet{0, 500, 200, 220};
const Box head{0, 925, 264, 300};
const Box blush{0, 880, 200, 60};
const Box earingsL{-116, 850, 40, 70};
const Box earingsR{116, 850, 40, 70};
const Box eyeShadowL{-46, 928, 80, 44};
const Box eyeShadowR{46, 928, 80, 44};
const Box eyeL{-46, 915, 70, 54};
const Box eyeR{46, 915, 70, 54};
const Box mascaraL{-46, 920, 88, 58};
const Box mascaraR{46, 920, 88, 58};
const Box eyeBrowL{-48, 962, 72, 26};
const Box eyeBrowR{48, 962, 72, 26};
const Box lip{0, 852, 60, 34};
const Box hairFront1{0, 1010, 300, 240};
const Box hairFront2{0, 830, 360, 440};
const Box hairBack1{0, 800, 400, 640};
const Box hairBack2{0, 1000, 320, 300};
const Box tiara{0, 1078, 180, 90};
const Box tiaraH{0, 1062, 240, 90};
const Box veil{0, 700, 460, 760};

Box mirror(const Box& b) {
    // Only the centre changes sign, which suffices because boxes are stored by centre: armL at -72
    // lands on armR at 72.
    return {-b.cx, b.cy, b.w, b.h};
}
} // namespace geo

} // namespace content
