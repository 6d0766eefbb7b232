// The dressing and show scenes as the player sees them.
#include <cstdlib>
#include <memory>

#include "DressStage.h"
#include "engine/io/Image.h"
#include "engine/platform/HeadlessView.h"
#include "support/GLTestSupport.h"

namespace {

class ScenesGL : public st::DressStage {
protected:
    void SetUp() override {
        std::string error;
        m_view = ve::HeadlessView::create(1363, 768, &error);
        if (!m_view) GTEST_SKIP() << "GL test skipped: no headless EGL (" << error << ")";
        ve::Director::getInstance()->setView(m_view.get());
    }
    void TearDown() override { ve::Director::getInstance()->setView(nullptr); }

    ve::Image* shot(const char* name) {
        step();
        ve::Image* image = m_view->readFrame();
        if (const char* folder = std::getenv("VELMORA_SHOTS")) image->saveToFile(std::string(folder) + "/" + name);
        return image;
    }

    std::unique_ptr<ve::HeadlessView> m_view;
};

TEST_F(ScenesGL, Look) {
    P003* scene = dress(1);
    ASSERT_NE(scene, nullptr);
    shot("dress-enter.png");
    P004* show = enter<P004>(4);
    ASSERT_NE(show, nullptr);
    wait(3);
    shot("show-enter.png");
    openCategory(show->getPanel(), P004::ShowPrince);
    choose(show->getPanel(), 0);
    openCategory(show->getPanel(), P004::ShowDecoration);
    choose(show->getPanel(), 0);
    choose(show->getPanel(), 1);
    openCategory(show->getPanel(), P004::ShowObject);
    choose(show->getPanel(), 0);
    choose(show->getPanel(), 1);
    openCategory(show->getPanel(), P004::ShowParticle);
    choose(show->getPanel(), 0);
    wait(1);
    shot("show-dressed.png");
}

} // namespace
