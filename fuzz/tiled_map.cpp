// Fuzzes the TMX reader: any bytes must give a map or an error text, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/scene/TiledMapInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ve::TiledMapInfo info;
    std::string error;
    if (ve::parseTiledMap(std::string(reinterpret_cast<const char*>(data), size), info, error)) {
        for (const auto& layer : info.layers)
            for (uint32_t gid : layer.gids) (void)info.tilesetForGid(gid);
    }
    return 0;
}
