/*
 * Wraps a content node in a full-screen layer and takes it through hidden, shown and closing.
 * init() saves the content's scale and enabled state and disables it; show() restores that state,
 * spreads the mask and starts an animation that ends in onDialogShown(). close() disables the
 * content again, fades the mask, tells the close callback, and then times the hiding and removal
 * to follow the closing animation. Visibility and m_leaving guard show(), while the content's
 * enabled state guards close(). Outside taps and the back key come together in invokeOrClose().
 */
#include "ui/KZModalDialog.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Affine.h"
#include "engine/base/RefCounted.h"
#include "engine/platform/Director.h"
#include "engine/scene/ColorLayer.h"
#include "ui/KZToolbar.h"
#include "wj/utils/WJUtils.h"

namespace {

ve::Rect windowRect() {
    ve::Size size = ve::Director::getInstance()->getWinSize();
    return ve::Rect(0, 0, size.width, size.height);
}

} // namespace

KZModalDialog* KZModalDialog::create(WJBase* content, bool removeOnClose) {
    auto* dialog = new KZModalDialog();
    return ve::created(dialog, dialog->init(content, removeOnClose));
}

bool KZModalDialog::init(WJBase* content, bool removeOnClose) {
    if (!content || !WJLayer::init()) return false;
    m_removeOnClose = removeOnClose;
    setVisible(false);

    // The dialog itself is hit everywhere on the screen, so nothing below it hears a touch.
    setClickAble(true);
    noClickMoveEffect();
    setTouchSwallowsTouches(true);
    setCustomizeTouchRect(windowRect(), false);

    m_mask = ve::ColorLayer::create(ve::Color4B(0, 0, 0, 0));
    m_mask->setOpacity(0);
    addChild(m_mask, kMaskZOrder);

    m_content = content;
    // The animations scale relative to this saved scale, so the content must have its final scale
    // before it is handed over.
    content->saveCurrentScale();
    content->saveCurrentPosition();
    content->saveCurrentRotation();
    content->setClickAble(true);
    content->noClickMoveEffect();
    content->setTouchSwallowsTouches(true);
    // Saved before the disabling below; the other way round, show() would restore a disabled
    // content and close() would then refuse to run.
    content->saveCurrentEnabled(true);
    // Nothing in it answers until it is shown.
    content->setEnabled(false, true);
    addChild(content->nodeInstance(), kContentZOrder);

    setKeyEscapeClose(true);
    return true;
}

ve::Node* KZModalDialog::getContentNode() const {
    return m_content ? m_content->nodeInstance() : nullptr;
}

// --- showing ---

void KZModalDialog::show(KZModalDialogAnimationType type) {
    show(static_cast<int>(type));
}

void KZModalDialog::show(int type) {
    // A closing dialog stays visible until its delayed hide, so a show() during that time is
    // ignored as well.
    if (isVisible() || m_leaving) return;
    m_showAnimationType = type;
    m_shown = false;
    getContentNode()->setVisible(false);
    m_content->restoreSavedEnabled(true);
    setVisible(true);
    coverWindowWithMask();
    doShowMaskLayer();
    doShowAnimation(type);
}

// Example: with the dialog's origin at (100, 50) in the world and a world scale of 0.5, a 960x640
// window becomes a rectangle at (-200, -100) of 1920x1280 in the dialog's space.
void KZModalDialog::coverWindowWithMask() {
    // In the dialog's space (the mask's parent), so the mask's own place does not count.
    ve::Rect area = getWorldToNodeAffine().applyToRect(windowRect());
    // With the anchor ignored, the position means the lower left corner, which is what area.origin
    // holds.
    m_mask->setIgnoreAnchorPointForPosition(true);
    m_mask->setPosition(area.origin);
    m_mask->setContentSize(area.size);
}

void KZModalDialog::doShowMaskLayer() {
    // A fade still running from an earlier show or close would otherwise fight the new one over
    // the opacity.
    m_mask->stopAllActions();
    m_mask->runAction(ve::FadeTo::create(m_maskDuration, m_maskOpacity));
}

// All sizes are multiples of the saved scale. For a saved scale of 2, the pop starts at 1, grows
// to 2.4, shrinks to 1.6 and settles at 2, in 0.4 seconds; the ease takes 0.5. The content was
// hidden by show() and appears through the sequence's first step, and isShown() turns true only
// with its last.
void KZModalDialog::doShowAnimation(int type) {
    ve::Node* node = getContentNode();
    float sx = m_content->getSavedScaleX();
    float sy = m_content->getSavedScaleY();
    node->stopAllActions();
    node->setScale(0.5f * sx, 0.5f * sy);
    auto shown = ve::Call::create([this] { onDialogShown(); });
    if (type == kKZModalDialogAnimationPop) {
        m_content->runActionFadeIn(0.3f, 0, true, 0, false);
        node->runAction(ve::Sequence::create(
            ve::Show::create(), ve::ScaleTo::create(0.2f, 1.2f * sx, 1.2f * sy),
            ve::ScaleTo::create(0.1f, 0.8f * sx, 0.8f * sy), ve::ScaleTo::create(0.1f, sx, sy), shown));
    } else if (type == kKZModalDialogAnimationEase) {
        m_content->runActionFadeIn(0.3f, 0, true, 0, false);
        node->runAction(ve::Sequence::create(
            ve::Show::create(), ve::EaseBackOut::create(ve::ScaleTo::create(0.5f, sx, sy)), shown));
    }
}

