#include "BenchSupport.h"

#include <cstdlib>

#include "engine/io/FileUtils.h"

namespace vb {

std::string contentFolder() {
    std::string folder;
    if (const char* chosen = std::getenv("VELMORA_BENCH_CONTENT_DIR")) folder = chosen;
#ifdef VELMORA_CONTENT_DIR
    if (folder.empty()) folder = VELMORA_CONTENT_DIR;
#endif
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

bool useContentPack() {
    const std::string folder = contentFolder();
    ve::FileUtils* files = ve::FileUtils::getInstance();
    if (folder.empty() || !files->isDirectoryExist(folder)) return false;
    files->setResourceRoot(folder);
    return true;
}

} // namespace vb
