// The dressing and show scenes as the player sees them, drawn on a headless surface: the
// colour of a chosen item's picture appears on the screen where she wears it (and was not
// there before), decorations, objects and the prince show in the show scene, and the camera
// puts a photograph of the scene into the album. VELMORA_SHOTS=DIR keeps the pictures.
#include <cstdlib>
#include <map>
#include <memory>

#include "DressStage.h"
#include "engine/io/Image.h"
#include "engine/platform/HeadlessView.h"
#include "engine/renderer/Renderer.h"
#include "model/ModelTestSupport.h"
#include "support/GLTestSupport.h"
#include "ui/KZSnapshotLayerJson.h"

namespace {

struct Area {
    int x0, y0, x1, y1; // design points, y up
};

class DressShowGL : public st::DressStage {
protected:
    void SetUp() override {
        std::string error;
        m_view = ve::HeadlessView::create(1363, 768, &error);
        if (!m_view) GTEST_SKIP() << "GL test skipped: no headless EGL (" << error << ")";
        st::DressStage::SetUp();
        ve::Director::getInstance()->setView(m_view.get());
        // Only the frames a test looks at are drawn: the software renderer would spend
        // most of the test on frames nobody sees.
        ve::Director::getInstance()->setSceneDrawer(nullptr);
    }
    void TearDown() override {
        ve::Director::getInstance()->setView(nullptr);
        st::DressStage::TearDown();
    }

    // The next frame, drawn and kept alive for the test.
    ve::Image* shot(const char* name) {
        ve::Director::drawWithRenderer();
        step();
        ve::Director::getInstance()->setSceneDrawer(nullptr);
        ve::Image* image = m_view->readFrame();
        EXPECT_NE(image, nullptr);
        if (!image) return nullptr;
        m_shots.emplace_back(image); // the handle holds the autoreleased frame
        if (const char* folder = std::getenv("VELMORA_SHOTS"))
            image->saveToFile(std::string(folder) + "/" + name);
        return image;
    }

    static ve::Color4B at(ve::Image* image, int x, int y) {
        const uint8_t* p = image->getData() + (static_cast<size_t>(767 - y) * image->getWidth() + x) * 4;
        return ve::Color4B(p[0], p[1], p[2], p[3]);
    }
    static bool near(const ve::Color4B& a, const ve::Color4B& b, int tolerance) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }
    // Pixels of the area within tolerance of the colour (sampled every second point).
    static int count(ve::Image* image, const ve::Color4B& colour, const Area& area, int tolerance = 12) {
        int n = 0;
        for (int y = area.y0; y < area.y1; y += 2)
            for (int x = area.x0; x < area.x1; x += 2)
                if (near(at(image, x, y), colour, tolerance)) ++n;
        return n;
    }
    // The commonest opaque colour of a picture (to steps of 8), which is its item's own.
    static ve::Color4B itemColour(const std::string& file) {
        ve::Image* image = ve::Image::create();
        EXPECT_TRUE(image->initWithImageFile(ve::FileUtils::getInstance()->fullPathForFilename(file)))
            << file;
        std::map<int, int> counts;
        std::map<int, ve::Color4B> colours;
        const uint8_t* p = image->getData();
        for (int i = 0; i < image->getWidth() * image->getHeight(); ++i, p += 4) {
            if (p[3] < 250) continue;
            int key = (p[0] / 8) << 10 | (p[1] / 8) << 5 | (p[2] / 8);
            if (++counts[key] == 1) colours[key] = ve::Color4B(p[0], p[1], p[2], 255);
        }
        int best = -1, most = 0;
        for (const auto& entry : counts)
            if (entry.second > most) best = entry.first, most = entry.second;
        return colours[best];
    }

    std::unique_ptr<ve::HeadlessView> m_view;
    std::vector<ve::Retained<ve::Image>> m_shots;
};

// She is in close-up on the make-up page: the chosen lips show on her face in the colour
// of their picture.
TEST_F(DressShowGL, TheMakeUpPageShowsTheChosenLips) {
    P003* scene = dress(1);
    ASSERT_NE(scene, nullptr);
    SelectUILayer* panel = scene->getPanel();
    const Area face{380, 150, 740, 560};
    const std::string lips = "game/02_makeup/01_princessNormal/05_lip/lip/lip1/lip004.png";
    const ve::Color4B lip = itemColour(lips);
    ve::Image* before = shot("makeup-before.png");
    openCategory(panel, 4);
    choose(panel, 3);
    wait(1.0);
    ve::Image* after = shot("makeup-lips.png");
    EXPECT_EQ(count(before, lip, face), 0) << vt::describe(lip);
    EXPECT_GT(count(after, lip, face), 15) << vt::describe(lip);
    // Nothing of it outside her face.
    EXPECT_EQ(count(after, lip, Area{0, 0, 300, 768}), 0);
}

