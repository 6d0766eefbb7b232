// Skeleton runtime benchmarks on a princess-sized character written here (the content pack's
// body has about this many bones, slots, skins and keys): reading the file, and one frame of
// three animated skeletons (body, front hair, back hair) — advance, pose, world transforms and
// world vertices of every attachment, as the node does before drawing. The largest skeleton
// file of the content pack (or of the tree VELMORA_BENCH_SKELETON_DIR names) that has an atlas
// beside it is read too (pictures included).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/skeleton/Animator.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonJsonReader.h"

namespace {

// Lets an atlas parse without any picture file: each page is simply declared 2048 × 2048, so the
// benchmarks that use it spend no time on decoding or uploading images.
class SizedPages : public ve::AtlasPageLoader {
public:
    // The error text is left untouched and the answer is true for every page, so a page cannot be
    // the reason a parse fails.
    bool load(ve::AtlasPage& page, std::string&) override {
        page.width = page.height = 2048;
        return true;
    }
    void unload(ve::AtlasPage&) override {}
};

// Writes a one-page atlas with regions r0, r1 and so on in 128-pixel cells, sixteen to a row:
// region 17 lands at 128, 128. Sixteen cells fill the 2048 width SizedPages reports, and a 120 ×
// 100 region fits its cell rotated or not.
std::string atlasText(int regions) {
    std::ostringstream out;
    out << "\nprincess.png\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    for (int i = 0; i < regions; ++i)
        out << "r" << i << "\n  rotate: " << (i % 3 == 0 ? "true" : "false") << "\n  xy: " << (i % 16) * 128
            << ", " << (i / 16) * 128
            << "\n  size: 120, 100\n  orig: 128, 110\n  offset: 4, 5\n  index: -1\n";
    return out.str();
}

// Bones in a tree of branches of five, a slot per bone and a half, six hair skins, animations
// keying every bone with Bézier curves plus colour, attachment and event keys.
std::string skeletonJson(int bones, int slots, int animations) {
    std::ostringstream out;
    out << "{\"skeleton\": {\"name\": \"bench\"}, \"bones\": [{\"name\": \"root\"}";
    // The first five bones hang from the root and bone i after them from bone i - 5, which makes
    // five long chains: b12 follows b7, b7 follows b2, b2 follows the root. A parent is therefore
    // listed before its children.
    for (int i = 1; i < bones; ++i)
        out << ", {\"name\": \"b" << i << "\", \"parent\": \""
            << (i <= 5 ? std::string("root") : "b" + std::to_string(i - 5))
            << "\", \"x\": 12, \"y\": 3, \"rotation\": " << (i * 7) % 90 << ", \"length\": 20"
            << (i % 7 == 0 ? ", \"inheritScale\": false" : "") << "}";
    out << "], \"slots\": [";
    // The modulo wraps slots back over the bones when there are more slots than bones: with 90
    // bones, slot 90 sits on the root and slot 95 on b5.
    for (int i = 0; i < slots; ++i)
        out << (i ? ", " : "") << "{\"name\": \"s" << i << "\", \"bone\": \""
            << (i % bones ? "b" + std::to_string(i % bones) : "root") << "\", \"attachment\": \"a" << i
            << "\"" << (i % 9 == 0 ? ", \"blend\": \"additive\"" : "") << "}";
    out << "], \"events\": {\"eyeL\": {\"string\": \"1\"}, \"lip\": {\"int\": 1}}, \"skins\": {\"default\": "
           "{";
    for (int i = 0; i < slots; ++i) {
        out << (i ? ", " : "") << "\"s" << i << "\": {\"a" << i << "\": ";
        // One slot in ten (5, 15, 25…) gets a four-vertex mesh weighted to the root and b1 to b5,
        // so the skeleton needs at least six bones. The weights of each vertex add up to 1. Paths
        // wrap at 100 to stay inside an atlas of 100 regions: slot 105 uses r5.
        if (i % 10 == 5)
            out << "{\"type\": \"weightedmesh\", \"path\": \"r" << i % 100
                << "\", \"uvs\": [0, 0, 1, 0, 1, 1, 0, 1], \"triangles\": [0, 1, 2, 2, 3, 0], \"vertices\": ["
                << "[[\"root\", 0, 0, 1]], [[\"b1\", 10, 0, 0.5], [\"b2\", 10, 0, 0.5]], [[\"b3\", 10, 10, "
                   "1]], "
                   "[[\"b4\", 0, 10, 0.7], [\"b5\", 0, 10, 0.3]]]}";
        else
            out << "{\"path\": \"r" << i % 100
                << "\", \"x\": 5, \"y\": 2, \"rotation\": 10, \"width\": 128, \"height\": 110}";
        out << "}";
    }
    out << "}";
    // Each hair skin gives slots s0 to s8 another region under the attachment names the default
    // skin uses, so at least nine slots are needed. Skin 1 takes r9 to r17, skin 6 takes r54 to
    // r62. No benchmark here selects one; they add to the reading work.
    for (int skin = 1; skin <= 6; ++skin) {
        out << ", \"hair00" << skin << "\": {";
        for (int i = 0; i < 9; ++i)
            out << (i ? ", " : "") << "\"s" << i << "\": {\"a" << i << "\": {\"path\": \"r"
                << (skin * 9 + i) % 100 << "\", \"width\": 100, \"height\": 100}}";
        out << "}";
    }
    out << "}, \"animations\": {";
    for (int a = 0; a < animations; ++a) {
        out << (a ? ", " : "") << "\"ani" << a << "\": {\"bones\": {";
        // The loop starts at 1 because the root gets no keys, which is also why the comma test is
        // i > 1.
        for (int i = 1; i < bones; ++i) {
            out << (i > 1 ? ", " : "") << "\"b" << i << "\": {\"rotate\": [";
            // Five keys from 0 to 2 seconds swing between 0 and i % 20 degrees: b23 goes 0, 3, 0,
            // 3, 0. Ending on the starting angle keeps the rotation continuous when the animation
            // loops.
            for (int k = 0; k < 5; ++k)
                out << (k ? ", " : "") << "{\"time\": " << k * 0.5 << ", \"angle\": " << (k % 2) * (i % 20)
                    << ", \"curve\": [0.25, 0, 0.75, 1]}";
            out << "], \"translate\": [{\"time\": 0, \"x\": 0, \"y\": 0}, {\"time\": 2, \"x\": 3, \"y\": "
                   "1}]}";
        }
        // These keys refer by name to s1, a1 and the two events declared above, so a rename there
        // has to be repeated here.
        out << "}, \"slots\": {\"s1\": {\"color\": [{\"time\": 0, \"color\": \"ffffffff\"}, {\"time\": 2, "
               "\"color\": "
               "\"ffffff80\"}], \"attachment\": [{\"time\": 1, \"name\": \"a1\"}]}}, \"events\": [{\"time\": "
               "0.5, "
               "\"name\": \"eyeL\", \"string\": \"2\"}, {\"time\": 0.6, \"name\": \"eyeL\"}, {\"time\": 1.5, "
               "\"name\": "
               "\"lip\"}]}";
    }
    out << "}}";
    return out.str();
}

// Owns everything one generated skeleton is built from. The members stand in order of dependence:
// destruction runs backwards, so the data goes first, then the loader, and the atlas and its pages
// last.
struct Character {
    SizedPages pages;
    std::unique_ptr<ve::Atlas> atlas;
    std::unique_ptr<ve::AttachmentLoader> loader;
    std::unique_ptr<ve::SkeletonData> data;

