#include "wj/skeleton/WJSkeletonPageLoader.h"

#include <mutex>

#include "engine/skeleton/SkeletonPageLoader.h"

namespace {
std::mutex s_pageMutex;
} // namespace

WJSkeletonPageLoader* WJSkeletonPageLoader::getInstance() {
    // Atlases keep a pointer to their loader until they go, so the loader never does.
    static WJSkeletonPageLoader* loader = new WJSkeletonPageLoader();
    return loader;
}

bool WJSkeletonPageLoader::load(ve::AtlasPage& page, std::string& error) {
    std::lock_guard<std::mutex> lock(s_pageMutex);
    return ve::SkeletonPageLoader::getInstance().load(page, error);
}

void WJSkeletonPageLoader::unload(ve::AtlasPage& page) {
    std::lock_guard<std::mutex> lock(s_pageMutex);
    ve::SkeletonPageLoader::getInstance().unload(page);
}
