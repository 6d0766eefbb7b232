// The princess model on the content pack: a running scene at the design size with the pack
// on the search paths, the dressing layouts and what the pack holds for each princess.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/Director.h"
#include "engine/platform/FrameDriver.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Attachment.h"
#include "engine/skeleton/Slot.h"
#include "model/ModelLayer.h"
#include "model/ModelText.h"
#include "support/TestSupport.h"
#include "wj/layout/WJLayerJson.h"
#include "wj/skeleton/WJSkeletonAnimation.h"

namespace mt {

struct PackPrincess {
    int number;
    const char* folder;
    const char* dressingLayout;
    const char* showLayout;
    int hairItems;
};

inline const PackPrincess kPackPrincesses[] = {
    {1, "01_princessNormal", "game/json/game.json", "game/json/show.json", 15},
    {3, "03_princessSnow", "game/json/game_03.json", "game/json/show_03.json", 18},
    {4, "04_princessFairy", "game/json/game_04.json", "game/json/show_04.json", 15},
};

// Items of a category in the pack: hair and dresses by their tables, 10 for the others.
inline int packItemCount(const PackPrincess& p, int sequence) {
    if (sequence == ModelStateHair) return p.hairItems;
    if (sequence == ModelStateDressLong || sequence == ModelStateDressShort) return 15;
    return 10;
}

// The picture a slot shows: the file of its slot texture or the atlas page of its own
// attachment; "" when the slot is empty or unknown.
inline std::string shownPicture(WJSkeletonAnimation* skeleton, const char* slot) {
    ve::Slot* s = skeleton ? skeleton->findSlot(slot) : nullptr;
    const ve::Attachment* attachment = s ? s->getAttachment() : nullptr;
    const ve::AtlasRegion* region = attachment ? attachment->getRegion() : nullptr;
    return region && region->page ? region->page->name : "";
}

class ModelTest : public vt::EngineTest {
protected:
    ModelTest() { start(); }

    // The pack on the search paths, behind the test's own folder (where a test may shadow a
    // file of the pack), and a running scene at the design size; also what a test calls again
    // after resetting the process state, as a new process would start.
    void start() {
        ve::FileUtils::getInstance()->setSearchPaths({temp.path(), VELMORA_CONTENT_DIR});
        ve::Director* director = ve::Director::getInstance();
        director->setFrameSize(1363, 768);
        director->setDesignResolutionSize(1363, 768, ve::ResolutionPolicy::NoBorder);
        scene = ve::Scene::create();
        director->runWithScene(scene);
        frame();
    }

    // One frame that takes no time: actions and skeletons move only when a test says so.
    void frame() { driver.step(0.0f); }

    WJLayerJson* layout(const char* path) {
        WJLayerJson* json = WJLayerJson::create(path);
        if (json) scene->addChild(json);
        return json;
    }

    // The model of the dressing scene, in its layout.
    ModelLayer* dressingModel(const PackPrincess& p) {
        WJLayerJson* json = layout(p.dressingLayout);
        if (!json) return nullptr;
        ModelLayer* model = ModelLayer::create(json, false, p.number);
        if (model) json->addChild(model, 100);
        return model;
    }

    // What the game and the engine said, but the cache's note of what a purge freed.
    std::vector<std::string> complaints() const {
        std::vector<std::string> out;
        for (const auto& line : logs.lines())
            if (line.tag != "TextureCache") out.push_back(line.tag + ": " + line.text);
        return out;
    }

    ve::FrameDriver driver;
    ve::Scene* scene = nullptr;
};

} // namespace mt
