// Fuzzes the autoplay script reader: any bytes give a script or a line-numbered error, and a
// script that is read plays to its end (or for a bounded number of frames) with every touch
// it sends at a finite point.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/platform/AutoplayRunner.h"
#include "engine/platform/AutoplayScript.h"

namespace {

class CheckingTarget : public ve::AutoplayTarget {
public:
    void autoplayTouches(ve::ShellTouchPhase, const std::vector<ve::ShellTouch>& touches) override {
        for (const ve::ShellTouch& touch : touches)
            if (!std::isfinite(touch.x) || !std::isfinite(touch.y)) std::abort();
    }
    void autoplayKey(const std::string& key) override {
        if (key != "back" && key != "menu") std::abort();
    }
    void autoplayAnswer(int) override {}
    void autoplayShot(const std::string& name) override {
        if (!ve::isValidShotName(name)) std::abort();
    }
    void autoplayQuit() override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ve::AutoplayScript script;
    ve::AutoplayParseResult result =
        ve::parseAutoplayScript(std::string(reinterpret_cast<const char*>(data), size), script);
    if (!result.ok) {
        if (result.errorLine < 1 || result.error.empty()) std::abort();
        return 0;
    }
    CheckingTarget target;
    ve::AutoplayRunner runner(std::move(script), target);
    // Long waits are fine in a script; a few thousand frames of a long step cover them.
    for (int frame = 0; frame < 4000 && !runner.isFinished(); ++frame)
        runner.frame(frame % 2 ? 1.0f / 60 : 30.0f);
    return 0;
}
