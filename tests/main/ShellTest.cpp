// The shell end to end without drawing: which script runs, bad scripts, how runs end, and
// the game starting with its splash.
#include <gtest/gtest.h>

#include <unistd.h>

#include "engine/io/FileUtils.h"
#include "engine/platform/Director.h"
#include "main/BuiltInScripts.h"
#include "main/CommandLine.h"
#include "main/Shell.h"
#include "support/MarkingApplication.h"
#include "support/TestSupport.h"

namespace {

class Shell : public vt::EngineTest {
protected:
    vm::Options options(const std::vector<std::string>& args) {
        std::vector<std::string> all = {"--data-dir", temp.file("data"), "--out", temp.file("out")};
        all.insert(all.end(), args.begin(), args.end());
        auto parsed = vm::parseCommandLine(all);
        EXPECT_TRUE(parsed.ok) << parsed.error;
        return parsed.options;
    }
};

TEST_F(Shell, ChoosesTheScript) {
    std::string text, source, error;
    const std::string file = temp.write("my.txt", "wait 1\n");
    ASSERT_TRUE(vm::chooseScript(options({"--autoplay", file}), text, source, error));
    EXPECT_EQ(text, "wait 1\n");
    EXPECT_EQ(source, file);
    EXPECT_FALSE(vm::chooseScript(options({"--autoplay", temp.file("none.txt")}), text, source, error));
    EXPECT_NE(error.find("none.txt"), std::string::npos);
    // A folder opens like a file but is no script.
    EXPECT_FALSE(vm::chooseScript(options({"--autoplay", temp.path()}), text, source, error));
    EXPECT_NE(error.find("cannot read the autoplay script"), std::string::npos);
    ASSERT_TRUE(vm::chooseScript(options({"--headless"}), text, source, error));
    EXPECT_EQ(text, vm::startScript());
    ASSERT_TRUE(vm::chooseScript(options({"--no-render"}), text, source, error));
    EXPECT_EQ(text, vm::startScript());
    ASSERT_TRUE(vm::chooseScript(options({"--tour"}), text, source, error));
    EXPECT_EQ(text, vm::tourScript());
    EXPECT_EQ(source, "the tour");
    ASSERT_TRUE(vm::chooseScript(options({}), text, source, error)); // a window: the player plays
    EXPECT_TRUE(text.empty());
}

TEST_F(Shell, BadScriptsStopWithTheLineAndCodeTwo) {
    const std::string file = temp.write("bad.txt", "wait 0.1\n\njump 3\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(vm::runShell(options({"--no-render", "--fixed-step", "--autoplay", file})), vm::kExitBadScript);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("line 3"), std::string::npos) << err;
    EXPECT_NE(err.find("jump"), std::string::npos) << err;
    testing::internal::CaptureStderr();
    EXPECT_EQ(vm::runShell(options({"--no-render", "--autoplay", temp.file("missing.txt")})),
              vm::kExitBadScript);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("missing.txt"), std::string::npos);
}

// An output folder that cannot be made (here a plain file is in its place) stops the run
// before its first frame, with one line and a failure code.
TEST_F(Shell, AnOutputFolderThatCannotBeWrittenStopsTheRun) {
    const std::string file = temp.write("taken", "a file, not a folder");
    auto parsed = vm::parseCommandLine(
        {"--no-render", "--fixed-step", "--seconds", "0.3", "--data-dir", temp.file("data"), "--out", file});
    ASSERT_TRUE(parsed.ok);
    testing::internal::CaptureStderr();
    EXPECT_EQ(vm::runShell(parsed.options), vm::kExitFailed);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot write to the output folder " + file), std::string::npos) << err;
    EXPECT_FALSE(logs.contains("didFinishLaunching")) << "the game was not even started";
}

// Started from a desktop menu in a folder where out/ cannot be made, a run without --out
// writes into the writable folder instead; an --out that was asked for is never replaced.
TEST_F(Shell, WithoutOutTheWritableFolderStandsInForAnUnwritableOut) {
    temp.write("menu/out", "a file where the folder would go");
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(temp.file("menu").c_str()), 0);
    auto parsed = vm::parseCommandLine(
        {"--no-render", "--fixed-step", "--seconds", "0.1", "--data-dir", temp.file("data")});
    ASSERT_TRUE(parsed.ok);
    const int code = vm::runShell(parsed.options);
    ASSERT_EQ(chdir(cwd), 0);
    EXPECT_EQ(code, vm::kExitOk);
    EXPECT_TRUE(logs.contains("the output folder is " + temp.file("data/out/")));
    EXPECT_TRUE(ve::FileUtils::getInstance()->isDirectoryExist(temp.file("data/out/")));
}

TEST_F(Shell, RunsEndBySecondsByScriptOrByTheGame) {
    EXPECT_EQ(vm::runShell(options({"--no-render", "--fixed-step", "--seconds", "0.3"})), vm::kExitOk);
    // The game started and the start script ran (no GL), cut short by the seconds.
    EXPECT_TRUE(logs.contains("didFinishLaunching: -- APP TARGET Google --"));
    EXPECT_FALSE(logs.contains("shot splash: nothing was drawn"));
    EXPECT_EQ(vm::runShell(options({"--no-render", "--fixed-step", "--seconds", "4"})), vm::kExitOk);
    EXPECT_TRUE(logs.contains("shot splash: nothing was drawn"));
    EXPECT_TRUE(logs.contains("shot start: nothing was drawn"));
    // A game that ends (here on the back key) ends the run long before its seconds.
    const std::string file = temp.write("back.txt", "wait 0.1\nkey back\nwait 100\n");
    vt::MarkingApplication app;
    EXPECT_EQ(
        vm::runShell(options({"--no-render", "--fixed-step", "--seconds", "50", "--autoplay", file}), &app),
        vm::kExitOk);
    EXPECT_TRUE(logs.contains("Shell: the game ended"));
}

TEST_F(Shell, AnUnreadableOrEmptyPassphraseFileStopsTheRun) {
    const std::string empty = temp.write("empty.txt", "\n");
    for (const std::string& file : {temp.file("none.txt"), empty}) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(vm::runShell(options({"--no-render", "--fixed-step", "--seconds", "0", "--passphrase-file", file})),
                  vm::kExitBadScript);
        EXPECT_NE(testing::internal::GetCapturedStderr().find(file), std::string::npos) << file;
    }
    EXPECT_FALSE(vm::parseCommandLine({"--passphrase-file"}).ok);
}

TEST_F(Shell, LanguageOptionBecomesTheDeviceLanguage) {
    EXPECT_EQ(vm::runShell(options({"--no-render", "--fixed-step", "--seconds", "0", "--language", "9"})),
              vm::kExitOk);
    EXPECT_EQ(ve::Application::getDeviceLanguage(), 9);
}

} // namespace
