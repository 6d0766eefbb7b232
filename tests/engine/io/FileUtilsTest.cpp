/*
 * Exercises file lookup, reading, writing and replacement of the file singleton against a
 * temporary folder. Names are resolved through an ordered list of search paths below a resource
 * root, while relative writes land in a separate writable folder. Lookups are cached, so changes
 * to the paths have to take effect on names already resolved. The later tests swap the singleton
 * for a delegate and change the paths while worker threads read.
 */
#include <sys/stat.h>

#include <atomic>
#include <thread>

#include "engine/io/FileUtils.h"
#include "support/TestSupport.h"

namespace {

using ve::FileUtils;

class FileUtilsTest : public vt::EngineTest {
protected:
    // Asks for the instance on each call and does not keep it, so tests follow the singleton when
    // a delegate replaces it.
    FileUtils* files() { return FileUtils::getInstance(); }
    void useTempAsRoot() {
        files()->setResourceRoot(temp.path());
        files()->setWritablePath(temp.path() + "data");
    }
};

TEST_F(FileUtilsTest, LanguageFolderAtTheFrontShadowsOneFile) {
    useTempAsRoot();
    temp.write("game/title.png", "default title");
    temp.write("game/logo.png", "default logo");
    temp.write("fr-fr/game/title.png", "french title");

    // Resolved once before the folder is added: the cache must not hide the new folder.
    EXPECT_EQ(files()->fullPathForFilename("game/title.png"), temp.file("game/title.png"));
    files()->addSearchPath("fr-fr", true);

    // Paths are stored with a trailing slash, and the empty entry is the resource root itself.
    // "fr-fr/" stands first, so its title.png wins while logo.png falls through to the root.
    EXPECT_EQ(files()->getSearchPaths(), (std::vector<std::string>{"fr-fr/", ""}));
    EXPECT_EQ(files()->getStringFromFile("game/title.png"), "french title");
    EXPECT_EQ(files()->getStringFromFile("game/logo.png"), "default logo");
    EXPECT_EQ(files()->fullPathForFilename("game/missing.png"), "");
    EXPECT_FALSE(files()->isFileExist("game/missing.png"));
    EXPECT_FALSE(files()->isFileExist("game")) << "a folder is not a file";

    // Absolute names pass through; adding a path twice keeps one entry.
    EXPECT_EQ(files()->fullPathForFilename(temp.file("game/logo.png")), temp.file("game/logo.png"));
    files()->addSearchPath("fr-fr/", false);
    EXPECT_EQ(files()->getSearchPaths().size(), 2u);

    // Replacing the list also drops the root entry, so logo.png, which has no French version, is
    // no longer found.
    files()->setSearchPaths({temp.file("fr-fr")});
    EXPECT_EQ(files()->fullPathForFilename("game/logo.png"), "");
}

TEST_F(FileUtilsTest, MissingFileGivesNullDataAndALogLine) {
    useTempAsRoot();
    ve::Data data = files()->getDataFromFile("nowhere/none.json");
    EXPECT_TRUE(data.isNull());
    EXPECT_EQ(data.getSize(), 0u);
    EXPECT_TRUE(logs.contains("file not found: nowhere/none.json"));
}

// Files are read whole whatever their size, also when the file system cannot tell the size
// beforehand (files under /proc say 0).
TEST_F(FileUtilsTest, ReadsWholeFilesOfEverySize) {
    useTempAsRoot();
    // One byte, both sides of 64 KiB, and a size well above it that is no multiple of it.
    for (size_t size : {size_t(1), size_t(65535), size_t(65536), size_t(200003)}) {
        std::string bytes(size, '\0');
        // The pattern starts at a value that depends on the size (1, 255, 0 and 67 for these
        // four), so bytes left from the previous blob would be noticed.
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 31 + size);
        temp.write("blob.bin", bytes);
        EXPECT_EQ(files()->getStringFromFile("blob.bin"), bytes) << size;
    }
    EXPECT_NE(files()->getStringFromFile("/proc/self/status").find("Name:"), std::string::npos);
}

TEST_F(FileUtilsTest, WritesReplaceWholeFilesAndLeaveNoTemporaries) {
    useTempAsRoot();
    // The explicit length keeps the NUL in the middle. The content is also much shorter than the
    // first version, so a write that did not replace the whole file would leave a tail.
    std::string binary("a\0b\xff", 4);
    ASSERT_TRUE(files()->writeStringToFile("first version, rather long", "save.txt"));
    ASSERT_TRUE(files()->writeDataToFile(ve::Data(binary.data(), binary.size()), "save.txt"));

    std::string folder = files()->getWritablePath();
    EXPECT_EQ(vt::readFile(folder + "save.txt"), binary);
    EXPECT_EQ(files()->listFiles(folder), (std::vector<std::string>{folder + "save.txt"}));

    // Writing does not create missing parent folders; it fails and logs.
    EXPECT_FALSE(files()->writeStringToFile("x", temp.file("no/such/folder/file.txt")));
    EXPECT_TRUE(logs.contains("cannot write"));
    EXPECT_FALSE(files()->writeStringToFile("x", folder)) << "a folder name is no file name";
}

