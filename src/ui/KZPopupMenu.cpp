/*
 * Folds a row and a column of buttons out of one main button and back behind it. The toolbar base
 * holds the buttons; the menu keeps their tags in lists and looks each one up when needed, so a
 * tag without a button is skipped. Fixed buttons are in a second list as well and stay beside the
 * main button when the menu is closed. _openMenu() and _closeMenu() set m_opened, move the buttons
 * and change the main button's picture, while the public calls around them can also report a click
 * on the main button.
 */
#include "ui/KZPopupMenu.h"

#include <algorithm>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/RefCounted.h"
#include "engine/platform/Director.h"
#include "wj/base/WJButton.h"

namespace {

void eraseTag(std::vector<int>& list, int tag) {
    list.erase(std::remove(list.begin(), list.end(), tag), list.end());
}

} // namespace

KZPopupMenu* KZPopupMenu::create(const WJTouchCallback& callback) {
    auto* menu = new KZPopupMenu();
    return ve::created(menu, menu->init(callback));
}

bool KZPopupMenu::init(const WJTouchCallback& callback) {
    if (!KZToolbar::init(callback)) return false;
    m_invisibleBackKey = true;
    // The menu hears every touch on the screen to close itself, but never takes one, so
    // the touch goes on to whatever lies below.
    setClickAble(true);
    noClickMoveEffect();
    setTouchSwallowsTouches(false);
    ve::Size window = ve::Director::getInstance()->getWinSize();
    setCustomizeTouchRect(ve::Rect(0, 0, window.width, window.height), false);
    // Returning false declines the touch. A closed menu ignores it, since closeMenu() without
    // instant returns early; an open one folds up and reports a main button click.
    setOnTouchAble([this](ve::Node*, WJTouchEvent*) {
        if (m_autoClose) closeMenu(true, false);
        return false;
    });
    return true;
}

void KZPopupMenu::onEnter() {
    KZToolbar::onEnter();
    // A menu always enters closed, its main button showing so.
    _closeMenu(false);
}

// --- buttons ---

void KZPopupMenu::setMainButton(const std::string& file, float x, float y, int tag, float scale,
                                const char* selectedSuffix, const std::string& selectedFile, int zOrder,
                                int touchPriority) {
    m_mainButtonTag = tag;
    WJButton* main = addButton(file, x, y, tag, scale, selectedSuffix, selectedFile, zOrder, touchPriority);
    if (!main) return;
    // The scaled size sets the distance between unfolded buttons: a main button 100 wide at scale
    // 0.8 with a space of 10 gives steps of 90.
    m_mainWidth = main->getContentSize().width * main->getScaleX();
    m_mainHeight = main->getContentSize().height * main->getScaleY();
}

// Both lists gather around the new main button at once, without animation.
void KZPopupMenu::setMainButtonTag(int tag) {
    m_mainButtonTag = tag;
    closeMenu(m_horizontalTags, true, true);
    closeMenu(m_verticalTags, false, true);
}

// The new button starts on the main button's spot, or at the origin if there is none. A fixed
// button enters both lists: its place in the full list decides where it unfolds, its place in the
// fixed list where it rests.
WJButton* KZPopupMenu::addListButton(std::vector<int>& list, std::vector<int>* fixed, bool horizontal,
                                     const std::string& file, int tag, float scale,
                                     const char* selectedSuffix, const std::string& selectedFile,
                                     int touchPriority) {
    WJButton* main = getMainButton();
    ve::Vec2 at = main ? main->getPosition() : ve::Vec2::ZERO;
    WJButton* button =
        addButton(file, at.x, at.y, tag, scale, selectedSuffix, selectedFile, 0, touchPriority);
    if (!button) return nullptr;
    list.push_back(tag);
    if (fixed) fixed->push_back(tag);
    if (m_opened) {
        // Fold the list out again so the newcomer takes its place.
        m_opened = false;
        // _openMenu() does nothing while m_opened is set, hence the reset just before it.
        _openMenu();
    } else {
        closeMenu(list, horizontal, true);
    }
    return button;
}

WJButton* KZPopupMenu::addHorizontalButton(const std::string& file, int tag, float scale,
                                           const char* selectedSuffix, const std::string& selectedFile,
                                           int touchPriority) {
    return addListButton(m_horizontalTags, nullptr, true, file, tag, scale, selectedSuffix, selectedFile,
                         touchPriority);
}

