// The modal dialog: taps outside and the back key pressing the content's close button (or
// closing), both animations and close(-1), closing and showing twice, the close that
// removes the dialog, and the mask over the whole window wherever the dialog stands.
#include <gtest/gtest.h>

#include "engine/actions/Action.h"
#include "engine/base/Affine.h"
#include "engine/scene/ColorLayer.h"
#include "ui/KZModalDialog.h"
#include "ui/UITestStage.h"
#include "wj/base/WJButton.h"
#include "wj/base/WJSprite.h"

namespace {

class KZModalDialogTest : public uit::UIStageTest {
protected:
    // A 400 x 300 body centred on the screen with a close button at its top right corner
    // (world (831, 484)), in a dialog added to the scene.
    KZModalDialog* makeDialog(bool removeOnClose, bool withButton = true, int buttonTag = 3103) {
        // The 400 x 300 body around (681, 384) spans x 481 to 881 and y 234 to 534. The tests take
        // (100, 100) and (50, 700) as points outside it, and (681, 384) as its middle.
        body = WJSprite::create("dialog/body.png");
        body->setPosition(681, 384);
        if (withButton) {
            button = WJButton::create("dialog/close.png");
            button->setTag(buttonTag);
            // The position counts from the body's bottom left corner: 481 + 350 = 831 and 234 +
            // 250 = 484 in the world.
            button->setPosition(350, 250);
            button->setOnClick([this](ve::Node*, WJTouchEvent*) { ++buttonClicks; });
            body->addChild(button);
        }
        // The flag decides whether the dialog leaves its parent after closing; tests that pass
        // true must hold their own reference to look at it afterwards.
        KZModalDialog* dialog = KZModalDialog::create(body, removeOnClose);
        dialog->setOnDialogClose([this](KZModalDialog*) { ++closes; });
        dialog->setOnDialogShown([this](KZModalDialog*) { ++shows; });
        scene->addChild(dialog);
        return dialog;
    }

    // Something below the dialog that counts the taps it gets.
    WJSprite* below() {
        WJSprite* sprite = WJSprite::create("dialog/close.png");
        sprite->setPosition(100, 100);
        sprite->setOnClick([this](ve::Node*, WJTouchEvent*) { ++belowClicks; });
        // Order -1 puts the sprite under the dialog, so it counts a tap only if the dialog lets
        // that tap through.
        scene->addChild(sprite, -1);
        return sprite;
    }

