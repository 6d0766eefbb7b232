// Clipping layers on a real GL context: the scissor box from the clip rectangle in the
// layer's or its parent's space, intersected with a box already set and put back after,
// and moved with the captured node while a screen capture draws.
#include <gtest/gtest.h>

#include "engine/renderer/Renderer.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/NodeDrawing.h"
#include "support/GLTestSupport.h"
#include "wj/base/WJLayer.h"
#include "wj/utils/WJUtils.h"

namespace {

using ve::Color4B;

class WJLayerClipGLTest : public vt::GLTest {
protected:
    // A clipping layer holding a red square over the whole surface.
    WJLayer* clippedLayer(const ve::Rect& clip, bool inParent) {
        WJLayer* layer = WJLayer::create();
        layer->addChild(ve::ColorLayer::create(Color4B(255, 0, 0, 255), kWidth, kHeight));
        layer->setClipArea(clip, inParent);
        return layer;
    }
    void draw(ve::Node* node) {
        clearSurface();
        ve::visitNode(renderer(), node);
        renderNow();
    }
    bool red(int x, int y) { return pixel(x, y) == Color4B(255, 0, 0, 255); }
    bool empty(int x, int y) { return pixel(x, y).a == 0; }
};

TEST_F(WJLayerClipGLTest, DrawsOnlyInsideTheClipRectangle) {
    struct Case {
        bool inParent;
        int shift; // where the clip lands, as the layer sits 30 points to the right
    };
    for (const Case& c : {Case{false, 30}, Case{true, 0}}) {
        ve::Node* parent = ve::Node::create();
        WJLayer* layer = clippedLayer(ve::Rect(50, 50, 100, 100), c.inParent);
        layer->setPosition(30, 0);
        parent->addChild(layer);
        draw(parent);
        EXPECT_TRUE(red(50 + c.shift, 50)) << c.inParent;
        EXPECT_TRUE(red(149 + c.shift, 149)) << c.inParent;
        EXPECT_TRUE(empty(49 + c.shift, 100)) << c.inParent;
        EXPECT_TRUE(empty(150 + c.shift, 100)) << c.inParent;
        EXPECT_TRUE(empty(100, 151)) << c.inParent;
        EXPECT_FALSE(renderer()->isScissorEnabled()) << "scissor testing off again after the layer";
        EXPECT_EQ(layer->getLastClipBox(), (ve::GLBox{50 + c.shift, 50, 100, 100}));
    }
}

TEST_F(WJLayerClipGLTest, IntersectsWithAnActiveScissorAndRestoresIt) {
    WJLayer* layer = clippedLayer(ve::Rect(50, 50, 100, 100), false);
    clearSurface();
    renderer()->setScissorEnabled(true);
    renderer()->setScissorInFramePixels(0, 0, 80, 80);
    ve::visitNode(renderer(), layer);
    renderNow();
    EXPECT_TRUE(renderer()->isScissorEnabled());
    EXPECT_EQ(renderer()->getScissorBox(), (ve::GLBox{0, 0, 80, 80}));
    renderer()->setScissorEnabled(false);
    EXPECT_TRUE(red(60, 60));
    EXPECT_TRUE(empty(90, 60)) << "outside the box that was already set";
    EXPECT_TRUE(empty(40, 40)) << "outside the layer's own clip";

    // Boxes that do not meet clip everything.
    clearSurface();
    renderer()->setScissorEnabled(true);
    renderer()->setScissorInFramePixels(200, 200, 20, 20);
    ve::visitNode(renderer(), layer);
    renderNow();
    renderer()->setScissorEnabled(false);
    EXPECT_TRUE(empty(60, 60));
    EXPECT_TRUE(empty(210, 210));
}

TEST_F(WJLayerClipGLTest, FollowsTheCapturedNodeDuringACapture) {
    WJLayer* layer = clippedLayer(ve::Rect(50, 50, 100, 100), false);
    draw(layer); // the on-screen box the capture starts from
    WJUtils::s_isCaptureScreen = true;
    WJUtils::s_isCaptureScreenFrameSize = true;
    WJUtils::s_isCaptureScreenOffset = ve::Vec2(-20, 10);
    draw(layer);
    WJUtils::s_isCaptureScreen = false;
    WJUtils::s_isCaptureScreenFrameSize = false;
    WJUtils::s_isCaptureScreenOffset = ve::Vec2();
    EXPECT_TRUE(red(30, 60));
    EXPECT_TRUE(empty(29, 60));
    EXPECT_TRUE(red(129, 159));
    EXPECT_TRUE(empty(130, 100));
    EXPECT_EQ(layer->getLastClipBox(), (ve::GLBox{50, 50, 100, 100})) << "kept from the screen draw";
}

} // namespace