WJButton* KZPopupMenu::addVerticalButton(const std::string& file, int tag, float scale,
                                         const char* selectedSuffix, const std::string& selectedFile,
                                         int touchPriority) {
    return addListButton(m_verticalTags, nullptr, false, file, tag, scale, selectedSuffix, selectedFile,
                         touchPriority);
}

WJButton* KZPopupMenu::addFixedHorizontalButton(const std::string& file, int tag, float scale,
                                                const char* selectedSuffix, const std::string& selectedFile,
                                                int touchPriority) {
    return addListButton(m_horizontalTags, &m_fixedHorizontalTags, true, file, tag, scale, selectedSuffix,
                         selectedFile, touchPriority);
}

WJButton* KZPopupMenu::addFixedVerticalButton(const std::string& file, int tag, float scale,
                                              const char* selectedSuffix, const std::string& selectedFile,
                                              int touchPriority) {
    return addListButton(m_verticalTags, &m_fixedVerticalTags, false, file, tag, scale, selectedSuffix,
                         selectedFile, touchPriority);
}

WJButton* KZPopupMenu::setVerticalMoreGameButton(const std::string& file, int tag, float scale,
                                                 const char* selectedSuffix, const std::string& selectedFile,
                                                 int, int touchPriority) {
    return addFixedVerticalButton(file, tag, scale, selectedSuffix, selectedFile, touchPriority);
}

// Replaces only the list of tags: it creates and removes no buttons, and the fixed list stays as
// it is.
void KZPopupMenu::setHorizontalButtonTags(const std::vector<int>& tags) {
    m_horizontalTags = tags;
    closeMenu(m_horizontalTags, true, true);
}

void KZPopupMenu::setVerticalButtonTags(const std::vector<int>& tags) {
    m_verticalTags = tags;
    closeMenu(m_verticalTags, false, true);
}

