// The content pack fixture.
#include "ContentPackTest.h"

#include <cstdarg>
#include <cstdio>
#include <filesystem>

#include "engine/io/FileUtils.h"

namespace vt {

// The list is built on the first call and lives until the process ends, so references to it stay
// valid.
const std::vector<PackPrincess>& packPrincesses() {
    static const std::vector<PackPrincess> list = {
        {1, "01_princessNormal", "princessNormal", 15},
        {3, "03_princessSnow", "princessSnow", 18},
        {4, "04_princessFairy", "princessFairy", 15},
    };
    return list;
}

// gtest builds a new fixture for each test, so the search path is set again every time.
ContentPackTest::ContentPackTest() {
    ve::FileUtils::getInstance()->setSearchPaths({root()});
}

std::string ContentPackTest::root() {
    return VELMORA_CONTENT_DIR;
}

// The strings are simply joined, so the root has to end with a slash.
bool ContentPackTest::has(const std::string& relative) {
    return std::filesystem::is_regular_file(root() + relative);
}

std::string ContentPackTest::read(const std::string& relative) {
    return readFile(root() + relative);
}

// Results longer than 511 characters are cut off, still terminated.
std::string fmt(const char* format, ...) {
    char buf[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    return buf;
}

} // namespace vt
