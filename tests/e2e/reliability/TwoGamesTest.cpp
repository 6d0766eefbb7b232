// Two games on one data folder: the first owns the store and keeps saving to it; the second,
// started while the first runs, keeps its values in memory and says so in one line; nothing
// is moved aside, and the first game's saves are what the store holds afterwards.
#include <gtest/gtest.h>

#include "e2e/reliability/GameProcess.h"
#include "e2e/reliability/PlayerStore.h"
#include "support/TestSupport.h"

namespace {

const char* const kOwned = "belongs to another running game";

size_t linesWith(const vt::GameProcess& game, const std::string& text) {
    size_t count = 0;
    for (const std::string& line : game.lines()) count += line.find(text) != std::string::npos;
    return count;
}

class TwoGames : public vt::EngineTest {};

TEST_F(TwoGames, TheSecondRunsInMemoryAndTheFirstKeepsSaving) {
    const std::string data = temp.file("data/");
    vt::GameProcess first(vt::gameArguments(vt::builtContentPack(), data, temp.file("out1/"), {"--tour"}));
    // The selection scene has read the store: the first game has it open. It waits, frozen,
    // while the second one starts.
    ASSERT_TRUE(first.readUntil([](const std::string& line) {
        return line.find("saved looks and show scenes read from the store") != std::string::npos;
    })) << first.log();
    first.freeze();
    vt::GameProcess second(vt::gameArguments(vt::builtContentPack(), data, temp.file("out2/"), {"--tour"}));
    const bool told =
        second.readUntil([](const std::string& line) { return line.find(kOwned) != std::string::npos; });
    first.thaw();
    ASSERT_TRUE(told) << second.log();

    EXPECT_EQ(first.finish(), 0) << first.log();
    EXPECT_EQ(second.finish(), 0) << second.log();
    EXPECT_EQ(linesWith(second, kOwned), 1u);
    EXPECT_EQ(linesWith(second, "W/KeyValueStore: store " + data + "store.sqlite " + kOwned), 1u)
        << second.log();
    EXPECT_EQ(linesWith(first, kOwned), 0u);
    // The first saved the look and the show scene, all on disk; the second's saves were not.
    EXPECT_EQ(linesWith(first, "flush: on disk: "), 5u) << first.log();
    EXPECT_EQ(linesWith(first, "not on disk"), 0u);
    EXPECT_EQ(linesWith(second, "flush: on disk: "), 0u);
    EXPECT_EQ(linesWith(second, "not on disk: "), 5u);

    const std::string saving = "D/WJUtils: store: saving princessDressStateKey001 = ";
    std::string look;
    for (const std::string& line : first.lines())
        if (line.rfind(saving, 0) == 0) look = line.substr(saving.size());
    EXPECT_EQ(vt::readStore(data, {"princessDressStateKey001"}).at("princessDressStateKey001"), look);
    EXPECT_TRUE(vt::storesMovedAside(data).empty());
}

} // namespace