    Character(int bones, int slots, int animations) {
        std::string error;
        // The 100 regions match the % 100 in skeletonJson; with fewer, some attachment paths would
        // name no region.
        atlas = ve::Atlas::parse(atlasText(100), "", error, &pages);
        loader = std::make_unique<ve::AttachmentLoader>(atlas.get());
        ve::SkeletonJsonReader reader(loader.get());
        // A failed read leaves this null, so a user of the character has to test it before
        // dereferencing.
        data = reader.readText(skeletonJson(bones, slots, animations));
    }
};

// The atlas, the loader and the text are made once, outside the loop, so an iteration covers
// parsing the text, building the data and destroying it again.
void BM_SkeletonReadBody(benchmark::State& state) {
    SizedPages pages;
    std::string error;
    auto atlas = ve::Atlas::parse(atlasText(100), "", error, &pages);
    ve::AttachmentLoader loader(atlas.get());
    std::string json = skeletonJson(90, 120, 12);
    for (auto _ : state) {
        ve::SkeletonJsonReader reader(&loader);
        auto data = reader.readText(json);
        if (!data) state.SkipWithError(reader.getError().c_str());
        benchmark::DoNotOptimize(data);
    }
    // Counts the whole text once per iteration, which lets the report show throughput in bytes per
    // second.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(json.size()));
}
BENCHMARK(BM_SkeletonReadBody)->Unit(benchmark::kMillisecond);

void BM_SkeletonReadAtlas(benchmark::State& state) {
    SizedPages pages;
    std::string text = atlasText(100);
    for (auto _ : state) {
        std::string error;
        auto atlas = ve::Atlas::parse(text, "", error, &pages);
        benchmark::DoNotOptimize(atlas);
    }
}
BENCHMARK(BM_SkeletonReadAtlas)->Unit(benchmark::kMicrosecond);

void BM_SkeletonFrameOfThreeCharacters(benchmark::State& state) {
    Character body(90, 120, 12), frontHair(30, 20, 12), backHair(30, 20, 12);
    std::vector<std::unique_ptr<ve::Skeleton>> skeletons;
    // Skeletons and animators are built from references to the characters' data, so the characters
    // are declared first and outlive both.
    std::vector<std::unique_ptr<ve::Animator>> animators;
    for (Character* character : {&body, &frontHair, &backHair}) {
        if (!character->data) {
            state.SkipWithError("the benchmark skeleton did not read");
            return;
        }
        skeletons.push_back(std::make_unique<ve::Skeleton>(*character->data));
        animators.push_back(std::make_unique<ve::Animator>(*character->data));
        animators.back()->setDefaultMixDuration(0.2f);
        animators.back()->play(0, "ani0", true);
        animators.back()->play(0, "ani1", true); // keep a cross-fade running part of the time
    }
    // One scratch buffer serves every slot, each overwriting the last. worldVertices receives no
    // length, so the buffer must hold the largest attachment; the ones generated here have four
    // vertices.
    std::vector<float> vertices(1024);
    int frame = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < skeletons.size(); ++i) {
            // The counter steps once per skeleton, three times per iteration, so a multiple of 120
            // comes up every 40 iterations. At 120 the remainder by 240 is not zero and ani2
            // starts; at 240 it is zero and ani1 returns.
            if (++frame % 120 == 0) animators[i]->play(0, frame % 240 ? "ani2" : "ani1", true);
            // The order matters: time advances by a fixed sixtieth of a second, the pose is
            // applied to the skeleton, and only then are world transforms computed from it, which
            // the vertices below depend on.
            animators[i]->update(1.0f / 60);
            animators[i]->apply(*skeletons[i]);
            animators[i]->deliverNotices();
            skeletons[i]->computeWorld();
            for (const ve::Slot* slot : skeletons[i]->getDrawOrder()) {
                // A slot may be showing nothing, in which case there are no vertices to compute.
                if (slot->getAttachment()) slot->getAttachment()->worldVertices(*slot, vertices.data());
            }
        }
        benchmark::DoNotOptimize(vertices.data());
    }
}
BENCHMARK(BM_SkeletonFrameOfThreeCharacters)->Unit(benchmark::kMicrosecond);

