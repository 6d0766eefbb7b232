// The popup menu: folding directions by quarter, fixed buttons while closed, auto close that
// lets the tap through, the main button's opened picture, removal, and the back key that
// presses a hidden back button.
#include <gtest/gtest.h>

#include <vector>

#include "ui/KZPopupMenu.h"
#include "ui/UITestStage.h"
#include "wj/base/WJButton.h"
#include "wj/base/WJSprite.h"

namespace {

using ve::Vec2;

// Clicks are recorded as tags in the order the callback hears them, so a test can check both who
// was pressed and in which order. The main button reports 3101.
class KZPopupMenuTest : public uit::UIStageTest {
protected:
    // An 80 x 80 main button at (x, y) with two row buttons (11, 12) and two column buttons
    // (21, 22); steps of 90 points.
    KZPopupMenu* menuAt(float x, float y) {
        KZPopupMenu* menu =
            KZPopupMenu::create([this](ve::Node* node, WJTouchEvent*) { clicks.push_back(node->getTag()); });
        // The main button's place decides which way the row and the column fold out, and all the
        // other positions are counted from it.
        menu->setMainButton("button/menu.png", x, y);
        // The order of adding is the order of the places: with the main button at (100, 100), tag
        // 11 opens at (190, 100) and tag 12 at (280, 100).
        menu->addHorizontalButton("button/home.png", 11);
        menu->addHorizontalButton("button/home.png", 12);
        menu->addVerticalButton("button/home.png", 21);
        menu->addVerticalButton("button/home.png", 22);
        scene->addChild(menu);
        return menu;
    }
    Vec2 at(KZPopupMenu* menu, int tag) { return menu->getButtonByTag(tag)->getPosition(); }
    bool shown(KZPopupMenu* menu, int tag) { return menu->getButtonByTag(tag)->isVisible(); }