int KZPopupMenu::getTagIndex(const std::vector<int>& list, int tag) {
    auto found = std::find(list.begin(), list.end(), tag);
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

void KZPopupMenu::removeItem(int tag) {
    WJButton* button = getButtonByTag(tag);
    if (button) {
        if (!m_opened) {
            button->removeFromParentAndCleanup(true);
        } else {
            // An open menu folds up first, and the button goes half a second later so that it can
            // be seen moving in. The removal action has no fold tag, so a new fold does not cancel
            // it.
            closeMenu(true, false);
            button->runAction(ve::Sequence::create(ve::Delay::create(0.5f), ve::RemoveSelf::create(true)));
        }
    }
    // Erased after the folding above, which finds the button through these lists. The remaining
    // buttons take up their new places at the next fold.
    for (std::vector<int>* list :
         {&m_horizontalTags, &m_verticalTags, &m_fixedHorizontalTags, &m_fixedVerticalTags})
        eraseTag(*list, tag);
}

// --- folding ---

ve::Vec2 KZPopupMenu::steps() const {
    // The signs make the menu unfold towards the middle of the window. In a 960x640 window, a main
    // button of 80x80 at (900, 60) with a space of 10 gives (-90, 90). The comparison needs world
    // coordinates, as the toolbar itself may be moved or scaled.
    ve::Vec2 step(m_buttonSpace + m_mainWidth, m_buttonSpace + m_mainHeight);
    WJButton* main = getMainButton();
    if (!main) return step;
    ve::Vec2 world =
        main->getParent() ? main->getParent()->convertToWorldSpace(main->getPosition()) : main->getPosition();
    ve::Size window = ve::Director::getInstance()->getWinSize();
    if (world.x > window.width / 2) step.x = -step.x;
    if (world.y > window.height / 2) step.y = -step.y;
    return step;
}

void KZPopupMenu::_openMenu() {
    WJButton* main = getMainButton();
    if (m_opened || !main) return;
    m_opened = true;
    ve::Vec2 step = steps();
    // Each button found goes one step beyond the one before. From a main button at x 900 with a
    // step of -90, the row lands at 810, 720 and 630; if the second button is missing, the third
    // takes 720.
    auto foldOut = [&](const std::vector<int>& list, const ve::Vec2& advance) {
        ve::Vec2 at = main->getPosition();
        for (int tag : list) {
            WJButton* button = getButtonByTag(tag);
            // A missing button leaves no gap.
            if (!button) continue;
            at = at + advance;
            // Stops only an earlier fold, by its tag, so other actions on the button run on.
            button->stopActionByTag(kActionTagFold);
            ve::Action* move = ve::Sequence::create(
                ve::Show::create(), ve::EaseBackOut::create(ve::MoveTo::create(kFoldSeconds, at)));
            move->setTag(kActionTagFold);
            button->runAction(move);
        }
    };
    foldOut(m_horizontalTags, ve::Vec2(step.x, 0));
    foldOut(m_verticalTags, ve::Vec2(0, step.y));
    refreshMainItem();
}

// A button that is not fixed returns to the main button and is hidden. The fixed button at index k
// rests k + 1 steps away: with tags 5, 6, 7 and only 7 fixed, 7 unfolds to the third place but
// rests at the first. This moves buttons only; m_opened is the caller's business.
void KZPopupMenu::closeMenu(const std::vector<int>& list, bool horizontal, bool instant) {
    WJButton* main = getMainButton();
    if (!main) return;
    ve::Vec2 step = steps();
    ve::Vec2 advance = horizontal ? ve::Vec2(step.x, 0) : ve::Vec2(0, step.y);
    const std::vector<int>& fixed = horizontal ? m_fixedHorizontalTags : m_fixedVerticalTags;
    ve::Vec2 home = main->getPosition();
    for (size_t i = 0; i < list.size(); ++i) {
        WJButton* button = getButtonByTag(list[i]);
        if (!button) continue;
        int k = getTagIndex(fixed, list[i]);
        ve::Vec2 rest = k < 0 ? home : home + advance * static_cast<float>(k + 1);
        if (instant) {
            button->stopActionByTag(kActionTagFold);
            button->setPosition(rest);
            // Only buttons that are not fixed are hidden; the visibility of fixed ones is left
            // alone.
            if (k < 0) button->setVisible(false);
            // Folded buttons lie under the main button, in list order.
            button->setLocalZOrder(main->getLocalZOrder() - 1 - static_cast<int>(i));
            continue;
        }
        button->stopActionByTag(kActionTagFold);
        // Hiding comes after the move, so the button stays in sight on its way back.
        ve::Action* move = k < 0 ? static_cast<ve::Action*>(ve::Sequence::create(
                                       ve::MoveTo::create(kFoldSeconds, rest), ve::Hide::create()))
                                 : ve::MoveTo::create(kFoldSeconds, rest);
        move->setTag(kActionTagFold);
        button->runAction(move);
    }
}

// The flag is set first because refreshMainItem() picks the picture from it.
void KZPopupMenu::_closeMenu(bool animate) {
    m_opened = false;
    closeMenu(m_horizontalTags, true, !animate);
    closeMenu(m_verticalTags, false, !animate);
    refreshMainItem();
}

// Names the base version explicitly: the menu's own override would toggle the menu again.
void KZPopupMenu::notifyMainClick() {
    if (WJButton* main = getMainButton()) KZToolbar::onMenuButtonClick(main, nullptr);
}

void KZPopupMenu::openMenu(bool clickMain) {
    if (m_opened) return;
    _openMenu();
    if (clickMain) notifyMainClick();
}

void KZPopupMenu::closeMenu(bool clickMain, bool instant) {
    // An instant close runs even on a closed menu, which puts every button back in its resting
    // place.
    if (!m_opened && !instant) return;
    _closeMenu(!instant);
    if (clickMain) notifyMainClick();
}

void KZPopupMenu::toggleMenu(bool clickMain) {
    if (m_opened)
        _closeMenu(true);
    else
        _openMenu();
    if (clickMain) notifyMainClick();
}

void KZPopupMenu::refreshMainItem() {
    WJButton* main = getMainButton();
    if (!main) return;
    if (m_opened)
        main->loadSpriteTextureAddSuffix("_", "opened", false);
    else
        main->loadSpriteTextureRemoveSuffix("_", false);
}

void KZPopupMenu::onMenuButtonClick(ve::Node* node, WJTouchEvent* event) {
    // Toggles without reporting, because the base call below reports the click; passing true would
    // report it twice.
    if (node && node == getMainButton()) toggleMenu(false);
    KZToolbar::onMenuButtonClick(node, event);
}
