// The framework's shader sprites on a real GL context: each program's pixels against its
// formula computed here, at a few texels, with the sampling the GPU does (bilinear,
// clamped at the edges).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "engine/platform/HeadlessContext.h"
#include "engine/renderer/ProgramCache.h"
#include "engine/renderer/ProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/ShaderProgram.h"
#include "engine/scene/NodeDrawing.h"
#include "support/GLTestSupport.h"
#include "wj/effects/WJSpriteShader.h"
#include "wj/effects/WJSpriteShaderBlur.h"
#include "wj/effects/WJSpriteShaderBlurQuick.h"
#include "wj/effects/WJSpriteShaderColor.h"
#include "wj/effects/WJSpriteShaderColorHSL.h"
#include "wj/effects/WJSpriteShaderGray.h"
#include "wj/effects/WJSpriteShaderHue.h"
#include "wj/effects/WJSpriteShaderLuminosity.h"
#include "wj/effects/WJSpriteShaderMultiply.h"
#include "wj/effects/WJSpriteShaderOverlay.h"
#include "wj/effects/WJSpriteShaderSaturation.h"
#include "wj/effects/WJSpriteShaderScreen.h"

namespace {

using ve::Color4B;

// A picture as a function of its pixel (x, row from the top), with its texture.
struct Picture {
    int width;
    int height;
    std::function<Color4B(int, int)> at;
    // The function is handed to makeTexture and is also what sample() reads, so the uploaded
    // pixels and the expected values come from one source.
    ve::Texture* texture() const { return vt::makeTexture(width, height, at); }