    std::vector<int> clicks;
};

TEST_F(KZPopupMenuTest, TheQuarterOfTheMainButtonDecidesTheFoldingDirections) {
    struct Case {
        const char* name;
        Vec2 main;
        Vec2 rowStep;
        Vec2 columnStep;
    };
    // The row runs towards the far side of the 1363 x 768 window, and so does the column. From
    // (1263, 668) both steps are negative: tag 12 ends at 1263 - 180 = 1083 across, and tag 22 at
    // 668 - 180 = 488 up.
    const Case cases[] = {
        {"bottom left", {100, 100}, {90, 0}, {0, 90}},
        {"top right", {1263, 668}, {-90, 0}, {0, -90}},
        {"top left", {100, 668}, {90, 0}, {0, -90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        KZPopupMenu* menu = menuAt(c.main.x, c.main.y);
        EXPECT_FALSE(shown(menu, 11));
        EXPECT_EQ(at(menu, 11), c.main) << "folded under the main button";
        // While folded, all buttons lie on one spot, so the order matters: the main button on top,
        // then the first of the row, then the second.
        EXPECT_LT(menu->getButtonByTag(12)->getLocalZOrder(), menu->getButtonByTag(11)->getLocalZOrder());
        EXPECT_LT(menu->getButtonByTag(11)->getLocalZOrder(), menu->getMainButton()->getLocalZOrder());

        tap(c.main.x, c.main.y);
        // The state changes with the tap itself; the buttons need the following 0.3 s to reach
        // their places.
        EXPECT_TRUE(menu->isOpened());
        advance(0.3);
        EXPECT_TRUE(shown(menu, 12));
        EXPECT_EQ(at(menu, 11), c.main + c.rowStep);
        EXPECT_EQ(at(menu, 12), c.main + c.rowStep * 2);
        EXPECT_EQ(at(menu, 21), c.main + c.columnStep);
        EXPECT_EQ(at(menu, 22), c.main + c.columnStep * 2);

        tap(c.main.x, c.main.y);
        EXPECT_FALSE(menu->isOpened());
        advance(0.3);
        // Folded in again, a button is back on the main button's spot and hidden.
        EXPECT_FALSE(shown(menu, 22));
        EXPECT_EQ(at(menu, 22), c.main);
    }
    // Three cases with one opening and one closing tap each make six clicks.
    EXPECT_EQ(clicks.size(), 6u) << "every main click reaches the callback";
}

TEST_F(KZPopupMenuTest, FixedButtonsStayOutOneStepPerFixedPlace) {
    KZPopupMenu* menu = menuAt(100, 100);
    // Fixed buttons join the column after 21 and 22, but while the menu is closed they move up to
    // the first free steps: 100 + 90 = 190 and 100 + 180 = 280.
    menu->addFixedVerticalButton("button/home.png", 23);
    menu->setVerticalMoreGameButton("button/home.png", 24, 1.0f, nullptr, "", 99);
    EXPECT_TRUE(shown(menu, 23));
    EXPECT_EQ(at(menu, 23), Vec2(100, 190));
    EXPECT_EQ(at(menu, 24), Vec2(100, 280));
    EXPECT_FALSE(shown(menu, 21));

    menu->openMenu(false);
    advance(0.3);
    // Open, the column is complete: 23 takes the third step, 100 + 270 = 370, and 24 the fourth,
    // 100 + 360 = 460.
    EXPECT_EQ(at(menu, 23), Vec2(100, 370)) << "third in the column when open";
    EXPECT_EQ(at(menu, 24), Vec2(100, 460));
    menu->closeMenu(false, false);
    advance(0.3);
    EXPECT_TRUE(shown(menu, 23));
    // Closing brings the fixed buttons back to steps one and two instead of folding them under the
    // main button.
    EXPECT_EQ(at(menu, 23), Vec2(100, 190));
    EXPECT_EQ(at(menu, 24), Vec2(100, 280));
    EXPECT_FALSE(shown(menu, 22));
    EXPECT_TRUE(clicks.empty()) << "without clickMain the callback hears nothing";
}

TEST_F(KZPopupMenuTest, AutoCloseClosesTheMenuAndLetsTheTapThrough) {
    int below = 0;
    WJSprite* sprite = WJSprite::create("button/home.png");
    sprite->setPosition(700, 400);
    sprite->setOnClick([&](ve::Node*, WJTouchEvent*) { ++below; });
    // Order -1 puts the sprite under the menu, so its counter shows whether the menu kept a tap
    // for itself.
    scene->addChild(sprite, -1);
    KZPopupMenu* menu = menuAt(100, 100);
    menu->openMenu(false);
    advance(0.3);

    tap(700, 400);
    EXPECT_TRUE(menu->isOpened()) << "auto close is off";
    EXPECT_EQ(below, 1);

    menu->setAutoCloseMenu(true);
    tap(700, 400);
    EXPECT_FALSE(menu->isOpened());
    EXPECT_EQ(below, 2) << "the tap still reaches the scene";
    // The opening with false was silent, so this single entry comes from the automatic close,
    // which is reported as a click of the main button.
    EXPECT_EQ(clicks, std::vector<int>{KZToolbar::kTagMainButton});

    // A tap on a folded-out button closes the menu and is still the button's.
    menu->openMenu(false);
    advance(0.3);
    // (190, 100) is the first step of the row, where button 11 stands once the menu is open.
    tap(190, 100);
    EXPECT_FALSE(menu->isOpened());
    // The button's own click is the last one heard, so closing the menu under it didn't cost the
    // press.
    EXPECT_EQ(clicks.back(), 11);
}

TEST_F(KZPopupMenuTest, TheMainButtonShowsItsOpenedPicture) {
    KZPopupMenu* menu = menuAt(100, 100);
    menu->openMenu(true);
    // The opened picture's name is the closed one's with "_opened" before the extension.
    EXPECT_EQ(menu->getMainButton()->getSpriteFileName(), "button/menu_opened.png");
    menu->closeMenu(true, false);
    EXPECT_EQ(menu->getMainButton()->getSpriteFileName(), "button/menu.png");
    EXPECT_EQ(clicks, (std::vector<int>{3101, 3101}));
    menu->closeMenu(true, false);
    EXPECT_EQ(clicks.size(), 2u) << "closing a closed menu does nothing";
}

TEST_F(KZPopupMenuTest, AMenuEntersClosed) {
    KZPopupMenu* menu = menuAt(100, 100);
    menu->openMenu(false);
    advance(0.3);
    // Leaving the scene drops the scene's reference; without this one the menu could be destroyed
    // before it is added again. The scene holds it once more by the time of the release.
    menu->retain();
    menu->removeFromParent();
    scene->addChild(menu);
    menu->release();
    // No time has passed since the menu was added, so it enters closed at once and not by way of
    // the folding animation.
    EXPECT_FALSE(menu->isOpened());
    EXPECT_FALSE(shown(menu, 11));
    EXPECT_EQ(menu->getMainButton()->getSpriteFileName(), "button/menu.png");
}

TEST_F(KZPopupMenuTest, RemovedItemsLeaveNoGap) {
    KZPopupMenu* menu = menuAt(100, 100);
    // With the menu closed, the button goes immediately and its place is given up: 12 later opens
    // at the first step, 100 + 90 = 190.
    menu->removeItem(11);
    EXPECT_EQ(menu->getButtonByTag(11), nullptr);
    EXPECT_EQ(menu->getHorizontalButtonCount(), 1);
    menu->openMenu(false);
    advance(0.3);
    EXPECT_EQ(at(menu, 12), Vec2(190, 100));

    // With the menu open, the removal closes it first. The tag leaves the list at once, while the
    // button itself is still there after 0.4 s and gone by 0.6 s.
    menu->removeItem(21);
    EXPECT_FALSE(menu->isOpened());
    EXPECT_EQ(KZPopupMenu::getTagIndex(menu->getVerticalButtonTags(), 21), -1);
    advance(0.4);
    EXPECT_NE(menu->getButtonByTag(21), nullptr) << "it goes after the fold";
    advance(0.2);
    EXPECT_EQ(menu->getButtonByTag(21), nullptr);
}

TEST_F(KZPopupMenuTest, TheBackKeyPressesAFoldedBackButton) {
    KZPopupMenu* menu = menuAt(100, 100);
    menu->addHorizontalButton("button/back.png", KZToolbar::kTagBackButton);
    ASSERT_FALSE(shown(menu, KZToolbar::kTagBackButton));
    // The back button is folded away and hidden, yet the key reaches it. This differs from the
    // modal dialog, whose hidden close button isn't pressed.
    back();
    EXPECT_EQ(clicks, std::vector<int>{KZToolbar::kTagBackButton});
}

} // namespace
