// The panel as the player sees it over a show scene: closed, only the category icons show
// at the right edge; open, the frame with the thumbnails and the highlights slides in.
#include <cstdlib>

#include "ModelTestStage.h"
#include "engine/io/Image.h"
#include "engine/platform/HeadlessView.h"
#include "model/ModelState.h"
#include "model/SelectUILayer.h"
#include "support/GLTestSupport.h"
#include "wj/base/WJSprite.h"

namespace {

class SelectUILayerGL : public ModelStageTest {
protected:
    ve::Color4B at(ve::Image* image, int x, int y) {
        const uint8_t* p = image->getData() + (static_cast<size_t>(768 - 1 - y) * image->getWidth() + x) * 4;
        return ve::Color4B(p[0], p[1], p[2], p[3]);
    }
    ve::Image* shot(ve::HeadlessView* view, const char* name) {
        driver.step(ve::FrameDriver::FRAME_TIME);
        ve::Image* image = view->readFrame();
        if (const char* folder = std::getenv("VELMORA_SHOTS"))
            image->saveToFile(std::string(folder) + "/" + name);
        return image;
    }
};

TEST_F(SelectUILayerGL, TheFrameSlidesInWithTheThumbnails) {
    std::string error;
    auto view = ve::HeadlessView::create(1363, 768, &error);
    if (!view) GTEST_SKIP() << "GL test skipped: no headless EGL (" << error << ")";
    ve::Director::getInstance()->setView(view.get());
    setenv("VELMORA_AUDIO", "virtual", 1);
    g_selectPrincess = 3;
    showLayout("game/json/show_03.json");
    SelectUILayer* panel = SelectUILayer::create(UIStyleShow);
    ASSERT_NE(panel, nullptr);
    scene->addChild(panel, 1000);
    ve::Image* closed = shot(view.get(), "panel-closed.png");
    closed->retain();

    panel->showInitSecondFrame(1, 0, nullptr);
    driver.advance(1.0);
    panel->setVisbleWithSelectStateLight(1, true);
    ve::Image* open = shot(view.get(), "panel-open.png");

    // The first thumbnail's centre in world space: covered by the frame only when open.
    WJSprite* first = panel->getSecondScrollItemSprite(0);
    ve::Vec2 centre = first->convertToWorldSpace(
        ve::Vec2(first->getContentSize().width / 2, first->getContentSize().height / 2));
    ASSERT_GT(centre.x, 1100);
    ASSERT_LT(centre.y, 768);
    EXPECT_FALSE(
        vt::colorNear(at(closed, int(centre.x), int(centre.y)), at(open, int(centre.x), int(centre.y)), 10))
        << vt::describe(at(open, int(centre.x), int(centre.y)));
    // The scene left of the panel is the same in both.
    EXPECT_TRUE(vt::colorNear(at(closed, 300, 400), at(open, 300, 400), 2));
    closed->release();
    ve::Director::getInstance()->setView(nullptr);
}

} // namespace