// The largest "x.json" with an "x.atlas" beside it under the folder, or "".
std::string largestSkeletonFile(const char* folder) {
    std::string best;
    std::uintmax_t bestSize = 0;
    // Passing an error code makes a folder that cannot be opened an empty range instead of an
    // exception, so the result is then "".
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
        const std::filesystem::path& path = entry.path();
        if (path.extension() != ".json") continue;
        // A copy, because replace_extension changes the path in place and the .json path is still
        // needed.
        std::filesystem::path atlas = path;
        atlas.replace_extension(".atlas");
        if (!std::filesystem::exists(atlas, error)) continue;
        std::uintmax_t size = entry.file_size(error);
        // The comma keeps both assignments under the one condition. On equal sizes the first file
        // found stays, and an empty file is never chosen.
        if (size > bestSize) best = path.string(), bestSize = size;
    }
    return best;
}

void BM_SkeletonReadLargestContentFile(benchmark::State& state) {
    const char* folder = std::getenv("VELMORA_BENCH_SKELETON_DIR");
#ifdef VELMORA_CONTENT_DIR
    // The folder set at build time is only a fallback; the environment variable wins. With
    // neither, the pointer stays null and no search is made.
    if (!folder) folder = VELMORA_CONTENT_DIR;
#endif
    std::string json = folder ? largestSkeletonFile(folder) : "";
    if (json.empty()) {
        state.SkipWithError("no skeletons found: set VELMORA_BENCH_SKELETON_DIR to a resource tree");
        return;
    }
    // Drops the five characters of ".json", which the search guarantees: "hair.json" gives
    // "hair.atlas".
    std::string atlasPath = json.substr(0, json.size() - 5) + ".atlas";
    for (auto _ : state) {
        std::string error;
        // No page loader of our own is passed here, unlike the generated atlases, and both files
        // are read anew in each iteration, so disk access is part of the time.
        auto atlas = ve::Atlas::readFile(atlasPath, error);
        if (!atlas) {
            state.SkipWithError(error.c_str());
            return;
        }
        ve::AttachmentLoader loader(atlas.get());
        ve::SkeletonJsonReader reader(&loader);
        auto data = reader.readFile(json);
        if (!data) {
            state.SkipWithError(reader.getError().c_str());
            return;
        }
        benchmark::DoNotOptimize(data);
    }
    // The label records which file was measured, since times from different resource trees are not
    // comparable.
    state.SetLabel(json);
}
BENCHMARK(BM_SkeletonReadLargestContentFile)->Unit(benchmark::kMillisecond);

} // namespace
