// Shared pieces of the content pack tests: the fixture that puts the generated pack on the
// search paths, the princess folders and the item counts the game expects.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace vt {

struct PackPrincess {
    int number;
    std::string folder; // "01_princessNormal"
    std::string key;    // "princessNormal"
    int hairItems;
};

const std::vector<PackPrincess>& packPrincesses();

// Items of the categories that have no table.
constexpr int kPackItems = 10;
constexpr int kPackDresses = 15;

class ContentPackTest : public EngineTest {
public:
    static std::string root();
    // true when the pack has the file (relative to its root).
    static bool has(const std::string& relative);
    static std::string read(const std::string& relative);

protected:
    ContentPackTest();
};

std::string fmt(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace vt
