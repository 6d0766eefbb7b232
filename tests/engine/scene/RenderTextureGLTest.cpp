// Render textures and the capture primitive: drawing into them, reading them back the
// right way up, showing them through their sprite, several uses in one frame.
#include "engine/base/AutoreleasePool.h"
#include "engine/io/Image.h"
#include "engine/platform/ScreenCapture.h"
#include "engine/renderer/ProgramCache.h"
#include "engine/renderer/ProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/ShaderProgram.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/NodeDrawing.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "support/GLTestSupport.h"

using namespace ve;

namespace {

const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kWhite(255, 255, 255, 255);

// Reads one pixel of an image stored as rows from the top, four bytes per pixel, so in a
// 64-pixel-wide image (20, 4) starts at byte (4 * 64 + 20) * 4 = 1104. There is no bounds check,
// so callers must keep x and yFromTop inside the image.
Color4B imagePixel(Image* image, int x, int yFromTop) {
    const uint8_t* p = image->getData() + (static_cast<size_t>(yFromTop) * image->getWidth() + x) * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
}

class RenderTextureGLTest : public vt::GLTest {
protected:
    // A 64 × 32 target: blue, with the quadrant picture on its left half.
    RenderTexture* paintedTarget() {
        RenderTexture* target =
            RenderTexture::create(64, 32, Texture::PixelFormat::RGBA8888, RenderTexture::kDepth24Stencil8);
        Sprite* picture = Sprite::createWithTexture(vt::makeQuadrantTexture(32));
        picture->setPosition(16, 16);
        // The visit has to sit between begin and end for the sprite to go into the target instead
        // of the screen. All of this is only queued until renderNow, so a read-back before that
        // would not hold the picture. Centred at (16, 16), the 32-pixel sprite covers x 0..32, and
        // x 32..64 keeps the blue clear.
        target->beginWithClear(0, 0, 1, 1);
        visitNode(renderer(), picture);
        target->end();
        renderNow();
        return target;
    }
};

TEST_F(RenderTextureGLTest, ReadsBackTheRightWayUp) {
    RenderTexture* target = paintedTarget();
    ASSERT_NE(target, nullptr);
    Image* image = target->newImage();
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->getWidth(), 64);
    ASSERT_EQ(image->getHeight(), 32);
    // Rows count from the top here, so y 4 lies in the picture's upper half and y 28 in its lower
    // half. An upside-down read-back would give blue instead of red at (4, 4).
    EXPECT_TRUE(vt::colorNear(imagePixel(image, 4, 4), kRed));
    EXPECT_TRUE(vt::colorNear(imagePixel(image, 20, 4), kGreen));
    EXPECT_TRUE(vt::colorNear(imagePixel(image, 4, 28), kBlue));
    EXPECT_TRUE(vt::colorNear(imagePixel(image, 20, 28), kWhite));
    EXPECT_TRUE(vt::colorNear(imagePixel(image, 50, 16), kBlue));
}

TEST_F(RenderTextureGLTest, ItsSpriteShowsThePictureCentredOnTheNode) {
    RenderTexture* target = paintedTarget();
    target->setPosition(128, 128);
    clearSurface();
    visitNode(renderer(), target);
    renderNow();
    // The node covers x 96..160, y 112..144 on screen.
    EXPECT_TRUE(vt::colorNear(pixel(100, 140), kRed));
    // Screen pixels count from the bottom, so the larger y is the upper half. The picture fills x
    // 96..128 of the node, (150, 130) falls on the blue half, and x 164 is 4 pixels past the right
    // edge at 160.
    EXPECT_TRUE(vt::colorNear(pixel(124, 140), kGreen));
    EXPECT_TRUE(vt::colorNear(pixel(100, 116), kBlue));
    EXPECT_TRUE(vt::colorNear(pixel(124, 116), kWhite));
    EXPECT_TRUE(vt::colorNear(pixel(150, 130), kBlue));
    EXPECT_TRUE(vt::colorNear(pixel(164, 130), Color4B(0, 0, 0, 0)));
}

TEST_F(RenderTextureGLTest, SeveralUsesInOneFrameDrawInOrder) {
    RenderTexture* target = RenderTexture::create(32, 32);
    ColorLayer* left = ColorLayer::create(Color4B(0, 255, 0, 255), 16, 32);
    // Two uses of one target are queued before a single render. The first only clears to red; the
    // second begins without a clear and covers x 0..16 with green. Red surviving at x 28 shows
    // that the second use kept the first one's result, and green at x 4 that it ran after it.
    target->beginWithClear(1, 0, 0, 1);
    target->end();
    target->begin();
    visitNode(renderer(), left);
    target->end();
    renderNow();
    Image* image = target->newImage();
    EXPECT_TRUE(vt::colorNear(imagePixel(image, 4, 16), kGreen));
    EXPECT_TRUE(vt::colorNear(imagePixel(image, 28, 16), kRed));
    EXPECT_FALSE(target->isDrawing());
}

