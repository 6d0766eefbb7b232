// SkeletonNode drawn on a real GL context: region attachments of a two-bone skeleton and a
// mesh attachment land on the expected pixels, in one batch, with the slot and node opacity
// premultiplied into the colour.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/io/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture.h"
#include "engine/scene/NodeDrawing.h"
#include "engine/skeleton/SkeletonJsonReader.h"
#include "engine/skeleton/SkeletonNode.h"
#include "support/GLTestSupport.h"

namespace {

// Two 8 × 8 pictures side by side on one page. There is no "size:" line, so the page takes its
// dimensions from the picture file, and nearest filtering keeps red and green from mixing along
// the shared edge when the regions are enlarged.
const char* kAtlas = "\ngl.png\nformat: RGBA8888\nfilter: Nearest,Nearest\nrepeat: none\n"
                     "red\n  xy: 0, 0\n  size: 8, 8\ngreen\n  xy: 8, 0\n  size: 8, 8\n";

// The upper bone sits at (64, 64); the lower one 64 further along it, turned to point up. The
// mesh is a triangle on the root.
const char* kSkeleton = R"({
  "bones": [
    { "name": "root" },
    { "name": "upper", "parent": "root", "x": 64, "y": 64 },
    { "name": "lower", "parent": "upper", "x": 64, "rotation": 90 }
  ],
  "slots": [
    { "name": "a", "bone": "upper", "attachment": "red" },
    { "name": "b", "bone": "lower", "attachment": "green" },
    { "name": "m", "bone": "root", "attachment": "tri" }
  ],
  "skins": { "default": {
    "a": { "red": { "width": 32, "height": 32 } },
    "b": { "green": { "x": 32, "width": 16, "height": 16 } },
    "m": { "tri": { "type": "mesh", "path": "green", "uvs": [0, 1, 1, 1, 0, 0], "triangles": [0, 1, 2],
                    "vertices": [160, 20, 200, 20, 160, 60] } }
  } }
})";

// Builds the node from real files in the temporary folder and draws it on the test's surface.
// Tests write the files first, directly or through makeNode, then draw, then read pixels back.
class SkeletonNodeGLTest : public vt::GLTest {
protected:
    void writeFiles() {
        std::vector<uint8_t> pixels(16 * 8 * 4, 0);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 16; ++x) {
                // Rows are 16 pixels of 4 bytes. The left half sets byte 0 (red) and the right
                // half byte 1 (green): x = 3 is red, x = 12 is green. Alpha has to be set as well,
                // because the buffer starts out transparent.
                uint8_t* p = &pixels[(y * 16 + x) * 4];
                p[x < 8 ? 0 : 1] = 255;
                p[3] = 255;
            }
        }
        ve::Image image;
        image.initWithRawData(pixels.data(), 16, 8);
        EXPECT_TRUE(image.saveToFile(temp.file("gl.png")));
        temp.write("gl.atlas", kAtlas);
        temp.write("gl.json", kSkeleton);
    }
    ve::SkeletonNode* makeNode() {
        writeFiles();
        return ve::SkeletonNode::createWithFile(temp.file("gl.json"), temp.file("gl.atlas"));
    }
    void draw(ve::SkeletonNode* node) {
        clearSurface();
        ve::visitNode(renderer(), node);
        // The counters are reset after clearing and visiting but before rendering, so a batch
        // count read afterwards covers this one render.
        renderer()->resetCounters();
        renderNow();
    }
};

TEST_F(SkeletonNodeGLTest, RegionsAndMeshLandOnTheirPixels) {
    ve::SkeletonNode* node = makeNode();
    ASSERT_TRUE(node);
    draw(node);
    // The two regions and the mesh use the same page and the same blend mode, so they can share
    // one batch. A second texture or blend mode among the slots would change this count.
    EXPECT_EQ(renderer()->getDrawnBatches(), 1u);
    const ve::Color4B red(255, 0, 0, 255), green(0, 255, 0, 255), clear(0, 0, 0, 0);
    struct Probe {
        int x, y;
        ve::Color4B color;
    };
    // The red box covers 48 to 80 both ways around (64, 64). The lower bone starts at (64 + 64,
    // 64) and is turned by 90 degrees, so its picture's x of 32 points up: the centre is (128, 96)
    // and the box spans 120 to 136 by 88 to 104. The triangle's slanted edge is x + y = 220, which
    // puts (175, 35) inside and (195, 55) outside. Probes keep a few pixels away from the edges,
    // where rasterization could go either way.
    const Probe probes[] = {
        {64, 64, red},    {50, 78, red},
        {45, 64, clear},  {83, 64, clear}, // 32 × 32 around the upper bone
        {128, 96, green}, {122, 102, green},
        {128, 85, clear}, {139, 96, clear}, // 16 × 16, 32 up the lower bone
        {165, 25, green}, {175, 35, green},
        {195, 55, clear}, {158, 25, clear}, // the mesh triangle
    };
    for (const Probe& p : probes) EXPECT_TRUE(vt::colorNear(pixel(p.x, p.y), p.color)) << p.x << ", " << p.y;
}

