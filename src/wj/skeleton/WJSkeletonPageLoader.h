// The page loader of every atlas the skeleton cache and the skeleton node read. It finds page
// pictures exactly as the engine's skeleton page loader does (slot-texture registry, then the
// texture cache) but takes one process-wide lock around it: the cache parses on the main thread
// and on a worker at the same time, often the same atlas, and a page's retain or release of a
// shared texture must never run on two threads at once.
#pragma once

#include <string>

#include "engine/skeleton/Atlas.h"

class WJSkeletonPageLoader : public ve::AtlasPageLoader {
public:
    static WJSkeletonPageLoader* getInstance();

    bool load(ve::AtlasPage& page, std::string& error) override;
    void unload(ve::AtlasPage& page) override;
};
