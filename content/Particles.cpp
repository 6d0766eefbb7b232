// Particle descriptions (docs/formats/particles.md) and their small pictures. Each effect is a
// few numbers: what flies, how many, how long, which way, in which colours.
#include "Particles.h"

#include <cmath>
#include <functional>
#include <map>

#include "Canvas.h"
#include "Pack.h"
#include "Plist.h"
#include "Tree.h"

namespace content {

namespace {

// Turns a table of effect settings into particle description files, and draws the small pictures
// they use. An Effect is filled by position in effects(), so its fields can't be reordered or
// inserted without changing each entry; only the last three have defaults. description() converts
// one Effect to property-list text, and writeParticles() saves it under the file name stored
// beside it. particleFile() reads the same table for the layouts, which keeps the paths in the
// layouts and the files on disk in step. Texture names must match those drawn by pictures().
struct Effect {
    const char* texture;
    // Also sets the emission rate, together with life, so a change here alters the density as well
    // as the limit.
    int maxParticles;
    double duration; // -1 for ever
    // Seconds, give or take lifeVar. life is a divisor in description() and must not be 0.
    double life, lifeVar;
    // Degrees, counted anticlockwise from the right: 90 flies up and 270 down. A variance of 180
    // covers the whole circle.
    double angle, angleVar;
    // Points per second in gravity mode. In radius mode the same two numbers become the end radius
    // and its variance, a distance instead of a rate.
    double speed, speedVar;
    // Negative values pull particles down. It is not written out for radius effects.
    double gravityY;
    double startSize, startSizeVar, endSize;
    Color start, end;
    // The spread around the node to either side, so 700 reaches 700 points left and 700 right.
    double varX, varY;
    double spin = 0;
    bool additive = false;
    bool radius = false; // rings: radius mode
};

// Components are fractions from 0 to 1, not bytes. The same shape also serves for the colour
// variances.
J colour(const Color& c) {
    J j = J::object();
    j.set("r", c.r);
    j.set("g", c.g);
    j.set("b", c.b);
    j.set("a", c.a);
    return j;
}

std::string description(const Effect& e) {
    J d = J::object();
    d.set("mode", e.radius ? "radius" : "gravity");
    d.set("maxParticles", e.maxParticles);
    d.set("duration", e.duration);
    // At this rate a lasting effect levels off at about maxParticles, since as many are born
    // during one life as may exist. Short bursts stay below it: Particle_change emits 40 / 0.9,
    // about 44 a second, for 0.4 seconds, so some 18 particles.
    d.set("emissionRate", e.maxParticles / e.life);
    d.set("life", e.life);
    d.set("lifeVariance", e.lifeVar);
    d.set("angle", e.angle);
    d.set("angleVariance", e.angleVar);
    d.set("startSize", e.startSize);
    d.set("startSizeVariance", e.startSizeVar);
    d.set("endSize", e.endSize);
    d.set("endSizeVariance", 0.0);
    d.set("startSpin", 0.0);
    // One number drives all the turning. A spin of 180 starts particles anywhere between -180 and
    // 180 degrees and ends them between 0 and 360, so they don't turn in step; 0 leaves them
    // upright throughout.
    d.set("startSpinVariance", e.spin);
    d.set("endSpin", e.spin);
    d.set("endSpinVariance", e.spin);
    d.set("startColor", colour(e.start));
    // Varies the tint slightly from particle to particle. The alpha part is 0, so all particles of
    // an effect start equally opaque.
    J var = colour({0.08, 0.08, 0.08, 0});
    d.set("startColorVariance", var);
    d.set("endColor", colour(e.end));
    d.set("endColorVariance", colour({0, 0, 0, 0}));
    // No offset of its own: the effect's place comes from the node's position in the layout.
    d.set("sourcePosition", xy(0, 0, "x", "y"));
    d.set("positionVariance", xy(e.varX, e.varY, "x", "y"));
    d.set("positionType", "free");
    // OpenGL blend factors, which have to be chosen as a pair. The additive pair brightens what
    // lies beneath, for the glowing stars, sparks, dots and rings; the other pair covers it.
    d.set("blendSource", e.additive ? 770 : 1);
    d.set("blendDestination", e.additive ? 1 : 771);
    d.set("texture", std::string("textures/") + e.texture + ".png");
    // The two modes take different keys, so only one set is written. For Particle_008 the
    // particles travel from a radius of 0, give or take 10, out to 260, give or take 40, while
    // circling at 60 to 120 degrees a second.
    if (e.radius) {
        d.set("startRadius", 0.0);
        d.set("startRadiusVariance", 10.0);
        d.set("endRadius", e.speed);
        d.set("endRadiusVariance", e.speedVar);
        d.set("rotatePerSecond", 90.0);
        d.set("rotatePerSecondVariance", 30.0);
    } else {
        d.set("gravity", xy(0, e.gravityY, "x", "y"));
        d.set("speed", e.speed);
        d.set("speedVariance", e.speedVar);
        d.set("radialAcceleration", 0.0);
        d.set("radialAccelerationVariance", 0.0);
        d.set("tangentialAcceleration", 0.0);
        d.set("tangentialAccelerationVariance", 0.0);
    }
    return plistText(d);
}

// Tints for pictures that are mostly white. End colours in the table usually pass through
// withAlpha with 0 or a low value, so that particles fade out instead of vanishing at the end of
// their life.
const Color kPink{1, 0.6, 0.8, 1}, kWhite{1, 1, 1, 1}, kGold{1, 0.9, 0.5, 1}, kClear{1, 1, 1, 0};
const Color kLilac{0.8, 0.7, 1, 1}, kSky{0.7, 0.9, 1, 1}, kMint{0.7, 1, 0.85, 1};

// node name -> (file, effect); the file is game/particle/<file>.plist, next to textures/.
const std::map<std::string, std::pair<std::string, Effect>>& effects() {
    // Built on the first call and kept, so references into it stay valid. Read an entry in field
    // order: Particle_change is a star, at most 40, emitted for 0.4 seconds, living 0.9 ± 0.3,
    // flying all ways at 160 ± 40 without gravity, shrinking from 26 ± 10 to 6, gold to clear
    // pink, from an area of ± 90 by ± 90, with spin 180 and additive blending.
    static const std::map<std::string, std::pair<std::string, Effect>> list = {
        // dressing scene
        {"Particle_change",
         {"dress_change",
          {"star", 40, 0.4, 0.9, 0.3, 90, 180, 160, 40, 0, 26, 10, 6, kGold, withAlpha(kPink, 0), 90, 90, 180,
           true}}},
        {"Particle_changehand",
         {"dress_changehand",
          {"heart", 30, 0.4, 1.0, 0.3, 90, 60, 140, 40, -80, 28, 8, 10, kPink, withAlpha(kWhite, 0), 60, 40,
           30}}},
        {"Particle_changeshoe",
         {"dress_changeshoe",
          {"spark", 40, 0.4, 0.8, 0.2, 90, 50, 160, 50, -200, 22, 8, 4, kWhite, withAlpha(kGold, 0), 110, 10,
           0, true}}},
        {"Particle_changedress01",
         {"dress_changedress01",
          {"star", 30, 0.5, 1.0, 0.3, 90, 40, 120, 40, 0, 30, 10, 6, kGold, withAlpha(kWhite, 0), 120, 80,
           120, true}}},
        {"Particle_changedress02",
         {"dress_changedress02",
          {"confetti", 40, 0.5, 1.4, 0.4, 90, 70, 220, 60, -300, 18, 6, 14, kPink, withAlpha(kLilac, 0), 80,
           20, 360}}},
        {"Particle_changedress03",
         {"dress_changedress03",
          {"spark", 36, 0.5, 1.0, 0.3, 90, 180, 100, 30, 0, 24, 8, 4, kWhite, withAlpha(kSky, 0), 130, 130, 0,
           true}}},
        {"Particle_prince",
         {"dress_prince",
          {"heart", 16, 1.2, 1.6, 0.4, 90, 25, 70, 20, 0, 24, 8, 12, kPink, withAlpha(kPink, 0), 40, 10,
           20}}},
        // selection pages
        {"Particle_enter",
         {"main_enter",
          {"star", 60, 0.6, 1.0, 0.3, 90, 180, 220, 60, -100, 30, 10, 6, kGold, withAlpha(kWhite, 0), 20, 20,
           180, true}}},
        {"Particle_enter02",
         {"main_enter02",
          {"heart", 40, 0.8, 1.2,   0.3, 0, 0, 220, 40, 0, 26, 8, 10, kPink, withAlpha(kLilac, 0),
           0,       0,  0,   false, true}}},
        {"Particle_mainnew",
         {"main_mainnew",
          {"spark", 50, 1.2, 1.4, 0.4, 270, 20, 80, 30, 0, 20, 8, 4, kWhite, withAlpha(kGold, 0), 240, 40, 0,
           true}}},
        {"Particle_mainnew02",
         {"main_mainnew02",
          {"heart", 30, 1.2, 1.6, 0.4, 90, 30, 110, 30, 0, 28, 8, 10, kPink, withAlpha(kWhite, 0), 200, 40,
           40}}},
        {"Particle_mainnew03",
         {"main_mainnew03",
          {"confetti", 60, 1.2, 1.8, 0.5, 270, 30, 60, 20, -80, 18, 6, 14, kLilac, withAlpha(kMint, 0), 400,
           20, 360}}},
        {"Particle_welcome",
         {"main_welcome",
          {"spark", 30, -1, 4, 1, 270, 20, 40, 20, 0, 20, 10, 6, kWhite, withAlpha(kPink, 0), 700, 10, 0,
           true}}},
        // show scene
        {"Particle_001",
         {"show_particle001",
          {"heart", 40, -1, 3.0, 0.6, 90, 20, 80, 20, 0, 34, 12, 18, kPink, withAlpha(kPink, 0), 420, 10,
           30}}},
        {"Particle_001_02",
         {"show_particle001_02",
          {"heart", 20, -1, 2.5, 0.5, 90, 30, 60, 20, 0, 18, 6, 10, kWhite, withAlpha(kPink, 0), 120, 10,
           30}}},
        {"Particle_002",
         {"show_particle002",
          {"petal", 50, -1, 5.0, 1.0, 270, 30, 60, 20, -10, 28, 8, 24, kPink, withAlpha(kWhite, 0.2), 700, 10,
           360}}},
        {"Particle_003",
         {"show_particle003",
          {"confetti", 80, -1, 3.0, 0.8, 270, 40, 80, 30, -60, 20, 6, 16, kLilac, withAlpha(kGold, 0.2), 400,
           10, 360}}},
        {"Particle_003_02",
         {"show_particle003_02",
          {"confetti", 60, -1, 3.0, 0.8, 270, 40, 80, 30, -60, 20, 6, 16, kMint, withAlpha(kPink, 0.2), 300,
           10, 360}}},
        {"Particle_004",
         {"show_particle004",
          {"star", 40, -1, 1.6, 0.6, 90, 180, 10, 5, 0, 30, 14, 2, kGold, withAlpha(kWhite, 0), 600, 300, 90,
           true}}},
        {"Particle_005",
         {"show_particle005",
          {"bubble", 40, -1, 4.0, 1.0, 90, 20, 70, 20, 0, 30, 14, 40, withAlpha(kSky, 0.9),
           withAlpha(kWhite, 0), 500, 10}}},
        {"Particle_006",
         {"show_particle006",
          {"snow", 90, -1, 6.0, 1.0, 270, 20, 50, 20, 0, 24, 10, 18, kWhite, withAlpha(kWhite, 0.3), 700, 10,
           180}}},
        {"Particle_007",
         {"show_particle007",
          {"spark", 80, -1, 1.2, 0.3, 90, 180, 160, 40, -60, 22, 8, 2, kGold, withAlpha(kPink, 0), 10, 10, 0,
           true}}},
        {"Particle_007_02",
         {"show_particle007_02",
          {"spark", 80, -1, 1.2, 0.3, 90, 180, 160, 40, -60, 22, 8, 2, kSky, withAlpha(kWhite, 0), 10, 10, 0,
           true}}},
        {"Particle_007_03",
         {"show_particle007_03",
          {"spark", 80, -1, 1.2, 0.3, 90, 180, 160, 40, -60, 22, 8, 2, kPink, withAlpha(kGold, 0), 10, 10, 0,
           true}}},
        {"Particle_007_04",
         {"show_particle007_04",
          {"star", 40, -1, 1.5, 0.3, 90, 180, 120, 30, -60, 26, 8, 2, kMint, withAlpha(kWhite, 0), 10, 10, 90,
           true}}},
        {"Particle_008", {"show_particle008", {"ring",
                                               30,
                                               -1,
                                               2.0,
                                               0.4,
                                               0,
                                               0,
                                               260,
                                               40,
                                               0,
                                               40,
                                               10,
                                               60,
                                               withAlpha(kGold, 0.8),
                                               withAlpha(kPink, 0),
                                               0,
                                               0,
                                               0,
                                               true,
                                               true}}},
        {"Particle_008_02",
         {"show_particle008_02",
          {"star", 50, -1, 2.0, 0.5, 90, 15, 240, 50, -160, 26, 8, 6, kWhite, withAlpha(kGold, 0), 20, 0, 120,
           true}}},
        {"Particle_009",
         {"show_particle009",
          {"butterfly", 14, -1, 6.0, 1.0, 60, 60, 50, 20, 0, 44, 10, 44, withAlpha(kLilac, 0.95),
           withAlpha(kPink, 0), 500, 200, 20}}},
        {"Particle_010",
         {"show_particle010",
          {"dot", 120, -1, 2.5, 0.8, 90, 180, 30, 20, 0, 16, 8, 4, kPink, withAlpha(kSky, 0), 650, 350, 0,
           true}}},
        {"Particle_done",
         {"show_done",
          {"confetti", 120, 2.0, 2.5, 0.6, 90, 50, 300, 80, -260, 22, 6, 16, kPink, withAlpha(kGold, 0.2), 60,
           10, 360}}},
    };
    return list;
}

void pictures() {
    const char* folder = "game/particle/textures/";
    // Each picture gets its own 32 by 32 canvas, so no path or colour carries over from the one
    // before. The name given here is the one an Effect refers to as its texture.
    auto save = [&](const char* name, const std::function<void(Canvas&)>& paint) {
        Canvas c(32, 32);
        paint(c);
        c.save(std::string(folder) + name + ".png");
    };
    // Painted white or nearly so, like most of these pictures, because the particle's colour is
    // multiplied with it; a strong colour here would spoil every tint.
    save("heart", [](Canvas& c) {
        c.heart(16, 16, 13);
        c.fillOutlined({1, 1, 1, 1}, {1, 0.9, 0.95, 1}, {1, 1, 1, 0}, 0);
    });
    save("star", [](Canvas& c) {
        c.star(16, 16, 15, 6, 5);
        c.fill({1, 1, 1, 1});
        c.gloss(16, 16, 8, 8, 0.9);
    });
    save("spark", [](Canvas& c) {
        // A soft glow first, then a thin four-pointed star on top, so the core stays sharp.
        c.gloss(16, 16, 15, 15, 1.0);
        c.star(16, 16, 15, 2.5, 4);
        c.fill({1, 1, 1, 1});
    });
    save("petal", [](Canvas& c) {
        c.petal(16, 28, 26, 11, 0.3);
        c.fillOutlined({1, 1, 1, 1}, {1, 0.85, 0.9, 1}, {1, 1, 1, 0}, 0);
    });
    save("confetti", [](Canvas& c) {
        c.roundRect(8, 12, 16, 8, 3);
        c.fill({1, 1, 1, 1});
    });
    save("snow", [](Canvas& c) {
        for (int i = 0; i < 3; ++i) {
            // Three lines through the centre, at 0, 60 and 120 degrees, make the six arms of the
            // flake.
            double a = i * M_PI / 3;
            cairo_move_to(c.cr(), 16 - std::cos(a) * 13, 16 - std::sin(a) * 13);
            // The segments gather in one path and are stroked together after the loop. Half the
            // line width of 3 added to the reach of 13 gives 14.5, which still fits within the 16
            // pixels from centre to edge.
            cairo_line_to(c.cr(), 16 + std::cos(a) * 13, 16 + std::sin(a) * 13);
        }
        c.stroke({1, 1, 1, 1}, 3);
        c.ellipse(16, 16, 4, 4);
        c.fill({1, 1, 1, 1});
    });
    save("bubble", [](Canvas& c) {
        c.ellipse(16, 16, 13, 13);
        // The fill must keep the path, because the stroke on the next line draws the rim along the
        // same circle.
        c.fillKeep({1, 1, 1, 0.2});
        c.stroke({1, 1, 1, 0.9}, 2);
        c.gloss(11, 11, 4, 3, 1.0);
    });
    save("ring", [](Canvas& c) {
        c.ellipse(16, 16, 12, 12);
        c.stroke({1, 1, 1, 1}, 3);
    });
    save("butterfly", [](Canvas& c) {
        // s mirrors the wings around x 16: the upper ones are centred at 9 and 23, the lower ones
        // at 10 and 22.
        for (int s : {-1, 1}) {
            c.ellipse(16 + s * 7, 12, 7, 8);
            c.ellipse(16 + s * 6, 23, 5, 6);
            c.fill({1, 1, 1, 1});
        }
        // The body comes last, so that it lies over the inner edges of the wings. Its grey stays
        // darker than the wings under any tint.
        c.roundRect(15, 8, 2, 18, 1);
        c.fill({0.6, 0.5, 0.6, 1});
    });
    save("dot", [](Canvas& c) { c.gloss(16, 16, 14, 14, 1.0); });
}

} // namespace

// Works on a copy of the name, since numbered nodes are reduced to a shared key before the lookup:
// Particle_prince002 becomes Particle_prince and yields game/particle/dress_prince.plist.
std::string particleFile(const std::string& nodeName) {
    std::string key = nodeName;
    // the three prince particles and the three done particles share a description
    if (key.rfind("Particle_prince", 0) == 0) key = "Particle_prince";
    // rfind with position 0 tests only the start of the name, so whatever follows the prefix is
    // dropped.
    if (key.rfind("Particle_done", 0) == 0) key = "Particle_done";
    auto it = effects().find(key);
    // An unknown name is not treated as an error; the caller gets an empty path and has to cope
    // with it.
    if (it == effects().end()) return "";
    return "game/particle/" + it->second.first + ".plist";
}

void writeParticles() {
    pictures();
    // Walks the whole table, so a new entry is written without further changes here. File names
    // must be unique, because two entries with the same one would write to the same path.
    for (const auto& [name, entry] : effects())
        tree().write("game/particle/" + entry.first + ".plist", description(entry.second));
}

} // namespace content
