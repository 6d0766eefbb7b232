/*
 * Picks the content pack's folder from the environment, then from the build's definition when that
 * is unset or empty, and makes it the resource root only if it exists; scratch paths are merely
 * named here, not created.
 */
#include "BenchSupport.h"

#include <algorithm>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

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

std::string scratchFolder(const std::string& name) {
    return std::filesystem::temp_directory_path().string() + "/velmora-bench-" + name + "-" +
           std::to_string(getpid()) + "/";
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    const size_t middle = values.size() / 2;
    // Values before the middle are now no greater than it, so an even count takes their largest as
    // the lower middle: 4, 1, 3, 2 gives 3 and 2, hence 2.5.
    std::nth_element(values.begin(), values.begin() + long(middle), values.end());
    const double upper = values[middle];
    if (values.size() % 2) return upper;
    return (*std::max_element(values.begin(), values.begin() + long(middle)) + upper) / 2;
}

} // namespace vb
