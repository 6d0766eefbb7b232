// Fuzzes the atlas text reader and the texture coordinates of what it accepts.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/skeleton/Atlas.h"

namespace {

// Parses the input bytes as an atlas, with page loading stubbed out so no image is read, then maps
// the middle of each region to texture coordinates.
class NoTexturePages : public ve::AtlasPageLoader {
public:
    bool load(ve::AtlasPage& page, std::string&) override {
        // One side at zero or below replaces both, so 64 by 0 becomes 32 by 32.
        if (page.width <= 0 || page.height <= 0) page.width = page.height = 32;
        return true;
    }
    void unload(ve::AtlasPage&) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    NoTexturePages pages;
    std::string error;
    auto atlas =
        ve::Atlas::parse(std::string(reinterpret_cast<const char*>(bytes), size), "folder/", error, &pages);
    if (!atlas) return 0;
    float u = 0, v = 0;
    for (const auto& region : atlas->getRegions()) region->pictureToTexture(0.5f, 0.5f, u, v);
    return 0;
}