    // What linear filtering with clamp-to-edge returns for one channel at (sx, sy) in
    // texel units, texel centres at whole numbers.
    float sample(float sx, float sy, int channel) const {
        // Both coordinates are clamped into the picture before the lookup, so a tap at column -3
        // reads column 0 and one at column 18 of a 16 wide picture reads column 15. That is the
        // clamp-to-edge half of sample().
        auto texel = [&](int x, int y) {
            x = std::min(std::max(x, 0), width - 1);
            y = std::min(std::max(y, 0), height - 1);
            Color4B c = at(x, y);
            const uint8_t v[4] = {c.r, c.g, c.b, c.a};
            return float(v[channel]);
        };
        // floor, not a plain cast, because taps near the edge go negative: -0.33 must give texel
        // -1 with fraction 0.67, while a cast would give texel 0 and a negative fraction.
        int x0 = int(std::floor(sx));
        int y0 = int(std::floor(sy));
        float fx = sx - float(x0);
        float fy = sy - float(y0);
        // Blends along x in the two neighbouring rows first, then along y. In brightSquare, row 7
        // at column 5.333 mixes 0 (column 5) and 255 (column 6) to a red of about 85.
        float top = texel(x0, y0) * (1 - fx) + texel(x0 + 1, y0) * fx;
        float bottom = texel(x0, y0 + 1) * (1 - fx) + texel(x0 + 1, y0 + 1) * fx;
        return top * (1 - fy) + bottom * fy;
    }
};

// Shared base of the tests here. Drawing at the origin makes column x of the sprite's texture land
// on pixel x of the surface, which is what lets the tests index both with the same number.
class WJSpriteShaderGLTest : public vt::GLTest {
protected:
    // Draws the sprite with its bottom-left corner on the surface's origin, one texel per
    // pixel, over transparent black.
    void drawAtOrigin(ve::Sprite* sprite) {
        sprite->setAnchorPoint(ve::Vec2(0, 0));
        sprite->setPosition(0, 0);
        // The clear comes before the draw, so tests that draw several times read only the latest
        // sprite.
        clearSurface();
        ve::visitNode(renderer(), sprite);
        renderNow();
    }
};

// Pictures symmetric top to bottom, so the row order of the upload cannot matter.
Picture brightSquare() {
    // The lit rows 6 to 9 mirror onto themselves (15 - 6 = 9). The surround is opaque black, so
    // alpha stays 255 under any blur and only the colour channels spread.
    return Picture{16, 16, [](int x, int y) {
                       bool inside = x >= 6 && x <= 9 && y >= 6 && y <= 9;
                       return inside ? Color4B(255, 200, 40, 255) : Color4B(0, 0, 0, 255);
                   }};
}

// Recomputes the 25 taps on the CPU through sample() and compares them at chosen texels. Most taps
// fall between texel centres, so the expected values depend on bilinear filtering and not just on
// the weights.
TEST_F(WJSpriteShaderGLTest, QuickBlurIsTheFiveByFiveTentOfItsTable) {
    Picture picture = brightSquare();
    WJSpriteShaderBlurQuick* sprite = WJSpriteShaderBlurQuick::createWithTexture(picture.texture());
    ASSERT_NE(sprite, nullptr);
    ASSERT_TRUE(sprite->isShaderInstalled());
    EXPECT_EQ(sprite->getProgram(), WJSpriteShaderBlurQuick::getShader());
    drawAtOrigin(sprite);

    // The taps are 5/3 of a texel apart. WJSpriteShaderBlur with radius 5 and 3 samples has the
    // same spacing and the same relative weights.
    const float offsets[5] = {-3.333333f, -1.666667f, 0.0f, 1.666666f, 3.333333f};
    const float a[5] = {1 / 3.0f, 2 / 3.0f, 1.0f, 2 / 3.0f, 1 / 3.0f};
    // Spots inside the square, just outside it, diagonal to it and near the picture's border. At
    // (3, 3) only the farthest diagonal tap reaches the square, with a share of 1/81, so red is
    // about 3.
    const int texels[][2] = {{7, 7}, {5, 8}, {3, 3}, {10, 6}, {12, 12}, {0, 15}, {8, 1}};
    for (auto& texel : texels) {
        int x = texel[0], y = texel[1];
        float expected[4] = {0, 0, 0, 0};
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j)
                for (int c = 0; c < 4; ++c)
                    expected[c] += 25 * a[i] * a[j] * picture.sample(x + offsets[i], y + offsets[j], c);
        // 225 is the sum of all the weights: the five entries of a add up to 3, and 25 × 3 × 3 =
        // 225. Dividing by it leaves a flat area unchanged.
        Color4B want(uint8_t(std::lround(expected[0] / 225)), uint8_t(std::lround(expected[1] / 225)),
                     uint8_t(std::lround(expected[2] / 225)), uint8_t(std::lround(expected[3] / 225)));
        EXPECT_TRUE(vt::colorNear(pixel(x, y), want, 3)) << "texel " << x << "," << y;
    }
    // By the formula red is about 42 at (4, 7), where the picture itself is black, and about 101
    // at (7, 7), where it is 255. The two bounds leave wide room and would still catch a program
    // that merely copies its texture.
    EXPECT_GT(pixel(4, 7).r, 20) << "the square spreads beyond its edge";
    EXPECT_LT(pixel(7, 7).r, 200) << "and loses brightness inside";
}

TEST_F(WJSpriteShaderGLTest, QuickBlurProgramServesAPlainSprite) {
    // The node helpers put the program on a render texture's sprite and set the texel size
    // themselves.
    Picture picture = brightSquare();
    ve::Sprite* plain = ve::Sprite::createWithTexture(picture.texture());
    plain->setProgram(WJSpriteShaderBlurQuick::getShader());
    ASSERT_EQ(plain->getProgram(), WJSpriteShaderBlurQuick::getShader());
    // One texel of the 16 × 16 picture in texture coordinates. On a plain sprite the caller has to
    // supply it, and it must follow the texture's size.
    plain->getProgramState()->setUniformVec2("resolution", 1.0f / 16, 1.0f / 16);
    drawAtOrigin(plain);
    WJSpriteShaderBlurQuick* sprite = WJSpriteShaderBlurQuick::createWithTexture(picture.texture());
    // Read back before the second draw, since drawAtOrigin clears the surface. The comparison is
    // exact, with no tolerance, because both sprites should run the same program on the same
    // input.
    std::vector<uint8_t> fromPlain = readRect(0, 0, 16, 16);
    drawAtOrigin(sprite);
    EXPECT_EQ(readRect(0, 0, 16, 16), fromPlain);
    // The cache is static, so this count, like those in the later tests, holds only if no program
    // from another test is still in it.
    EXPECT_EQ(WJSpriteShader::s_glProgramCache->size(), 1u) << "one program for both";
}

