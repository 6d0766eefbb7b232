// Texture uploads on the GL side: odd and non-power-of-two sizes, sub-image updates with
// rows of any width, nearest and linear filtering, and names released with the texture.
#include <GLES2/gl2.h>

#include <vector>

#include "engine/renderer/GLTextureGpu.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture.h"
#include "engine/scene/NodeDrawing.h"
#include "engine/scene/Sprite.h"
#include "support/GLTestSupport.h"

using namespace ve;

namespace {

class TextureGpuGLTest : public vt::GLTest {
protected:
    // Shows the texture 10 × magnified with its bottom-left corner at (0, 0).
    void show(Texture* texture) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setAnchorPoint(Vec2(0, 0));
        sprite->setScale(10);
        clearSurface();
        visitNode(renderer(), sprite);
        renderNow();
    }
    // The centre of texel (x, y from the top) of a texture `height` texels high.
    Color4B texel(int x, int y, int height) { return pixel(x * 10 + 5, (height - 1 - y) * 10 + 5); }
};

TEST_F(TextureGpuGLTest, OddSizedTextureTakesASubImageWithUnalignedRows) {
    const Color4B grey(100, 100, 100, 255), yellow(255, 255, 0, 255);
    Texture* texture = vt::makeTexture(5, 3, [&](int, int) { return grey; });
    texture->setAliasTexParameters();
    ASSERT_TRUE(texture->upload());
    EXPECT_NE(texture->getName(), 0u);
    EXPECT_EQ(texture->getImage(), nullptr) << "the CPU copy goes once on the GPU";

    // Three yellow texels in the middle row: 12-byte rows, not a multiple of 8.
    std::vector<uint8_t> row = {255, 255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255};
    ASSERT_TRUE(texture->updateSubImage(1, 1, 3, 1, row.data()));
    show(texture);
    EXPECT_TRUE(vt::colorNear(texel(0, 1, 3), grey));
    for (int x = 1; x <= 3; ++x) EXPECT_TRUE(vt::colorNear(texel(x, 1, 3), yellow)) << x;
    EXPECT_TRUE(vt::colorNear(texel(4, 1, 3), grey));
    EXPECT_TRUE(vt::colorNear(texel(2, 0, 3), grey));
    EXPECT_TRUE(vt::colorNear(texel(2, 2, 3), grey));
    EXPECT_FALSE(texture->updateSubImage(3, 1, 3, 1, row.data())) << "does not fit";
}

TEST_F(TextureGpuGLTest, AliasKeepsTexelsSharpAndAntiAliasBlendsThem) {
    Texture* texture = vt::makeTexture(
        2, 1, [](int x, int) { return x == 0 ? Color4B(0, 0, 0, 255) : Color4B(255, 255, 255, 255); });
    texture->setAliasTexParameters();
    show(texture);
    EXPECT_TRUE(vt::colorNear(pixel(9, 5), Color4B(0, 0, 0, 255)));
    EXPECT_TRUE(vt::colorNear(pixel(10, 5), Color4B(255, 255, 255, 255)));
    texture->setAntiAliasTexParameters();
    show(texture);
    Color4B middle = pixel(10, 5);
    EXPECT_GT(middle.r, 60);
    EXPECT_LT(middle.r, 195);
}

TEST_F(TextureGpuGLTest, ReleasingTheTextureDeletesItsName) {
    GLuint name = 0;
    {
        Texture* texture = new Texture();
        std::vector<uint8_t> rgba(7 * 9 * 4, 255);
        ASSERT_TRUE(texture->initWithData(rgba.data(), 7, 9, true));
        ASSERT_TRUE(texture->upload());
        name = texture->getName();
        EXPECT_TRUE(GLTextureGpu::getInstance()->isLive(name));
        EXPECT_EQ(glIsTexture(name), GL_TRUE);
        texture->release();
    }
    EXPECT_FALSE(GLTextureGpu::getInstance()->isLive(name));
    EXPECT_EQ(glIsTexture(name), GL_FALSE);
}

} // namespace
