// Fuzzes the version-2 layout reader end to end: the document is built into a layout on a
// running scene, every named animation (and the whole timeline) is played on clones, a few
// frames are stepped, and the registry is walked with every typed lookup.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Log.h"
#include "engine/io/Json.h"
#include "engine/platform/Director.h"
#include "engine/platform/FrameDriver.h"
#include "engine/scene/Scene.h"
#include "wj/layout/WJActionTimeline.h"
#include "wj/layout/WJLayerJson2x.h"

namespace {

void walkRegistry(WJLayerJson* layout) {
    for (int i = -1; i <= layout->getSubNodeCount(); ++i) {
        const char* key = layout->getSubKeyByIndex(i);
        if (!key) continue;
        std::string name = key;
        layout->getSubSprite(name);
        layout->getSubButton(name);
        layout->getSubLabel(name);
        layout->getSubScrollLayer(name);
        layout->getSubLayerJson(name);
        layout->getSubBase(name);
        layout->getSubKeyByNode(layout->getSubNodeByIndex(i));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (ve::setLogLevel(ve::LogPriority::Error), true);
    (void)quiet;
    static ve::Scene* scene = [] {
        ve::Scene* s = ve::Scene::create();
        ve::Director::getInstance()->runWithScene(s);
        return s;
    }();
    auto document = ve::json::parse(reinterpret_cast<const char*>(data), size, "fuzz");
    if (!document) return 0;

    ve::FrameDriver frames;
    WJLayerJson2x* layout = WJLayerJson2x::create();
    if (!layout || !layout->initFromJson(document.get(), "fuzz.json")) return 0;
    scene->addChild(layout);
    walkRegistry(layout);
    if (WJActionTimeline* timeline = layout->getActionTimeline()) {
        layout->getAnimationDuration("");
        layout->playAllAnimation(false, true, nullptr, nullptr);
        for (const auto& entry : timeline->getAnimationInfos()) {
            layout->getAnimationDuration(entry.first);
            layout->playAnimation(entry.first, false, true, nullptr, nullptr);
            layout->playAnimationFramesOnly(entry.first, false, false, nullptr, nullptr);
            layout->playAnimationOnly(entry.first, false, false, nullptr, nullptr);
        }
    }
    frames.stepFrames(3);
    layout->stopAllAnimation();
    layout->removeFromParent();
    frames.stepFrames(1);
    return 0;
}
