// Page textures are not loaded until the texture cache lands.
#include "engine/skeleton/SkeletonPageLoader.h"

#include "engine/io/FileUtils.h"

namespace ve {

SkeletonPageLoader& SkeletonPageLoader::getInstance() {
    static SkeletonPageLoader loader;
    return loader;
}

bool SkeletonPageLoader::load(AtlasPage& page, std::string& error) {
    (void)page;
    error = "no texture support yet";
    return false;
}

void SkeletonPageLoader::unload(AtlasPage& page) { page.texture = nullptr; }

bool SkeletonPageLoader::readText(const std::string& path, std::string& text) {
    Data data = FileUtils::getInstance()->getDataFromFile(path);
    if (data.isNull()) return false;
    text.assign(reinterpret_cast<const char*>(data.getBytes()), data.getSize());
    return true;
}

} // namespace ve
