// The three princesses: who they are (folder, skin, hair colours), where each slot of their
// skeletons lies, and the writers of their skeletons and item pictures.
#pragma once

#include <string>
#include <vector>

#include "Canvas.h"
#include "Skeleton.h"

namespace content {

struct PrincessStyle {
    int number;         // 1, 3 or 4
    const char* folder; // "01_princessNormal" ...
    const char* key;    // "princessNormal" ...
    Color skin;
    Color hair[3]; // the three colours of every hairstyle's picture sets
    Color cheek;
    bool wings;
    double hue; // shifts the item colours so each princess has her own set
    // Item numbers (from 1; 0 for nothing worn) of her first look, in the order of the parts
    // eyeBrow, eye, eyeShadow, mascara, lip, hair, tiara, veil, earings, necklace, bracelet,
    // dressLong, dressShort, shoe, bouquet.
    int firstLook[15];
};

const std::vector<PrincessStyle>& princesses();

// (picture set, hairstyle) of hair items 1, 2, ... of a princess.
struct HairRow {
    int pictureSet;
    int style;
};
const std::vector<HairRow>& hairRows(int princess);

// Number of items of the categories without a table.
constexpr int kItemsPerCategory = 10;
constexpr int kDressPictures = 15;
constexpr int kHairStyles = 6;

// World boxes of the attachments (skeleton units, y up, the feet at the origin).
namespace geo {
extern const Box wings, dressLongH, dressShortH, legL, legR, shoeL, shoeR, body, dressShort, dressLong,
    necklace, armL, armR, braceletL, braceletR, bouquet, head, blush, earingsL, earingsR, eyeShadowL,
    eyeShadowR, eyeL, eyeR, mascaraL, mascaraR, eyeBrowL, eyeBrowR, lip, hairFront1, hairFront2, hairBack1,
    hairBack2, tiara, tiaraH, veil;
Box mirror(const Box& b);
} // namespace geo

// Pixels per skeleton unit of each kind of picture.
constexpr double kFaceDensity = 1.0;
constexpr double kHairDensity = 0.75;
constexpr double kBodyDensity = 0.5;

// Writers (each writes every file of its kind for one princess).
void writePrincessSkeletons(const PrincessStyle& p);
void writeMakeupItems(const PrincessStyle& p);
void writeDressupItems(const PrincessStyle& p);

// Drawing pieces shared by skeletons, items and thumbnails. All draw in world units with
// y down (the drawing y is minus the skeleton y).
namespace draw {
void face(Canvas& c, const PrincessStyle& p);
void bodySkin(Canvas& c, const PrincessStyle& p);
void leg(Canvas& c, const PrincessStyle& p, int side);
void arm(Canvas& c, const PrincessStyle& p, int side);
void wings(Canvas& c, const PrincessStyle& p);
void eye(Canvas& c, int item, int side, const PrincessStyle& p);
void eyeBrow(Canvas& c, int item, int side, const PrincessStyle& p);
void eyeShadow(Canvas& c, int item, int side, int frame, const PrincessStyle& p);
void mascara(Canvas& c, int item, int side, int frame, const PrincessStyle& p);
void lip(Canvas& c, int item, int frame, const PrincessStyle& p);
void blush(Canvas& c, const PrincessStyle& p);
// Hair piece k (1, 2 front; 3, 4 back) of hairstyle `style` in colour `colour`.
void hairPiece(Canvas& c, int style, int piece, const Color& colour);
void tiara(Canvas& c, int item, bool back, const PrincessStyle& p);
void veil(Canvas& c, int item, const PrincessStyle& p);
void earring(Canvas& c, int item, int side, const PrincessStyle& p);
void necklace(Canvas& c, int item, const PrincessStyle& p);
void bracelet(Canvas& c, int item, int side, const PrincessStyle& p);
void dress(Canvas& c, int picture, bool longDress, bool back, const PrincessStyle& p);
void shoe(Canvas& c, int item, int side, const PrincessStyle& p);
void bouquet(Canvas& c, int item, const PrincessStyle& p);
} // namespace draw

// The colour of item `item` (from 1) of a category: pastel, different from its neighbours.
Color itemColor(int item, const PrincessStyle& p, double saturation = 0.45, double value = 0.97);

} // namespace content
