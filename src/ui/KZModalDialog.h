// KZModalDialog: shows one framework node (the dialog's content, usually a layout) above
// everything else. A black mask fades in over the whole window, the content pops in, every
// touch outside the content is swallowed, and a tap outside or the back key can close the
// dialog, or press the content's own close button for it (tag 3103, else 3104), so that
// button's logic decides. Closing plays the reverse animation and can remove the dialog.
//
// Subclasses replace the animation, mask and hide steps (the photograph dialog does).
#pragma once

#include <cstdint>
#include <functional>

#include "wj/base/WJLayer.h"

namespace ve {
class ColorLayer;
class Event;
class Touch;
} // namespace ve

class KZToolbar;

enum KZModalDialogAnimationType {
    // Scale up past the size, then back through a squeeze.
    kKZModalDialogAnimationPop = 1,
    // An ease-back scale from half size.
    kKZModalDialogAnimationEase = 2,
};

class KZModalDialog : public WJLayer {
public:
    // Buttons of the content that the back key and an outside tap press, 3103 first.
    static constexpr int kTagCloseButton = 3103;
    static constexpr int kTagCloseButton2 = 3104;
    static constexpr int kContentZOrder = 100;
    static constexpr int kMaskZOrder = 1;
    static constexpr int kBackKeyZOrder = -1;

    using DialogCallback = std::function<void(KZModalDialog*)>;

    // Null when the content is null or initialisation fails.
    static KZModalDialog* create(WJBase* content, bool removeOnClose);

    virtual void doEventClosed();
    virtual void invokeOrClose();
    virtual void doCloseHide();
    virtual void doShowAnimation(int type);
    virtual void doCloseAnimation(int type);
    virtual void onDialogShown();
    virtual void doShowMaskLayer();
    virtual void doHideMaskLayer();
    virtual bool init(WJBase* content, bool removeOnClose);
    bool touchBegan(ve::Touch* touch, ve::Event* event) override;
    virtual void show(KZModalDialogAnimationType type);
    // Only while hidden (and not while a close that removes the dialog is under way).
    virtual void show(int type);
    // -1: the type `show` used. Only while the content is enabled, so once per showing.
    virtual void close(int type);

    bool isShowing() const { return isVisible(); }
    bool isShown() const { return isVisible() && m_shown; }
    ve::Node* getContentNode() const;
    WJBase* getContent() const { return m_content; }
    ve::ColorLayer* getMaskLayer() const { return m_mask; }
    bool isRemoveOnClose() const { return m_removeOnClose; }

    // On: a tap outside the content does invokeOrClose(); off: the tap is only swallowed.
    void setClickOutsideClose(bool on);
    void setKeyEscapeClose(bool on);
    // A tap outside the content calls fn instead.
    void setOnClickOutside(const WJTouchCallback& fn);
    void setMaskOpacity(uint8_t opacity) { m_maskOpacity = opacity; }
    uint8_t getMaskOpacity() const { return m_maskOpacity; }
    void setMaskDuration(float seconds) { m_maskDuration = seconds; }
    float getMaskDuration() const { return m_maskDuration; }
    void setOnDialogShown(const DialogCallback& fn) { m_onDialogShown = fn; }
    void setOnDialogClose(const DialogCallback& fn) { m_onDialogClose = fn; }

protected:
    KZModalDialog() = default;
    using WJLayer::init;
    // Places the mask over the whole window, wherever the dialog stands and however scaled.
    void coverWindowWithMask();

    WJBase* m_content = nullptr; // a child of the dialog
    uint8_t m_maskOpacity = 150;
    float m_maskDuration = 0.5f;
    bool m_removeOnClose = false;
    bool m_shown = false;
    // A close that removes the dialog has started: it is on its way out.
    bool m_leaving = false;
    KZToolbar* m_backKey = nullptr;   // a child of the dialog
    ve::ColorLayer* m_mask = nullptr; // a child of the dialog
    int m_showAnimationType = 0;
    DialogCallback m_onDialogClose;
    DialogCallback m_onDialogShown;
};
