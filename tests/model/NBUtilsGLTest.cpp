// The blurred copy of a node on a real GL context: a sharp edge of the source becomes a ramp
// in the copy, and the source itself is where it was and as sharp as before.
#include <gtest/gtest.h>

#include "engine/io/Image.h"
#include "engine/platform/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/NodeDrawing.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "model/NBUtils.h"
#include "support/GLTestSupport.h"

namespace {

class NBUtilsGLTest : public vt::GLTest {
protected:
    void SetUp() override {
        vt::GLTest::SetUp();
        if (IsSkipped()) return;
        ve::Director* director = ve::Director::getInstance();
        director->setFrameSize(kWidth, kHeight);
        director->setDesignResolutionSize(kWidth, kHeight, ve::ResolutionPolicy::NoBorder);
    }

    // 64 × 64: the left half opaque red, the right half transparent.
    ve::Sprite* halfRed() {
        ve::Texture* texture = vt::makeTexture(64, 64, [](int x, int) {
            return x < 32 ? ve::Color4B(255, 0, 0, 255) : ve::Color4B(0, 0, 0, 0);
        });
        return ve::Sprite::createWithTexture(texture);
    }

    static int alphaAt(ve::Image* image, int x, int yFromTop) {
        return image->getData()[(static_cast<size_t>(yFromTop) * image->getWidth() + x) * 4 + 3];
    }
};

TEST_F(NBUtilsGLTest, TheBlurredCopyTurnsAnEdgeIntoARampAndLeavesTheSourceAlone) {
    ve::Node* parent = ve::Node::create();
    ve::Node* holder = ve::Node::create();
    holder->setPosition(10, 20);
    ve::Sprite* source = halfRed();
    ASSERT_TRUE(source);
    source->setPosition(40, 50);
    holder->addChild(source);

    ve::RenderTexture* copy = NBUtils::shaderBlurQuickWithNode(parent, source, 3);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getParent(), parent);
    EXPECT_EQ(copy->getLocalZOrder(), 3);
    EXPECT_EQ(copy->getPosition(), ve::Vec2(128, 128));
    EXPECT_EQ(source->getPosition(), ve::Vec2(40, 50));
    EXPECT_EQ(source->getParent(), holder);

    // The source was drawn centred in the window: its edge is the column x = 128.
    ve::Image* blurred = copy->newImage();
    ASSERT_TRUE(blurred);
    ASSERT_EQ(blurred->getWidth(), kWidth);
    const int row = 128;
    EXPECT_EQ(alphaAt(blurred, 110, row), 255);
    EXPECT_EQ(alphaAt(blurred, 146, row), 0);
    int previous = 256, between = 0;
    for (int x = 120; x <= 136; ++x) {
        int alpha = alphaAt(blurred, x, row);
        EXPECT_LE(alpha, previous) << x; // falls steadily across the edge
        if (alpha > 0 && alpha < 255) ++between;
        previous = alpha;
    }
    EXPECT_GE(between, 4);

    // Drawn as it stands, the source still ends in one step.
    clearSurface();
    ve::visitNode(renderer(), holder);
    renderNow();
    EXPECT_TRUE(vt::colorNear(pixel(10 + 40 - 1, 20 + 50), ve::Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(vt::colorNear(pixel(10 + 40, 20 + 50), ve::Color4B(0, 0, 0, 0)));
}

TEST_F(NBUtilsGLTest, NoParentOrSourceNoCopy) {
    ve::Sprite* source = halfRed();
    EXPECT_EQ(NBUtils::shaderBlurQuickWithNode(nullptr, source, 0), nullptr);
    EXPECT_EQ(NBUtils::shaderBlurQuickWithNode(ve::Node::create(), nullptr, 0), nullptr);
    EXPECT_TRUE(logs.contains("shaderBlurQuickWithNode: no parent or source"));
}

} // namespace
