// The photograph layer built in code: the frame fitted to the photograph, the close button at
// its corner, one row button inside the photograph's right edge and several spread out, the
// camera flash before the controls, and hiding by the close button and the back key.
#include <gtest/gtest.h>

#include <vector>

#include "engine/renderer/Texture.h"
#include "engine/renderer/TextureCache.h"
#include "ui/KZSnapshotLayer.h"
#include "ui/UITestStage.h"
#include "wj/base/WJButton.h"
#include "wj/base/WJSprite.h"

namespace {

// Checks the photograph layer by its numbers: the fixture makes pictures of known sizes, so each
// expected scale and position can be worked out by hand. layer() puts a layer in the running
// scene, and its callback records the tag of the pressed button in pressed. The tests that show a
// photograph add their buttons first, then call show(), then read the geometry or send taps, keys
// and time.
class KZSnapshotLayerTest : public uit::UIStageTest {
protected:
    KZSnapshotLayerTest() {
        picture("snapshotBg.png", 400, 300);
        picture("snapshotEffect.png", 4, 4);
        picture("photo.png", 200, 100);
        photo = ve::TextureCache::getInstance()->addImage("photo.png");
    }

    KZSnapshotLayer* layer() {
        KZSnapshotLayer* snapshot = KZSnapshotLayer::create(
            [this](ve::Node* node, WJTouchEvent*) { pressed.push_back(node->getTag()); });
        scene->addChild(snapshot);
        return snapshot;
    }

