// The skeleton cache on the content pack: the first skeleton node of a file (reading and
// parsing it into the cache) against a second node of the same file (the cache's data
// shared). The file is the largest skeleton of the pack; both run in one loop.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "BenchSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "wj/skeleton/WJSkeletonAnimation.h"
#include "wj/skeleton/WJSkeletonDataCache.h"

namespace {

using Clock = std::chrono::steady_clock;

// The largest "x.json" with an "x.atlas" beside it, relative to the pack; "" when none.
std::string largestSkeleton() {
    const std::string root = vb::contentFolder();
    std::string best;
    std::uintmax_t bestSize = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, error)) {
        std::filesystem::path atlas = entry.path();
        if (atlas.extension() != ".json") continue;
        atlas.replace_extension(".atlas");
        if (!std::filesystem::exists(atlas, error)) continue;
        if (entry.file_size(error) > bestSize) {
            bestSize = entry.file_size(error);
            best = entry.path().string().substr(root.size());
        }
    }
    return best;
}

void BM_SkeletonSecondNodeVersusFirst(benchmark::State& state) {
    const std::string json = vb::useContentPack() ? largestSkeleton() : "";
    if (json.empty()) {
        state.SkipWithError("no skeletons in the content pack");
        return;
    }
    const std::string atlas = json.substr(0, json.size() - 5) + ".atlas";
    WJSkeletonDataCache* cache = WJSkeletonDataCache::getInstance();
    double first = 0, second = 0;
    for (auto _ : state) {
        cache->removeAllSkeletonData();
        const auto start = Clock::now();
        WJSkeletonAnimation* a = WJSkeletonAnimation::createWithFile(json, atlas);
        const auto made = Clock::now();
        WJSkeletonAnimation* b = WJSkeletonAnimation::createWithFile(json, atlas);
        const auto again = Clock::now();
        if (!a || !b) {
            state.SkipWithError(("cannot make a node of " + json).c_str());
            return;
        }
        first += vb::seconds(made - start);
        second += vb::seconds(again - made);
        ve::AutoreleasePool::getInstance()->clear();
    }
    state.counters["first_ms"] = first * 1000 / state.iterations();
    state.counters["second_ms"] = second * 1000 / state.iterations();
    state.counters["ratio"] = first / second;
    state.SetLabel(json);
}
BENCHMARK(BM_SkeletonSecondNodeVersusFirst)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace
