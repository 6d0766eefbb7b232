// The panel in play: category clicks and drags, the frame sliding in and out, the first
// opening of a scene, style changes, the highlights and the timed disabling that keeps a
// second tap from starting another slide.
#include "model/SelectUILayer.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "model/ModelState.h"
#include "sound/Common.h"
#include "wj/base/WJSprite.h"
#include "wj/scroll/WJScrollItem.h"
#include "wj/scroll/WJVScrollLayer.h"

namespace {

// Used by both the frame slides and the category list's slides. Keep it below the guard time that
// follows, because a style change waits that long and then relies on the closing slide having
// ended.
constexpr float kSlideSeconds = 0.3f;
// Lists stay disabled this long around a slide.
constexpr float kSlideGuardSeconds = 0.4f;

} // namespace

void SelectUILayer::onCategoryClick(ve::Node* icon) {
    int c = icon->getTag();
    // A click on the category that is already open does nothing. Closing the frame sets m_category
    // back to -1, so the same icon works again afterwards.
    if (c == m_category || c < 0 || c >= categoryCount(m_style)) return;
    Common::sound.play("Game:007");
    // Returns at once when the frame is already out, so switching between categories only replaces
    // the item list, without a slide or its sound.
    showSecondFrame(true, nullptr);
    createSecondScrollLayer(c);
    // Categories near the ends of the list bring the rest of the list into view.
    if (m_style == UIStyleMakeUp) {
        if (c == 1) showFirstScrollStartPos(true);
        if (c == 4) showFirstScrollEndPos(true);
    } else if (m_style == UIStyleDressUp && c == 4) {
        // This category toggles the list: from the start position it goes to the end, from
        // anywhere else, a running slide included, back to the start.
        if (isFirstScrollInStartPos())
            showFirstScrollEndPos(true);
        else
            showFirstScrollStartPos(true);
    }
}

bool SelectUILayer::onCategoryDrag(ve::Node*, WJTouchEvent* event) {
    if (event->isDragOutUp(30, 50, 10))
        m_dragDirection = 1;
    else if (event->isDragOutDown(30, 50, 10))
        m_dragDirection = 2;
    else
        return true;
    // No longer a click, so onCategoryRelease gets past its first test and slides the list in the
    // direction stored here.
    event->setIsClick(false);
    m_firstScroll->endThisTouch(event->touch);
    return true;
}

void SelectUILayer::onCategoryRelease(ve::Node*, WJTouchEvent* event) {
    if (event->isClick()) return;
    if (m_dragDirection == 1) showFirstScrollEndPos(true);
    if (m_dragDirection == 2) showFirstScrollStartPos(true);
}

void SelectUILayer::moveFirstScroll(const ve::Vec2& target, bool animated) {
    // A new move replaces a running one, so two slides never pull the list towards different
    // targets.
    m_firstScroll->stopAllActions();
    if (!animated) {
        m_firstScroll->setPosition(target);
        return;
    }
    // The action runs on the list it captures. Reading m_firstScroll later could reach another
    // list, since that member is rebuilt with each style.
    WJVScrollLayer* list = m_firstScroll;
    list->runAction(ve::Sequence::create(ve::Call::create([list] { list->setEnabled(false); }),
                                         ve::MoveTo::create(kSlideSeconds, target),
                                         ve::Call::create([list] { list->setEnabled(true); })));
}

void SelectUILayer::showFirstScrollStartPos(bool animated) {
    if (m_firstScroll) moveFirstScroll(m_firstScroll->getFirstPagePosition(), animated);
}

void SelectUILayer::showFirstScrollEndPos(bool animated) {
    if (m_firstScroll) moveFirstScroll(m_firstScroll->getLastPagePosition(), animated);
}

bool SelectUILayer::isFirstScrollInStartPos() const {
    return m_firstScroll && m_firstScroll->getPosition() == m_firstScroll->getFirstPagePosition();
}

void SelectUILayer::setAllKindsButtonEnabled(bool enabled, float seconds) {
    if (m_firstScroll) m_firstScroll->setEnabled(enabled);
    m_touchLayer->setEnabled(enabled);
    // One pending return per panel: a later call always has the last word.
    stopActionByTag(kEnableActionTag);
    // With 0 the state stays until another call changes it. With (false, 0.4) both are disabled
    // now and enabled again after 0.4 s.
    if (seconds == 0) return;
    auto* later = ve::Sequence::create(ve::Delay::create(seconds), ve::Call::create([this, enabled] {
                                           if (m_firstScroll) m_firstScroll->setEnabled(!enabled);
                                           m_touchLayer->setEnabled(!enabled);
                                       }));
    later->setTag(kEnableActionTag);
    runAction(later);
}

bool SelectUILayer::isShowSelectUILayer() const {
    // True during both slides as well: the frame becomes visible before it opens and is hidden
    // only once it has closed.
    return m_frameSprite->isVisible();
}

void SelectUILayer::showSecondFrame(bool animated, const std::function<void()>& callback) {
    if (m_frameSprite->isVisible()) return;
    m_frameSprite->setVisible(true);
    if (!animated) {
        m_frameLayer->stopActionByTag(kFrameActionTag);
        // The saved position is the open one; hideSecondFrame measures its closed position from it
        // too.
        m_frameLayer->setPosition(m_frameLayer->getSavedPosition());
        return;
    }
    Common::sound.play("Game:005");
    m_hintDelay = 0.3f;
    setAllKindsButtonEnabled(false, kSlideGuardSeconds);
    // Stopping the old slide also drops the callback at its end. The new one starts from wherever
    // the layer stands.
    m_frameLayer->stopActionByTag(kFrameActionTag);
    auto* open = ve::Sequence::create(ve::MoveTo::create(kSlideSeconds, m_frameLayer->getSavedPosition()),
                                      ve::Call::create([callback] {
                                          if (callback) callback();
                                      }));
    open->setTag(kFrameActionTag);
    m_frameLayer->runAction(open);
}

