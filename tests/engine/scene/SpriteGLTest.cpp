// Sprites drawn on a real GL context: where their pixels land, their colours and blending,
// and how many draw calls a crowd of them takes.
#include <GLES2/gl2.h>

#include <functional>
#include <vector>

#include "engine/renderer/Renderer.h"
#include "engine/renderer/SpriteFrame.h"
#include "engine/renderer/Texture.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/NodeDrawing.h"
#include "engine/scene/Sprite.h"
#include "support/GLTestSupport.h"

using namespace ve;

namespace {

const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kWhite(255, 255, 255, 255),
    kClear(0, 0, 0, 0);

class SpriteGLTest : public vt::GLTest {
protected:
    // One complete frame: the visit queues the node's commands and renderNow draws them. It does
    // not clear the surface, so tests that draw repeatedly do that themselves.
    void draw(Node* node) {
        visitNode(renderer(), node);
        renderNow();
    }
};

// The quadrant picture (32 × 32) placed in several ways; samples 8 px from its centre.
TEST_F(SpriteGLTest, PixelsFollowPositionAnchorRotationScaleAndFlips) {
    // Each row gives the colours expected in the four quadrants on screen. With its anchor at the
    // bottom-left, a 32-pixel picture placed at (64, 64) has its centre at (80, 80). The doubled
    // picture is sampled 24 pixels out, which the unscaled one, reaching only 16, would leave
    // clear.
    struct Case {
        const char* name;
        Vec2 anchor;
        float rotation;
        float scale;
        bool flipX, flipY, rotatedFrame;
        int cx, cy; // the picture's centre on screen
        int reach;  // sample distance from the centre
        Color4B tl, tr, bl, br;
    } cases[] = {
        {"plain", {0.5f, 0.5f}, 0, 1, false, false, false, 64, 64, 8, kRed, kGreen, kBlue, kWhite},
        {"anchor bottom-left", {0, 0}, 0, 1, false, false, false, 80, 80, 8, kRed, kGreen, kBlue, kWhite},
        {"flipped x", {0.5f, 0.5f}, 0, 1, true, false, false, 64, 64, 8, kGreen, kRed, kWhite, kBlue},
        {"flipped y", {0.5f, 0.5f}, 0, 1, false, true, false, 64, 64, 8, kBlue, kWhite, kRed, kGreen},
        {"rotated 90 clockwise",
         {0.5f, 0.5f},
         90,
         1,
         false,
         false,
         false,
         64,
         64,
         8,
         kBlue,
         kRed,
         kWhite,
         kGreen},
        {"scaled twice", {0.5f, 0.5f}, 0, 2, false, false, false, 64, 64, 24, kRed, kGreen, kBlue, kWhite},
        // A frame stored a quarter turn clockwise shows the texture turned back.
        {"rotated frame", {0.5f, 0.5f}, 0, 1, false, false, true, 64, 64, 8, kGreen, kWhite, kRed, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearSurface();
        Texture* texture = vt::makeQuadrantTexture(32);
        // The rectangle is square, so a rotated frame changes which quadrant shows where but not
        // the picture's outline.
        Sprite* sprite = Sprite::createWithTexture(texture, Rect(0, 0, 32, 32), c.rotatedFrame);
        ASSERT_NE(sprite, nullptr);
        sprite->setAnchorPoint(c.anchor);
        sprite->setPosition(64, 64);
        sprite->setRotation(c.rotation);
        sprite->setScale(c.scale);
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        draw(sprite);
        int r = c.reach;
        // Screen y grows upwards, so adding the reach to cy gives the top samples.
        EXPECT_TRUE(vt::colorNear(pixel(c.cx - r, c.cy + r), c.tl)) << "top-left";
        EXPECT_TRUE(vt::colorNear(pixel(c.cx + r, c.cy + r), c.tr)) << "top-right";
        EXPECT_TRUE(vt::colorNear(pixel(c.cx - r, c.cy - r), c.bl)) << "bottom-left";
        EXPECT_TRUE(vt::colorNear(pixel(c.cx + r, c.cy - r), c.br)) << "bottom-right";
        // Half the scaled picture plus 4 pixels: 20 at scale 1 and 36 at scale 2, just past the
        // left edge. It catches a picture drawn too large, which the samples inside could miss.
        int outside = int(16 * c.scale) + 4;
        EXPECT_TRUE(vt::colorNear(pixel(c.cx - outside, c.cy), kClear)) << "left of the picture";
    }
}

// A still sprite keeps its corners from the frame before; every kind of change in between
// (its own move, its parent's, its colour, a flip, a different matrix above the visit)
// must still show in the next frame.
TEST_F(SpriteGLTest, StillSpritesRedrawnFrameAfterFrameFollowEveryChange) {
    Node* parent = Node::create();
    Sprite* sprite = Sprite::createWithTexture(vt::makeQuadrantTexture(32), Rect(0, 0, 32, 32));
    ASSERT_NE(sprite, nullptr);
    parent->addChild(sprite);
    sprite->setPosition(64, 64);
    // The same size as the quadrant picture, so changing to it leaves the corners as they were.
    // Only the texture differs, and that alone must be enough to renew the command.
    Texture* blue = vt::makeTexture(32, 32, [](int, int) { return kBlue; });
    struct Step {
        const char* name;
        std::function<void()> change;
        // The centre on screen, with the changes adding up: the sprite at (100, 64) under a parent
        // at (0, 50) gives (100, 114). The step that blends with GL_ZERO and GL_ONE keeps what was
        // already there, so clear is expected though the sprite is drawn.
        int cx, cy;
        Color4B topLeft;
    } steps[] = {
        {"first frame", [] {}, 64, 64, kRed},
        {"nothing changed", [] {}, 64, 64, kRed},
        {"sprite moved", [&] { sprite->setPosition(100, 64); }, 100, 64, kRed},
        {"parent moved", [&] { parent->setPosition(0, 50); }, 100, 114, kRed},
        {"flipped", [&] { sprite->setFlippedX(true); }, 100, 114, kGreen},
        // A still sprite queues last frame's command again; each of these must make it anew.
        {"texture changed", [&] { sprite->setTexture(blue); }, 100, 114, kBlue},
        {"blend changed", [&] { sprite->setBlendFunc(BlendFunc{GL_ZERO, GL_ONE}); }, 100, 114, kClear},
        {"blend back", [&] { sprite->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED); }, 100, 114, kBlue},
        {"visited alone under another matrix, then under its parent again",
         [&] {
             // Draws the sprite by itself, 300 units to the right and without its parent's
             // position. Corners kept from this draw would be wrong for the frame that follows,
             // where the sprite must be back at (100, 114).
             renderer()->pushMatrix(MatrixStack::ModelView);
             renderer()->multiplyMatrix(MatrixStack::ModelView, Mat4::translation(300, 0, 0));
             draw(sprite);
             renderer()->popMatrix(MatrixStack::ModelView);
         },
         100, 114, kBlue},
        {"tinted", [&] { sprite->setColor(Color3B(0, 0, 0)); }, 100, 114, Color4B(0, 0, 0, 255)},
        {"matrix above moved",
         [&] {
             // This push is left in place so that the frame drawn after the change sees the shift,
             // moving the centre from x 100 to 50. The pop after the loop balances it.
             renderer()->pushMatrix(MatrixStack::ModelView);
             renderer()->multiplyMatrix(MatrixStack::ModelView, Mat4::translation(-50, 0, 0));
         },
         50, 114, Color4B(0, 0, 0, 255)},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        clearSurface();
        draw(parent);
        EXPECT_TRUE(vt::colorNear(pixel(step.cx - 8, step.cy + 8), step.topLeft));
        // 24 pixels left of the centre is 8 past the picture's edge. A sprite also drawn at an old
        // place could show up here.
        EXPECT_TRUE(vt::colorNear(pixel(step.cx - 24, step.cy), kClear)) << "left of the picture";
    }
    renderer()->popMatrix(MatrixStack::ModelView);
}

// Still sprites and other commands stacked on one spot: whichever is drawn last shows, frame
// after frame, through changes of order, z, visibility, texture and corners of sprites that
// otherwise stand still.
TEST_F(SpriteGLTest, StillSpritesAmongOtherCommandsKeepTheDrawOrder) {
    Texture* redPicture = vt::makeTexture(32, 32, [](int, int) { return kRed; });
    Texture* greenPicture = vt::makeTexture(32, 32, [](int, int) { return kGreen; });
    Node* root = Node::create();
    Sprite* red = Sprite::createWithTexture(redPicture);
    // Placed by its bottom-left corner: at (48, 48) with size 32 it covers 48..80, the same square
    // as the two sprites centred on (64, 64). All three overlap completely, so the sampled colour
    // tells which was drawn last.
    ColorLayer* blue = ColorLayer::create(kBlue, 32, 32); // a quad in node space
    Sprite* green = Sprite::createWithTexture(greenPicture);
    red->setPosition(64, 64);
    blue->setPosition(48, 48);
    green->setPosition(64, 64);
    root->addChild(red);
    root->addChild(blue);
    root->addChild(green);
    struct Step {
        const char* name;
        std::function<void()> change;
        Color4B top;
    } steps[] = {
        {"first frame", [] {}, kGreen},
        {"nothing changed", [] {}, kGreen},
        {"the last sprite hidden", [&] { green->setVisible(false); }, kBlue},
        {"shown, and the first raised in global z", [&] {
             // Global z goes before the order of siblings, so red, the first child, ends up above
             // both the layer and the green sprite.
             green->setVisible(true);
             red->setGlobalZOrder(1);
         }, kRed},
        {"still, a frame later", [] {}, kRed},
        {"back in global z, the last one moved behind", [&] {
             // With global z equal again, local z decides: green at -1 comes first, then red, then
             // the layer, so blue shows.
             red->setGlobalZOrder(0);
             green->setLocalZOrder(-1);
         }, kBlue},
        {"the layer gone", [&] { blue->removeFromParent(); }, kRed},
        {"the first sprite takes the green picture", [&] { red->setTexture(greenPicture); }, kGreen},
        {"the other hidden, the first one's corners moved off the spot", [&] {
             // Red keeps its centre at (64, 64) but shrinks to 8 × 8 and covers only 60..68. The
             // sample at (74, 74) is then clear, unless the old 32-pixel corners were used again.
             green->setVisible(false);
             red->setTextureRect(Rect(0, 0, 8, 8));
         }, kClear},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        clearSurface();
        draw(root);
        EXPECT_TRUE(vt::colorNear(pixel(74, 74), step.top));
    }
}

TEST_F(SpriteGLTest, TextureRectShowsOnlyThatPart) {
    // The rectangle counts from the texture's top-left, so (16, 0) with size 16 is the green
    // quadrant.
    Sprite* sprite = Sprite::createWithTexture(vt::makeQuadrantTexture(32), Rect(16, 0, 16, 16));
    sprite->setPosition(64, 64);
    draw(sprite);
    EXPECT_EQ(sprite->getContentSize(), Size(16, 16));
    // The part covers 56..72 around the centre. The samples near two opposite corners must both be
    // green, as another quadrant leaking in would show there, and x 74 is 2 pixels past the right
    // edge.
    EXPECT_TRUE(vt::colorNear(pixel(58, 58), kGreen));
    EXPECT_TRUE(vt::colorNear(pixel(70, 70), kGreen));
    EXPECT_TRUE(vt::colorNear(pixel(74, 64), kClear));
}

TEST_F(SpriteGLTest, ColourOpacityAndBlendFunctionsCombineAsExpected) {
    struct Case {
        const char* name;
        bool premultipliedTexture;
        Color3B color;
        uint8_t opacity;
        bool additive;
        Color4F background;
        // For straight alpha at opacity 128 over opaque black, green gives 255 * 128 / 255 = 128.
        // The alpha is blended with the same factors, 128 * 128 / 255 + 127, about 191. In the
        // additive row blue would pass 255 and is clamped there.
        Color4B expected;
    } cases[] = {
        {"tinted", true, Color3B(255, 0, 0), 255, false, {0, 0, 0, 0}, Color4B(255, 0, 0, 255)},
        {"half opacity, premultiplied",
         true,
         Color3B::WHITE,
         128,
         false,
         {0, 0, 0, 0},
         Color4B(128, 128, 128, 128)},
        {"half opacity over blue",
         true,
         Color3B::WHITE,
         128,
         false,
         {0, 0, 1, 1},
         Color4B(128, 128, 255, 255)},
        {"straight alpha texture",
         false,
         Color3B(0, 255, 0),
         128,
         false,
         {0, 0, 0, 1},
         Color4B(0, 128, 0, 191)},
        {"additive over grey",
         true,
         Color3B(0, 0, 255),
         255,
         true,
         {0.5f, 0.5f, 0.5f, 1},
         Color4B(128, 128, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearSurface(c.background);
        // A plain white texture leaves the sprite's own colour and opacity as the only source of
        // the result.
        Texture* texture = vt::makeTexture(
            16, 16, [](int, int) { return kWhite; }, c.premultipliedTexture);
        Sprite* sprite = Sprite::createWithTexture(texture);
        // Whether opacity also scales the colour follows the texture: on for premultiplied pixels,
        // off for straight ones. The expected values rely on this default.
        EXPECT_EQ(sprite->isOpacityModifyRGB(), c.premultipliedTexture);
        sprite->setPosition(32, 32);
        sprite->setColor(c.color);
        sprite->setOpacity(c.opacity);
        // Set only for the additive row; the others test the blend function the sprite chose for
        // its texture.
        if (c.additive) sprite->setBlendFunc(BlendFunc::ADDITIVE);
        draw(sprite);
        EXPECT_TRUE(vt::colorNear(pixel(32, 32), c.expected, 3));
    }
}

TEST_F(SpriteGLTest, AHundredSpritesOfOneTextureTakeOneDrawCall) {
    Texture* shared = vt::makeQuadrantTexture(8);
    Texture* other = vt::makeQuadrantTexture(8);
    struct Case {
        const char* name;
        bool alternate;
        // Quads join a batch only with neighbours of the same texture in draw order. Alternating
        // two textures therefore takes 100 batches, not 2, while the vertex count stays 100 * 4 in
        // both cases.
        unsigned batches;
    } cases[] = {{"one texture", false, 1}, {"alternating textures", true, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* root = Node::create();
        for (int i = 0; i < 100; ++i) {
            Sprite* s = Sprite::createWithTexture(c.alternate && i % 2 ? other : shared);
            s->setPosition(float(8 + (i % 10) * 12), float(8 + (i / 10) * 12));
            root->addChild(s);
        }
        // Reset just before the frame so that the counts cover this case alone.
        renderer()->resetCounters();
        draw(root);
        EXPECT_EQ(renderer()->getDrawnBatches(), c.batches);
        EXPECT_EQ(renderer()->getDrawnVertices(), 400u);
    }
}

TEST_F(SpriteGLTest, SpriteFrameWithTrimKeepsTheUntrimmedPlace) {
    // A 16 × 16 picture trimmed from a 32 × 32 original, shifted 8 right and 8 up.
    SpriteFrame* frame = SpriteFrame::create(vt::makeQuadrantTexture(32), Rect(16, 0, 16, 16), false,
                                             Vec2(8, 8), Size(32, 32));
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    ASSERT_NE(sprite, nullptr);
    // With the anchor at the bottom-left and position (0, 0), the untrimmed 32 × 32 area covers
    // 0..32. Its centre (16, 16) plus the offset (8, 8) puts the trimmed picture's centre at (24,
    // 24), so it covers 16..32 and (12, 12) stays clear.
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setPosition(0, 0);
    draw(sprite);
    // The content size is that of the untrimmed original, so anchors and layout do not shift when
    // the picture is trimmed.
    EXPECT_EQ(sprite->getContentSize(), Size(32, 32));
    EXPECT_TRUE(vt::colorNear(pixel(28, 28), kGreen));
    EXPECT_TRUE(vt::colorNear(pixel(20, 20), kGreen));
    EXPECT_TRUE(vt::colorNear(pixel(12, 12), kClear));
    EXPECT_TRUE(sprite->isFrameDisplayed(frame));
}

} // namespace
