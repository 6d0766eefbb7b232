// The tour killed with SIGKILL, again and again on one data folder: every look and show scene
// the killed run had on disk is in the store afterwards (a save the kill interrupted may have
// landed or not), and the store opens without being moved aside. The suite kills at three
// fixed moments, right after a save reached the disk; scripts/kill-test.sh sets
// VELMORA_KILLS (and VELMORA_KILL_SEED) for kills at random moments.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "e2e/reliability/GameProcess.h"
#include "e2e/reliability/PlayerStore.h"
#include "support/TestSupport.h"

namespace {

const char* const kSaving = "D/WJUtils: store: saving ";
const char* const kOnDisk = "D/WJUtils: flush: on disk: ";

// Princess 1's look and show scene: what the tour saves.
const std::vector<std::string> kTourKeys = {"princessDressStateKey001", "showSceneDecorationKey001",
                                            "showSceneObjectKey001", "showScenePrinceKey001",
                                            "showScenePrincessKey001"};

bool startsWith(const std::string& line, const char* prefix) {
    return line.rfind(prefix, 0) == 0;
}

// What a run's log says of one key: the last value on disk, and the value of a later save the
// run did not see through.
struct KeySaves {
    std::string onDisk, inFlight;
    bool hasOnDisk = false, hasInFlight = false;
};

std::map<std::string, KeySaves> savesIn(const std::vector<std::string>& lines) {
    std::map<std::string, KeySaves> saves;
    for (const std::string& line : lines) {
        if (startsWith(line, kSaving)) {
            const std::string rest = line.substr(std::string(kSaving).size());
            const size_t equals = rest.find(" = ");
            KeySaves& key = saves[rest.substr(0, equals)];
            key.inFlight = equals == std::string::npos ? "" : rest.substr(equals + 3);
            key.hasInFlight = true;
        } else if (startsWith(line, kOnDisk)) {
            KeySaves& key = saves[line.substr(std::string(kOnDisk).size())];
            key.onDisk = key.inFlight;
            key.hasOnDisk = true;
            key.hasInFlight = false;
        }
    }
    return saves;
}

class KilledRuns : public vt::EngineTest {
protected:
    // Values no tour writes, stored before each run, so a save that was lost cannot pass for
    // one that landed.
    static vt::StoredValues marks(int run) {
        vt::StoredValues values;
        for (const std::string& key : kTourKeys) values[key] = "mark-" + std::to_string(run);
        return values;
    }

    // One run killed right after the log line that `killHere` picks (or not at all when the
    // run ends first); then the store is checked against the run's log.
    void killedRun(int run, const std::function<bool(const std::string&)>& killHere) {
        SCOPED_TRACE("run " + std::to_string(run));
        const std::string data = temp.file("data/");
        ASSERT_TRUE(vt::writeStore(data, marks(run)));
        vt::GameProcess game(vt::gameArguments(vt::builtContentPack(), data, temp.file("out/"), {"--tour"}));
        const bool killed = game.readUntil(killHere);
        if (killed) game.kill();
        const int code = game.finish();
        EXPECT_EQ(code, killed ? 128 + SIGKILL : 0) << game.log();
        EXPECT_EQ(game.log().find("moved aside"), std::string::npos) << game.log();
        ++(killed ? kills : endedRuns);

        logs.clear();
        const vt::StoredValues stored = vt::readStore(data, kTourKeys);
        EXPECT_FALSE(logs.contains("unusable")) << "the store was found damaged";
        EXPECT_TRUE(vt::storesMovedAside(data).empty());
        const std::map<std::string, KeySaves> saves = savesIn(game.lines());
        for (const std::string& key : kTourKeys) {
            const std::string& value = stored.at(key);
            auto it = saves.find(key);
            if (it == saves.end()) {
                EXPECT_EQ(value, marks(run).at(key)) << key << " was never saved";
                continue;
            }
            const KeySaves& saved = it->second;
            const std::string before = saved.hasOnDisk ? saved.onDisk : marks(run).at(key);
            if (saved.hasOnDisk) ++savesOnDisk;
            if (saved.hasInFlight) ++(value == saved.inFlight ? cutSavesLanded : cutSavesLost);
            EXPECT_TRUE(value == before || (saved.hasInFlight && value == saved.inFlight))
                << key << " holds '" << value << "', on disk before the kill: '" << before << "'";
        }
    }

    int kills = 0, endedRuns = 0, savesOnDisk = 0;
    // Saves a kill came in the middle of, whose value reached the disk or not.
    int cutSavesLanded = 0, cutSavesLost = 0;
};

// Right after the look is on disk (the dressing scene left), in the middle of the show
// scene's four saves, and after the last of them.
TEST_F(KilledRuns, AKillRightAfterASaveLosesNothingSaved) {
    for (int wanted : {1, 3, 5}) {
        int seen = 0;
        killedRun(wanted,
                  [&](const std::string& line) { return startsWith(line, kOnDisk) && ++seen == wanted; });
    }
    EXPECT_EQ(kills, 3);
    EXPECT_EQ(savesOnDisk, 1 + 3 + 5);
}

// VELMORA_KILLS runs, each killed after a random line of its log (the tour logs ~760), every
// fifth one right as the look or a show scene starts being saved.
TEST_F(KilledRuns, KillsAtRandomMoments) {
    const char* count = std::getenv("VELMORA_KILLS");
    if (!count) GTEST_SKIP() << "scripts/kill-test.sh sets VELMORA_KILLS";
    const char* seed = std::getenv("VELMORA_KILL_SEED");
    std::mt19937 random(seed ? static_cast<unsigned>(std::strtoul(seed, nullptr, 10)) : 30u);
    const int runs = std::atoi(count);
    for (int run = 0; run < runs; ++run) {
        if (run % 5 == 4) {
            const char* key = run % 10 == 4 ? "princessDressStateKey001" : "showSceneObjectKey001";
            killedRun(run, [&](const std::string& line) {
                return startsWith(line, kSaving) && line.find(key) != std::string::npos;
            });
        } else {
            const int after = 1 + static_cast<int>(random() % 760);
            int seen = 0;
            killedRun(run, [&](const std::string&) { return ++seen == after; });
        }
        if (HasFatalFailure()) break;
    }
    std::printf(
        "kills: %d, runs that ended first: %d, saves on disk before a kill: %d, saves a kill cut into: %d "
        "(%d landed, %d did not)\n",
        kills, endedRuns, savesOnDisk, cutSavesLanded + cutSavesLost, cutSavesLanded, cutSavesLost);
}

} // namespace
