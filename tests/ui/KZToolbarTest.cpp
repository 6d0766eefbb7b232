// The toolbar: the shared back-key guard on one and on two toolbars, the process-wide
// switch, the hidden back button, the music button and its pictures, the menu key, and a
// button whose picture is missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/KeyValueStore.h"
#include "ui/KZToolbar.h"
#include "ui/UITestStage.h"
#include "wj/base/WJButton.h"
#include "wj/utils/WJUtils.h"

namespace {

// Drives toolbars with keys, taps and virtual time, and counts what comes out: clicks holds the
// tags of pressed buttons, while local counters hold back-key callbacks. The guard against quick
// presses and the back-key switch are shared by the toolbars, so a press in one place affects the
// next press elsewhere. That is why the tests advance the clock by a second wherever a press must
// be judged on its own.
class KZToolbarTest : public uit::UIStageTest {
protected:
    // A toolbar in the scene with a back button; its clicks are counted by tag.
    KZToolbar* toolbarWithBack(int tag = KZToolbar::kTagBackButton) {
        KZToolbar* toolbar =
            KZToolbar::create([this](ve::Node* node, WJTouchEvent*) { clicks.push_back(node->getTag()); });
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and so cannot
        // stand in a function that returns a pointer.
        EXPECT_NE(toolbar->addButton("button/back.png", 100, 100, tag), nullptr);
        scene->addChild(toolbar);
        return toolbar;
    }

