// Scene names and numbers, and the registry's one record per number.
#include <gtest/gtest.h>

#include <climits>

#include "engine/scene/Layer.h"
#include "scenes/PLoader.h"
#include "sound/Common.h"

namespace {

TEST(SceneNames, NamesAndNumbersBothWays) {
    const std::pair<int, const char*> names[] = {
        {1, "P001Welcome"},    {2, "P002Select"},     {3, "P003Dress"},  {4, "P004Show"},
        {5, "TestModelAni01"}, {8, "TestModelAni04"}, {9, "P009"},       {123, "P123"},
        {0, "P000"},           {-7, "P-07"},          {12345, "P12345"},
    };
    for (const auto& entry : names) EXPECT_EQ(Common::getGameName(entry.first), entry.second) << entry.first;

    const std::pair<const char*, int> numbers[] = {
        {"P004Show", 4},
        {"TestModelAni02", 6},
        {"P012", 12},
        {"P009", 9},
        {"X7", 7},
        // Not a name of the table: what follows the first character.
        {"p004show", 4},
        {"Pabc", 0},
        {"P-3", -3},
        // Too short to hold a number, and digits beyond the range.
        {"", 0},
        {"P", 0},
        {"P99999999999999999999", INT_MAX},
        {"P-99999999999", INT_MIN},
    };
    for (const auto& entry : numbers)
        EXPECT_EQ(Common::getGameNumber(entry.first), entry.second) << entry.first;
}

TEST(SceneRegistry, ANumberIsRegisteredOnce) {
    constexpr int kNumber = 57;
    int first = 0, second = 0;
    ASSERT_EQ(PLoader::getLoader(kNumber), nullptr);
    EXPECT_TRUE(PLoader::registerLoader(
        kNumber,
        [&first](void*) -> ve::Layer* {
            ++first;
            return nullptr;
        },
        nullptr));
    EXPECT_FALSE(PLoader::registerLoader(
        kNumber,
        [&second](void*) -> ve::Layer* {
            ++second;
            return nullptr;
        },
        [] {}));
    const PLoader* loader = PLoader::getLoader(kNumber);
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->getGameNumber(), kNumber);
    EXPECT_FALSE(loader->getAsyncLoadSceneSelector()); // the first registration's: none
    loader->getCreateSceneSelector()(nullptr);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(PLoader::registerLoader(58, nullptr, nullptr)); // nothing to build with
    EXPECT_EQ(PLoader::getLoader(58), nullptr);
    PLoader::removeLoader(kNumber);
    EXPECT_EQ(PLoader::getLoader(kNumber), nullptr);
}

} // namespace