TEST_F(SkeletonNodeGLTest, SlotAndNodeOpacityArePremultiplied) {
    ve::SkeletonNode* node = makeNode();
    ASSERT_TRUE(node);
    struct Case {
        float slotAlpha;
        uint8_t nodeOpacity;
        ve::Color3B nodeColor;
        ve::Color4B expected;
    };
    // Alpha is the slot's alpha times the node's opacity, and the colour is multiplied by it: 255
    // × 0.5 × 128 / 255 gives 64 for both red and alpha. A node tint changes the colour but not
    // the alpha, as in the fourth case.
    const Case cases[] = {
        {0.5f, 255, ve::Color3B(255, 255, 255), ve::Color4B(128, 0, 0, 128)},
        {1.0f, 128, ve::Color3B(255, 255, 255), ve::Color4B(128, 0, 0, 128)},
        {0.5f, 128, ve::Color3B(255, 255, 255), ve::Color4B(64, 0, 0, 64)},
        {1.0f, 255, ve::Color3B(128, 255, 255), ve::Color4B(128, 0, 0, 255)},
        {0.0f, 255, ve::Color3B(255, 255, 255), ve::Color4B(0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.slotAlpha << " " << int(c.nodeOpacity));
        // The slot colour is written straight into the pose, and no update runs before drawing
        // that could replace it. The node is reused, so each case sets all three values again.
        node->findSlot("a")->color.a = c.slotAlpha;
        node->setOpacity(c.nodeOpacity);
        node->setColor(c.nodeColor);
        draw(node);
        EXPECT_TRUE(vt::colorNear(pixel(64, 64), c.expected));
        // The other slots only carry the node's opacity and colour.
        uint8_t a = c.nodeOpacity;
        // The tint in the fourth case lowers red alone, so the green picture shows the node's
        // opacity and nothing else.
        EXPECT_TRUE(vt::colorNear(pixel(128, 96), ve::Color4B(0, a, 0, a)));
    }
}

// Reading files must work without a GL context, which belongs to the test's thread. The owners are
// declared as atlas, loader, data, so they are destroyed in the opposite order and the skeleton
// data goes before the atlas it refers to.
TEST_F(SkeletonNodeGLTest, ReadOnAWorkerThreadDrawnOnTheMainThread) {
    writeFiles();
    std::unique_ptr<ve::Atlas> atlas;
    std::unique_ptr<ve::AttachmentLoader> loader;
    std::unique_ptr<ve::SkeletonData> data;
    std::string error;
    std::thread worker([&] {
        atlas = ve::Atlas::readFile(temp.file("gl.atlas"), error);
        // Leaves the data empty, so the assertion after the join prints the atlas error.
        if (!atlas) return;
        loader = std::make_unique<ve::AttachmentLoader>(atlas.get());
        ve::SkeletonJsonReader reader(loader.get());
        data = reader.readFile(temp.file("gl.json"));
        error = reader.getError();
    });
    // The results are touched on this thread only after the join, so they need no lock.
    worker.join();
    ASSERT_TRUE(data) << error;
    ve::Texture* texture = atlas->getPages()[0]->texture;
    ASSERT_TRUE(texture);
    EXPECT_FALSE(texture->isUploaded()); // nothing went to the GPU from the worker

    ve::SkeletonNode* node = ve::SkeletonNode::createWithData(data.get());
    ASSERT_TRUE(node);
    node->retain();
    draw(node);
    // The upload happens on the first draw, here on the thread that owns the context.
    EXPECT_TRUE(texture->isUploaded());
    EXPECT_TRUE(vt::colorNear(pixel(64, 64), ve::Color4B(255, 0, 0, 255)));
    node->release();
}

TEST_F(SkeletonNodeGLTest, SlotBlendModes) {
    writeFiles();
    // A half-red picture (slot colour red 0.5) over mid grey.
    struct Case {
        const char* blend;
        ve::Color4B expected;
    };
    // The source is (128, 0, 0) and the background (128, 128, 128). Additive gives 128 + 128,
    // capped at 255, for red and leaves 128 in the others. Multiply gives 128 × 128 / 255 = 64.
    // Screen is the sum minus the product, 128 + 128 - 64, or about 191 before rounding. Normal
    // replaces the background, because the source is opaque.
    const Case cases[] = {
        {"normal", ve::Color4B(128, 0, 0, 255)},
        {"additive", ve::Color4B(255, 128, 128, 255)},
        {"multiply", ve::Color4B(64, 0, 0, 255)},
        {"screen", ve::Color4B(191, 128, 128, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blend);
        std::string json =
            std::string(R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root",
            "attachment": "red", "color": "800000ff", "blend": ")") +
            c.blend +
            R"("}], "skins": {"default": {"s": {"red": {"x": 64, "y": 64, "width": 32, "height": 32}}}}})";
        // The skeleton file is overwritten for each mode, while the atlas and picture written at
        // the start are reused.
        temp.write("blend.json", json);
        ve::SkeletonNode* node =
            ve::SkeletonNode::createWithFile(temp.file("blend.json"), temp.file("gl.atlas"));
        ASSERT_TRUE(node);
        clearSurface(ve::Color4F(0.5f, 0.5f, 0.5f, 1));
        ve::visitNode(renderer(), node);
        renderNow();
        // The wider tolerance absorbs rounding in the half-values of the slot colour, the clear
        // colour and the blending.
        EXPECT_TRUE(vt::colorNear(pixel(64, 64), c.expected, 3)) << vt::describe(pixel(64, 64));
    }
}

} // namespace
