// The photograph view on a real GL context and the desktop host: the picture with the game's
// icon (which the live scene never shows), its labels, one view however fast the camera is
// tapped, and its three choices as files: the album picture, the mail with the picture
// attached, and the shared copy.

#include <string>
#include <vector>

#include "engine/host/DesktopHost.h"
#include "engine/host/HostChannel.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Label.h"
#include "scenes/GameNumber.h"
#include "scenes/GameSceneStage.h"
#include "scenes/StageScene.h"
#include "support/GLTestSupport.h"
#include "ui/KZPopupMenu.h"
#include "wj/base/WJButton.h"
#include "wj/layout/WJLayerJson.h"

namespace {

class PBaseGLTest : public gst::GameStage<vt::GLTest> {
protected:
    void SetUp() override {
        gst::GameStage<vt::GLTest>::SetUp();
        if (IsSkipped()) return;
        ve::HostChannel::select("desktop");
        ve::DesktopHost::getInstance()->setOutputFolder(temp.path() + "out/");
        ve::DesktopHost::getInstance()->setAdsVisible(true);
    }

    ve::Vec2 middleOf(ve::Node* node) {
        const ve::Size& size = node->getContentSize();
        return node->convertToWorldSpace(ve::Vec2(size.width / 2, size.height / 2));
    }
    void tapNode(ve::Node* node) {
        ve::Vec2 at = middleOf(node);
        tap(at.x, at.y);
    }
    void tapCamera(PBase* base) {
        KZPopupMenu* menu = base->getPopupMenu();
        if (!menu->isOpened()) {
            tapNode(menu->getMainButton());
            advance(KZPopupMenu::kFoldSeconds + 0.1);
        }
        tapNode(menu->getButtonByTag(PBase::kTagMenuCamera));
    }
    int iconsIn(ve::Node* node) {
        int n = 0;
        for (ve::Node* child : node->getChildren())
            if (child->getLocalZOrder() == PBase::kSnapshotZOrder) ++n;
        return n;
    }
};

TEST_F(PBaseGLTest, ThePhotographOffersAlbumMailAndSharing) {
    StageScene* base = show(StageScene::create(GameNumberP002Select));
    ASSERT_NE(base, nullptr);
    advance(1.0);
    tapCamera(base);
    KZSnapshotLayerJson* view = base->getSnapshotView();
    ASSERT_NE(view, nullptr);
    // The icon went into the picture only; the interface is out of the way while it is up.
    EXPECT_EQ(iconsIn(base), 0);
    EXPECT_FALSE(base->getTopLayer()->isVisible());
    EXPECT_FALSE(base->getBanner()->isVisible());
    EXPECT_EQ(view->getLayerJson()->getSubLabel("text1")->getString(), "Share");
    EXPECT_EQ(view->getLayerJson()->getSubLabel("text2")->getString(), "E-mail");
    EXPECT_EQ(view->getLayerJson()->getSubLabel("text3")->getString(), "Photos");
    advance(1.5);

    const std::string out = temp.path() + "out/";
    tapNode(view->getLayerJson()->getSubNode("button3"));
    ASSERT_EQ(vt::filesIn(out + "album/Velmora").size(), 1u);
    // A second album tap within two seconds saves nothing more.
    tapNode(view->getLayerJson()->getSubNode("button3"));
    EXPECT_EQ(vt::filesIn(out + "album/Velmora").size(), 1u);

    tapNode(view->getLayerJson()->getSubNode("button2"));
    ASSERT_EQ(vt::filesIn(out + "outbox"), std::vector<std::string>({"mail-001.eml"}));
    const std::string mail = vt::readFile(out + "outbox/mail-001.eml");
    EXPECT_NE(mail.find("Subject: Velmora Dream!"), std::string::npos);
    EXPECT_NE(mail.find("Content-Type: image/jpeg"), std::string::npos);
    EXPECT_NE(mail.find("screenshot.jpg"), std::string::npos);
    // The store address sits where the text says %s.
    EXPECT_NE(mail.find("play.google.com"), std::string::npos);
    EXPECT_EQ(mail.find("%s"), std::string::npos);

    tapNode(view->getLayerJson()->getSubNode("button1"));
    EXPECT_EQ(vt::filesIn(out + "shared"), std::vector<std::string>({"screenshot.jpg"}));

    // Closing gives the interface back and asks for an interstitial.
    host->takeRequests();
    tapNode(view->getLayerJson()->getSubNode("close"));
    advance(1.5);
    EXPECT_EQ(base->getSnapshotView(), nullptr);
    EXPECT_TRUE(base->getTopLayer()->isVisible());
    EXPECT_TRUE(base->getPopupMenu()->isVisible());
    EXPECT_TRUE(base->getBanner()->isVisible());
    EXPECT_TRUE(logs.contains("action 31"));
}

TEST_F(PBaseGLTest, TwoCameraTapsWithinTwoSecondsOpenOneView) {
    StageScene* base = show(StageScene::create(GameNumberP002Select));
    ASSERT_NE(base, nullptr);
    advance(1.0);
    WJUtils::canClick("camera", 2000);
    advance(2.1);
    base->onPopupMenuClick(base->getPopupMenu()->getButtonByTag(PBase::kTagMenuCamera), nullptr);
    KZSnapshotLayerJson* first = base->getSnapshotView();
    ASSERT_NE(first, nullptr);
    advance(0.5);
    base->onPopupMenuClick(base->getPopupMenu()->getButtonByTag(PBase::kTagMenuCamera), nullptr);
    EXPECT_EQ(base->getSnapshotView(), first);
    int views = 0;
    for (ve::Node* child : shownScene()->getChildren())
        views += dynamic_cast<KZSnapshotLayerJson*>(child) != nullptr;
    EXPECT_EQ(views, 1);
}

} // namespace
