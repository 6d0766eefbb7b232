// Writes each princess: her three skeletons (body, front hair, back hair) and every make-up and
// dress-up picture with its thumbnail.
#include <cmath>

#include "Princess.h"
#include "Thumbs.h"
#include "Tree.h"

namespace content {

namespace {

// A fresh, unpainted 2 by 2 canvas on each call. It stands in for slots that start with nothing
// worn, so they need no full-size transparent picture.
std::unique_ptr<Canvas> emptyPicture() {
    return std::make_unique<Canvas>(2, 2);
}

// The returned painter keeps a reference to the style, not a copy, so it must be used while that
// princess object is still alive.
Painter face(const PrincessStyle& p) {
    return [&p](Canvas& c) { draw::face(c, p); };
}

// Positions are points on the whole figure, not offsets from the parent: the chest's 660 lies
// above the hip's 470, and the eyes at 915 just below the head's 930. Negative x is the L side.
// Body and hair skeletons must all get this same set, because princessAnimations addresses the
// bones by name.
void boneSet(SkeletonBuilder& s) {
    s.bone("root", "", 0, 0);
    s.bone("hip", "root", 0, 470);
    s.bone("chest", "hip", 0, 660);
    s.bone("head", "chest", 0, 930);
    s.bone("eyeL", "head", -46, 915);
    s.bone("eyeR", "head", 46, 915);
    s.bone("armL", "chest", -78, 730);
    s.bone("armR", "chest", 78, 730);
    s.bone("legL", "hip", -36, 470);
    s.bone("legR", "hip", 36, 470);
}

// Order is kept as given, so callers must list their keys by rising time.
J keys(std::initializer_list<J> list) {
    J a = J::array();
    for (const auto& k : list) a.push(k);
    return a;
}

// Squashes the eye to 12% of its height and opens it again, with the closed part taking the middle
// fifth of the length. For blink(2.2, 0.2) the keys fall at 0, 2.2, 2.28, 2.32 and 2.4: open until
// 2.2, shut from 2.28 to 2.32, open again at 2.4. The keys passed false are those whose value is
// simply held until the next key.
J blink(double at, double length) {
    return keys({scaleKey(0, 1, 1, false), scaleKey(at, 1, 1), scaleKey(at + length * 0.4, 1, 0.12, false),
                 scaleKey(at + length * 0.6, 1, 0.12), scaleKey(at + length, 1, 1)});
}

// The same bone motion on all three skeletons keeps hair and body together; only the body
// carries the blink and mouth events the model listens to.
void princessAnimations(SkeletonBuilder& s, bool events) {
    // Times of the two lip events; a negative value leaves that event out, as the idle animation
    // does with both.
    struct Mouth {
        double open, close;
    };
    // Events are pushed in a fixed order and not sorted: lip open, both eyes closed, both eyes
    // open, lip closed. The list therefore rises in time only if the mouth opens no later than the
    // blink starts and closes no earlier than it ends. The calls below keep to that, for instance
    // aniHappy03 with 0.2, 1.32, 1.48 and 1.5.
    auto addEvents = [&](J& anim, double blinkAt, double blinkLength, Mouth mouth) {
        if (!events) return;
        J list = J::array();
        // The value "2" starts a changed state and "1" ends it; "1" is also the value the body
        // skeleton declares these events with, so every pair returns to the starting state.
        if (mouth.open >= 0) list.push(eventKey(mouth.open, "lip", "2"));
        list.push(eventKey(blinkAt, "eyeL", "2"));
        list.push(eventKey(blinkAt, "eyeR", "2"));
        list.push(eventKey(blinkAt + blinkLength, "eyeL", "1"));
        list.push(eventKey(blinkAt + blinkLength, "eyeR", "1"));
        if (mouth.close >= 0) list.push(eventKey(mouth.close, "lip", "1"));
        anim.set("events", std::move(list));
    };
    // Both eyes get the same track, so they cannot drift apart during a blink.
    auto eyes = [&](J& bones, J track) {
        bones["eyeL"].set("scale", track);
        bones["eyeR"].set("scale", track);
    };
    // Each block below builds one animation and moves it in here under its name. Inside a block, b
    // refers into a, so all bone tracks have to be written before a is moved away.
    J& all = s.animations();
    {
        J a = J::object();
        J& b = a["bones"];
        // Every track here starts and ends at the rest value and lasts 3, so the pose at the end
        // equals the pose at the start.
        b["hip"].set("translate",
                     keys({translateKey(0, 0, 0), translateKey(1.5, 0, 5), translateKey(3, 0, 0)}));
        b["chest"].set("rotate", keys({rotateKey(0, 0), rotateKey(1.5, 1.2), rotateKey(3, 0)}));
        b["head"].set("rotate", keys({rotateKey(0, 0), rotateKey(1.5, -2.5), rotateKey(3, 0)}));
        b["armL"].set("rotate", keys({rotateKey(0, 0), rotateKey(1.5, 2), rotateKey(3, 0)}));
        b["armR"].set("rotate", keys({rotateKey(0, 0), rotateKey(1.5, -2), rotateKey(3, 0)}));
        eyes(b, blink(2.2, 0.2));
        // The events sit slightly inside the blink: the track runs from 2.2 to 2.4, the events
        // from 2.22 to 2.22 + 0.16 = 2.38. The other animations using blink keep the same 0.02
        // margin at both ends, so change both calls together.
        addEvents(a, 2.22, 0.16, {-1, -1});
        all.set("aniIdle", std::move(a));
    }
    {
        J a = J::object();
        J& b = a["bones"];
        // The hop is over at 1.0; the extra rest key at 2.0 holds the hip still, so its track ends
        // together with those of the head and arms.
        b["hip"].set("translate", keys({translateKey(0, 0, 0), translateKey(0.5, 0, 14),
                                        translateKey(1.0, 0, 0), translateKey(2.0, 0, 0)}));
        b["head"].set("rotate",
                      keys({rotateKey(0, 0), rotateKey(0.5, 6), rotateKey(1.2, -4), rotateKey(2.0, 0)}));
        b["armL"].set("rotate", keys({rotateKey(0, 0), rotateKey(0.6, -10), rotateKey(2.0, 0)}));
        b["armR"].set("rotate", keys({rotateKey(0, 0), rotateKey(0.6, 10), rotateKey(2.0, 0)}));
        eyes(b, blink(1.0, 0.2));
        addEvents(a, 1.02, 0.16, {0.2, 1.6});
        all.set("aniAction", std::move(a));
    }
    {
        J a = J::object();
        J& b = a["bones"];
        // Two hops, the second lower: up 40 at 0.3, down at 0.6, up 30 at 0.9, down at 1.2. The
        // arms stay raised from 0.3 to 0.9, across the landing between them.
        b["hip"].set("translate",
                     keys({translateKey(0, 0, 0), translateKey(0.3, 0, 40), translateKey(0.6, 0, 0),
                           translateKey(0.9, 0, 30), translateKey(1.2, 0, 0), translateKey(1.6, 0, 0)}));
        b["armL"].set("rotate",
                      keys({rotateKey(0, 0), rotateKey(0.3, -14), rotateKey(0.9, -14), rotateKey(1.6, 0)}));
        b["armR"].set("rotate",
                      keys({rotateKey(0, 0), rotateKey(0.3, 14), rotateKey(0.9, 14), rotateKey(1.6, 0)}));
        // The eyes stay shut through both hops, from 0.2 to 1.15. blink cannot give this, since it
        // holds the closed eye for only a fifth of its length, so the keys are written out. The
        // events below cover 0.2 to 1.2, ending while the eyes reopen.
        eyes(b, keys({scaleKey(0, 1, 1, false), scaleKey(0.15, 1, 1), scaleKey(0.2, 1, 0.12, false),
                      scaleKey(1.15, 1, 0.12), scaleKey(1.25, 1, 1)}));
        addEvents(a, 0.2, 1.0, {0.1, 1.4});
        all.set("aniHappy01", std::move(a));
    }
    {
        J a = J::object();
        J& b = a["bones"];
        // The head bone hangs from the chest, so its opposite turn below nearly cancels the sway:
        // 5 from the chest and -6 from the head leave about -1, and the head stays almost upright
        // while the body swings.
        b["chest"].set("rotate",
                       keys({rotateKey(0, 0), rotateKey(0.5, 5), rotateKey(1.3, -5), rotateKey(2.0, 0)}));
        b["head"].set("rotate",
                      keys({rotateKey(0, 0), rotateKey(0.5, -6), rotateKey(1.3, 6), rotateKey(2.0, 0)}));
        eyes(b, blink(0.9, 0.2));
        addEvents(a, 0.92, 0.16, {0.3, 1.7});
        all.set("aniHappy02", std::move(a));
    }
    {
        J a = J::object();
        J& b = a["bones"];
        b["hip"].set("translate", keys({translateKey(0, 0, 0), translateKey(0.4, 0, 24),
                                        translateKey(0.8, 0, 0), translateKey(1.8, 0, 0)}));
        b["armL"].set("rotate",
                      keys({rotateKey(0, 0), rotateKey(0.4, -28), rotateKey(1.2, -28), rotateKey(1.8, 0)}));
        b["armR"].set("rotate",
                      keys({rotateKey(0, 0), rotateKey(0.4, 28), rotateKey(1.2, 28), rotateKey(1.8, 0)}));
        b["head"].set("rotate", keys({rotateKey(0, 0), rotateKey(0.6, 4), rotateKey(1.8, 0)}));
        eyes(b, blink(1.3, 0.2));
        addEvents(a, 1.32, 0.16, {0.2, 1.5});
        all.set("aniHappy03", std::move(a));
    }
    {
        J a = J::object();
        J& b = a["bones"];
        b["head"].set("translate", keys({translateKey(0, 0, 0), translateKey(0.15, 0, 10),
                                         translateKey(1.1, 0, 10), translateKey(1.4, 0, 0)}));
        b["head"].set("rotate", keys({rotateKey(0, 0), rotateKey(0.15, -4), rotateKey(1.4, 0)}));
        // The eyes widen to 1.12 by 1.2 and stay so until 1.1, in step with the lifted head.
        eyes(b, keys({scaleKey(0, 1, 1), scaleKey(0.15, 1.12, 1.2), scaleKey(1.1, 1.12, 1.2),
                      scaleKey(1.4, 1, 1)}));
        b["armL"].set("rotate", keys({rotateKey(0, 0), rotateKey(0.2, -8), rotateKey(1.4, 0)}));
        b["armR"].set("rotate", keys({rotateKey(0, 0), rotateKey(0.2, 8), rotateKey(1.4, 0)}));
        // There is no blink here, and addEvents would push eye events regardless, so the two lip
        // events are listed by hand.
        if (events) {
            J list = J::array();
            list.push(eventKey(0.1, "lip", "2"));
            list.push(eventKey(1.2, "lip", "1"));
            a.set("events", std::move(list));
        }
        all.set("aniSurprised", std::move(a));
    }
}

// The area comes before the princess, so each area directory, such as 02_makeup, holds one folder
// per princess.
std::string folderOf(const PrincessStyle& p, const char* area) {
    return format("game/%s/%s", area, p.folder);
}

// Picture sets count from 1 and are grouped by colour, a third of the table for each. With 18 rows
// there are 6 sets per colour, so sets 1 to 6 give 0, set 7 gives (7 - 1) / 6 = 1 and set 18 gives
// 2. The row count must be a non-zero multiple of three for the result to stay within 0 to 2.
int hairColourIndex(const PrincessStyle& p, int pictureSet) {
    int perColour = static_cast<int>(hairRows(p.number).size()) / 3;
    return (pictureSet - 1) / perColour;
}

// Finds the lowest set number, so the order of the table rows doesn't matter. Zero means the style
// has no row, which works as a marker because sets count from 1.
int firstPictureSet(const PrincessStyle& p, int style) {
    int best = 0;
    for (const auto& row : hairRows(p.number))
        if (row.style == style && (best == 0 || row.pictureSet < best)) best = row.pictureSet;
    return best;
}

// Pieces 1 and 2 lie in front of the face, 3 and 4 behind it. Any number other than 1 to 3 gets
// the box of piece 4.
const Box& hairBox(int piece) {
    switch (piece) {
    case 1:
        return geo::hairFront1;
    case 2:
        return geo::hairFront2;
    case 3:
        return geo::hairBack1;
    default:
        return geo::hairBack2;
    }
}

} // namespace

// Writes three skeletons into one folder: the body, then the front hair, then the back hair. They
// share bones, motion and the 400 by 1150 size, which is what lets them be laid over each other; a
// change to one of these has to reach all three.
void writePrincessSkeletons(const PrincessStyle& p) {
    std::string folder = format("game/skeleton/modle%02d", p.number);
    std::string base = format("modle%02d", p.number);
    // the setup pose shows her first look's face
    const int brow = p.firstLook[0], eye = p.firstLook[1], lip = p.firstLook[4];
    {
        // Slots are added from back to front, so the order of the calls below is the layering:
        // wings and the H halves of the dresses first, then legs, body, dress fronts and arms, and
        // the face parts after the head. Moving a call changes what covers what.
        SkeletonBuilder s(base);
        boneSet(s);
        // Slot, attachment and image share one name, so a single string identifies the part
        // throughout the skeleton.
        auto picture = [&](const char* slot, const char* bone, const Box& box, double density,
                           Painter paint) {
            s.slot(slot, bone, slot);
            s.region("default", slot, slot, slot, box, paintBox(box, density, paint));
        };
        // All unworn slots use the one image name "empty", but each keeps the full box of its
        // item. Those are the boxes writeMakeupItems and writeDressupItems paint into, so an
        // item's picture matches the place reserved for it here.
        auto empty = [&](const char* slot, const char* bone, const Box& box) {
            s.slot(slot, bone, slot);
            s.region("default", slot, slot, "empty", box, emptyPicture());
        };
        // A princess without wings gets no wings slot at all, not an empty one.
        if (p.wings)
            picture("wings", "chest", geo::wings, kBodyDensity, [&](Canvas& c) { draw::wings(c, p); });
        empty("dressLongH", "hip", geo::dressLongH);
        empty("dressShortH", "hip", geo::dressShortH);
        picture("legL", "legL", geo::legL, kBodyDensity, [&](Canvas& c) { draw::leg(c, p, -1); });
        picture("legR", "legR", geo::legR, kBodyDensity, [&](Canvas& c) { draw::leg(c, p, 1); });
        empty("shoeL", "legL", geo::shoeL);
        empty("shoeR", "legR", geo::shoeR);
        picture("body", "chest", geo::body, 0.75, [&](Canvas& c) { draw::bodySkin(c, p); });
        empty("dressShort", "hip", geo::dressShort);
        empty("dressLong", "hip", geo::dressLong);
        empty("necklace", "chest", geo::necklace);
        picture("armL", "armL", geo::armL, kBodyDensity, [&](Canvas& c) { draw::arm(c, p, -1); });
        picture("armR", "armR", geo::armR, kBodyDensity, [&](Canvas& c) { draw::arm(c, p, 1); });
        empty("braceletL", "armL", geo::braceletL);
        empty("braceletR", "armR", geo::braceletR);
        empty("bouquet", "hip", geo::bouquet);
        picture("head", "head", geo::head, kFaceDensity, face(p));
        picture("blush", "head", geo::blush, kFaceDensity, [&](Canvas& c) { draw::blush(c, p); });
        empty("earingsL", "head", geo::earingsL);
        empty("earingsR", "head", geo::earingsR);
        empty("eyeShadowL", "head", geo::eyeShadowL);
        empty("eyeShadowR", "head", geo::eyeShadowR);
        // Only the eyes hang on the eye bones, so the blink's scaling flattens them alone. Shadow,
        // mascara and brows are on the head bone and keep their shape; shadow and mascara have a
        // second picture per item instead, painted in writeMakeupItems.
        picture("eyeL", "eyeL", geo::eyeL, kFaceDensity, [&](Canvas& c) { draw::eye(c, eye, -1, p); });
        picture("eyeR", "eyeR", geo::eyeR, kFaceDensity, [&](Canvas& c) { draw::eye(c, eye, 1, p); });
        empty("mascaraL", "head", geo::mascaraL);
        empty("mascaraR", "head", geo::mascaraR);
        picture("eyeBrowL", "head", geo::eyeBrowL, kFaceDensity,
                [&](Canvas& c) { draw::eyeBrow(c, brow, -1, p); });
        picture("eyeBrowR", "head", geo::eyeBrowR, kFaceDensity,
                [&](Canvas& c) { draw::eyeBrow(c, brow, 1, p); });
        picture("lip", "head", geo::lip, kFaceDensity, [&](Canvas& c) { draw::lip(c, lip, 1, p); });
        s.event("eyeL", "1");
        s.event("eyeR", "1");
        s.event("lip", "1");
        princessAnimations(s, true);
        s.write(folder, base, 400, 1150);
    }
    // Hair: one skin per hairstyle; its pieces are painted over with the chosen picture set.
    for (bool front : {true, false}) {
        SkeletonBuilder s(base + (front ? "hair" : "hairback"));
        boneSet(s);
        if (!front) {
            // The veil comes before the hair pieces and so lies behind them. Unlike the other
            // unworn items it has its own image name and a transparent picture of the full box
            // size, painted by a painter that does nothing.
            s.slot("veil", "head", "veil");
            s.region("default", "veil", "veil", "veil", geo::veil,
                     paintBox(geo::veil, kBodyDensity, [](Canvas&) {}));
        }
        // Listed from back to front: piece 1 covers piece 2, and piece 4 covers piece 3. The hair
        // thumbnails in writeMakeupItems draw in the same order.
        int pieces[2] = {front ? 2 : 3, front ? 1 : 4};
        for (int style = 1; style <= kHairStyles; ++style) {
            std::string skin = format("hair%03d", style);
            int set = firstPictureSet(p, style);
            // A style without any picture set falls back to the princess's first hair colour;
            // otherwise the colour is that of its lowest set.
            Color colour = p.hair[set ? hairColourIndex(p, set) : 0];
            for (int piece : pieces) {
                std::string name = format("hair%03d_%02d", style, piece);
                // The number here is the style, not the picture set: style 3, piece 2 gives slot
                // hair003_02, filled only in skin hair003. Every style thus has slots of its own.
                s.slot(name, "head", name);
                const Box& box = hairBox(piece);
                s.region(skin, name, name, name, box, paintBox(box, kHairDensity, [&](Canvas& c) {
                             draw::hairPiece(c, style, piece, colour);
                         }));
            }
        }
        // Added after the hair so the tiara lies over it: its front half on the front hair, its H
        // half on the back hair.
        const char* tiaraSlot = front ? "tiara" : "tiaraH";
        s.slot(tiaraSlot, "head", tiaraSlot);
        s.region("default", tiaraSlot, tiaraSlot, "empty", front ? geo::tiara : geo::tiaraH, emptyPicture());
        princessAnimations(s, false);
        s.write(folder, base + (front ? "hair" : "hairback"), 400, 1150);
    }
}

namespace {

// Writes one picture per side: `pathFormat` holds one %s for "L"/"R".
void sidedPictures(const std::string& pathL, const std::string& pathR, const Box& boxL, double density,
                   const std::function<void(Canvas&, int)>& paint) {
    // The painter gets -1 for the left side and 1 for the right. Only the left box is passed and
    // the right one is its mirror image, so the R boxes used by the skeleton must mirror the L
    // boxes for the right-hand pictures to line up.
    paintBox(boxL, density, [&](Canvas& c) { paint(c, -1); })->save(pathL);
    paintBox(geo::mirror(boxL), density, [&](Canvas& c) { paint(c, 1); })->save(pathR);
}

// Boxes hold a centre and a size, so the edges are worked out first and then turned back. Centres
// -46 and 46 with width 40 give edges -66 and 66, hence centre 0 and width 132.
Box unionBox(const Box& a, const Box& b) {
    double x0 = std::min(a.cx - a.w / 2, b.cx - b.w / 2), x1 = std::max(a.cx + a.w / 2, b.cx + b.w / 2);
    double y0 = std::min(a.cy - a.h / 2, b.cy - b.h / 2), y1 = std::max(a.cy + a.h / 2, b.cy + b.h / 2);
    return {(x0 + x1) / 2, (y0 + y1) / 2, x1 - x0, y1 - y0};
}

} // namespace

void writeMakeupItems(const PrincessStyle& p) {
    std::string f = folderOf(p, "02_makeup");
    const Box eyes = unionBox(geo::mascaraL, geo::mascaraR);
    // Backdrop in the princess's skin colour; it has to be drawn before the item or it would cover
    // it. The y is negated because boxes measure upwards while the canvas measures downwards.
    auto skinPatch = [&p](Canvas& c, const Box& b) {
        c.ellipse(b.cx, -b.cy, b.w * 0.55, b.h * 0.6);
        c.fillOutlined(lighter(p.skin, 0.2), p.skin, darker(p.skin, 0.3), 2);
    };
    for (int i = 1; i <= kItemsPerCategory; ++i) {
        sidedPictures(format("%s/01_eyeBrow/eyeBrowL/eyeBrowL%03d.png", f.c_str(), i),
                      format("%s/01_eyeBrow/eyeBrowR/eyeBrowR%03d.png", f.c_str(), i), geo::eyeBrowL,
                      kFaceDensity, [&](Canvas& c, int side) { draw::eyeBrow(c, i, side, p); });
        sidedPictures(format("%s/02_eye/eyeL/eyeL%03d.png", f.c_str(), i),
                      format("%s/02_eye/eyeR/eyeR%03d.png", f.c_str(), i), geo::eyeL, kFaceDensity,
                      [&](Canvas& c, int side) { draw::eye(c, i, side, p); });
        // Shadow, mascara and lips come in two frames, each in its own numbered folder. Frame 1 is
        // the one the setup pose uses for the lips, and the numbers match the "1" and "2" carried
        // by the animation events.
        for (int frame = 1; frame <= 2; ++frame) {
            sidedPictures(
                format("%s/03_eyeShadow/eyeShadow/eyeShadowL%d/eyeShadowL%03d.png", f.c_str(), frame, i),
                format("%s/03_eyeShadow/eyeShadow/eyeShadowR%d/eyeShadowR%03d.png", f.c_str(), frame, i),
                geo::eyeShadowL, kFaceDensity,
                [&](Canvas& c, int side) { draw::eyeShadow(c, i, side, frame, p); });
            sidedPictures(format("%s/04_mascara/mascara/mascaraL%d/mascaraL%03d.png", f.c_str(), frame, i),
                          format("%s/04_mascara/mascara/mascaraR%d/mascaraR%03d.png", f.c_str(), frame, i),
                          geo::mascaraL, kFaceDensity,
                          [&](Canvas& c, int side) { draw::mascara(c, i, side, frame, p); });
            paintBox(geo::lip, kFaceDensity, [&](Canvas& c) {
                draw::lip(c, i, frame, p);
            })->save(format("%s/05_lip/lip/lip%d/lip%03d.png", f.c_str(), frame, i));
        }
        Box browBox = unionBox(geo::eyeBrowL, geo::eyeBrowR);
        thumbnail(format("%s/01_eyeBrow/thum/thum%03d.png", f.c_str(), i), browBox, [&](Canvas& c) {
            skinPatch(c, browBox);
            draw::eyeBrow(c, i, -1, p);
            draw::eyeBrow(c, i, 1, p);
        });
        thumbnail(format("%s/02_eye/thum/thum%03d.png", f.c_str(), i), eyes, [&](Canvas& c) {
            skinPatch(c, eyes);
            draw::eye(c, i, -1, p);
            draw::eye(c, i, 1, p);
        });
        // Eye style 1 is drawn in every shadow and mascara thumbnail, so only the item differs
        // between them. The shadow goes under the eye and the mascara over it, as in the
        // skeleton's slot order.
        thumbnail(format("%s/03_eyeShadow/thum/thum%03d.png", f.c_str(), i), eyes, [&](Canvas& c) {
            skinPatch(c, eyes);
            draw::eyeShadow(c, i, -1, 1, p);
            draw::eyeShadow(c, i, 1, 1, p);
            draw::eye(c, 1, -1, p);
            draw::eye(c, 1, 1, p);
        });
        thumbnail(format("%s/04_mascara/thum/thum%03d.png", f.c_str(), i), eyes, [&](Canvas& c) {
            skinPatch(c, eyes);
            draw::eye(c, 1, -1, p);
            draw::eye(c, 1, 1, p);
            draw::mascara(c, i, -1, 1, p);
            draw::mascara(c, i, 1, 1, p);
        });
        Box lipBox{0, 852, 70, 40};
        thumbnail(format("%s/05_lip/thum/thum%03d.png", f.c_str(), i), lipBox, [&](Canvas& c) {
            skinPatch(c, lipBox);
            draw::lip(c, i, 1, p);
        });
    }
    // Hair: every picture set of the table, in the folder of its hairstyle.
    for (const auto& row : hairRows(p.number)) {
        // The colour follows from the set number alone, so rows sharing a style differ in colour
        // when their sets fall in different thirds of the table.
        Color colour = p.hair[hairColourIndex(p, row.pictureSet)];
        for (int piece = 1; piece <= 4; ++piece) {
            // The folder carries style and set, the file set and piece: style 2, set 7, piece 3
            // becomes 02_hair007/hair007_03.png. The skeleton's image names carry the style where
            // these file names carry the set.
            paintBox(hairBox(piece), kHairDensity,
                     [&](Canvas& c) { draw::hairPiece(c, row.style, piece, colour); })
                ->save(format("%s/06_hair/hair/%02d_hair%03d/hair%03d_%02d.png", f.c_str(), row.style,
                              row.pictureSet, row.pictureSet, piece));
        }
        Box headBox{0, 900, 380, 420};
        // Painted back to front: back hair, face with eye and lip style 1, then front hair.
        // Drawing the face later would hide the fringe pieces.
        thumbnail(format("%s/06_hair/thum/thum%03d.png", f.c_str(), row.pictureSet), headBox, [&](Canvas& c) {
            draw::hairPiece(c, row.style, 3, colour);
            draw::hairPiece(c, row.style, 4, colour);
            draw::face(c, p);
            draw::blush(c, p);
            for (int side : {-1, 1}) draw::eye(c, 1, side, p);
            draw::lip(c, 1, 1, p);
            draw::hairPiece(c, row.style, 2, colour);
            draw::hairPiece(c, row.style, 1, colour);
        });
    }
}

void writeDressupItems(const PrincessStyle& p) {
    std::string f = folderOf(p, "03_dressup");
    for (int i = 1; i <= kItemsPerCategory; ++i) {
        // The false and true passed to draw::tiara pick the front and the H half. They are saved
        // apart because they belong to different skeletons, front hair and back hair.
        paintBox(geo::tiara, kFaceDensity, [&](Canvas& c) {
            draw::tiara(c, i, false, p);
        })->save(format("%s/01_tiara/tiara/tiara%03d.png", f.c_str(), i));
        paintBox(geo::tiaraH, kFaceDensity, [&](Canvas& c) {
            draw::tiara(c, i, true, p);
        })->save(format("%s/01_tiara/tiaraH/tiaraH%03d.png", f.c_str(), i));
        thumbnail(format("%s/01_tiara/thum/thum%03d.png", f.c_str(), i), geo::tiara,
                  [&](Canvas& c) { draw::tiara(c, i, false, p); });
        // Box and density equal those of the blank veil in the back hair skeleton, so each veil
        // picture has the same size as the one it replaces.
        paintBox(geo::veil, kBodyDensity, [&](Canvas& c) {
            draw::veil(c, i, p);
        })->save(format("%s/02_veil/veil/veil%03d.png", f.c_str(), i));
        thumbnail(format("%s/02_veil/thum/thum%03d.png", f.c_str(), i), geo::veil,
                  [&](Canvas& c) { draw::veil(c, i, p); });
        sidedPictures(format("%s/03_earings/earings/earingsL/earingsL%03d.png", f.c_str(), i),
                      format("%s/03_earings/earings/earingsR/earingsR%03d.png", f.c_str(), i), geo::earingsL,
                      kFaceDensity, [&](Canvas& c, int side) { draw::earring(c, i, side, p); });
        // One earring is enough here, so the crop is a tight box around the left one; the bracelet
        // thumbnail does the same.
        thumbnail(format("%s/03_earings/thum/thum%03d.png", f.c_str(), i), Box{-116, 855, 60, 80},
                  [&](Canvas& c) { draw::earring(c, i, -1, p); });
        paintBox(geo::necklace, kFaceDensity, [&](Canvas& c) {
            draw::necklace(c, i, p);
        })->save(format("%s/04_necklace/necklace/necklace%03d.png", f.c_str(), i));
        thumbnail(format("%s/04_necklace/thum/thum%03d.png", f.c_str(), i), geo::necklace,
                  [&](Canvas& c) { draw::necklace(c, i, p); });
        sidedPictures(format("%s/05_bracelet/bracelet/braceletL/braceletL%03d.png", f.c_str(), i),
                      format("%s/05_bracelet/bracelet/braceletR/braceletR%03d.png", f.c_str(), i),
                      geo::braceletL, kFaceDensity,
                      [&](Canvas& c, int side) { draw::bracelet(c, i, side, p); });
        thumbnail(format("%s/05_bracelet/thum/thum%03d.png", f.c_str(), i), Box{-56, 532, 60, 44},
                  [&](Canvas& c) { draw::bracelet(c, i, -1, p); });
        sidedPictures(format("%s/08_shoe/shoeL/shoeL%03d.png", f.c_str(), i),
                      format("%s/08_shoe/shoeR/shoeR%03d.png", f.c_str(), i), geo::shoeL, 0.75,
                      [&](Canvas& c, int side) { draw::shoe(c, i, side, p); });
        // The crop reaches from -85 to 85 across and from -5 to 65 in height, centred between the
        // feet so that both shoes show.
        thumbnail(format("%s/08_shoe/thum/thum%03d.png", f.c_str(), i), Box{0, 30, 170, 70}, [&](Canvas& c) {
            draw::shoe(c, i, -1, p);
            draw::shoe(c, i, 1, p);
        });
        paintBox(geo::bouquet, 0.75, [&](Canvas& c) {
            draw::bouquet(c, i, p);
        })->save(format("%s/09_bouquet/bouquet/bouquet%03d.png", f.c_str(), i));
        thumbnail(format("%s/09_bouquet/thum/thum%03d.png", f.c_str(), i), geo::bouquet,
                  [&](Canvas& c) { draw::bouquet(c, i, p); });
    }
    // Dresses have their own count, hence the separate loop. Each number yields a long and a short
    // version, and each version a front and an H picture; the two flags of draw::dress choose long
    // and H, in that order.
    for (int d = 1; d <= kDressPictures; ++d) {
        paintBox(geo::dressLong, kBodyDensity, [&](Canvas& c) {
            draw::dress(c, d, true, false, p);
        })->save(format("%s/06_dressLong/dressLong/dressLong%03d.png", f.c_str(), d));
        paintBox(geo::dressLongH, kBodyDensity, [&](Canvas& c) {
            draw::dress(c, d, true, true, p);
        })->save(format("%s/06_dressLong/dressLongH/dressLongH%03d.png", f.c_str(), d));
        // The H half is drawn first so the front covers it. The box is centred at 360 and 740
        // high, so it spans -10 to 730, from below the feet to the shoulders.
        thumbnail(format("%s/06_dressLong/thum/thum%03d.png", f.c_str(), d), Box{0, 360, 560, 740},
                  [&](Canvas& c) {
                      draw::dress(c, d, true, true, p);
                      draw::dress(c, d, true, false, p);
                  });
        paintBox(geo::dressShort, kBodyDensity, [&](Canvas& c) {
            draw::dress(c, d, false, false, p);
        })->save(format("%s/07_dressShort/dressShort/dressShort%03d.png", f.c_str(), d));
        paintBox(geo::dressShortH, kBodyDensity, [&](Canvas& c) {
            draw::dress(c, d, false, true, p);
        })->save(format("%s/07_dressShort/dressShortH/dressShortH%03d.png", f.c_str(), d));
        // The shorter crop spans 280 to 720, leaving out the lower legs so the skirt fills more of
        // the thumbnail.
        thumbnail(format("%s/07_dressShort/thum/thum%03d.png", f.c_str(), d), Box{0, 500, 470, 440},
                  [&](Canvas& c) {
                      draw::dress(c, d, false, true, p);
                      draw::dress(c, d, false, false, p);
                  });
    }
}

} // namespace content
