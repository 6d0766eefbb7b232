// The tour played on copies of the content pack with one file broken in each, one copy per
// kind of damage a player's install can suffer: the game logs a warning or an error naming
// the file, never crashes, ends the run normally, and a look and a show scene stored in an
// earlier run are still there afterwards, with nothing moved aside.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "e2e/reliability/GameProcess.h"
#include "e2e/reliability/PlayerStore.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

enum class Damage { Missing, FirstHalf, CutInAFrame, Garbage, PngBody, AtlasPage };

struct BrokenFile {
    const char* name;
    const char* file; // in the pack
    Damage damage;
    const char* named; // what a warning or error line names
    bool tourEnds;     // the tour's script plays to its last line
};

void PrintTo(const BrokenFile& broken, std::ostream* out) {
    *out << broken.name;
}

const BrokenFile kBrokenFiles[] = {
    // The show scene cannot be built: the game goes to the welcome scene, where the tour's
    // later answers meet other dialogs and the last one leaves the game.
    {"MissingSceneLayout", "game/json/show.json", Damage::Missing, "game/json/show.json", false},
    {"MissingLoadingPanel", "game/json/loading.json", Damage::Missing, "game/json/loading.json", true},
    {"TruncatedLayout", "game/json/game.json", Damage::FirstHalf, "game/json/game.json", true},
    {"CorruptPicture", "game/04_show/bg/bg01.png", Damage::PngBody, "game/04_show/bg/bg01.png", true},
    {"AtlasNamingAMissingPage", "game/skeleton/prince03/prince03.atlas", Damage::AtlasPage,
     "game/skeleton/prince03/missing-page.png", true},
    {"TruncatedMusic", "sound/BGM_Show3.mp3", Damage::CutInAFrame, "sound/BGM_Show3.mp3", true},
    {"GarbageTable", "configXml/InitModelState.xml", Damage::Garbage, "configXml/InitModelState.xml", true},
    {"GarbageParticles", "game/particle/dress_change.plist", Damage::Garbage,
     "game/particle/dress_change.plist", true},
};

// A copy of the pack made of links to the original, but for the folders on the way to
// `file`, which are real so that the file can be replaced.
void linkAllBut(const fs::path& from, const fs::path& to, const fs::path& file) {
    fs::create_directories(to);
    const fs::path first = *file.begin();
    const fs::path rest = file.lexically_relative(first);
    for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
        const fs::path name = entry.path().filename();
        if (name != first)
            fs::create_symlink(entry.path(), to / name);
        else if (rest != ".")
            linkAllBut(entry.path(), to / name, rest);
    }
}

std::string damaged(const std::string& bytes, Damage damage) {
    switch (damage) {
    case Damage::Missing:
        return "";
    case Damage::FirstHalf:
        return bytes.substr(0, bytes.size() / 2);
    // A cut between two frames leaves a shorter but whole file; a broken copy ends inside one.
    case Damage::CutInAFrame:
        return bytes.substr(0, bytes.size() / 2 + 100);
    case Damage::Garbage:
        return "garbage \x01\x02 <<<>>> {{ not this kind of file at all\n";
    // The signature stays, so the file is taken for a PNG; what follows is noise.
    case Damage::PngBody: {
        std::string noise = bytes.substr(0, 16);
        for (int i = 0; i < 4000; ++i) noise += static_cast<char>((i * 7919) >> 3);
        return noise;
    }
    case Damage::AtlasPage: {
        // The first line naming a picture is the page.
        const size_t png = bytes.find(".png");
        const size_t start = bytes.rfind('\n', png) == std::string::npos ? 0 : bytes.rfind('\n', png) + 1;
        return bytes.substr(0, start) + "missing-page" + bytes.substr(png);
    }
    }
    return bytes;
}

class BrokenResources : public vt::EngineTest, public ::testing::WithParamInterface<BrokenFile> {
protected:
    std::string brokenPack(const BrokenFile& broken) {
        const std::string pack = temp.file("pack/"), original = vt::builtContentPack() + broken.file;
        linkAllBut(vt::builtContentPack(), pack, broken.file);
        if (broken.damage != Damage::Missing) {
            std::ofstream out(pack + broken.file, std::ios::binary);
            out << damaged(vt::readFile(original), broken.damage);
        }
        return pack;
    }
};

TEST_P(BrokenResources, TheTourLogsTheFileAndLosesNothingStored) {
    const BrokenFile& broken = GetParam();
    const std::string data = temp.file("data/");
    vt::StoredValues earlier = vt::earlierLookAndScene(4);
    for (const auto& entry : vt::earlierLookAndScene(3)) earlier.insert(entry);
    ASSERT_TRUE(vt::writeStore(data, earlier));

    vt::GameProcess game(vt::gameArguments(brokenPack(broken), data, temp.file("out/"), {"--tour"}));
    const int code = game.finish();
    const std::string log = game.log();
    ASSERT_EQ(code, 0) << log;
    bool named = false;
    for (const std::string& line : game.lines())
        named = named || ((line.rfind("W/", 0) == 0 || line.rfind("E/", 0) == 0) &&
                          line.find(broken.named) != std::string::npos);
    EXPECT_TRUE(named) << "no warning names " << broken.named << "\n" << log;
    EXPECT_EQ(log.find("I/Autoplay: tour: the end") != std::string::npos, broken.tourEnds) << log;
    EXPECT_NE(log.find("I/Shell: the game ended"), std::string::npos) << log;

    std::vector<std::string> keys;
    for (const auto& entry : earlier) keys.push_back(entry.first);
    EXPECT_EQ(vt::readStore(data, keys), earlier);
    EXPECT_TRUE(vt::storesMovedAside(data).empty());
}

INSTANTIATE_TEST_SUITE_P(OneFileEach, BrokenResources, ::testing::ValuesIn(kBrokenFiles),
                         [](const ::testing::TestParamInfo<BrokenFile>& info) { return info.param.name; });

} // namespace
