// An application for the shell's own tests: a gradient from pink at the top to lavender at
// the bottom, a white square wherever a touch begins, and the back key ending the run. It
// shows what the shell does with shots, taps, keys and the end of a game, whatever the game's
// scenes look like.
#pragma once

#include "engine/base/Color.h"
#include "engine/platform/Application.h"

namespace vt {

class MarkingApplication : public ve::Application {
public:
    static constexpr float kDesignWidth = 1363;
    static constexpr float kDesignHeight = 768;
    static const ve::Color4B kTop;
    static const ve::Color4B kBottom;
    static const ve::Color4B kMark;

    bool didFinishLaunching() override;
    void didEnterBackground() override {}
    void willEnterForeground() override {}

    int getTouchCount() const { return m_touches; }

private:
    int m_touches = 0;
};

} // namespace vt
