// A running scene at the design size for the dialogs and menus, with the store and the
// host set up (the music button writes its switches; the menu key asks the host), the
// pictures the buttons use, and the keys pressed through the director.
#pragma once

#include "engine/host/HostChannel.h"
#include "engine/host/ScriptedHost.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/Director.h"
#include "wj/base/WJTestStage.h"

namespace uit {

class UIStageTest : public wjt::WJStageTest {
protected:
    UIStageTest() {
        ve::FileUtils::getInstance()->setWritablePath(temp.path() + "data/");
        ve::HostChannel::select("scripted");
        host = ve::ScriptedHost::getInstance();
        picture("base/none.png", 2, 2);
        picture("button/back.png", 60, 60);
        picture("button/home.png", 60, 60);
        picture("button/menu.png", 80, 80);
        picture("button/menu_opened.png", 80, 80);
        picture("button/music_def_on.png", 60, 60);
        picture("button/music_def_off.png", 60, 60);
        picture("button/music_on.png", 60, 60);
        picture("button/music_off.png", 60, 60);
        picture("dialog/body.png", 400, 300);
        picture("dialog/close.png", 50, 50);
    }

    void key(ve::KeyCode code) {
        ve::Director::getInstance()->queueKey(code);
        frame();
    }
    void back() { key(ve::KeyCode::Back); }
    // Frames of 1/60 s over `seconds` of virtual time (the clock moves with them).
    void advance(double seconds) { driver.advance(seconds); }

    ve::ScriptedHost* host = nullptr;
};

} // namespace uit
