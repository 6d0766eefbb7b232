// The application velmora plays until the game's own scenes are wired in: one scene that
// shows what the engine draws (a gradient, labels in the three kinds of font with outline
// and shadow, colour layers) and answers input (every touch leaves a mark and counts; the
// back key ends the run). Its built-in script takes the screenshots a headless run leaves.
#pragma once

#include <string>

#include "engine/platform/Application.h"

namespace ve {
class Label;
class Scene;
} // namespace ve

namespace vm {

class DemoApplication : public ve::Application {
public:
    static constexpr float kDesignWidth = 1363;
    static constexpr float kDesignHeight = 768;

    bool didFinishLaunching() override;
    void didEnterBackground() override;
    void willEnterForeground() override;

    // The scene itself, for tests: a gradient, the title, a counter of touches.
    static ve::Scene* createDemoScene();
    // A script that looks at the scene, taps it and looks again.
    static std::string builtInScript();

    int getBackgroundCount() const { return m_backgrounds; }
    int getForegroundCount() const { return m_foregrounds; }

private:
    int m_backgrounds = 0;
    int m_foregrounds = 0;
};

} // namespace vm
