/*
 * Turns clicks on a scene's corner buttons and releases of the device's back and menu keys into
 * callbacks. Buttons made by addButton and the back key both end in onMenuButtonClick, which deals
 * with the music switch itself and then passes the press to the toolbar's callback. The back-key
 * switch and the last press times are static, so toolbars alive together share them. The music
 * picture is chosen again on entering the scene and after a mute click; setMusicButtonFile only
 * stores names and redraws nothing.
 */
#include "ui/KZToolbar.h"

#include "engine/base/Log.h"
#include "engine/base/ProcessReset.h"
#include "engine/base/RefCounted.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/host/HostActions.h"
#include "engine/platform/Director.h"
#include "wj/base/WJButton.h"
#include "wj/utils/WJUtils.h"

bool KZToolbar::s_backKeyEnabled = true;
int64_t KZToolbar::s_keyBackClickedTime = 0;
int64_t KZToolbar::s_keyMenuClickedTime = 0;

namespace {

// The process-wide key state starts over between tests; registered again on next use.
ve::ProcessResetOnce g_keyStateReset([] {
    KZToolbar::s_backKeyEnabled = true;
    KZToolbar::s_keyBackClickedTime = 0;
    KZToolbar::s_keyMenuClickedTime = 0;
});

// True (and the time recorded) when more than the guard has passed since `last`.
bool keyGuardPasses(int64_t& last) {
    // A refused press leaves `last` alone, so the wait runs from the last accepted press. With
    // `last` at 10000, a press at 10800 is refused and one at 10801 passes.
    int64_t now = WJUtils::millisecond();
    if (now - last <= KZToolbar::kKeyGuardMs) return false;
    last = now;
    return true;
}

} // namespace

void KZToolbar::setBackKeyEnabled(bool enabled) {
    // Armed here as well as in init, so a switch changed before the first toolbar exists is also
    // put back.
    g_keyStateReset.arm();
    s_backKeyEnabled = enabled;
}

KZToolbar* KZToolbar::create(const WJTouchCallback& callback) {
    auto* toolbar = new KZToolbar();
    return ve::created(toolbar, toolbar->init(callback));
}

KZToolbar* KZToolbar::createBackKey(const std::function<void()>& fn) {
    KZToolbar* toolbar = create(nullptr);
    if (toolbar) toolbar->setOnBackKey(fn);
    return toolbar;
}

bool KZToolbar::init(const WJTouchCallback& callback) {
    if (!WJLayer::init()) return false;
    g_keyStateReset.arm();
    ve::KeyListener* listener = ve::KeyListener::create();
    listener->onKeyReleased = [this](ve::KeyCode key, ve::Event* event) { onKeyReleased(key, event); };
    ve::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    m_callback = callback;
    return true;
}

void KZToolbar::onEnter() {
    WJLayer::onEnter();
    musicButtonStatus();
}

WJButton* KZToolbar::addButton(const std::string& file, float x, float y, int tag, float scale,
                               const char* selectedSuffix, const std::string& selectedFile, int zOrder,
                               int touchPriority) {
    WJButton* button = WJButton::create(file);
    if (!button) {
        VE_LOGD("WJUtils", "%s: %s", "addButton", ("no picture " + file).c_str());
        return nullptr;
    }
    button->setPosition(x, y);
    button->setScale(scale);
    button->setTag(tag);
    button->setSelectedSpriteSuffix(selectedSuffix, selectedFile, false);
    button->setTouchSwallowsTouches(true);
    button->setTouchPriority(touchPriority);
    button->setOnClick([this](ve::Node* node, WJTouchEvent* event) { onMenuButtonClick(node, event); });
    addChild(button, zOrder);
    return button;
}

WJButton* KZToolbar::getButtonByTag(int tag) const {
    return dynamic_cast<WJButton*>(getChildByTag(tag));
}

WJButton* KZToolbar::backButton() const {
    // A child that has the tag but is not a WJButton counts as missing, and the search goes on to
    // the next tag.
    for (int tag : {kTagBackButton, kTagBackButton3, kTagBackButton2})
        if (WJButton* button = getButtonByTag(tag)) return button;
    return nullptr;
}

void KZToolbar::setMusicButtonFile(const std::string& onFile, const std::string& offFile) {
    m_musicOnFile = onFile;
    m_musicOffFile = offFile;
}

void KZToolbar::musicButtonStatus() {
    WJButton* button = getButtonByTag(kTagMusicButton);
    if (!button) return;
    std::string file;
    if (WJUtils::getIsBGMusicMute())
        file = m_musicOffFile.empty() ? kDefaultMusicOffFile : m_musicOffFile;
    else
        file = m_musicOnFile.empty() ? kDefaultMusicOnFile : m_musicOnFile;
    button->loadSpriteTexture(file, false, true);
}

void KZToolbar::onMenuButtonClick(ve::Node* node, WJTouchEvent* event) {
    if (node && node->getTag() == kTagMusicButton) {
        // One button mutes both.
        WJUtils::setIsBGMusicMute(!WJUtils::getIsBGMusicMute());
        // Effects copy the new music state instead of toggling their own, so the two agree even if
        // they differed before.
        WJUtils::setIsEffectMute(WJUtils::getIsBGMusicMute());
        musicButtonStatus();
    }
    // Called after the mute change, so the callback reads the new state. The event is null when
    // the back key made the press.
    if (m_callback) m_callback(node, event);
}

void KZToolbar::onKeyReleased(ve::KeyCode key, ve::Event*) {
    if (!WJUtils::isVisibleInParent(this)) return;
    if (key == ve::KeyCode::Back) {
        WJButton* button = backButton();
        // Tested before the guard: a toolbar with nothing to do must not use up the shared press
        // time, or another toolbar hearing the same key would be refused.
        if (!s_backKeyEnabled || (!button && !m_onBackKey)) return;
        if (!keyGuardPasses(s_keyBackClickedTime)) return;
        // The handlers may remove this toolbar; keep it until they are done.
        retain();
        if (button && button->isEnabled() && (m_invisibleBackKey || WJUtils::isVisibleInParent(button)))
            onMenuButtonClick(button, nullptr);
        // Runs in addition to the button press, and also when the button was disabled or hidden.
        if (m_onBackKey) m_onBackKey();
        release();
        return;
    }
    if (key == ve::KeyCode::Menu && keyGuardPasses(s_keyMenuClickedTime))
        WJUtils::callaction_void(ve::HostAction::kLeaveGame, ""); // the host asks first
}
