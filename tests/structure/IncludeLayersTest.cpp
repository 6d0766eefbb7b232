// The folders of src/ include one another only downwards, in the layer order of
// docs/architecture.md, and GL headers stay behind the renderer and the platform. The table
// below is that order; a new folder, or an include that points up, fails here until the table
// (and the page) say why.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// From the bottom. A folder includes its own headers and those of folders of a lower rank;
// folders of one rank do not include each other.
const std::map<std::string, int> kRanks = {
    {"engine/base", 0},      {"engine/io", 1},       {"engine/scheduler", 2}, {"engine/renderer", 3},
    {"engine/actions", 4},   {"engine/events", 4},   {"engine/scene", 5},     {"engine/skeleton", 6},
    {"engine/audio", 7},     {"engine/host", 7},     {"engine/platform", 8},  {"wj/utils", 9},
    {"wj/base", 10},         {"wj/effects", 11},     {"wj/paint", 11},        {"wj/physics", 11},
    {"wj/scroll", 11},       {"wj/skeleton", 11},    {"wj/layout", 12},       {"config", 13},
    {"resources", 13},       {"sound", 14},          {"model", 15},           {"ui", 15},
    {"scenes", 16},          {"app", 17},            {"main", 18},
};

// The includes that point up, each to one header, and why (docs/architecture.md).
struct UpwardInclude {
    const char* from;   // folder
    const char* header; // relative to src/
};
const UpwardInclude kUpwardIncludes[] = {
    // Actions move nodes and listeners belong to nodes; nodes run actions and switch their
    // listeners: one layer in three folders.
    {"engine/actions", "engine/scene/Node.h"},
    {"engine/events", "engine/scene/Node.h"},
    // Every framework node's grey switch draws with the grey program of the shader sprites,
    // which are framework sprites themselves.
    {"wj/base", "wj/effects/WJSpriteShaderGray.h"},
    // The skeleton cache's background load is a job of the layout preloader (its workers and
    // its notifications), and the preloader fills the skeleton cache.
    {"wj/skeleton", "wj/layout/WJLayerJsonPreload.h"},
    // The tables compare against the language setting, which the application owns.
    {"config", "app/ConfigLanguageSetting.h"},
};

fs::path sourceRoot() { return fs::path(VELMORA_FIXTURES) / ".." / ".." / "src"; }

// "engine/scene" for engine/scene/Node.cpp, "wj/base" for wj/base/WJBase.h, "model" for
// model/ModelLayer.cpp.
std::string folderOf(const std::string& relative) {
    std::string first = relative.substr(0, relative.find('/'));
    if (first != "engine" && first != "wj") return first;
    size_t second = relative.find('/', first.size() + 1);
    return second == std::string::npos ? first : relative.substr(0, second);
}

struct Include {
    std::string file;   // relative to src/
    std::string header; // as written
    bool quoted = false;
};

std::vector<Include> includesUnder(const fs::path& root) {
    static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> out;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp" && ext != ".c") continue;
        const std::string file = fs::relative(entry.path(), root).generic_string();
        std::ifstream in(entry.path());
        std::string line;
        std::smatch match;
        while (std::getline(in, line))
            if (std::regex_search(line, match, kInclude))
                out.push_back({file, match[2].str(), match[1].str() == "\""});
    }
    return out;
}

TEST(IncludeLayersTest, FoldersIncludeOnlyDownwards) {
    const fs::path root = sourceRoot();
    ASSERT_TRUE(fs::is_directory(root / "engine")) << root;
    std::set<std::string> unknown;
    std::vector<std::string> upward;
    size_t checked = 0;
    for (const Include& include : includesUnder(root)) {
        if (!include.quoted) continue;
        std::string header = include.header;
        if (!fs::exists(root / header)) {
            // Beside the including file, else not ours (a library's header).
            fs::path beside = (root / include.file).parent_path() / header;
            if (!fs::exists(beside)) continue;
            header = fs::relative(beside, root).lexically_normal().generic_string();
        }
        const std::string from = folderOf(include.file), to = folderOf(header);
        if (!kRanks.count(from)) unknown.insert(from);
        if (!kRanks.count(to)) unknown.insert(to);
        if (from == to || !kRanks.count(from) || !kRanks.count(to)) continue;
        ++checked;
        if (kRanks.at(to) < kRanks.at(from)) continue;
        bool allowed = false;
        for (const UpwardInclude& up : kUpwardIncludes) allowed |= from == up.from && header == up.header;
        if (!allowed) upward.push_back(include.file + " includes " + header + " (" + from + " may not include " + to + ")");
    }
    EXPECT_TRUE(unknown.empty()) << "folders without a layer: " << ::testing::PrintToString(unknown);
    EXPECT_TRUE(upward.empty()) << "includes against the layer order:\n" << ::testing::PrintToString(upward);
    EXPECT_GT(checked, 1000u) << "the scan found the includes between folders";
}

TEST(IncludeLayersTest, UpwardIncludesOfTheTableAreStillThere) {
    // A pair that was broken leaves the table too, so the table stays the truth.
    std::set<std::string> seen;
    for (const Include& include : includesUnder(sourceRoot()))
        seen.insert(folderOf(include.file) + " " + include.header);
    for (const UpwardInclude& up : kUpwardIncludes)
        EXPECT_TRUE(seen.count(std::string(up.from) + " " + up.header)) << up.from << " -> " << up.header;
}

TEST(IncludeLayersTest, GLHeadersOnlyInSourcesOfTheRendererAndThePlatform) {
    static const std::regex kGL(R"(^(GLES2|GLES3|EGL|GL|KHR)/)");
    std::vector<std::string> outside;
    for (const Include& include : includesUnder(sourceRoot())) {
        if (!std::regex_search(include.header, kGL)) continue;
        const std::string folder = folderOf(include.file);
        const bool source = include.file.size() > 4 && include.file.substr(include.file.size() - 4) == ".cpp";
        if (!source || (folder != "engine/renderer" && folder != "engine/platform"))
            outside.push_back(include.file + " includes " + include.header);
    }
    EXPECT_TRUE(outside.empty()) << ::testing::PrintToString(outside);
}

} // namespace