    WJSprite* body = nullptr;
    WJButton* button = nullptr;
    int buttonClicks = 0;
    int belowClicks = 0;
    int closes = 0;
    int shows = 0;
};

TEST_F(KZModalDialogTest, AnOutsideTapPressesTheCloseButtonInsteadOfClosing) {
    below();
    KZModalDialog* dialog = makeDialog(false);
    dialog->setClickOutsideClose(true);
    dialog->show(kKZModalDialogAnimationPop);
    // The pop takes 0.4 s, so after 0.5 s the dialog counts as shown and the tap isn't made in the
    // middle of the animation.
    advance(0.5);
    ASSERT_TRUE(dialog->isShown());
    tap(100, 100);
    EXPECT_EQ(buttonClicks, 1);
    EXPECT_EQ(closes, 0) << "the button's own logic decides";
    EXPECT_EQ(belowClicks, 0) << "the dialog swallows what lies outside its content";
    EXPECT_TRUE(dialog->isShown());
}

TEST_F(KZModalDialogTest, WithoutACloseButtonAnOutsideTapOrTheBackKeyCloses) {
    struct Case {
        const char* name;
        bool byKey;
    };
    for (const Case& c : {Case{"outside tap", false}, Case{"back key", true}}) {
        SCOPED_TRACE(c.name);
        // Removing the last round's dialog and zeroing the counter keeps the two ways of closing
        // apart.
        scene->removeAllChildren();
        closes = 0;
        advance(1.0);
        KZModalDialog* dialog = makeDialog(false, false);
        dialog->setClickOutsideClose(true);
        dialog->show(2);
        advance(0.6);
        // A tap on the content is the content's: the dialog stays.
        tap(681, 384);
        EXPECT_EQ(closes, 0);
        if (c.byKey)
            back();
        else
            tap(50, 700);
        EXPECT_EQ(closes, 1);
        // The close is reported at once, but the dialog goes on showing until its animation has
        // run, hence the wait before looking.
        advance(0.7);
        EXPECT_FALSE(dialog->isShowing());
        EXPECT_EQ(dialog->getParent(), scene) << "kept: it does not remove itself";
    }
}

TEST_F(KZModalDialogTest, TheBackKeyDoesNothingWhileTheCloseButtonIsHidden) {
    KZModalDialog* dialog = makeDialog(false);
    dialog->show(1);
    advance(0.5);
    // A hidden button isn't pressed, and the key doesn't fall back to closing as it does when
    // there is no button at all: both counters stay at 0.
    button->setVisible(false);
    back();
    EXPECT_EQ(buttonClicks, 0);
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(dialog->isShown());

    button->setVisible(true);
    advance(1.0);
    back();
    EXPECT_EQ(buttonClicks, 1);

    // A 3104 button is pressed the same way when there is no 3103.
    button->setTag(3104);
    advance(1.0);
    back();
    EXPECT_EQ(buttonClicks, 2);
}

TEST_F(KZModalDialogTest, BothAnimationsEndAtTheSavedScaleAndCloseMinusOneRepeatsTheShowType) {
    KZModalDialog* dialog = makeDialog(false);
    body->setScale(1.0f);
    dialog->show(2);
    // Being shown starts only when the animation ends: not at 0 s or 0.25 s, but by 0.25 + 0.3 =
    // 0.55 s.
    EXPECT_FALSE(dialog->isShown());
    advance(0.25);
    EXPECT_FALSE(dialog->isShown());
    advance(0.3);
    EXPECT_TRUE(dialog->isShown());
    EXPECT_EQ(shows, 1);
    EXPECT_FLOAT_EQ(body->getScaleX(), 1.0f);
    EXPECT_EQ(dialog->getMaskLayer()->getOpacity(), 150);

    // The dialog was shown with type 2, so -1 has to pick the ease close; the scales below tell it
    // from the pop.
    dialog->close(-1);
    // The pop close would be at 1.3 now; the ease close shrinks towards 0.5 over 0.5 s.
    advance(0.2);
    EXPECT_LT(body->getScaleX(), 1.1f);
    // That makes 0.55 s since the close began, just past its 0.5 s, so the end values can be
    // compared exactly.
    advance(0.35);
    EXPECT_FLOAT_EQ(body->getScaleX(), 0.5f);
    EXPECT_FALSE(body->isVisible());
    EXPECT_EQ(dialog->getMaskLayer()->getOpacity(), 0);

    // The pop: 1.2 at 0.2 s, 0.8 at 0.3 s, shown at 0.4 s; its close passes 1.3.
    advance(1.0);
    dialog->show(1);
    advance(0.2);
    // The ease close left the body at scale 0.5. Reaching 1.2 here shows that the pop works from
    // the saved scale of 1.0 and not from that leftover.
    EXPECT_NEAR(body->getScaleX(), 1.2f, 1e-4);
    advance(0.1);
    EXPECT_NEAR(body->getScaleX(), 0.8f, 1e-4);
    advance(0.1);
    EXPECT_TRUE(dialog->isShown());
    dialog->close(-1);
    advance(0.2);
    EXPECT_NEAR(body->getScaleX(), 1.3f, 1e-4);
}

TEST_F(KZModalDialogTest, ClosingTwiceAndShowingTwiceCountOnce) {
    KZModalDialog* dialog = makeDialog(false);
    dialog->close(-1);
    EXPECT_EQ(closes, 0) << "not shown yet";
    dialog->show(1);
    advance(0.1);
    // This call comes 0.1 s into the pop and must neither restart it nor change its type: 0.1 +
    // 0.3 = 0.4 s is exactly when the pop ends.
    dialog->show(2);
    advance(0.3);
    EXPECT_EQ(shows, 1);
    EXPECT_NEAR(body->getScaleX(), 1.0f, 1e-4) << "still the pop";
    dialog->close(-1);
    advance(0.1);
    // The first close is still running, so this one is ignored and the close callback isn't called
    // again.
    dialog->close(1);
    EXPECT_EQ(closes, 1);
    advance(0.6);
    EXPECT_FALSE(dialog->isShowing());
    dialog->show(1);
    EXPECT_TRUE(dialog->isShowing()) << "hidden again, it shows again";
}

TEST_F(KZModalDialogTest, OnceARemovingCloseHasStartedShowIsIgnored) {
    KZModalDialog* dialog = makeDialog(true);
    // The dialog removes itself after the close, which could destroy it; this reference keeps the
    // pointer valid until the release at the end.
    dialog->retain();
    dialog->show(1);
    advance(0.5);
    dialog->close(-1);
    // After 0.65 s the dialog no longer shows, and by 0.75 s it has left the scene. A show in
    // between must not bring it back.
    advance(0.65);
    ASSERT_FALSE(dialog->isShowing());
    dialog->show(1);
    EXPECT_FALSE(dialog->isShowing());
    advance(0.1);
    EXPECT_EQ(dialog->getParent(), nullptr);
    dialog->release();
}

TEST_F(KZModalDialogTest, TheMaskCoversTheWindowWhereverTheDialogStands) {
    struct Case {
        const char* name;
        ve::Vec2 position;
        float scale;
    };
    const Case cases[] = {
        {"at the origin", {0, 0}, 1.0f}, {"moved", {300, -120}, 1.0f}, {"scaled", {50, 40}, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        advance(1.0);
        KZModalDialog* dialog = makeDialog(false);
        dialog->setPosition(c.position);
        dialog->setScale(c.scale);
        // The second round checks that showing again after a close covers the window as exactly as
        // the first time, with no leftover from the earlier placing.
        for (int round = 0; round < 2; ++round) {
            dialog->show(1);
            ve::ColorLayer* mask = dialog->getMaskLayer();
            // The rectangle is taken through all parents to world coordinates, so the mask has to
            // cancel both the dialog's offset and its scale to span 0 to 1363 and 0 to 768.
            ve::Rect world =
                mask->getNodeToWorldAffine().applyToRect(ve::Rect(ve::Vec2(0, 0), mask->getContentSize()));
            EXPECT_NEAR(world.getMinX(), 0, 0.01);
            EXPECT_NEAR(world.getMinY(), 0, 0.01);
            EXPECT_NEAR(world.getMaxX(), 1363, 0.01);
            EXPECT_NEAR(world.getMaxY(), 768, 0.01);
            advance(0.5);
            dialog->close(-1);
            // The close must be over before the next round, since a show during a running
            // animation is ignored.
            advance(0.7);
        }
    }
}

TEST_F(KZModalDialogTest, ATapOutsideIsSwallowedEvenWithoutClickOutsideClose) {
    below();
    KZModalDialog* dialog = makeDialog(false);
    int outside = 0;
    // With a handler set and the closing option left as created, the tap goes to the handler
    // alone: neither a close nor a button press is counted by the end.
    dialog->setOnClickOutside([&](ve::Node*, WJTouchEvent*) { ++outside; });
    dialog->show(1);
    advance(0.5);
    tap(100, 100);
    EXPECT_EQ(outside, 1);
    // Switching the option off silences the handler as well, yet the sprite below still gets
    // nothing.
    dialog->setClickOutsideClose(false);
    tap(100, 100);
    EXPECT_EQ(outside, 1);
    EXPECT_EQ(belowClicks, 0);
    EXPECT_EQ(closes, 0);
    // With the escape option off, the back key doesn't press the close button although it is
    // visible.
    dialog->setKeyEscapeClose(false);
    advance(1.0);
    back();
    EXPECT_EQ(buttonClicks, 0);
    // Hidden, the dialog lets everything through.
    dialog->setVisible(false);
    tap(100, 100);
    EXPECT_EQ(belowClicks, 1);
}

} // namespace
