// The engine's atlas page loader: a page's texture is the one registered under the page path in
// the slot-texture registry, else the texture cache's (which loads the picture file). The page
// keeps its texture alive and takes the texture's pixel size as its own.
#pragma once

#include <string>

#include "engine/skeleton/Atlas.h"

namespace ve {

class SkeletonPageLoader : public AtlasPageLoader {
public:
    static SkeletonPageLoader& getInstance();

    bool load(AtlasPage& page, std::string& error) override;
    void unload(AtlasPage& page) override;

    // Reads a text file through the file utilities (search paths apply). False when absent.
    static bool readText(const std::string& path, std::string& text);
};

} // namespace ve