TEST_F(RenderTextureGLTest, LoadImagePutsAPictureBack) {
    RenderTexture* target = paintedTarget();
    Image* before = target->newImage();
    // The test holds its own reference because this image is needed after further renders and
    // read-backs; the release at the end balances it.
    before->retain();
    target->clear(0, 0, 0, 0);
    renderNow();
    EXPECT_TRUE(vt::colorNear(imagePixel(target->newImage(), 4, 4), Color4B(0, 0, 0, 0)));
    EXPECT_TRUE(target->loadImage(before));
    Image* after = target->newImage();
    // The picture must return byte for byte, with no colour tolerance. No render is requested
    // between loadImage and this read-back, so the load cannot depend on the queue being drawn.
    EXPECT_EQ(std::vector<uint8_t>(after->getData(), after->getData() + after->getDataLen()),
              std::vector<uint8_t>(before->getData(), before->getData() + before->getDataLen()));
    Image* wrongSize = Image::create();
    uint8_t pixelData[4] = {1, 2, 3, 4};
    // A valid image of one pixel, refused because its size differs from the 64 × 32 target.
    wrongSize->initWithRawData(pixelData, 1, 1);
    EXPECT_FALSE(target->loadImage(wrongSize));
    before->release();
}

TEST_F(RenderTextureGLTest, CaptureDrawsANodeNowAndLeavesTheScreenAlone) {
    clearSurface(Color4F(1, 1, 1, 1));
    Node* root = Node::create();
    Sprite* picture = Sprite::createWithTexture(vt::makeQuadrantTexture(32));
    picture->setPosition(100, 100);
    root->addChild(picture);
    // Capture the 40 × 40 area whose bottom-left corner is (80, 80): move the tree by -80.
    root->setPosition(-80, -80);
    // No renderNow follows: the capture has to visit and draw the tree itself before it returns
    // the image.
    Image* image = ScreenCapture::captureNode(root, 40, 40);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getWidth(), 40);
    // The picture spans 84..116 in the tree, so 4..36 in the capture.
    EXPECT_TRUE(vt::colorNear(imagePixel(image, 8, 8), kRed));
    EXPECT_TRUE(vt::colorNear(imagePixel(image, 32, 32), kWhite));
    EXPECT_TRUE(vt::colorNear(imagePixel(image, 1, 1), Color4B(0, 0, 0, 0)));
    // Drawn to the screen by mistake, the moved picture would cover 4..36 there and turn (10, 10)
    // blue, so white proves that the capture stayed off screen.
    EXPECT_TRUE(vt::colorNear(pixel(10, 10), kWhite));
    EXPECT_EQ(renderer()->getState().getFramebuffer(), 0u);
    EXPECT_EQ(renderer()->getState().getViewport(), (GLBox{0, 0, kWidth, kHeight}));
}

// What a blurred copy does: a target's sprite drawn with a program of the game's own (built
// on the world-space vertex shader, with a uniform value) into a second target.
TEST_F(RenderTextureGLTest, ATargetDrawnThroughAGameProgramIntoAnother) {
    RenderTexture* first = paintedTarget();
    ShaderProgram* invert =
        ShaderProgram::create(ProgramCache::getVertexSource("PositionTextureColor_noMVP"), R"(
        varying vec4 v_color;
        varying vec2 v_texCoord;
        uniform sampler2D u_texture;
        uniform vec4 u_tint;
        void main() {
            vec4 t = texture2D(u_texture, v_texCoord);
            gl_FragColor = u_tint * v_color * vec4(t.a - t.rgb, t.a);
        })");
    ASSERT_NE(invert, nullptr);
    first->getSprite()->setProgram(invert);
    // The value is set after the program because u_tint belongs to that program. Opaque red (1, 0,
    // 0, 1) inverts to (0, 1, 1, 1), and half of that is (0, 128, 128, 128) in bytes.
    first->getSprite()->getProgramState()->setUniformVec4("u_tint", 0.5f, 0.5f, 0.5f, 0.5f);
    // Centred at (32, 16), the first target's sprite exactly fills the 64 × 32 second one.
    first->setPosition(32, 16);
    RenderTexture* second = RenderTexture::create(64, 32);
    second->beginWithClear(0, 0, 0, 0);
    visitNode(renderer(), first);
    second->end();
    renderNow();
    Image* image = second->newImage();
    EXPECT_TRUE(vt::colorNear(imagePixel(image, 4, 4), Color4B(0, 128, 128, 128)));
    EXPECT_TRUE(vt::colorNear(imagePixel(image, 4, 28), Color4B(128, 128, 0, 128)));
    EXPECT_TRUE(vt::colorNear(imagePixel(image, 20, 28), Color4B(0, 0, 0, 128)));
}

TEST_F(RenderTextureGLTest, ATargetGoneBeforeTheQueueIsDrawnIsLeftOut) {
    RenderTexture* target = RenderTexture::create(16, 16);
    ASSERT_NE(target, nullptr);
    Sprite* picture = Sprite::createWithTexture(vt::makeQuadrantTexture(8));
    // The extra reference lets the picture outlive the pool clear below, so that the target alone
    // disappears while the sprite's drawing is still queued for it.
    picture->retain();
    target->beginWithClear(1, 0, 0, 1);
    visitNode(renderer(), picture);
    // Gone while still drawing into it, with its use queued.
    AutoreleasePool::getInstance()->clear();
    // Losing the target without a matching end must still put the renderer back on queue 0, or
    // later visits would go into a queue that belongs to nothing.
    EXPECT_EQ(renderer()->getCurrentQueue(), 0);
    renderNow();
    EXPECT_EQ(renderer()->getQueuedCommandCount(), 0u);
    EXPECT_EQ(renderer()->getState().getFramebuffer(), 0u);
    picture->release();
}

} // namespace
