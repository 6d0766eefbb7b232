// Path cutting, the writable folders, copying, deleting and listing files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "engine/host/ScriptedHost.h"
#include "engine/io/FileUtils.h"
#include "support/TestSupport.h"
#include "wj/utils/WJUtils.h"

namespace {

// Checks the path helpers on plain strings and the file helpers on real files in a temporary
// folder. SetUp puts the writable folder at data/ inside it and makes the scripted host current;
// TearDown clears that choice, as it is shared by the whole process. Listing a folder takes one of
// two routes: below the writable folder it is read directly, elsewhere the host is asked. The
// host's recorded requests show which route was taken.
class WJUtilsFileTest : public vt::EngineTest {
protected:
    void SetUp() override {
        ve::FileUtils::getInstance()->setWritablePath(temp.path() + "data/");
        ve::HostChannel::setCurrent(ve::ScriptedHost::getInstance());
    }
    void TearDown() override { ve::HostChannel::setCurrent(nullptr); }

    static bool isFolder(const std::string& path) {
        // False for a missing path as well as for a plain file, so it also serves to check that a
        // folder was not created.
        struct stat info;
        return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    }
};

TEST_F(WJUtilsFileTest, CutsPaths) {
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
        // The leading digits of the file name. It takes both a "/" in the path and a "." in the
        // file name, or the result is -1; a name with both but no digits gives 0.
        int number;
    };
    const std::vector<Case> cases = {
        {"game/thum/12.png", "game/thum/", "12.png", 12},
        {"12.png", "", "12.png", -1},   // no "/"
        {"game/12", "game/", "12", -1}, // no "."
        {"/a/b/007x.png", "/a/b/", "007x.png", 7},
        {"v1.2/12", "v1.2/", "12", -1}, // the "." is not in the file name
        {"dir/", "dir/", "", -1},
        {"a/.png", "a/", ".png", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WJUtils::getFilePath(c.path), c.folder) << c.path;
        EXPECT_EQ(WJUtils::getFileName(c.path), c.name) << c.path;
        EXPECT_EQ(WJUtils::getFileNameNo(c.path), c.number) << c.path;
    }
}

TEST_F(WJUtilsFileTest, RemovesAndAddsFileSuffixes) {
    struct Case {
        const char* path;
        const char* suffix;
        // The cut runs from the last occurrence of the suffix up to the ".", so anything between
        // them goes too: "img_big_x.png" becomes "img.png".
        const char* removed;
        // The old suffix is removed before the new one is added, so it never doubles:
        // "img_big.png" goes through "img.png" to "img_big_2.png". "img_s_s.png" loses one "_s"
        // and gets it back with "_2" behind it.
        const char* added; // with extra "_2"
    };
    const std::vector<Case> cases = {
        {"a/img_big.png", "_big", "a/img.png", "a/img_big_2.png"},
        {"a/img.png", "_big", "a/img.png", "a/img_big_2.png"},
        {"a/img_big_x.png", "_big", "a/img.png", "a/img_big_2.png"},
        {"a_big/img.png", "_big", "a_big/img.png", "a_big/img_big_2.png"}, // only in the file name
        {"a/img.png_big", "_big", "a/img.png_big", "a/img_big_2.png_big"}, // after the "."
        {"a/img", "_big", "a/img", "a/img"},                               // no "." at all
        {"v1.0/img", "_big", "v1.0/img", "v1.0/img"},                      // "." only in a folder
        {"img_s_s.png", "_s", "img_s.png", "img_s_s_2.png"},               // from the last occurrence
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WJUtils::removeFileSuffix(c.path, c.suffix), c.removed) << c.path;
        EXPECT_EQ(WJUtils::addFileSuffix(c.path, c.suffix, "_2"), c.added) << c.path;
    }
    // A number is appended directly, with no separator in between.
    EXPECT_EQ(WJUtils::addFileSuffix("a/img_big.png", "_big", 3), "a/img_big3.png");
    EXPECT_EQ(WJUtils::addFileSuffix("img.png", "@2x"), "img@2x.png");
}

TEST_F(WJUtilsFileTest, WritableFolderCreatesEveryLevel) {
    std::string root = ve::FileUtils::getInstance()->getWritablePath();
    EXPECT_EQ(WJUtils::getWritableFolderPath(), root);
    // The final "/" is added when the caller leaves it out, so a file name can be appended to the
    // result.
    EXPECT_EQ(WJUtils::getWritableFolderPath("photos/2024"), root + "photos/2024/");
    EXPECT_TRUE(isFolder(root + "photos"));
    EXPECT_TRUE(isFolder(root + "photos/2024"));
    struct stat info;
    ASSERT_EQ(::stat((root + "photos/2024").c_str(), &info), 0);
    // The process mask can only be read by setting another one, so it is put back at once. With a
    // mask of 022 the folder has mode 0755, with 077 it has 0700.
    mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(info.st_mode & 0777, 0755u & ~mask); // 0755, less what the process mask takes away
    EXPECT_EQ(WJUtils::getCachesFolderPath("cache/"), root + "cache/");
    EXPECT_TRUE(isFolder(root + "cache"));
    EXPECT_EQ(WJUtils::getWritableFolderPath("photos/2024/"), root + "photos/2024/"); // exists already

    // The second path starts inside the folder and climbs out halfway, so looking at its beginning
    // alone is not enough. Each refused path gives the writable folder itself, and nothing is
    // created.
    for (const char* escape : {"../outside", "a/../../b", "/etc"}) {
        EXPECT_EQ(WJUtils::getWritableFolderPath(escape), root) << escape;
    }
    EXPECT_FALSE(isFolder(temp.path() + "outside"));
    EXPECT_TRUE(logs.contains("leaves the writable folder"));
}

