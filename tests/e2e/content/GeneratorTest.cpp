// The generator writes the same pack, byte for byte, on every run.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>

#include "ContentPackTest.h"

namespace vt {
namespace {

// Cutting folder.size() characters gives paths relative to the folder, so it must end with a slash
// for the names to join on again. Sorting is needed because directory order is unspecified and
// set_difference requires sorted input.
std::vector<std::string> filesUnder(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(entry.path().string().substr(folder.size()));
    std::sort(files.begin(), files.end());
    return files;
}

TEST(GeneratorTest, WritesTheSamePackOnEveryRun) {
    TempDir temp;
    std::string out = temp.path() + "pack/";
    std::string command = std::string("\"") + VELMORA_CONTENT_GENERATOR + "\" \"" + out + "\" > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::vector<std::string> fresh = filesUnder(out), built = filesUnder(VELMORA_CONTENT_DIR);
    // Taking the difference both ways lets a failure name a file. front() is evaluated only when
    // the assertion fails, when the list has an element.
    std::vector<std::string> onlyFresh, onlyBuilt;
    std::set_difference(fresh.begin(), fresh.end(), built.begin(), built.end(),
                        std::back_inserter(onlyFresh));
    std::set_difference(built.begin(), built.end(), fresh.begin(), fresh.end(),
                        std::back_inserter(onlyBuilt));
    ASSERT_TRUE(onlyFresh.empty()) << "new file " << onlyFresh.front();
    ASSERT_TRUE(onlyBuilt.empty()) << "missing file " << onlyBuilt.front();
    // Both differences are empty here, so the lists are equal and one loop covers both folders.
    for (const auto& file : fresh)
        ASSERT_EQ(readFile(out + file), readFile(std::string(VELMORA_CONTENT_DIR) + file)) << file;
}

TEST(GeneratorTest, RefusesToWipeAFolderThatIsNotAPack) {
    TempDir temp;
    std::string keep = temp.write("keep.txt", "mine");
    std::string command =
        std::string("\"") + VELMORA_CONTENT_GENERATOR + "\" \"" + temp.path() + "\" 2> /dev/null";
    // The refusal has to show in the exit code, and the file already there has to keep its
    // content.
    EXPECT_NE(std::system(command.c_str()), 0);
    EXPECT_EQ(readFile(keep), "mine");
}

} // namespace
} // namespace vt
