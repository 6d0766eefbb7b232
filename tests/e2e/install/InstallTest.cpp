// `cmake --install` into a fresh prefix: the game, its content pack, a desktop entry that
// desktop-file-validate accepts and the icon in the hicolor theme; the installed game then
// plays headless for a second from another folder, finding its pack without --resources.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "support/TestSupport.h"

namespace {

class InstallTest : public vt::EngineTest {
protected:
    // Runs a command line through the shell (every path in it is a temporary folder of ours)
    // with its output in `log`; the exit code, or -1 when it did not exit normally.
    int run(const std::string& command, const std::string& log) {
        const int status = std::system((command + " >'" + log + "' 2>&1").c_str());
        return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    bool exists(const std::string& path) { return ve::FileUtils::getInstance()->isFileExist(path); }
};

TEST_F(InstallTest, TheInstalledGameRunsFromItsPrefix) {
    const std::string prefix = temp.file("prefix");
    const std::string installLog = temp.file("install.log");
    ASSERT_EQ(run("cmake --install '" VELMORA_BUILD_DIR "' --prefix '" + prefix + "'", installLog), 0)
        << vt::readFile(installLog);

    EXPECT_TRUE(exists(prefix + "/bin/velmora"));
    EXPECT_TRUE(exists(prefix + "/share/velmora/content/.velmora-content"));
    EXPECT_TRUE(exists(prefix + "/share/velmora/content/configXml/InitModelState.xml"));

    // The icon is the pack's application icon, at the size of its theme folder.
    const std::string icon = prefix + "/share/icons/hicolor/128x128/apps/velmora.png";
    ve::Image* image = ve::Image::create();
    ASSERT_TRUE(image->initWithImageFile(icon)) << icon;
    EXPECT_EQ(image->getWidth(), 128);
    EXPECT_EQ(image->getHeight(), 128);
    EXPECT_EQ(vt::readFile(icon), vt::readFile(VELMORA_CONTENT_DIR "appIcon.png"));

    const std::string entry = prefix + "/share/applications/velmora.desktop";
    const std::string text = vt::readFile(entry);
    for (const char* line :
         {"Name=Velmora Dream\n", "Icon=velmora\n", "Exec=velmora\n", "Type=Application\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " missing from\n" << text;
    const std::string validateLog = temp.file("validate.log");
    EXPECT_EQ(run("desktop-file-validate '" + entry + "'", validateLog), 0)
        << "desktop-file-validate (Debian's desktop-file-utils, installed by scripts/install-deps.sh):\n"
        << vt::readFile(validateLog);

    // Played from an unrelated folder, with no --resources: the pack comes from the prefix.
    const std::string script = temp.write("second.txt", "wait 0.9\nshot installed\n");
    const std::string playLog = temp.file("play.log");
    const std::string elsewhere = temp.file("elsewhere/");
    ASSERT_TRUE(ve::FileUtils::getInstance()->createDirectory(elsewhere));
    const int code = run("cd '" + elsewhere + "' && env -u DISPLAY -u WAYLAND_DISPLAY '" + prefix +
                             "/bin/velmora' --headless --fixed-step --seconds 1 --autoplay '" + script +
                             "' --out '" + temp.file("out") + "' --data-dir '" + temp.file("data") + "'",
                         playLog);
    const std::string played = vt::readFile(playLog);
    EXPECT_EQ(code, 0) << played;
    EXPECT_NE(played.find("resources from " + prefix + "/bin/../share/velmora/content/"), std::string::npos)
        << played;
    EXPECT_NE(played.find("-- APP TARGET Google --"), std::string::npos) << played;
    EXPECT_TRUE(exists(temp.file("out/installed.png"))) << played;
}

} // namespace
