// A few rounds of the soak (scripts/soak.sh plays hundreds): selection -> dressing -> show ->
// selection with --audit-caches. After every scene change nothing stays cached that the scene
// on stage does not use. Resident memory needs a long run to settle, so only the soak script
// judges its growth.
#include <gtest/gtest.h>

#include "e2e/reliability/GameProcess.h"
#include "support/TestSupport.h"

namespace {

class Soak : public vt::EngineTest {
protected:
    // The soak's own script pieces (scripts/soak/), `rounds` rounds after the start.
    std::string soakScript(int rounds) {
        const std::string folder = vt::fixturePath() + "../../scripts/soak/";
        std::string text = vt::readFile(folder + "start.txt");
        for (int i = 0; i < rounds; ++i) text += vt::readFile(folder + "round.txt");
        return temp.write("soak.txt", text + "quit\n");
    }
};

TEST_F(Soak, EverySceneChangeLeavesNothingCachedThatTheNewSceneDoesNotUse) {
    const std::string script = soakScript(2);
    vt::GameProcess game(vt::gameArguments(vt::builtContentPack(), temp.file("data/"), temp.file("out/"),
                                           {"--audit-caches", "--autoplay", script}));
    ASSERT_EQ(game.finish(), 0) << game.log();
    int changes = 0;
    for (const std::string& line : game.lines()) {
        EXPECT_NE(line.rfind("W/CacheAudit", 0), 0u) << line;
        if (line.rfind("I/CacheAudit: scene change ", 0) != 0) continue;
        ++changes;
        EXPECT_NE(line.find("scene change " + std::to_string(changes) + ":"), std::string::npos) << line;
        EXPECT_NE(line.find(" 0 unused, 0 held off stage; resident "), std::string::npos) << line;
    }
    // Splash -> welcome -> selection, then three changes a round.
    EXPECT_EQ(changes, 2 + 2 * 3) << game.log();
}

} // namespace