// --- the formulas of the programs, on 0-1 components ---

struct Rgba {
    float r, g, b, a;
};

Rgba unit(const Color4B& c) {
    return Rgba{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

// Back to 8 bits, clamped before the cast: 1.2 would become 306, which wraps to 50 in a uint8_t.
// Rounding to nearest keeps unit() followed by bytes() lossless.
Color4B bytes(const Rgba& c) {
    auto byte = [](float f) { return uint8_t(std::lround(std::min(std::max(f, 0.0f), 1.0f) * 255.0f)); };
    return Color4B(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

struct Hsl {
    float h, s, l;
};

// Hue is scaled to 0-1 rather than degrees. For (30, 160, 90) green is highest, so h = (2 +
// 60/130) / 6 = 0.41, with s = 130/190 = 0.68 and l = 0.37.
Hsl toHsl(const Rgba& c) {
    float high = std::max({c.r, c.g, c.b});
    float low = std::min({c.r, c.g, c.b});
    float l = (high + low) / 2;
    float delta = high - low;
    // Greys leave here with hue 0 and saturation 0. The divisions below need this: delta is 0 for
    // every grey, and the divisor of s is 0 as well for pure black and pure white.
    if (delta <= 0) return Hsl{0, 0, l};
    float s = l < 0.5f ? delta / (high + low) : delta / (2 - high - low);
    float h = c.r >= high   ? (c.g - c.b) / delta
              : c.g >= high ? 2 + (c.b - c.r) / delta
                            : 4 + (c.r - c.g) / delta;
    h /= 6;
    // The red branch goes negative when blue exceeds green: (200, 30, 120) gives -0.53 / 6 =
    // -0.09, which wraps to 0.91.
    if (h < 0) h += 1;
    return Hsl{h, s, l};
}

// One channel of the HSL hexagon: it climbs from p to q over the first sixth, holds q until one
// half, falls back to p by two thirds and stays there. A single wrap is enough because callers
// shift a 0-1 hue by at most one third.
float hueToRgb(float p, float q, float h) {
    if (h < 0) h += 1;
    if (h > 1) h -= 1;
    if (h < 1 / 6.0f) return p + (q - p) * 6 * h;
    if (h < 1 / 2.0f) return q;
    if (h < 2 / 3.0f) return p + (q - p) * (2 / 3.0f - h) * 6;
    return p;
}

// q is the highest channel and p the lowest, placed evenly around the lightness. With h = 0, s =
// 0.667 and l = 0.47, q is 0.78 and p is 0.16, which gives back (200, 40, 40).
Rgba fromHsl(const Hsl& c, float alpha) {
    if (c.s <= 0) return Rgba{c.l, c.l, c.l, alpha};
    float q = c.l < 0.5f ? c.l * (1 + c.s) : c.l + c.s - c.l * c.s;
    float p = 2 * c.l - q;
    return Rgba{hueToRgb(p, q, c.h + 1 / 3.0f), hueToRgb(p, q, c.h), hueToRgb(p, q, c.h - 1 / 3.0f), alpha};
}

// One row of texels, two rows high (so the upload's row order cannot matter): the picture
// and the mask of the blend tests. Column 0 has a transparent mask, column 1 a
// transparent picture; greys, white and black are there for the HSL guard.
const Color4B kPictureRow[8] = {{200, 40, 40, 255},   {0, 0, 0, 0},       {128, 128, 128, 255},
                                {255, 255, 255, 255}, {30, 160, 90, 255}, {90, 20, 200, 255},
                                {250, 200, 10, 255},  {0, 0, 0, 255}};
// Column 7 is half transparent: the HSL guard tests for an alpha of exactly 0, so that texel still
// blends in full. The black and grey masks in columns 4 and 5 have no hue of their own and count
// as hue 0, which is red.
const Color4B kMaskRow[8] = {{0, 0, 0, 0},   {40, 200, 40, 255},   {20, 60, 220, 255},  {200, 30, 120, 255},
                             {0, 0, 0, 255}, {128, 128, 128, 255}, {60, 220, 220, 255}, {255, 128, 0, 128}};

// The lambda keeps only the pointer, so the array must outlive the Picture and hold at least eight
// colours. The row number is ignored, which makes both rows equal.
Picture row(const Color4B* colors) {
    return Picture{8, 2, [colors](int x, int) { return colors[x]; }};
}

using Blend = std::function<Rgba(const Rgba& t, const Rgba& m)>;

// The guard of the four HSL blends: over a transparent texel the picture as it is.
Blend hslBlend(std::function<Hsl(const Hsl& t, const Hsl& m)> mix) {
    // mix is captured by value, so the returned function stays valid after hslBlend has returned.
    // The result takes its alpha from the picture, never from the mask.
    return [mix](const Rgba& t, const Rgba& m) {
        if (m.a == 0 || t.a == 0) return t;
        return fromHsl(mix(toHsl(t), toHsl(m)), t.a);
    };
}

// One blend program under test: how to make its sprite, and the formula its pixels must follow.
// The name labels failures and is also the key under which the program is looked up in the cache.
struct BlendCase {
    const char* name;
    std::function<WJSpriteShader*(ve::Texture*)> make;
    Blend formula;
};

// Inverts both values, multiplies and inverts back: 0.5 with 0.5 gives 0.75, and a value of 0 on
// one side leaves the other unchanged.
float screenChannel(float t, float m) {
    return 1 - (1 - t) * (1 - m);
}

// The picture's channel, not the mask's, picks the branch. Both branches give m at t = 0.5, so
// there is no jump, and a mask of 0.5 leaves t as it is: 0.25 stays 0.25 and 0.75 stays 0.75.
float overlayChannel(float t, float m) {
    return t < 0.5f ? 2 * t * m : 1 - 2 * (1 - t) * (1 - m);
}

// The order matters: two tests below take the overlay formula as kBlends[6], so an entry inserted
// before it would make them compare against another formula.
const BlendCase kBlends[] = {
    {"hue", [](ve::Texture* t) -> WJSpriteShader* { return WJSpriteShaderHue::createWithTexture(t); },
     hslBlend([](const Hsl& t, const Hsl& m) {
         // Column 4 shows the effect of a black mask: its hue counts as 0, so (30, 160, 90) is
         // expected to turn into (160, 30, 30).
         return Hsl{m.h, t.s, t.l};
     })},
    {"saturation",
     [](ve::Texture* t) -> WJSpriteShader* { return WJSpriteShaderSaturation::createWithTexture(t); },
     hslBlend([](const Hsl& t, const Hsl& m) {
         // A grey picture texel gains colour here. Column 2 has hue 0 and takes the mask's
         // saturation of 0.83, so (128, 128, 128) becomes about (234, 22, 22).
         return Hsl{t.h, m.s, t.l};
     })},
    {"color", [](ve::Texture* t) -> WJSpriteShader* { return WJSpriteShaderColor::createWithTexture(t); },
     hslBlend([](const Hsl& t, const Hsl& m) {
         // Only the lightness survives from the picture, so a grey or black mask turns the texel
         // grey.
         return Hsl{m.h, m.s, t.l};
     })},
    {"luminosity",
     [](ve::Texture* t) -> WJSpriteShader* { return WJSpriteShaderLuminosity::createWithTexture(t); },
     hslBlend([](const Hsl& t, const Hsl& m) {
         // The black mask of column 4 has lightness 0, so that texel is expected to be black
         // whatever its hue.
         return Hsl{t.h, t.s, m.l};
     })},
    {"screen", [](ve::Texture* t) -> WJSpriteShader* { return WJSpriteShaderScreen::createWithTexture(t); },
     [](const Rgba& t, const Rgba& m) {
         // The plain product, alpha included. There is no guard, so the transparent mask of column
         // 0 makes the whole result transparent.
         return Rgba{t.r * m.r, t.g * m.g, t.b * m.b, t.a * m.a};
     }},
    {"multiply",
     [](ve::Texture* t) -> WJSpriteShader* { return WJSpriteShaderMultiply::createWithTexture(t); },
     [](const Rgba& t, const Rgba& m) {
         // Alpha comes from the picture alone and there is no guard: over the transparent texel of
         // column 1 the mask's colour (40, 200, 40) is expected with alpha 0.
         return Rgba{screenChannel(t.r, m.r), screenChannel(t.g, m.g), screenChannel(t.b, m.b), t.a};
     }},
    {"overlay", [](ve::Texture* t) -> WJSpriteShader* { return WJSpriteShaderOverlay::createWithTexture(t); },
     [](const Rgba& t, const Rgba& m) {
         return Rgba{overlayChannel(t.r, m.r), overlayChannel(t.g, m.g), overlayChannel(t.b, m.b), t.a};
     }},
};

// Runs each entry of kBlends through the same steps: make the sprite, check that its program is
// the one cached under its name, set the mask, draw, and compare all eight columns with the
// formula.
TEST_F(WJSpriteShaderGLTest, EachBlendProgramFollowsItsFormula) {
    for (const BlendCase& blend : kBlends) {
        SCOPED_TRACE(blend.name);
        WJSpriteShader* sprite = blend.make(row(kPictureRow).texture());
        ASSERT_NE(sprite, nullptr);
        ASSERT_TRUE(sprite->isShaderInstalled());
        EXPECT_EQ(sprite->getProgram(), WJSpriteShader::getShader(blend.name)) << "the program of its name";
        sprite->setMaskTexture(row(kMaskRow).texture());
        drawAtOrigin(sprite);
        for (int x = 0; x < 8; ++x) {
            Color4B want = bytes(blend.formula(unit(kPictureRow[x]), unit(kMaskRow[x])));
            EXPECT_TRUE(vt::colorNear(pixel(x, 0), want, 3)) << "column " << x;
        }
    }
    // Seven blends, seven names, so seven separate programs. A name used twice would show up as a
    // smaller count.
    EXPECT_EQ(WJSpriteShader::s_glProgramCache->size(), 7u);
}

// Column 4 has a black mask, so overlay leaves only green, at about 65. The sprite colour then
// scales it by 128/255 to about 33, which shows the tint is applied after the blend.
TEST_F(WJSpriteShaderGLTest, TheVertexColourMultipliesTheResult) {
    WJSpriteShaderOverlay* sprite = WJSpriteShaderOverlay::createWithTexture(row(kPictureRow).texture());
    sprite->setMaskTexture(row(kMaskRow).texture());
    sprite->setColor(ve::Color3B(255, 128, 0));
    drawAtOrigin(sprite);
    Rgba want = kBlends[6].formula(unit(kPictureRow[4]), unit(kMaskRow[4]));
    want.g *= 128 / 255.0f;
    want.b = 0;
    EXPECT_TRUE(vt::colorNear(pixel(4, 0), bytes(want), 3));
}

// The hue comes from the mask colour, while saturation and lightness are products of both sides
// and a scale. A white texel has saturation 0, so under the mask (0, 128, 255) it turns mid grey,
// about 128, rather than blue.
TEST_F(WJSpriteShaderGLTest, ColorHslRecoloursTowardsTheMaskColour) {
    struct Case {
        ve::Color3B mask;
        float saturationScale;
        float luminosityScale;
    };
    // The last two masks are greys, with saturation 0, so they take all colour out. White also has
    // lightness 1 and keeps the picture's own: (200, 40, 40) becomes (120, 120, 120).
    const Case cases[] = {{{0, 128, 255}, 1.0f, 1.0f},
                          {{220, 40, 90}, 0.5f, 1.5f},
                          {{128, 128, 128}, 1.0f, 1.0f},
                          {{255, 255, 255}, 1.0f, 1.0f}};
    for (const Case& c : cases) {
        WJSpriteShaderColorHSL* sprite =
            WJSpriteShaderColorHSL::createWithTexture(row(kPictureRow).texture());
        ASSERT_TRUE(sprite->isShaderInstalled());
        sprite->setMaskColor(c.mask);
        EXPECT_EQ(sprite->getMaskColor(), c.mask);
        sprite->setSaturationScale(c.saturationScale);
        sprite->setLuminosityScale(c.luminosityScale);
        drawAtOrigin(sprite);
        Hsl colour = toHsl(Rgba{c.mask.r / 255.0f, c.mask.g / 255.0f, c.mask.b / 255.0f, 1});
        for (int x = 0; x < 8; ++x) {
            Rgba t = unit(kPictureRow[x]);
            Hsl ht = toHsl(t);
            Rgba want = fromHsl(
                Hsl{colour.h, colour.s * ht.s * c.saturationScale, ht.l * colour.l * c.luminosityScale}, t.a);
            if (t.a == 0) want = Rgba{0, 0, 0, 0};
            EXPECT_TRUE(vt::colorNear(pixel(x, 0), bytes(want), 3))
                << "column " << x << " mask " << int(c.mask.r) << "," << int(c.mask.g) << ","
                << int(c.mask.b);
        }
    }
}

// Checks the defaults and the rejected settings first, then recomputes the blur for three pairs of
// radius and sample count.
TEST_F(WJSpriteShaderGLTest, BlurIsTheWeightedTentOfItsRadiusAndSamples) {
    Picture picture = brightSquare();
    WJSpriteShaderBlur* sprite = WJSpriteShaderBlur::createWithTexture(picture.texture());
    ASSERT_TRUE(sprite->isShaderInstalled());
    EXPECT_EQ(sprite->getBlurRadius(), 5.0f);
    EXPECT_EQ(sprite->getBlurSampleNum(), 3.0f);
    // These calls come before any valid setting, so the defaults of 5 and 3 must still be there
    // afterwards.
    sprite->setBlurRadius(0);
    sprite->setBlurRadius(-2);
    sprite->setBlurSampleNum(1);
    EXPECT_EQ(sprite->getBlurRadius(), 5.0f) << "a radius of 0 or less is ignored";
    EXPECT_EQ(sprite->getBlurSampleNum(), 3.0f) << "one sample or fewer is ignored";

    const float settings[][2] = {{5, 3}, {3, 4}, {2.5f, 2}};
    for (auto& s : settings) {
        float radius = s[0], samples = s[1];
        sprite->setBlurRadius(radius);
        sprite->setBlurSampleNum(samples);
        drawAtOrigin(sprite);
        // The loops below take 2 × samples - 1 taps per axis: radius 5 with 3 samples gives -3.33,
        // -1.67, 0, 1.67 and 3.33. Should rounding let in one more tap next to the radius, its
        // weight is close to 0 and changes nothing visible.
        float step = radius / samples;
        for (auto& texel : {std::array<int, 2>{7, 7}, {4, 8}, {10, 3}, {2, 2}}) {
            float sum[4] = {0, 0, 0, 0}, total = 0;
            for (float x = -radius + step; x < radius; x += step)
                for (float y = -radius + step; y < radius; y += step) {
                    // The weight falls off linearly on each axis and reaches 0 at the radius. For
                    // radius 5 the per-axis factors are 5, 3.33 and 1.67, in the ratio 1, 2/3, 1/3
                    // of the quick blur's table.
                    float weight = (radius - std::fabs(x)) * (radius - std::fabs(y));
                    for (int c = 0; c < 4; ++c)
                        sum[c] += weight * picture.sample(texel[0] + x, texel[1] + y, c);
                    // Dividing by the sum of the weights keeps the brightness independent of
                    // radius and sample count.
                    total += weight;
                }
            Color4B want(uint8_t(std::lround(sum[0] / total)), uint8_t(std::lround(sum[1] / total)),
                         uint8_t(std::lround(sum[2] / total)), uint8_t(std::lround(sum[3] / total)));
            EXPECT_TRUE(vt::colorNear(pixel(texel[0], texel[1]), want, 3))
                << "radius " << radius << " samples " << samples << " texel " << texel[0] << "," << texel[1];
        }
    }
}

TEST_F(WJSpriteShaderGLTest, GreyUsesTheLuminanceWeightsOfTheColouredTexel) {
    struct Case {
        Color4B texel;
        ve::Color3B tint;
        Color4B grey;
    };
    // The weights are 0.299, 0.587 and 0.114, so pure red gives 0.299 × 255 = 76. The white texel
    // tinted red also expects 76: the tint is applied before the conversion, as otherwise the
    // pixel would stay red. The last case keeps its alpha of 128.
    const Case cases[] = {
        {{255, 0, 0, 255}, {255, 255, 255}, {76, 76, 76, 255}},
        {{0, 255, 0, 255}, {255, 255, 255}, {150, 150, 150, 255}},
        {{0, 0, 255, 255}, {255, 255, 255}, {29, 29, 29, 255}},
        {{255, 255, 255, 255}, {255, 0, 0}, {76, 76, 76, 255}},
        {{128, 128, 128, 128}, {255, 255, 255}, {128, 128, 128, 128}},
    };
    for (const Case& c : cases) {
        ve::Sprite* sprite =
            ve::Sprite::createWithTexture(vt::makeTexture(4, 4, [&](int, int) { return c.texel; }));
        sprite->setProgram(WJSpriteShaderGray::getShader());
        sprite->setColor(c.tint);
        drawAtOrigin(sprite);
        EXPECT_TRUE(vt::colorNear(pixel(1, 1), c.grey, 2)) << vt::describe(c.texel);
    }
}

// A shader sprite whose program does not compile.
class BrokenShaderSprite : public WJSpriteShader {
public:
    static BrokenShaderSprite* createWithTexture(ve::Texture* texture) {
        return makeWithTexture<BrokenShaderSprite>(texture);
    }

protected:
    friend class WJSpriteBlendEquation;
    std::string getShaderFrag() override { return "void main() { this is not a shader }"; }
    // The key that the test below looks up to see that the failed program was not stored.
    std::string getShaderName() override { return "broken"; }
};

TEST_F(WJSpriteShaderGLTest, OneCompilePerNameAndABrokenProgramLeavesTheStandardOne) {
    Picture picture = row(kPictureRow);
    WJSpriteShaderHue* first = WJSpriteShaderHue::createWithTexture(picture.texture());
    WJSpriteShaderHue* second = WJSpriteShaderHue::createWithTexture(picture.texture());
    EXPECT_EQ(first->getProgram(), second->getProgram());
    // The name is already cached, so the stored program comes back and the text "anything", which
    // is no valid shader, is not used.
    EXPECT_EQ(WJSpriteShader::addShader("hue", "anything"), first->getProgram());
    EXPECT_EQ(WJSpriteShader::s_glProgramCache->size(), 1u);

    BrokenShaderSprite* broken = BrokenShaderSprite::createWithTexture(picture.texture());
    ASSERT_NE(broken, nullptr) << "the sprite still works";
    EXPECT_FALSE(broken->isShaderInstalled());
    EXPECT_EQ(WJSpriteShader::getShader("broken"), nullptr) << "nothing cached";
    // After the failure the sprite falls back to the engine's stock program and still draws its
    // texture, as the pixel check below confirms.
    EXPECT_EQ(broken->getProgram(),
              ve::ProgramCache::getInstance()->getProgram("PositionTextureColor_noMVP"));
    drawAtOrigin(broken);
    EXPECT_TRUE(vt::colorNear(pixel(4, 0), kPictureRow[4])) << "drawn with the standard program";
}

// Goes from no mask to a mask and back to none, drawing before each count. The last step shows
// that setting a null mask removes the binding instead of leaving the old texture bound.
TEST_F(WJSpriteShaderGLTest, WithoutAMaskTheSamplerStaysUnbound) {
    WJSpriteShaderScreen* sprite = WJSpriteShaderScreen::createWithTexture(row(kPictureRow).texture());
    drawAtOrigin(sprite);
    EXPECT_EQ(sprite->getProgramState()->getUniformCount(), 0u) << "no u_mask binding";
    sprite->setMaskTexture(row(kMaskRow).texture());
    drawAtOrigin(sprite);
    EXPECT_EQ(sprite->getProgramState()->getUniformCount(), 1u);
    sprite->setMaskTexture(nullptr);
    drawAtOrigin(sprite);
    EXPECT_EQ(sprite->getProgramState()->getUniformCount(), 0u);
}

TEST_F(WJSpriteShaderGLTest, BlendEquationSpriteSubtractsWhileItAndItsChildrenDraw) {
    // Premultiplied (150, 150, 150, 128) over a background of 102: add gives 150 + 102 ×
    // (1 − 128/255), subtract 150 − 51, reverse subtract 51 − 150 (clamped to 0).
    auto texel = [](int, int) { return Color4B(150, 150, 150, 128); };
    // The texel is grey, so a change of hue cannot alter it, and the red channel alone is enough
    // to tell the three blend equations apart.
    struct Case {
        int mode;
        int expected;
    };
    // Mode 0 is the state of a new sprite: neither setter is called for it below.
    for (Case c : {Case{0, 201}, Case{1, 99}, Case{2, 0}}) {
        ve::Node* root = ve::Node::create();
        WJSpriteBlendEquation* sprite = WJSpriteShaderHue::createWithTexture(vt::makeTexture(8, 8, texel));
        ve::Sprite* child = ve::Sprite::createWithTexture(vt::makeTexture(8, 8, texel));
        child->setAnchorPoint(ve::Vec2(0, 0));
        // The child starts where the 8 wide sprite ends and the sibling stands at 40, so nothing
        // overlaps and the probes at x = 2, 10 and 42 each hit one node over plain background.
        child->setPosition(8, 0);
        sprite->addChild(child);
        ve::Sprite* after = ve::Sprite::createWithTexture(vt::makeTexture(8, 8, texel));
        after->setAnchorPoint(ve::Vec2(0, 0));
        after->setPosition(40, 0);
        sprite->setAnchorPoint(ve::Vec2(0, 0));
        root->addChild(sprite);
        // Added after the sprite so that it draws later. If the equation were not put back after
        // the sprite and its child, this one would read 99 or 0 instead of 201.
        root->addChild(after);
        if (c.mode == 1) sprite->setBlendGlFuncSubtract();
        if (c.mode == 2) sprite->setBlendGlFuncReverseSutract();
        EXPECT_EQ(sprite->getBlendMode(), c.mode);
        // 0.4 × 255 is the background of 102 used in the sums above.
        clearSurface(ve::Color4F(0.4f, 0.4f, 0.4f, 1.0f));
        ve::visitNode(renderer(), root);
        renderNow();
        EXPECT_NEAR(pixel(2, 2).r, c.expected, 2) << "mode " << c.mode;
        EXPECT_NEAR(pixel(10, 2).r, c.expected, 2) << "its child, mode " << c.mode;
        EXPECT_NEAR(pixel(42, 2).r, 201, 2) << "a sibling drawn after it adds again";
    }
}

// Holds on to one program across a change of GL context and checks that the same object is
// compiled again, is still cached under its name and draws correctly.
TEST_F(WJSpriteShaderGLTest, ProgramsAreBuiltAgainInANewContext) {
    ve::ShaderProgram* program =
        WJSpriteShaderOverlay::createWithTexture(row(kPictureRow).texture())->getProgram();
    ASSERT_NE(program, nullptr);
    // Keeps the program alive for the whole test whatever becomes of the sprite it came from. The
    // release at the end balances it.
    program->retain();
    uint32_t build = program->getBuildCount();
    {
        ve::HeadlessContext other;
        ASSERT_TRUE(other.create(kWidth, kHeight));
        EXPECT_TRUE(program->isLinked());
        // GL program handles belong to their context, so being linked is not proof enough. The
        // higher build count shows that the program was really compiled again.
        EXPECT_GT(program->getBuildCount(), build) << "compiled again in the new context";
        EXPECT_EQ(WJSpriteShader::getShader("overlay"), program) << "under the same name";
        // The renderer's recorded GL state describes the previous context. It has to be dropped
        // before drawing, or bindings could be skipped as already set, and framebuffer 0 makes the
        // draw go to the new context's own surface.
        ve::Renderer::installForContext();
        renderer()->getState().invalidate();
        renderer()->getState().bindFramebuffer(0);
        // The sprite and its textures are created anew here, inside the new context, and only the
        // program is carried over.
        WJSpriteShaderOverlay* sprite = WJSpriteShaderOverlay::createWithTexture(row(kPictureRow).texture());
        EXPECT_EQ(sprite->getProgram(), program);
        sprite->setMaskTexture(row(kMaskRow).texture());
        drawAtOrigin(sprite);
        // Column 5 has a mid grey mask, which overlay treats as neutral, so the expected pixel is
        // the picture's own (90, 20, 200).
        Color4B want = bytes(kBlends[6].formula(unit(kPictureRow[5]), unit(kMaskRow[5])));
        EXPECT_TRUE(vt::colorNear(pixel(5, 0), want, 3)) << "draws in the new context";
    }
    program->release();
}

} // namespace
