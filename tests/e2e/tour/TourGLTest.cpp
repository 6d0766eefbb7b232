// The tour, played by the velmora executable the way ./run.sh plays it: headless, fixed steps,
// on the content pack. It runs to its end with no error line, leaves every screenshot in the
// order taken and the contact sheet, the photograph it takes is in the album and in the
// outbox, and a second run gives the same pictures.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/base/Base64.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "main/BuiltInScripts.h"
#include "support/TestSupport.h"

namespace {

class TourGL : public vt::EngineTest {
protected:
    // The photograph the tour takes in the show scene: saved into the album folder, and the
    // same picture attached to the mail in the outbox.
    static void expectThePhotographSent(const std::string& out) {
        ve::FileUtils* files = ve::FileUtils::getInstance();
        const std::string album = out + "album/Velmora/";
        const std::vector<std::string> saved = files->listFiles(album);
        ASSERT_EQ(saved.size(), 1u) << "one photograph in " << album;
        ve::Image photograph;
        ASSERT_TRUE(photograph.initWithImageFile(saved[0])) << saved[0];
        EXPECT_GT(photograph.getWidth(), 500);

        const std::string mail = vt::readFile(out + "outbox/mail-001.eml");
        const size_t header = mail.find("Content-Transfer-Encoding: base64\r\n");
        ASSERT_NE(header, std::string::npos) << "the mail carries an attachment";
        const size_t start = mail.find("\r\n\r\n", header) + 4, end = mail.find("\r\n--", start);
        std::vector<uint8_t> attached;
        ASSERT_TRUE(ve::decodeBase64(mail.substr(start, end - start), attached));
        ve::Image picture;
        ASSERT_TRUE(picture.initWithImageData(attached.data(), attached.size()));
        EXPECT_EQ(picture.getWidth(), photograph.getWidth());
        EXPECT_EQ(picture.getHeight(), photograph.getHeight());
    }

    // Starts `velmora --headless --fixed-step --tour` into its own folders; the child's
    // standard error goes to <name>/stderr.txt.
    pid_t startTour(const std::string& name) {
        const std::string out = temp.file(name + "/out"), data = temp.file(name + "/data");
        ve::FileUtils::getInstance()->createDirectory(temp.file(name));
        const std::string err = temp.file(name + "/stderr.txt");
        pid_t pid = fork();
        if (pid == 0) {
            // Only what is safe between fork and exec.
            const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int nullFd = open("/dev/null", O_WRONLY);
            if (errFd < 0 || nullFd < 0) _exit(126);
            dup2(errFd, STDERR_FILENO);
            dup2(nullFd, STDOUT_FILENO);
            execl(VELMORA_EXECUTABLE, VELMORA_EXECUTABLE, "--headless", "--fixed-step", "--tour", "--out",
                  out.c_str(), "--data-dir", data.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        return pid;
    }

    static int finish(pid_t pid) {
        int status = 0;
        if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }

    // The shot names of the tour's script, numbered as the run numbers them.
    static std::vector<std::string> expectedShots() {
        std::vector<std::string> names;
        std::istringstream lines(vm::tourScript());
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream words(line);
            std::string command, name;
            if (!(words >> command >> name) || command != "shot") continue;
            char number[16];
            std::snprintf(number, sizeof number, "%02zu-", names.size() + 1);
            names.push_back(number + name);
        }
        return names;
    }
};

TEST_F(TourGL, PlaysToItsEndTwiceWithTheSamePictures) {
    const pid_t first = startTour("first"), second = startTour("second");
    const int firstCode = finish(first), secondCode = finish(second);
    const std::string log = vt::readFile(temp.file("first/stderr.txt"));
    // The executable finds out itself whether it can draw (this process makes no context).
    if (firstCode != 0 && log.find("no headless surface") != std::string::npos)
        GTEST_SKIP() << "GL test skipped: no headless EGL";
    ASSERT_EQ(firstCode, 0) << log;
    ASSERT_EQ(secondCode, 0) << vt::readFile(temp.file("second/stderr.txt"));

    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line)) EXPECT_NE(line.rfind("E/", 0), 0u) << line;
    EXPECT_NE(log.find("I/Autoplay: tour: the end"), std::string::npos) << "the tour stopped early";

    expectThePhotographSent(temp.file("first/out/"));

    const std::vector<std::string> shots = expectedShots();
    ASSERT_GE(shots.size(), 2u);
    ve::Image sheet;
    ASSERT_TRUE(sheet.initWithImageFile(temp.file("first/out/tour.png")));
    EXPECT_GT(sheet.getWidth(), 1363 / 4);
    for (const std::string& shot : shots) {
        ve::Image a, b;
        ASSERT_TRUE(a.initWithImageFile(temp.file("first/out/" + shot + ".png"))) << shot;
        ASSERT_TRUE(b.initWithImageFile(temp.file("second/out/" + shot + ".png"))) << shot;
        EXPECT_EQ(a.getWidth(), 1363) << shot;
        EXPECT_EQ(a.getHeight(), 768) << shot;
        EXPECT_TRUE(a.getDataLen() == b.getDataLen() &&
                    std::equal(a.getData(), a.getData() + a.getDataLen(), b.getData()))
            << shot << " differs between two runs";
    }
}

} // namespace
