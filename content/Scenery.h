// Scene pictures shared between the scenery writer, the characters and the layouts.
#pragma once

#include "Canvas.h"
#include "Princess.h"

namespace content {

// Where each show-scene decoration stands (design coordinates, centre) and its picture size.
struct DecorationPlace {
    double x, y;
    int w, h;
};
constexpr int kDecorations = 10;
constexpr int kObjects = 12;
constexpr int kMusicTracks = 5;
constexpr int kPrinces = 3;
constexpr int kShowParticles = 10;
const DecorationPlace& decorationPlace(int item);

// Backgrounds are painted at half the design size and shown at scale 2.
constexpr double kBackgroundScale = 2.0;

// A round rose bush at (x, y), drawn with y down.
void roseBush(Canvas& c, double x, double y, double s, const Color& rose);

// Paints prince n (1..3) in world units with y down: whole figure or only head and shoulders.
void drawPrince(Canvas& c, int n, bool bust);

} // namespace content
