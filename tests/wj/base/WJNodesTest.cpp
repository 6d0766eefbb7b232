// The framework nodes: lazy and background picture loading, suffix swaps and the pictures
// of the press, selected and disabled looks, the image view's kept size, the button's
// animations, the protected node's place in the drawing order and layer picture loading.
#include <gtest/gtest.h>

#include "engine/actions/Action.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/io/Image.h"
#include "engine/renderer/Texture.h"
#include "engine/scene/Label.h"
#include "engine/scene/NineSliceSprite.h"
#include "wj/base/WJButton.h"
#include "wj/base/WJInstantActions.h"
#include "wj/base/WJLayer.h"
#include "wj/base/WJSprite.h"
#include "wj/base/WJSpriteImageView.h"
#include "wj/base/WJTestStage.h"
#include "wj/utils/WJUtils.h"

namespace {

using ve::Size;
using ve::Vec2;

// Checks the framework's sprites, image views, buttons and layers through what a caller can read
// back: file names, sizes, running actions and reference counts. The pictures differ in size, so a
// content size tells which one is showing, with 2 x 2 standing for the placeholder. Nodes that
// need touches or running actions are added to the scene first, and virtual time is then moved by
// the driver. The button tests build on this fixture and the sound test builds on theirs, so the
// same pictures and the shared log serve them all.
class WJNodesTest : public wjt::WJStageTest {
protected:
    WJNodesTest() {
        picture("base/none.png", 2, 2);
        picture("pic/a.png", 40, 30);
        picture("pic/a_s.png", 20, 20);
        picture("pic/a_d.png", 24, 24);
        picture("pic/b.png", 30, 30);
    }
};

TEST_F(WJNodesTest, ALazySpriteKeepsWhatWasSetBeforeItsPictureCame) {
    WJSprite* sprite = WJSprite::spriteWithoutLoad("pic/a.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_FALSE(sprite->isSpriteLoaded());
    EXPECT_EQ(sprite->getContentSize(), Size(2, 2)) << "the placeholder";
    EXPECT_EQ(sprite->getSpriteFileName(), "pic/a.png");
    // These four are set while the placeholder shows. Loading swaps the texture and the size, and
    // must not reset any of them to a default.
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setOpacity(100);
    sprite->setColor(ve::Color3B(10, 20, 30));
    sprite->setFlippedX(true);
    sprite->loadSpriteTexture(false);
    EXPECT_TRUE(sprite->isSpriteLoaded());
    EXPECT_EQ(sprite->getContentSize(), Size(40, 30));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(sprite->getOpacity(), 100);
    EXPECT_EQ(sprite->getColor(), ve::Color3B(10, 20, 30));
    EXPECT_TRUE(sprite->isFlippedX());

    // The same rule holds the other way: going back to the placeholder keeps an anchor that was
    // changed after loading.
    sprite->setAnchorPoint(Vec2(1, 1));
    sprite->unloadSpriteTexture();
    EXPECT_FALSE(sprite->isSpriteLoaded());
    EXPECT_EQ(sprite->getContentSize(), Size(2, 2));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(1, 1));
}

TEST_F(WJNodesTest, ABackgroundLoadKeepsTheSpriteAliveUntilTheCacheAnswers) {
    struct Case {
        std::string file;
        Size expected;
    };
    // The missing file matters as much as the good one: its load must end too, with the
    // placeholder still showing and the extra reference given back.
    const std::vector<Case> cases = {{"pic/a.png", Size(40, 30)}, {"pic/missing.png", Size(2, 2)}};
    for (const Case& c : cases) {
        WJSprite* sprite = WJSprite::spriteWithoutLoad(c.file);
        // The test's own reference keeps the sprite valid for the checks after the load, when the
        // other references are gone.
        sprite->retain();
        unsigned int references = sprite->getReferenceCount();
        sprite->loadSpriteTexture(true);
        // The flag says that a load was asked for, not that the picture has arrived; it is set for
        // the missing file as well.
        EXPECT_TRUE(sprite->isSpriteLoaded()) << "marked loaded at once";
        EXPECT_EQ(sprite->getReferenceCount(), references + 1);
        finishAsyncLoads();
        EXPECT_EQ(sprite->getContentSize(), c.expected) << c.file;
        // Only the retain above is left. A load that kept its reference would show 2 here and leak
        // the sprite.
        EXPECT_EQ(sprite->getReferenceCount(), 1u) << c.file;
        // Gives up the last reference, so the sprite must not be used after this.
        sprite->release();
    }
}

TEST_F(WJNodesTest, SuffixesSwapThePictureAndComeBack) {
    WJSprite* sprite = WJSprite::create("pic/a.png");
    ASSERT_NE(sprite, nullptr);
    sprite->loadSpriteTextureAddSuffix("_s", "", false);
    EXPECT_EQ(sprite->getSpriteFileName(), "pic/a_s.png");
    EXPECT_EQ(sprite->getContentSize(), Size(20, 20));
    ve::Texture* swapped = sprite->getTexture();
    // A 5 x 5 rectangle serves as a mark: loading the picture again would bring the size back to
    // 20 x 20.
    sprite->setTextureRect(ve::Rect(0, 0, 5, 5));
    sprite->loadSpriteTextureAddSuffix("_s", "", false);
    EXPECT_EQ(sprite->getTexture(), swapped);
    EXPECT_EQ(sprite->getContentSize(), Size(5, 5)) << "the same name is not loaded again";
    sprite->loadSpriteTextureRemoveSuffix("_s", false);
    EXPECT_EQ(sprite->getSpriteFileName(), "pic/a.png");
    EXPECT_EQ(sprite->getContentSize(), Size(40, 30));
    // The name no longer ends in the suffix, so removing it again must change neither the name nor
    // the picture.
    sprite->loadSpriteTextureRemoveSuffix("_s", false);
    EXPECT_EQ(sprite->getContentSize(), Size(40, 30));
}

TEST_F(WJNodesTest, SelectedAndDisabledPictures) {
    WJSprite* sprite = WJSprite::create("pic/a.png");
    sprite->setPosition(200, 200);
    // Touches reach the sprite only through the running scene.
    scene->addChild(sprite);
    sprite->setOnClick([this](ve::Node*, WJTouchEvent*) { log.push_back("click"); });

    // A whole selected picture while pressed, the normal one back on release.
    sprite->setNormalFileName("pic/a.png");
    sprite->setSelectedFileName("pic/b.png");
    down(200, 200);
    EXPECT_EQ(sprite->getSpriteFileName(), "pic/b.png");
    up(200, 200);
    EXPECT_EQ(sprite->getSpriteFileName(), "pic/a.png");

    // A suffix picture for the selected state.
    sprite->setSelectedSpriteSuffix("_s");
    sprite->setIsSelected(true);
    EXPECT_EQ(sprite->getSpriteFileName(), "pic/a_s.png");
    // The selected look also darkens the sprite, on top of the picture swap.
    EXPECT_EQ(sprite->getColor(), ve::Color3B(166, 166, 166));
    sprite->setIsSelected(false);
    EXPECT_EQ(sprite->getSpriteFileName(), "pic/a.png");

    sprite->setDisabledSpriteSuffix("_d");
    // The disabled picture comes from the normal name, pic/a.png plus _d, and enabling goes back
    // to that name.
    sprite->setEnabled(false, false);
    EXPECT_EQ(sprite->getSpriteFileName(), "pic/a_d.png");
    sprite->setEnabled(true, false);
    EXPECT_EQ(sprite->getSpriteFileName(), "pic/a.png");
    // One click from the press and release; changing the selected or enabled state from code adds
    // none.
    EXPECT_EQ(log, std::vector<std::string>{"click"});
}

TEST_F(WJNodesTest, StraightAlphaIsDecodedOnlyWhenAsked) {
    // Two files with the same content, because a texture cached under one name would hide the
    // second way of decoding.
    picture("pic/half1.png", 2, 2, 255, 128);
    picture("pic/half2.png", 2, 2, 255, 128);
    struct Case {
        std::string file;
        bool premultiplied;
        uint8_t red;
    };
    // With alpha 128 a red of 255 is stored as 255 x 128 / 255 = 128 when premultiplied, and stays
    // 255 when straight. The check allows 1 for rounding.
    for (const Case& c : {Case{"pic/half1.png", true, 128}, Case{"pic/half2.png", false, 255}}) {
        WJSprite* sprite = WJSprite::create(c.file, c.premultiplied);
        ASSERT_NE(sprite, nullptr);
        ASSERT_NE(sprite->getTexture()->getImage(), nullptr);
        EXPECT_NEAR(sprite->getTexture()->getImage()->getData()[0], c.red, 1) << c.file;
        // The switch belongs to the decoder as a whole. Left off after a straight load, it would
        // change how later pictures are decoded.
        EXPECT_TRUE(ve::Image::isPNGPremultipliedAlphaEnabled()) << "the decoder switch is back on";
    }
}

TEST_F(WJNodesTest, AnImageViewKeepsItsFirstSizeWhenAsked) {
    for (bool keep : {true, false}) {
        WJSpriteImageView* view = WJSpriteImageView::create();
        // Set before the first load, so that the size of pic/a.png, 40 x 30, becomes the one that
        // is kept.
        view->keepContentSize(keep);
        view->loadSpriteTexture("pic/a.png", false, true);
        EXPECT_EQ(view->getContentSize(), Size(40, 30));
        view->loadSpriteTexture("pic/b.png", false, true);
        ve::NineSliceSprite* inner = view->getScale9Sprite();
        if (keep) {
            EXPECT_EQ(view->getContentSize(), Size(40, 30));
            EXPECT_FLOAT_EQ(inner->getScaleX(), 40.0f / 30.0f) << "the picture stretches to the kept size";
            // Both pictures are 30 high, so only the width has to stretch.
            EXPECT_FLOAT_EQ(inner->getScaleY(), 1.0f);
        } else {
            EXPECT_EQ(view->getContentSize(), Size(30, 30));
        }
        // Unloading shows the placeholder and loading brings the picture back; a kept size
        // stays through both.
        view->unloadSpriteTexture();
        EXPECT_EQ(view->getContentSize(), keep ? Size(40, 30) : Size(2, 2));
        view->loadSpriteTexture(false);
        EXPECT_EQ(view->getContentSize(), keep ? Size(40, 30) : Size(30, 30));
        EXPECT_EQ(view->getChildrenCount(), 0u) << "the inner picture is not a child";
    }
    WJSpriteImageView* view = WJSpriteImageView::create("pic/a.png");
    // With nine-slice drawing on, the inner sprite takes the new size itself and its scale stays
    // 1, where the kept size above was reached by scaling.
    view->setScale9Enabled(true);
    view->setContentSize(Size(90, 70));
    EXPECT_EQ(view->getScale9Sprite()->getContentSize(), Size(90, 70));
    EXPECT_FLOAT_EQ(view->getScale9Sprite()->getScaleX(), 1.0f);
    EXPECT_EQ(WJSpriteImageView::create("pic/missing.png"), nullptr);
}

TEST_F(WJNodesTest, TheProtectedNodeDrawsBetweenTheNodeAndItsChildren) {
    WJSprite* sprite = WJSprite::create("pic/a.png");
    ve::Node* behind = ve::Node::create();
    ve::Node* front = ve::Node::create();
    sprite->addChild(behind, -1);
    sprite->addChild(front, 0);
    // The protected node is made on the first request, so asking whether there is one must not
    // create it.
    EXPECT_FALSE(sprite->hasProtectedNode());
    ve::Node* decoration = sprite->getProtectedNode();
    ve::Node* inside = ve::Node::create();
    decoration->addChild(inside);
    std::vector<ve::Node*> order;
    sprite->collectVisitOrder(order);
    // Children with a negative order come before the sprite. The protected node and all it holds
    // follow the sprite directly, ahead of the child with order 0.
    EXPECT_EQ(order, (std::vector<ve::Node*>{behind, sprite, decoration, inside, front}));
    // The protected node is not counted among the children, so code that walks them does not meet
    // it.
    EXPECT_EQ(sprite->getChildrenCount(), 2u);

    sprite->setPosition(100, 50);
    scene->addChild(sprite);
    // Because it is not a child, entering the scene, position, opacity and leaving the scene each
    // have to be passed on to it; the checks below take them in turn.
    EXPECT_TRUE(decoration->isRunning());
    EXPECT_EQ(inside->convertToWorldSpace(Vec2(0, 0)), sprite->convertToWorldSpace(Vec2(0, 0)));
    sprite->setOpacity(100);
    EXPECT_EQ(inside->getDisplayedOpacity(), 100);
    sprite->setCascadeOpacityEnabled(false);
    // With the cascade off, the decoration returns to its own full opacity although the sprite
    // stays at 100.
    EXPECT_EQ(inside->getDisplayedOpacity(), 255);
    sprite->removeFromParent();
    EXPECT_FALSE(decoration->isRunning());
}

class WJButtonTest : public WJNodesTest {
protected:
    // Makes a 40 x 30 button centred at (200, 200), so it covers x from 180 to 220; the tests
    // choose touch points inside or outside that range. Each click adds one entry to the log.
    WJButton* button(int clickType) {
        WJButton* b = WJButton::create("pic/a.png");
        b->setPosition(200, 200);
        b->setClickAniType(clickType);
        scene->addChild(b);
        b->setOnClick([this](ve::Node*, WJTouchEvent*) { log.push_back("click"); });
        return b;
    }
};

TEST_F(WJButtonTest, AScaleBounceDropsClicksUntilItEnds) {
    WJButton* b = button(1);
    tap(200, 200);
    EXPECT_NE(b->getActionByTag(WJButton::kTagClickBounce), nullptr);
    // 0.3 s is halfway through the bounce, so the next tap is dropped; the further 0.35 s makes
    // 0.65 s and passes its end.
    driver.advance(0.3);
    tap(200, 200);
    EXPECT_EQ(log.size(), 1u) << "a second tap within 0.6 s is dropped";
    driver.advance(0.35);
    EXPECT_EQ(b->getActionByTag(WJButton::kTagClickBounce), nullptr);
    // The bounce must end at the starting scale, or repeated clicks would slowly change the
    // button's size.
    EXPECT_FLOAT_EQ(b->getScale(), 1.0f);
    tap(200, 200);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(WJButtonTest, APressButtonFollowsTheFingerOnAndOffWithoutMoving) {
    WJButton* b = button(2);
    EXPECT_TRUE(b->isMoveAble()) << "the press type takes moves";
    down(200, 200);
    EXPECT_TRUE(b->isPressed());
    EXPECT_NE(b->getActionByTag(WJButton::kTagPress), nullptr);
    // 400 is far outside the button, whose right edge is at 220; the finger stays down.
    move(400, 200);
    EXPECT_FALSE(b->isPressed());
    EXPECT_NE(b->getActionByTag(WJButton::kTagRelease), nullptr) << "popped back when the finger left";
    // Short enough that the release bounce is still running when the finger returns, so the press
    // has to stop it. Two actions left running would both set the scale.
    driver.advance(0.15);
    move(205, 200);
    EXPECT_TRUE(b->isPressed()) << "squashed again when it came back";
    EXPECT_EQ(b->getActionByTag(WJButton::kTagRelease), nullptr);
    EXPECT_NE(b->getActionByTag(WJButton::kTagPress), nullptr);
    move(400, 200);
    // Lets the bounce from the second exit finish. An action found after the finger lifts could
    // then only come from the lift itself.
    driver.advance(0.7);
    up(400, 200);
    EXPECT_EQ(b->getActionByTag(WJButton::kTagRelease), nullptr) << "no release bounce outside";
    EXPECT_TRUE(log.empty()) << "no click after 15 points of travel";
    EXPECT_EQ(b->getPosition(), Vec2(200, 200)) << "the button never moves";

    // Starts again from rest, so the tap shows that the earlier drag left no state that blocks a
    // click.
    driver.advance(1);
    tap(200, 200);
    EXPECT_NE(b->getActionByTag(WJButton::kTagRelease), nullptr) << "the release bounce";
    EXPECT_EQ(log, std::vector<std::string>{"click"});
    driver.advance(1);
    EXPECT_FLOAT_EQ(b->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(b->getScaleY(), 1.0f);
}

TEST_F(WJButtonTest, IdleAnimationsRunFromTheSavedScale) {
    WJButton* b = button(0);
    b->setScale(2.0f); // the scale saved at the scene's entry stays the reference
    b->setNormalAniType(2);
    ASSERT_NE(b->getActionByTag(WJButton::kTagNormalAni), nullptr);
    driver.advance(1.0);
    // The animation goes to 0.8 of the saved scale 1 and back to 1. Worked from the current scale
    // of 2 it would reach 1.6 instead.
    EXPECT_NEAR(b->getScale(), 0.8f, 1e-3);
    driver.advance(1.0);
    EXPECT_NEAR(b->getScale(), 1.0f, 1e-3);
    b->playJumpAni();
    // Jumping takes the idle animation's place, so the two never move the button together.
    EXPECT_EQ(b->getActionByTag(WJButton::kTagNormalAni), nullptr);
    EXPECT_NE(b->getActionByTag(WJButton::kTagJump), nullptr);

    // An empty title still creates the label but hides it, so a caller gets a label and not null.
    b->setTitle("");
    ASSERT_NE(b->getTitleControl(), nullptr);
    EXPECT_FALSE(b->getTitleControl()->isVisible());
    b->setTitle("Go");
    EXPECT_TRUE(b->getTitleControl()->isVisible());
    // The title sits at the centre of the 40 x 30 button.
    EXPECT_EQ(b->getTitleControl()->getPosition(), Vec2(20, 15));
    // Like the protected node, the title stays out of the child list.
    EXPECT_EQ(b->getChildrenCount(), 0u);
}

TEST_F(WJNodesTest, ALayerLoadsAndUnloadsItsFrameworkChildren) {
    WJLayer* layer = WJLayer::create();
    WJSprite* lazy = WJSprite::spriteWithoutLoad("pic/a.png");
    layer->addChild(lazy);
    // A plain node has no picture to load; it stands among the children to show that the layer's
    // calls cope with one.
    layer->addChild(ve::Node::create());
    // Unloading also hides the layer, so its placeholders are not seen; loading makes it visible
    // again.
    layer->unloadSpriteTexture();
    EXPECT_FALSE(layer->isVisible());
    layer->loadSpriteTexture(false);
    EXPECT_TRUE(layer->isVisible());
    EXPECT_EQ(lazy->getContentSize(), Size(40, 30));
    // The layer passes the suffix on to its framework children, so one call changes the pictures
    // of a whole screen.
    layer->loadSpriteTextureAddSuffix("_s", "", false);
    EXPECT_EQ(lazy->getSpriteFileName(), "pic/a_s.png");
    layer->unloadSpriteTexture();
    EXPECT_FALSE(lazy->isSpriteLoaded());
}

} // namespace

namespace {

// `seconds` of 8 kHz mono 16-bit silence as a WAV file.
std::string silence(double seconds) {
    // Writes the lowest byte first, as WAV needs: 8000 is 0x1F40 and becomes 40 1F 00 00 in four
    // bytes.
    auto le = [](uint32_t value, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
        return out;
    };
    const uint32_t rate = 8000;
    // Each sample takes two bytes. Five seconds give 40000 samples and 80000 bytes; the cast drops
    // a part sample before doubling, so the size stays even.
    const uint32_t data = static_cast<uint32_t>(seconds * rate) * 2;
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36, plus the samples. The format says PCM, one channel, 16000 bytes
    // a second, 2 bytes a frame and 16 bits.
    return "RIFF" + le(36 + data, 4) + "WAVE" + "fmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(rate, 4) +
           le(rate * 2, 4) + le(2, 2) + le(16, 2) + "data" + le(data, 4) + std::string(data, '\0');
}

class WJSoundTest : public WJButtonTest {
protected:
    // The variable is set before the first call that touches sound, and the file is written before
    // its name is registered. The sound lasts 5 s, longer than the checks take, so silence means
    // the effect was stopped and did not simply run out.
    void SetUp() override {
        setenv("VELMORA_AUDIO", "virtual", 1);
        temp.write("sound/button.wav", silence(5));
        WJUtils::addEffect("button", "sound/button.wav");
    }
    // The environment belongs to the whole process, so the variable is removed for the tests that
    // follow.
    void TearDown() override { unsetenv("VELMORA_AUDIO"); }
};

TEST_F(WJSoundTest, TheClickSoundPlaysAndAnEffectStopsOnCue) {
    int first = WJUtils::playEffect("button");
    // A negative id means the effect did not start, and the later checks would mean nothing.
    ASSERT_GE(first, 0);
    WJSprite* holder = WJSprite::create();
    scene->addChild(holder);
    // The action gets the id when it is made, so it stops this one playback and not the effect by
    // name.
    holder->runAction(ve::Sequence::create(ve::Delay::create(0.5f), WJActionStopEffect::create(first)));
    // The checks at 0.4 s and 0.6 s lie on either side of the 0.5 s delay.
    driver.advance(0.4);
    EXPECT_TRUE(WJUtils::isEffectPlaying(first));
    driver.advance(0.2);
    EXPECT_FALSE(WJUtils::isEffectPlaying(first)) << "stopped when the sequence reached it";

    WJButton* b = button(0);
    b->setClickSoundName("button");
    tap(200, 200);
    EXPECT_EQ(log, std::vector<std::string>{"click"});
    // The audio engine hands out ids in order: the click's sound is the next one.
    EXPECT_TRUE(WJUtils::isEffectPlaying(first + 1));
}

} // namespace
