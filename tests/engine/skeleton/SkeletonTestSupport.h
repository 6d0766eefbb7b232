// Helpers for the skeleton tests: an atlas page loader that needs no texture (pages keep the
// size their header gives) and the "hero" fixture skeleton read through it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/AttachmentLoader.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonJsonReader.h"
#include "support/TestSupport.h"

namespace vt {

class HeaderSizePageLoader : public ve::AtlasPageLoader {
public:
    bool load(ve::AtlasPage& page, std::string& error) override {
        loaded.push_back(page.path);
        if (page.width > 0 && page.height > 0) return true;
        error = "no size";
        return false;
    }
    void unload(ve::AtlasPage& page) override { unloaded.push_back(page.path); }

    std::vector<std::string> loaded;
    std::vector<std::string> unloaded;
};

struct HeroSkeleton {
    HeaderSizePageLoader pages;
    std::unique_ptr<ve::Atlas> atlas;
    std::unique_ptr<ve::AttachmentLoader> loader;
    std::unique_ptr<ve::SkeletonData> data;
    std::string error;

    explicit HeroSkeleton(float scale = 1) {
        atlas = ve::Atlas::parse(readFile(fixturePath("skeleton/hero.atlas")), "", error, &pages);
        if (!atlas) return;
        loader = std::make_unique<ve::AttachmentLoader>(atlas.get());
        ve::SkeletonJsonReader reader(loader.get());
        reader.setScale(scale);
        data = reader.readText(readFile(fixturePath("skeleton/hero.json")));
        error = reader.getError();
    }
};

} // namespace vt