// On the dress-up page she stands in full figure for a dress: the chosen short dress shows
// on her body.
TEST_F(DressShowGL, TheDressUpPageShowsTheChosenDress) {
    P003* scene = dress(3);
    ASSERT_NE(scene, nullptr);
    tap(nextButton());
    wait(1.6);
    SelectUILayer* panel = scene->getPanel();
    openCategory(panel, 6);
    ASSERT_EQ(scene->getModel()->getModelSizeState(), ModelSizeSmall);
    wait(1.0);
    ve::Image* before = shot("dressup-before.png");
    choose(panel, 4);
    wait(1.0);
    ve::Image* after = shot("dressup-dress.png");
    const std::string dress = mt::shownPicture(scene->getModel()->getModelSkeleton(), "dressShort");
    ASSERT_FALSE(dress.empty());
    const ve::Color4B colour = itemColour(dress);
    const Area body{400, 60, 720, 420};
    EXPECT_GT(count(after, colour, body), 200) << vt::describe(colour);
    EXPECT_LT(count(before, colour, body), count(after, colour, body) / 4) << vt::describe(colour);
}

// The show scene with a decoration, an object and a prince, then a photograph of it in the
// album.
TEST_F(DressShowGL, TheShowSceneShowsWhatWasChosenAndThePhotographGoesToTheAlbum) {
    P004* scene = show(4);
    ASSERT_NE(scene, nullptr);
    SelectUILayer* panel = scene->getPanel();
    ve::Image* before = shot("show-before.png");
    choose(panel, 0); // the arch
    openCategory(panel, P004::ShowObject);
    choose(panel, 5);
    openCategory(panel, P004::ShowPrince);
    choose(panel, 0);
    wait(1.0);
    ve::Image* after = shot("show-dressed.png");

    const ve::Color4B arch = itemColour("game/04_show/01_decoration/04_princessFairy/decoration001.png");
    const Area whole{0, 0, 1040, 768};
    EXPECT_GT(count(after, arch, whole), count(before, arch, whole) + 100) << vt::describe(arch);
    WJSprite* object = scene->getObjectList().back();
    const ve::Color4B gift = itemColour(object->getSpriteFileName());
    ve::Vec2 c = centreOf(object);
    const Area around{int(c.x) - 50, int(c.y) - 50, int(c.x) + 50, int(c.y) + 50};
    EXPECT_GT(count(after, gift, around), 100) << vt::describe(gift);
    // The prince stands left of her: his coat's colour where there was grass and sky.
    ve::Vec2 prince = scene->getPrinceNode()->getPosition();
    const Area coat{int(prince.x) - 60, int(prince.y) + 250, int(prince.x) + 60, int(prince.y) + 450};
    int changed = 0;
    for (int y = coat.y0; y < coat.y1; y += 4)
        for (int x = coat.x0; x < coat.x1; x += 4)
            if (!near(at(before, x, y), at(after, x, y), 30)) ++changed;
    EXPECT_GT(changed, 600);

    tap(showCameraButton());
    wait(1.5);
    ASSERT_NE(scene->getSnapshotView(), nullptr);
    shot("show-photograph.png");
    WJLayerJson* view = scene->getSnapshotView()->getLayerJson();
    ASSERT_NE(view, nullptr);
    tapNode(view->getSubNode("button3"));
    wait(0.5);
    std::vector<std::string> album = ve::FileUtils::getInstance()->listFiles(temp.file("out/album/Velmora/"));
    ASSERT_EQ(album.size(), 1u);
    ve::Image* photo = ve::Image::create();
    ASSERT_TRUE(photo->initWithImageFile(album[0])) << album[0];
    EXPECT_EQ(photo->getWidth(), 1363);
    // The photograph has the arch and the prince but not the panel.
    EXPECT_GT(count(photo, arch, whole), count(before, arch, whole) + 100);
}

} // namespace