    ve::Texture* photo = nullptr;
    std::vector<int> pressed;
};

TEST_F(KZSnapshotLayerTest, TheFrameFitsThePhotographAndOneRowButtonSitsInsideItsRightEdge) {
    KZSnapshotLayer* snapshot = layer();
    WJButton* close = snapshot->addButton("dialog/close.png", 3104);
    WJButton* save = snapshot->addButton("button/home.png", 1);
    ASSERT_TRUE(snapshot->show(photo, false));
    // Landscape: frame scale y = 768 / 300 = 2.56, x = (300 x 2.56 x 2 - 20) / 400 = 3.79.
    WJSprite* frame = snapshot->getFrameSprite();
    EXPECT_FLOAT_EQ(frame->getScaleY(), 2.56f);
    EXPECT_FLOAT_EQ(frame->getScaleX(), (300 * 2.56f * 2 - 20) / 400);
    ve::Rect b = frame->getBoundingBox();
    // 681.5 is half of the 1363 width used further down, so the frame is centred across the
    // screen.
    EXPECT_NEAR(b.getMidX(), 681.5f, 1e-3);
    // The offsets are in the background picture's own pixels, so they grow with the frame: 66 x
    // 3.79 = 250.14 in from the right and 42 x 2.56 = 107.52 down from the top.
    EXPECT_EQ(close->getPosition(),
              ve::Vec2(b.getMaxX() - 66 * frame->getScaleX(), b.getMaxY() - 42 * frame->getScaleY()));
    // The photograph: 768 / 100 x 0.775 = 5.952, hung from 40 % of the frame's spare height.
    WJSprite* picture = snapshot->getSnapshotSprite();
    EXPECT_FLOAT_EQ(picture->getScaleX(), 768.0f / 100 * 0.775f);
    ve::Rect q = picture->getBoundingBox();
    // The frame is 768 high and the photograph 595.2, which leaves 172.8 spare; 40 % of that puts
    // the photograph's top 69.12 below the frame's.
    EXPECT_NEAR(q.getMaxY(), b.getMaxY() - (b.size.height - q.size.height) * 0.4f, 1e-3);
    // 30 is half of the 60 wide button and 20 the margin to the photograph's edge.
    EXPECT_NEAR(save->getPositionX(), q.getMaxX() - 30 - 20, 1e-3);
    EXPECT_NEAR(save->getPositionY(),
                q.getMinY() - (q.getMinY() - (b.getMinY() + 34 * frame->getScaleY())) * 0.5f, 1e-3);
    // The frame is wider than the screen: the whole layer shrinks to fit.
    EXPECT_NEAR(snapshot->getScale(), 1363 / b.size.width, 1e-5);
    EXPECT_TRUE(save->isVisible());
    EXPECT_TRUE(save->isEnabled());
}

TEST_F(KZSnapshotLayerTest, SeveralRowButtonsShareTheSpaceUnderThePhotograph) {
    KZSnapshotLayer* snapshot = layer();
    std::vector<WJButton*> row;
    for (int tag : {1, 2, 3}) row.push_back(snapshot->addButton("button/home.png", tag));
    ASSERT_TRUE(snapshot->show(photo, false));
    ve::Rect q = snapshot->getSnapshotSprite()->getBoundingBox();
    ve::Rect b = snapshot->getFrameSprite()->getBoundingBox();
    // Three buttons of 60 leave 1190.4 - 180 = 1010.4 of the photograph's width, cut into four
    // equal gaps of 252.6. The centres then lie 282.6, 595.2 and 907.8 from its left edge, the
    // middle one at its centre.
    float gap = (q.size.width - 180) / 4;
    float left = (b.size.width - q.size.width) / 2 + b.getMinX();
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(row[i]->getPositionX(), left + gap * (i + 1) + 60 * i + 30, 1e-3) << i;
}

TEST_F(KZSnapshotLayerTest, TheFlashComesBeforeTheControls) {
    KZSnapshotLayer* snapshot = KZSnapshotLayer::create(nullptr);
    WJButton* save = snapshot->addButton("button/home.png", 1);
    WJButton* hidden = snapshot->addButton("button/home.png", 2);
    hidden->setVisible(false);
    scene->addChild(snapshot); // the row's visibility is saved on the first entry
    ASSERT_TRUE(snapshot->show(photo, true));
    EXPECT_TRUE(snapshot->isVisible());
    EXPECT_FALSE(save->isVisible());
    EXPECT_FALSE(snapshot->getFrameSprite()->isVisible());
    // The two steps bracket the end of the flash: the controls are still hidden at 0.5 s and out
    // by 0.6 s.
    advance(0.5);
    EXPECT_FALSE(save->isVisible());
    advance(0.1);
    EXPECT_TRUE(save->isVisible());
    EXPECT_TRUE(save->isEnabled());
    EXPECT_FALSE(hidden->isVisible()) << "shown as it was when the layer entered";
    EXPECT_TRUE(snapshot->getFrameSprite()->isVisible());
}

TEST_F(KZSnapshotLayerTest, TheCloseButtonAndTheBackKeyHideIt) {
    KZSnapshotLayer* snapshot = layer();
    WJButton* close = snapshot->addButton("dialog/close.png", 3104, 1, 100, 100);
    snapshot->addButton("button/home.png", 1);
    ASSERT_TRUE(snapshot->show(photo, false));
    // show() lays the close button out at the frame's corner and shrinks the layer, so both are
    // overridden afterwards; otherwise the tap at (100, 100) would miss it.
    close->setPosition(100, 100);
    snapshot->setScale(1);
    tap(100, 100);
    EXPECT_FALSE(snapshot->isVisible());
    EXPECT_EQ(pressed, std::vector<int>{3104});

    ASSERT_TRUE(snapshot->show(photo, false));
    back();
    EXPECT_FALSE(snapshot->isVisible());
    EXPECT_FALSE(close->isEnabled());
    EXPECT_EQ(pressed, (std::vector<int>{3104, 3104})) << "the back key reports the close button";
    // The long wait rules out a guard against quick presses as the reason for the silence.
    advance(1.0);
    back();
    EXPECT_EQ(pressed.size(), 2u) << "hidden, it hears no key";
}

TEST_F(KZSnapshotLayerTest, NothingIsShownWithoutAPicture) {
    KZSnapshotLayer* snapshot = layer();
    EXPECT_FALSE(snapshot->show(nullptr, true));
    EXPECT_FALSE(snapshot->snapShow("missing.png", false));
    EXPECT_FALSE(snapshot->isVisible());
    EXPECT_EQ(snapshot->addButton("button/missing.png", 1), nullptr);
    // The good background is still cached under this name from the layer above. Without dropping
    // it, create() could succeed and never read the broken file.
    ve::TextureCache::getInstance()->removeTextureForKey("snapshotBg.png");
    temp.write("snapshotBg.png", "not a picture");
    EXPECT_EQ(KZSnapshotLayer::create(nullptr), nullptr);
}

} // namespace