    std::vector<int> clicks;
};

TEST_F(KZToolbarTest, BackKeyPressesAreGuardedForEveryToolbarAtOnce) {
    // The two gaps lie on either side of the guard's length: a second press after 0.5 s is dropped
    // and one after 0.9 s counts. The results must be the same with one toolbar and with two.
    struct Case {
        const char* name;
        double gapSeconds;
        bool twoToolbars;
        size_t presses;
    };
    const Case cases[] = {
        {"500 ms, one toolbar", 0.5, false, 1},
        {"900 ms, one toolbar", 0.9, false, 2},
        {"500 ms, two toolbars", 0.5, true, 1},
        {"900 ms, two toolbars", 0.9, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Toolbars left from the case before would also hear the key and add to the count.
        scene->removeAllChildren();
        clicks.clear();
        // The guard outlives the toolbars, so the last press of the case before has to run out
        // first.
        advance(1.0);
        KZToolbar* first = toolbarWithBack();
        KZToolbar* second = c.twoToolbars ? toolbarWithBack() : nullptr;
        // Only a visible toolbar hears the key, so hiding one chooses which toolbar gets the
        // press.
        if (second) first->setVisible(false);
        back();
        if (second) {
            // The second press goes to the other toolbar.
            first->setVisible(true);
            second->setVisible(false);
        }
        advance(c.gapSeconds);
        back();
        EXPECT_EQ(clicks.size(), c.presses);
    }
}

TEST_F(KZToolbarTest, TheSwitchSilencesTheBackKeyEverywhereUntilItIsOn) {
    toolbarWithBack();
    int callbacks = 0;
    KZToolbar* catcher = KZToolbar::createBackKey([&] { ++callbacks; });
    scene->addChild(catcher);
    // The switch is static: one call silences both the toolbar with a button and the one with only
    // a callback.
    KZToolbar::setBackKeyEnabled(false);
    back();
    // With a second between them, the guard cannot be what swallows the later press.
    advance(1.0);
    back();
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(callbacks, 0);
    KZToolbar::setBackKeyEnabled(true);
    advance(1.0);
    // The catcher was added to the scene last, so it is in front and uses up the guard before the
    // other toolbar is asked.
    back();
    // The guard is shared: the front-most toolbar takes the press, the other hears it too late.
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(KZToolbarTest, AHiddenBackButtonIsPressedOnlyWithTheInvisibleBackKey) {
    KZToolbar* toolbar = toolbarWithBack();
    int callbacks = 0;
    toolbar->setOnBackKey([&] { ++callbacks; });
    toolbar->getButtonByTag(KZToolbar::kTagBackButton)->setVisible(false);
    back();
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(callbacks, 1) << "the callback still runs";
    toolbar->setInvisibleBackKey(true);
    advance(1.0);
    back();
    EXPECT_EQ(clicks, std::vector<int>{KZToolbar::kTagBackButton});

    // A disabled one is never pressed; a hidden toolbar hears nothing.
    toolbar->getButtonByTag(KZToolbar::kTagBackButton)->setEnabled(false);
    advance(1.0);
    back();
    EXPECT_EQ(clicks.size(), 1u);
    toolbar->setVisible(false);
    advance(1.0);
    back();
    // The callback ran for the first three presses, with the button hidden, pressed and disabled;
    // the fourth found the toolbar hidden and added nothing.
    EXPECT_EQ(callbacks, 3);
}

TEST_F(KZToolbarTest, BackButtonsAreLookedForIn3103_3105_3104Order) {
    KZToolbar* toolbar = toolbarWithBack(KZToolbar::kTagBackButton2);
    // Each press meets one more candidate: 3104 alone, then 3105 ahead of it, then 3103 ahead of
    // both. The order of adding is the reverse of the order of search, so taking the first button
    // added would fail here.
    back();
    toolbar->addButton("button/home.png", 200, 100, KZToolbar::kTagBackButton3);
    advance(1.0);
    back();
    toolbar->addButton("button/home.png", 300, 100, KZToolbar::kTagBackButton);
    advance(1.0);
    back();
    EXPECT_EQ(clicks, (std::vector<int>{3104, 3105, 3103}));
}

TEST_F(KZToolbarTest, TheMusicButtonMutesMusicAndEffectsTogether) {
    KZToolbar* toolbar =
        KZToolbar::create([this](ve::Node* node, WJTouchEvent*) { clicks.push_back(node->getTag()); });
    WJButton* music = toolbar->addButton("button/home.png", 300, 300, KZToolbar::kTagMusicButton);
    ASSERT_NE(music, nullptr);
    scene->addChild(toolbar);
    // The button was made with another picture; entering the scene replaced it with the one for
    // music that is on.
    EXPECT_EQ(music->getSpriteFileName(), KZToolbar::kDefaultMusicOnFile) << "entering shows the switch";

    tap(300, 300);
    EXPECT_TRUE(WJUtils::getIsBGMusicMute());
    EXPECT_TRUE(WJUtils::getIsEffectMute());
    EXPECT_EQ(music->getSpriteFileName(), KZToolbar::kDefaultMusicOffFile);
    EXPECT_EQ(ve::KeyValueStore::getInstance()->getIntegerForKey("isBGMusicMute", 0), 1);

    // Set while the music is muted; the next tap turns it on and so must pick the first of the two
    // files.
    toolbar->setMusicButtonFile("button/music_on.png", "button/music_off.png");
    advance(1.0);
    tap(300, 300);
    EXPECT_FALSE(WJUtils::getIsBGMusicMute());
    EXPECT_FALSE(WJUtils::getIsEffectMute());
    EXPECT_EQ(music->getSpriteFileName(), "button/music_on.png");
    EXPECT_EQ(clicks, (std::vector<int>{3102, 3102})) << "the callback hears the music button too";

    // Effects muted on their own follow the music switch at the next tap.
    WJUtils::setIsEffectMute(true);
    advance(1.0);
    tap(300, 300);
    EXPECT_TRUE(WJUtils::getIsBGMusicMute());
    EXPECT_TRUE(WJUtils::getIsEffectMute());
    EXPECT_EQ(music->getSpriteFileName(), "button/music_off.png");
}

TEST_F(KZToolbarTest, TheMenuKeyAsksTheHostOncePerGuard) {
    toolbarWithBack();
    key(ve::KeyCode::Menu);
    // The presses come at about 0, 0.5 and 1 s. The second is dropped, and the third passes
    // although it is only 0.5 s after the second, so a dropped press does not start the guard
    // again.
    advance(0.5);
    key(ve::KeyCode::Menu);
    advance(0.5);
    key(ve::KeyCode::Menu);
    std::vector<ve::HostRequest> requests = host->takeRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].action, 16);
    EXPECT_EQ(requests[0].argument, "");
    // The menu key leaves the back button alone.
    EXPECT_TRUE(clicks.empty());
}

TEST_F(KZToolbarTest, AButtonWithoutItsPictureIsNotAdded) {
    KZToolbar* toolbar = KZToolbar::create(nullptr);
    EXPECT_EQ(toolbar->addButton("button/missing.png", 10, 10, 7), nullptr);
    // The failed call must leave no empty button behind, neither as a child nor under its tag.
    EXPECT_TRUE(toolbar->getChildren().empty());
    EXPECT_EQ(toolbar->getButtonByTag(7), nullptr);
}

} // namespace
