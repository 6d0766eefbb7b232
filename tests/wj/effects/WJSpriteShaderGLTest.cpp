// The framework's shader sprites on a real GL context: each program's pixels against its
// formula computed here, at a few texels, with the sampling the GPU does (bilinear,
// clamped at the edges).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/renderer/ProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/ShaderProgram.h"
#include "support/GLTestSupport.h"
#include "wj/effects/WJSpriteShader.h"
#include "wj/effects/WJSpriteShaderBlurQuick.h"

namespace {

using ve::Color4B;

// A picture as a function of its pixel (x, row from the top), with its texture.
struct Picture {
    int width;
    int height;
    std::function<Color4B(int, int)> at;
    ve::Texture* texture() const { return vt::makeTexture(width, height, at); }

    // What linear filtering with clamp-to-edge returns for one channel at (sx, sy) in
    // texel units, texel centres at whole numbers.
    float sample(float sx, float sy, int channel) const {
        auto texel = [&](int x, int y) {
            x = std::min(std::max(x, 0), width - 1);
            y = std::min(std::max(y, 0), height - 1);
            Color4B c = at(x, y);
            const uint8_t v[4] = {c.r, c.g, c.b, c.a};
            return float(v[channel]);
        };
        int x0 = int(std::floor(sx));
        int y0 = int(std::floor(sy));
        float fx = sx - float(x0);
        float fy = sy - float(y0);
        float top = texel(x0, y0) * (1 - fx) + texel(x0 + 1, y0) * fx;
        float bottom = texel(x0, y0 + 1) * (1 - fx) + texel(x0 + 1, y0 + 1) * fx;
        return top * (1 - fy) + bottom * fy;
    }
};

class WJSpriteShaderGLTest : public vt::GLTest {
protected:
    // Draws the sprite with its bottom-left corner on the surface's origin, one texel per
    // pixel, over transparent black.
    void drawAtOrigin(ve::Sprite* sprite) {
        sprite->setAnchorPoint(ve::Vec2(0, 0));
        sprite->setPosition(0, 0);
        clearSurface();
        renderer()->visit(sprite);
        renderNow();
    }
};

// Pictures symmetric top to bottom, so the row order of the upload cannot matter.
Picture brightSquare() {
    return Picture{16, 16, [](int x, int y) {
                       bool inside = x >= 6 && x <= 9 && y >= 6 && y <= 9;
                       return inside ? Color4B(255, 200, 40, 255) : Color4B(0, 0, 0, 255);
                   }};
}

TEST_F(WJSpriteShaderGLTest, QuickBlurIsTheFiveByFiveTentOfItsTable) {
    Picture picture = brightSquare();
    WJSpriteShaderBlurQuick* sprite = WJSpriteShaderBlurQuick::createWithTexture(picture.texture());
    ASSERT_NE(sprite, nullptr);
    ASSERT_TRUE(sprite->isShaderInstalled());
    EXPECT_EQ(sprite->getProgram(), WJSpriteShaderBlurQuick::getShader());
    drawAtOrigin(sprite);

    const float offsets[5] = {-3.333333f, -1.666667f, 0.0f, 1.666666f, 3.333333f};
    const float a[5] = {1 / 3.0f, 2 / 3.0f, 1.0f, 2 / 3.0f, 1 / 3.0f};
    const int texels[][2] = {{7, 7}, {5, 8}, {3, 3}, {10, 6}, {12, 12}, {0, 15}, {8, 1}};
    for (auto& texel : texels) {
        int x = texel[0], y = texel[1];
        float expected[4] = {0, 0, 0, 0};
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j)
                for (int c = 0; c < 4; ++c)
                    expected[c] += 25 * a[i] * a[j] * picture.sample(x + offsets[i], y + offsets[j], c);
        Color4B want(uint8_t(std::lround(expected[0] / 225)), uint8_t(std::lround(expected[1] / 225)),
                     uint8_t(std::lround(expected[2] / 225)), uint8_t(std::lround(expected[3] / 225)));
        EXPECT_TRUE(vt::colorNear(pixel(x, y), want, 3)) << "texel " << x << "," << y;
    }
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
    plain->getProgramState()->setUniformVec2("resolution", 1.0f / 16, 1.0f / 16);
    drawAtOrigin(plain);
    WJSpriteShaderBlurQuick* sprite = WJSpriteShaderBlurQuick::createWithTexture(picture.texture());
    std::vector<uint8_t> fromPlain = readRect(0, 0, 16, 16);
    drawAtOrigin(sprite);
    EXPECT_EQ(readRect(0, 0, 16, 16), fromPlain);
    EXPECT_EQ(WJSpriteShader::s_glProgramCache->size(), 1u) << "one program for both";
}

} // namespace
