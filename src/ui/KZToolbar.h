// KZToolbar: a layer holding a scene's corner buttons (framework buttons told apart by tag).
// Every button click goes to one callback; the music button (tag 3102) mutes music and
// effects together and shows the picture that matches; the device's back key presses the
// back button (tag 3103, else 3105, else 3104) and calls the back-key callback. A toolbar
// with no buttons and only a back-key callback is the back-key catcher dialogs use.
//
// The back key is guarded for the whole process: two presses closer than 800 ms count once,
// whichever toolbars hear them, and the loading transition switches it off while it runs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/events/KeyCode.h"
#include "wj/base/WJLayer.h"

namespace ve {
class Event;
class KeyListener;
} // namespace ve

class WJButton;

class KZToolbar : public WJLayer {
public:
    static constexpr int kTagMainButton = 3101;
    static constexpr int kTagMusicButton = 3102;
    static constexpr int kTagBackButton = 3103;
    static constexpr int kTagBackButton2 = 3104;
    static constexpr int kTagBackButton3 = 3105;
    // Presses of the back or menu key closer together than this count once.
    static constexpr int64_t kKeyGuardMs = 800;
    static constexpr const char* kDefaultMusicOnFile = "button/music_def_on.png";
    static constexpr const char* kDefaultMusicOffFile = "button/music_def_off.png";

    static bool s_backKeyEnabled;
    static int64_t s_keyBackClickedTime;
    static int64_t s_keyMenuClickedTime;
    static void setBackKeyEnabled(bool enabled);

    static KZToolbar* create(const WJTouchCallback& callback);
    // A toolbar without buttons whose back key calls fn.
    static KZToolbar* createBackKey(const std::function<void()>& fn);

    // A button of `file` at (x, y), or null (nothing added) when the picture cannot be loaded.
    WJButton* addButton(const std::string& file, float x, float y, int tag, float scale = 1.0f,
                        const char* selectedSuffix = nullptr, const std::string& selectedFile = "",
                        int zOrder = 0, int touchPriority = 0);
    // A child with the tag that is a framework button, or null.
    WJButton* getButtonByTag(int tag) const;

    void setMusicButtonFile(const std::string& onFile, const std::string& offFile);
    // Shows the music button's picture for the current music switch.
    void musicButtonStatus();
    void resetMusicButtonStatus() { musicButtonStatus(); }

    void setOnBackKey(const std::function<void()>& fn) { m_onBackKey = fn; }
    // The back key may press the back button even while it is not visible.
    void setInvisibleBackKey(bool on) { m_invisibleBackKey = on; }
    bool isInvisibleBackKey() const { return m_invisibleBackKey; }

    virtual void onMenuButtonClick(ve::Node* node, WJTouchEvent* event);
    virtual bool init(const WJTouchCallback& callback);

    void onEnter() override;

protected:
    KZToolbar() = default;
    using WJLayer::init;
    void onKeyReleased(ve::KeyCode key, ve::Event* event);
    // The back key's button: tag 3103, else 3105, else 3104.
    WJButton* backButton() const;

    WJTouchCallback m_callback;
    std::string m_musicOnFile;
    std::string m_musicOffFile;
    std::function<void()> m_onBackKey;
    bool m_invisibleBackKey = false;
};
