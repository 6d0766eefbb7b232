// The application of `velmora --demo NAME`: the game's design size and frame rate with one
// of the framework's feature demos as its only scene.
#pragma once

#include <string>

#include "engine/platform/Application.h"

namespace vm {

class FeatureDemoApplication : public ve::Application {
public:
    explicit FeatureDemoApplication(std::string demo) : m_demo(std::move(demo)) {}

    bool didFinishLaunching() override;
    void didEnterBackground() override;
    void willEnterForeground() override;

private:
    std::string m_demo;
};

} // namespace vm