TEST_F(FileUtilsTest, WritableFolderFoldersListingAndRemoval) {
    files()->setWritablePath(temp.path() + "w/data");
    std::string writable = files()->getWritablePath();
    EXPECT_EQ(writable, temp.path() + "w/data/");
    EXPECT_TRUE(files()->isDirectoryExist(writable));

    ASSERT_TRUE(files()->createDirectory(writable + "album/2024"));
    struct stat info;
    ASSERT_EQ(::stat((writable + "album").c_str(), &info), 0);
    // The mask removes the file type bits and leaves the permissions. "album" was created on the
    // way to "album/2024", so this checks an intermediate folder.
    EXPECT_EQ(info.st_mode & 0777, 0755u);
    EXPECT_TRUE(files()->createDirectory(writable + "album")) << "an existing folder is fine";

    files()->writeStringToFile("b", writable + "b.png");
    files()->writeStringToFile("a", writable + "a.png");
    // The listing is sorted, marks folders with a trailing slash and does not descend:
    // "album/2024" is absent.
    EXPECT_EQ(files()->listFiles(writable),
              (std::vector<std::string>{writable + "a.png", writable + "album/", writable + "b.png"}));
    EXPECT_TRUE(files()->listFiles(writable + "nothing").empty());

    // The second removal finds nothing and must say so.
    EXPECT_TRUE(files()->removeFile(writable + "a.png"));
    EXPECT_FALSE(files()->removeFile(writable + "a.png"));
    EXPECT_EQ(files()->listFiles(writable).size(), 2u);
}

TEST_F(FileUtilsTest, DefaultWritableFolderFollowsXdgDataHome) {
    std::string saved = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    ::setenv("XDG_DATA_HOME", temp.path().c_str(), 1);
    // A separate object is used because the singleton already has its writable path; the new one
    // has to work it out from the environment.
    FileUtils fresh;
    EXPECT_EQ(fresh.getWritablePath(), temp.path() + "velmora/");
    EXPECT_TRUE(fresh.isDirectoryExist(temp.path() + "velmora"));
    if (saved.empty())
        ::unsetenv("XDG_DATA_HOME");
    else
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

// Reads every file through the default behaviour and hands back its bytes reversed.
class ReversingFileUtils : public FileUtils {
public:
    ve::Data getDataFromFile(const std::string& name) const override {
        std::vector<uint8_t> bytes = FileUtils::getDataFromFile(name).takeBytes();
        return ve::Data(std::vector<uint8_t>(bytes.rbegin(), bytes.rend()));
    }
    // Goes through the overridden getDataFromFile, so text comes back reversed as well.
    std::string getStringFromFile(const std::string& name) const override {
        return getDataFromFile(name).toString();
    }
};

TEST_F(FileUtilsTest, DelegateTakesTheSingletonsPlaceAndGivesItBack) {
    useTempAsRoot();
    temp.write("fr-fr/hello.txt", "bonjour");
    FileUtils* original = files();
    original->addSearchPath("fr-fr/", true);

    ReversingFileUtils reversing;
    // The delegate lives on the stack and stays owned by the test. Search paths travel with the
    // swap in both directions: "extra/", added while the delegate is active, is found in the
    // original afterwards.
    FileUtils::setDelegate(&reversing);
    EXPECT_EQ(FileUtils::getInstance(), &reversing);
    EXPECT_EQ(files()->getStringFromFile("hello.txt"), "ruojnob") << "search paths moved over";

    files()->addSearchPath("extra/");
    FileUtils::setDelegate(nullptr);
    EXPECT_EQ(FileUtils::getInstance(), original);
    EXPECT_EQ(files()->getStringFromFile("hello.txt"), "bonjour");
    EXPECT_EQ(files()->getSearchPaths(), (std::vector<std::string>{"fr-fr/", "", "extra/"}));

    {
        // Goes out of scope while still installed, so its destruction has to put the original
        // back.
        ReversingFileUtils shortLived;
        FileUtils::setDelegate(&shortLived);
    }
    EXPECT_EQ(FileUtils::getInstance(), original) << "a destroyed delegate leaves no dangling singleton";
}

// The root entry "" is in the list after every change made here, so each read must succeed
// whichever moment it hits.
TEST_F(FileUtilsTest, ConcurrentReadsFromWorkersWhileSearchPathsChange) {
    useTempAsRoot();
    const int fileCount = 8;
    // File i holds 1000 + i copies of its own letter, so a truncated read or the content of
    // another file differs: file 2 is 1002 times "c".
    for (int i = 0; i < fileCount; ++i)
        temp.write("res/file" + std::to_string(i) + ".txt", std::string(1000 + i, 'a' + i));

    std::atomic<int> wrong{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w) {
        workers.emplace_back([&, w] {
            for (int round = 0; round < 200; ++round) {
                int i = (round + w) % fileCount;
                std::string text =
                    FileUtils::getInstance()->getStringFromFile("res/file" + std::to_string(i) + ".txt");
                if (text != std::string(1000 + i, 'a' + i)) ++wrong;
            }
        });
    }
    for (int round = 0; round < 200; ++round) {
        files()->addSearchPath("lang" + std::to_string(round % 3) + "/", true);
        files()->setSearchPaths({"", "other/"});
    }
    for (auto& worker : workers) worker.join();
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace
