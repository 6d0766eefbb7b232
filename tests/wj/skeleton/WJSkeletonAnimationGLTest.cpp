// The framework skeleton node on a real GL context: a slot picture of another pixel size fills
// the box of the attachment it replaces, and pixels painted into an uploaded atlas page show in
// every node drawn from it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/io/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture.h"
#include "engine/scene/NodeDrawing.h"
#include "support/GLTestSupport.h"
#include "wj/skeleton/SkeletonFixture.h"
#include "wj/skeleton/WJSkeletonAnimation.h"

namespace {

const ve::Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kYellow(255, 255, 0, 255), kClear(0, 0, 0, 0);

// A surface pixel and the colour expected there.
struct Probe {
    int x, y;
    ve::Color4B color;
};

// Both nodes of a test must come from the same files, as a second copy would bring its own atlas
// page and prove nothing about sharing. The copy is therefore made once, by the first makeNode.
class WJSkeletonAnimationGLTest : public vt::GLTest {
protected:
    // At (64, 32) scaled 2, the face's 16 x 16 box covers x 48..80, y 72..104.
    WJSkeletonAnimation* makeNode() {
        if (doll.json.empty()) doll = vt::copyDoll(temp);
        WJSkeletonAnimation* node = WJSkeletonAnimation::createWithFile(doll.json, doll.atlas);
        if (!node) return nullptr;
        node->setPosition(64, 32);
        node->setScale(2);
        node->update(0);
        return node;
    }
    // Clearing first keeps pixels of an earlier draw from passing as the result of this one.
    void draw(ve::Node* node) {
        clearSurface();
        ve::visitNode(renderer(), node);
        renderNow();
    }
    void expectFace(const ve::Color4B& inside) {
        // Three probes lie 2 pixels inside the box, near its middle and two opposite corners. Four
        // lie 2 pixels beyond each edge, so a picture drawn too small or too large fails.
        const Probe probes[] = {
            {64, 88, inside}, {50, 74, inside}, {78, 102, inside}, {46, 88, kClear},
            {82, 88, kClear}, {64, 70, kClear}, {64, 106, kClear},
        };
        for (const Probe& p : probes)
            EXPECT_TRUE(vt::colorNear(pixel(p.x, p.y), p.color)) << p.x << ", " << p.y;
    }

    vt::DollFiles doll;
};

TEST_F(WJSkeletonAnimationGLTest, ReplacementPictureOfAnotherSizeFillsTheReplacedBox) {
    WJSkeletonAnimation* node = makeNode();
    ASSERT_NE(node, nullptr);
    draw(node);
    expectFace(kRed);

    node->setSlotTexture("face", doll.item, "RGBA8888", false); // 4 x 8 pixels
    draw(node);
    expectFace(kYellow);
}

TEST_F(WJSkeletonAnimationGLTest, PaintedRegionShowsInEveryNodeOnTheAtlas) {
    WJSkeletonAnimation* first = makeNode();
    WJSkeletonAnimation* second = makeNode();
    ASSERT_TRUE(first && second);
    // This draw uploads the page. The painting that follows must then reach the texture on the GPU
    // and not just its CPU pixels.
    draw(second);
    ve::Texture* page = first->findSlot("face")->getAttachment()->getTexture();
    ASSERT_TRUE(page->isUploaded());

    // A null picture clears the region. The other node is drawn, since it is the one that was not
    // painted through.
    ASSERT_TRUE(first->setSlotAttachmentTexture("face", nullptr, static_cast<ve::Image*>(nullptr)));
    draw(second);
    expectFace(kClear);

    std::vector<uint8_t> green(16 * 16 * 4, 0);
    for (size_t i = 0; i < green.size(); i += 4) green[i + 1] = green[i + 3] = 255;
    ve::Image* picture = ve::Image::create();
    ASSERT_TRUE(picture->initWithRawData(green.data(), 16, 16));
    ASSERT_TRUE(first->setSlotAttachmentTexture("face", nullptr, picture));
    draw(second);
    expectFace(kGreen);
}

} // namespace