void SelectUILayer::hideSecondFrame(bool animated, const std::function<void()>& callback) {
    if (!m_frameSprite->isVisible()) return;
    // Closed means shifted right by the frame's width less 20: a frame 300 wide moves 280.
    ve::Vec2 target =
        m_frameLayer->getSavedPosition() + ve::Vec2(m_frameSprite->getContentSize().width - 20, 0);
    m_frameLayer->stopActionByTag(kFrameActionTag);
    if (!animated) {
        m_category = -1;
        m_frameLayer->setPosition(target);
        m_frameSprite->setVisible(false);
        return;
    }
    Common::sound.play("Game:006");
    setAllKindsButtonEnabled(false, kSlideGuardSeconds);
    auto* close = ve::Sequence::create(ve::MoveTo::create(kSlideSeconds, target), ve::Call::create([this] {
                                           // Taken off its icon but not destroyed, because the
                                           // panel holds its own reference and can attach it
                                           // again.
                                           if (m_categoryLight) m_categoryLight->removeFromParent();
                                           m_category = -1;
                                           // Hidden before the callback runs, so a callback may
                                           // call showSecondFrame, which ignores a frame that is
                                           // still visible.
                                           m_frameSprite->setVisible(false);
                                       }),
                                       ve::Call::create([callback] {
                                           if (callback) callback();
                                       }));
    close->setTag(kFrameActionTag);
    m_frameLayer->runAction(close);
}

void SelectUILayer::showInitSecondFrame(int category, float delay, const std::function<void()>& callback) {
    if (delay == 0) {
        createSecondScrollLayer(category);
        showSecondFrame(true, callback);
        return;
    }
    // Disabled without a timed return: the slide guard in showSecondFrame brings both back. With a
    // delay of 1 s they are enabled again after about 1.4 s.
    setAllKindsButtonEnabled(false, 0);
    runAction(ve::Sequence::create(ve::Delay::create(delay), ve::Call::create([this, category, callback] {
                                       createSecondScrollLayer(category);
                                       showSecondFrame(true, callback);
                                   })));
}

void SelectUILayer::changeSelectUIStyle(int style, bool scrollToEnd, const std::function<void()>& callback) {
    // Compared with the style last asked for, not with m_style, which lags behind while the frame
    // closes. Asking for 1 and then again for 0 during that slide is therefore accepted and
    // replaces the change to 1.
    if (style == m_targetStyle || categoryCount(style) == 0) return;
    m_targetStyle = style;
    // A change still waiting for the frame gives way to this one.
    stopActionByTag(kStyleActionTag);
    if (!m_frameSprite->isVisible()) {
        switchStyleNow(style, scrollToEnd, callback);
        return;
    }
    hideSecondFrame(true, nullptr);
    // The guard time outlasts the slide by 0.1 s, so the frame is hidden and m_category is -1 when
    // the switch runs. Otherwise showSecondFrame would return without opening anything.
    auto* later = ve::Sequence::create(ve::Delay::create(kSlideGuardSeconds),
                                       ve::Call::create([this, style, scrollToEnd, callback] {
                                           switchStyleNow(style, scrollToEnd, callback);
                                       }));
    later->setTag(kStyleActionTag);
    runAction(later);
}

void SelectUILayer::switchStyleNow(int style, bool scrollToEnd, const std::function<void()>& callback) {
    // Set before the lists are rebuilt, since categories are checked against m_style. The frame is
    // still closed here, so the list can jump to its end without animation before the opening
    // slide shows it.
    m_style = style;
    createFrameKindsIcon();
    createSecondScrollLayer(0);
    if (scrollToEnd) showFirstScrollEndPos(false);
    showSecondFrame(true, callback);
}

void SelectUILayer::setVisbleWithSelectStateLight(int item, bool on) {
    if (!on) {
        if (m_itemLight) m_itemLight->setVisible(false);
        return;
    }
    WJSprite* thumbnail = getSecondScrollItemSprite(item);
    // An index outside the list leaves the highlight where it was.
    if (!thumbnail) return;
    if (!m_itemLight) m_itemLight = WJSprite::create("game/05_ui/choose.png");
    if (!m_itemLight) return;
    m_itemLight->setVisible(true);
    // Detached from the previous thumbnail before it joins the new one; the panel's reference
    // keeps it alive in between. It is centred, so on a 200 by 100 thumbnail it sits at (100, 50).
    m_itemLight->removeFromParent();
    m_itemLight->setPosition(thumbnail->getContentSize().width * 0.5f,
                             thumbnail->getContentSize().height * 0.5f);
    thumbnail->addChild(m_itemLight, -1);
}

int SelectUILayer::getNowModelStateSequence() const {
    if (m_style == UIStyleMakeUp) return m_category;
    // Dress-up categories are numbered after the make-up ones: category 2 gives kModelMakeUpCount
    // + 2.
    if (m_style == UIStyleDressUp) return m_category + kModelMakeUpCount;
    return 0;
}

WJSprite* SelectUILayer::getSecondScrollItemSprite(int item) const {
    if (!m_secondScroll || item < 0 || item >= m_secondScroll->getItemCount()) return nullptr;
    // Also null when the item's content is not a WJSprite, so callers must test the result.
    return dynamic_cast<WJSprite*>(m_secondScroll->getItem(item)->getContentNode());
}