TEST_F(WJUtilsFileTest, CopiesAndDeletesFiles) {
    // The length is given because the text holds a zero byte; without it the string would end
    // after "binary", at 6 bytes instead of 12.
    std::string bytes("binary\0data\n", 12);
    std::string source = temp.write("source.bin", bytes);
    // Longer than the new content, so a copy that failed to truncate would leave a tail behind.
    std::string destination = temp.write("copy.bin", "an older, longer content to be truncated");
    EXPECT_TRUE(WJUtils::copyFile(source, destination));
    EXPECT_EQ(vt::readFile(destination), bytes);
    // A missing source must not leave an empty destination file, which a later existence check
    // would take for a copy.
    EXPECT_FALSE(WJUtils::copyFile(temp.file("missing"), temp.file("never")));
    EXPECT_FALSE(WJUtils::fileExists(temp.file("never")));
    EXPECT_FALSE(WJUtils::copyFile(source, temp.file("no/such/folder/x")));
    // Onto itself, by the same or another path: the file keeps its bytes.
    for (const std::string& self : {source, temp.file("./source.bin")}) {
        EXPECT_TRUE(WJUtils::copyFile(source, self)) << self;
        EXPECT_EQ(vt::readFile(source), bytes) << self;
    }

    EXPECT_TRUE(WJUtils::fileExists(destination));
    EXPECT_EQ(WJUtils::deleteFile(destination), 0);
    EXPECT_FALSE(WJUtils::fileExists(destination));
    // Zero means deleted, so a second attempt on the same path has to give something else.
    EXPECT_NE(WJUtils::deleteFile(destination), 0);
}

TEST_F(WJUtilsFileTest, ListsPrivateFoldersDirectly) {
    std::string folder = WJUtils::getWritableFolderPath("shots");
    folder.pop_back(); // callers pass folders without the final "/"
    // Only the first two names should be listed: "c.jpg" has another ending, ".hidden.png" is
    // hidden and "png" lacks the dot.
    for (const char* name : {"b.png", "a.png", "c.jpg", ".hidden.png", "png"})
        temp.write("data/shots/" + std::string(name), "x");
    WJUtils::getWritableFolderPath("shots/inner.png"); // a folder, whatever its name

    std::vector<std::string> sorted = {"z-kept"};
    WJUtils::getFolderFiles(folder, sorted, ".png", 1);
    // The entry that was already there is sorted along with the new ones: "/" comes before "z", so
    // "z-kept" moves to the end. Order 1 sorts upwards, 2 downwards.
    EXPECT_EQ(sorted, (std::vector<std::string>{folder + "/a.png", folder + "/b.png", "z-kept"}));

    std::vector<std::string> reversed;
    WJUtils::getFolderFiles(folder, reversed, ".png", 2);
    EXPECT_EQ(reversed, (std::vector<std::string>{folder + "/b.png", folder + "/a.png"}));

    std::vector<std::string> untouched = {"x"};
    WJUtils::getFolderFiles(folder + "/none", untouched, ".png", 0);
    // A folder that does not exist leaves the caller's list as it was.
    EXPECT_EQ(untouched, (std::vector<std::string>{"x"}));
    // No request was recorded, so these listings were read directly.
    EXPECT_TRUE(ve::ScriptedHost::getInstance()->getRequests().empty());
}

TEST_F(WJUtilsFileTest, ListsOtherFoldersThroughTheHost) {
    ve::ScriptedHost* host = ve::ScriptedHost::getInstance();
    // The host answers with bare names, each followed by "|". The last separator must not produce
    // an extra entry, and the folder is put in front of each name afterwards.
    host->setAnswer(28, "2.png|1.png|");
    std::vector<std::string> out;
    WJUtils::getFolderFiles("/sdcard/Pictures", out, ".png", 1);
    EXPECT_EQ(out, (std::vector<std::string>{"/sdcard/Pictures/1.png", "/sdcard/Pictures/2.png"}));
    ASSERT_EQ(host->getRequests().size(), 1u);
    EXPECT_EQ(host->getRequests()[0].action, 28);
    // Folder and ending travel in one argument, joined by "|".
    EXPECT_EQ(host->getRequests()[0].argument, "/sdcard/Pictures|.png");

    host->setAnswer(28, "");
    std::vector<std::string> none;
    WJUtils::getFolderFiles("/sdcard/Pictures", none, ".png", 1);
    EXPECT_TRUE(none.empty());
}

TEST_F(WJUtilsFileTest, TemporaryFolderComesFromTheHost) {
    ve::ScriptedHost::getInstance()->setAnswer(40, "/tmp/velmora-cache/");
    EXPECT_EQ(WJUtils::getTemporaryFolderPath(), "/tmp/velmora-cache/");
    EXPECT_EQ(ve::ScriptedHost::getInstance()->getRequests().back().action, 40);
}

} // namespace
