// Fuzzes the version-1 layout reader end to end: the document is built into a layout on a
// running scene, every named animation is played (alone, then all together), a few frames
// are stepped, and the registry is walked with every typed lookup.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/io/Json.h"
#include "engine/platform/Director.h"
#include "engine/platform/FrameDriver.h"
#include "engine/scene/Scene.h"
#include "wj/layout/WJLayerJson1x.h"

namespace {

// A document that is only built, never read from a file.
class FuzzLayout : public WJLayerJson1x {
public:
    static FuzzLayout* create() {
        auto* layout = new FuzzLayout();
        layout->autorelease();
        return layout;
    }
};

void walkRegistry(WJLayerJson* layout) {
    for (int i = -1; i <= layout->getSubNodeCount(); ++i) {
        const char* key = layout->getSubKeyByIndex(i);
        if (!key) continue;
        std::string name = key;
        layout->getSubSprite(name);
        layout->getSubButton(name);
        layout->getSubLabel(name);
        layout->getSubScrollLayer(name);
        layout->getSubSkeleton(name);
        layout->getSubBase(name);
        layout->getSubKeyByNode(layout->getSubNodeByIndex(i));
    }
}

std::vector<std::string> animationNames(const ve::json::Value* document) {
    std::vector<std::string> names;
    const ve::json::Value* list = ve::json::member(ve::json::member(document, "animation"), "actionlist");
    for (int i = 0; i < ve::json::size(list); ++i)
        names.push_back(ve::json::getString(ve::json::itemAt(list, i), "name", ""));
    return names;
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
    FuzzLayout* layout = FuzzLayout::create();
    if (!layout->initFromJson(document.get(), "fuzz/fuzz.json")) return 0;
    scene->addChild(layout);
    walkRegistry(layout);
    for (const std::string& name : animationNames(document.get())) {
        layout->getAnimationDuration(name);
        layout->isAnimationLoop(name);
        layout->playAnimation(name, false, false, nullptr, nullptr);
        layout->isAnimationPlaying(name);
    }
    frames.stepFrames(3);
    layout->playAllAnimation(true, true, nullptr, nullptr);
    frames.stepFrames(3);
    layout->stopAllAnimation();
    layout->removeFromParent();
    frames.stepFrames(1);
    return 0;
}
