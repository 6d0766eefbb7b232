// A layout drawn on a real GL context: its background, pictures and the frame-0 pose of its
// timeline land where the file puts them.
#include "LayoutTestSupport.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/NodeDrawing.h"
#include "support/GLTestSupport.h"
#include "wj/layout/WJLayerJson2x.h"

namespace {

// Renders one version-2 layout and compares single pixels with the colours expected there. SetUp
// writes plain red and blue pictures and makes them and the fixtures searchable; the test then
// clears the surface, visits the layout, renders and samples.
const ve::Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kClear(0, 0, 0, 0);

class WJLayerJsonGLTest : public vt::GLTest {
protected:
    void SetUp() override {
        vt::GLTest::SetUp();
        // A skip in the base class ends only the base's own SetUp, so this one has to return as
        // well.
        if (IsSkipped()) return;
        ve::FileUtils::getInstance()->createDirectory(temp.file("pic"));
        vtl::writePicture(temp.file("pic/red.png"), 20, 10, 255, 0, 0);
        vtl::writePicture(temp.file("pic/blue.png"), 20, 10, 0, 0, 255);
        ve::FileUtils::getInstance()->addSearchPath(vt::fixturePath("wj/layout"));
        ve::FileUtils::getInstance()->addSearchPath(temp.path());
    }
};

TEST_F(WJLayerJsonGLTest, PicturesLandWhereTheFilePutsThem) {
    WJLayerJson2x* layout = WJLayerJson2x::create("gl_scene.json");
    ASSERT_NE(layout, nullptr);
    clearSurface();
    ve::visitNode(renderer(), layout);
    renderNow();

    // Samples sit a few pixels inside or outside an edge. The scaled picture spans x from 130 to
    // 170, so 132 and 168 are red and 173 is clear.
    struct Sample {
        const char* what;
        int x, y;
        ve::Color4B colour;
    } samples[] = {
        {"panel background, inside", 25, 25, kGreen},
        {"panel background, far corner", 117, 77, kGreen},
        {"beyond the panel", 123, 83, kClear},
        {"scaled picture, left edge", 132, 142, kRed}, // 40 × 20 centred on (150, 150)
        {"scaled picture, right edge", 168, 158, kRed},
        {"beyond the scaled picture", 173, 150, kClear},
        {"moved by frame 0", 205, 35, kBlue},
        {"where the file put it before frame 0", 15, 205, kClear},
    };
    for (const Sample& s : samples) EXPECT_TRUE(vt::colorNear(pixel(s.x, s.y), s.colour)) << s.what;
}

} // namespace