void KZModalDialog::onDialogShown() {
    m_shown = true;
    if (m_onDialogShown) m_onDialogShown(this);
}

// --- closing ---

void KZModalDialog::close(int type) {
    if (!m_content || !m_content->isEnabled()) return;
    // The close callback may let go of the dialog; it lives until this call is over.
    retain();
    m_content->setEnabled(false, true);
    // Must come before doCloseHide(), which puts the delayed hide and removal on this same node.
    stopAllActions();
    doHideMaskLayer();
    doEventClosed();
    // Between the hide and the removal the dialog is invisible but already doomed; this flag stops
    // show() from reviving it then.
    if (m_removeOnClose) m_leaving = true;
    doCloseHide();
    doCloseAnimation(type == -1 ? m_showAnimationType : type);
    release();
}

void KZModalDialog::doHideMaskLayer() {
    m_mask->stopAllActions();
    m_mask->runAction(ve::FadeTo::create(m_maskDuration, 0));
}

void KZModalDialog::doEventClosed() {
    if (m_onDialogClose) m_onDialogClose(this);
}

// The 0.6 seconds outlast both closing animations (0.4 for the pop, 0.5 for the ease) and the
// default mask fade of 0.5. A longer animation or mask duration needs longer delays here, and the
// removal has to stay behind the hide.
void KZModalDialog::doCloseHide() {
    runAction(ve::Sequence::create(ve::Delay::create(0.6f), ve::Hide::create()));
    if (m_removeOnClose)
        runAction(ve::Sequence::create(ve::Delay::create(0.7f), ve::RemoveSelf::create(true)));
}

void KZModalDialog::doCloseAnimation(int type) {
    ve::Node* node = getContentNode();
    float sx = m_content->getSavedScaleX();
    float sy = m_content->getSavedScaleY();
    node->stopAllActions();
    if (type == kKZModalDialogAnimationPop) {
        m_content->runActionFadeOut(0.2f, 0.2f, false, 0, false);
        node->runAction(ve::Sequence::create(ve::ScaleTo::create(0.2f, 1.3f * sx, 1.3f * sy),
                                             ve::ScaleTo::create(0.2f, 0.1f * sx, 0.1f * sy),
                                             ve::Hide::create()));
    } else if (type == kKZModalDialogAnimationEase) {
        m_content->runActionFadeOut(0.2f, 0.3f, false, 0, false);
        node->runAction(ve::Sequence::create(
            ve::Parallel::create(ve::FadeOut::create(0.5f),
                                 ve::EaseBackIn::create(ve::ScaleTo::create(0.5f, 0.5f))),
            ve::Hide::create()));
    }
}

// Tag 3104 is tried only if no node has tag 3103. A button without a click handler counts as none,
// and the dialog closes directly.
void KZModalDialog::invokeOrClose() {
    ve::Node* node = getContentNode();
    ve::Node* button = WJUtils::findChildByTag(node, kTagCloseButton);
    if (!button) button = WJUtils::findChildByTag(node, kTagCloseButton2);
    WJBase* base = WJBase::convertToWJBase(button);
    if (base && base->getOnClick()) {
        // The button's own logic decides whether the dialog closes.
        if (base->isEnabled() && WJUtils::isVisibleInParent(button)) {
            // The handler may close the dialog or change the button, so a copy is called. It
            // receives a null event and must not rely on one.
            WJTouchCallback onClick = base->getOnClick();
            onClick(button, nullptr);
        }
        // Reached for a disabled or hidden button too: the request is then dropped, not turned
        // into a plain close.
        return;
    }
    close(-1);
}

// --- touches and keys ---

bool KZModalDialog::touchBegan(ve::Touch* touch, ve::Event* event) {
    if (!isVisible() || !isEnabled()) return false;
    // The content answers its own touches.
    if (m_content && m_content->containsTouchLocation(touch)) return false;
    return WJLayer::touchBegan(touch, event);
}

void KZModalDialog::setClickOutsideClose(bool on) {
    if (on)
        setOnClick([this](ve::Node*, WJTouchEvent*) { invokeOrClose(); });
    else
        setOnClick(nullptr);
    // Taps outside stay swallowed either way.
    setClickAble(true);
}

// Uses the same click handler as setClickOutsideClose(), so whichever of the two was called last
// decides what an outside tap does.
void KZModalDialog::setOnClickOutside(const WJTouchCallback& fn) {
    setOnClick(fn);
    setClickAble(true);
}

// Repeated calls with the same value change nothing, so there is at most one back key. Clearing
// the pointer on removal lets a later call create a new one.
void KZModalDialog::setKeyEscapeClose(bool on) {
    if (on && !m_backKey) {
        m_backKey = KZToolbar::createBackKey([this] { invokeOrClose(); });
        if (m_backKey) addChild(m_backKey, kBackKeyZOrder);
        return;
    }
    if (!on && m_backKey) {
        m_backKey->removeFromParent();
        m_backKey = nullptr;
    }
}
