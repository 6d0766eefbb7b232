// The application of `velmora --demo NAME`: the demo application's set-up with one of the
// framework's feature demos as its scene.
#pragma once

#include <string>

#include "main/DemoApplication.h"

namespace vm {

class FeatureDemoApplication : public DemoApplication {
public:
    explicit FeatureDemoApplication(std::string demo) : m_demo(std::move(demo)) {}
    bool didFinishLaunching() override;

private:
    std::string m_demo;
};

} // namespace vm
