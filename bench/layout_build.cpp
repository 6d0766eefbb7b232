// Layout benchmarks on the content pack: a version-2 layout built with every picture it names
// already in the texture cache, against the raw JSON parse of the same bytes (the floor: the
// reader cannot be faster than parsing its file). Both run in the same loop, one after the
// other, so the ratio holds on a loaded machine. The layout is game/json/show.json unless
// VELMORA_BENCH_LAYOUT names another file of the pack.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "BenchSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Json.h"
#include "wj/layout/WJLayerJson.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_LayoutBuildVersusRawParse(benchmark::State& state) {
    if (!vb::useContentPack()) {
        state.SkipWithError("no content pack: build it or set VELMORA_BENCH_CONTENT_DIR");
        return;
    }
    const char* chosen = std::getenv("VELMORA_BENCH_LAYOUT");
    const std::string layout = chosen ? chosen : "game/json/show.json";
    ve::FileUtils* files = ve::FileUtils::getInstance();
    const std::string bytes = files->getStringFromFile(files->fullPathForFilename(layout));
    // The first build loads every picture into the texture cache; the timed ones find them.
    WJLayerJson* first = WJLayerJson::create(layout);
    if (bytes.empty() || !first) {
        state.SkipWithError(("cannot build " + layout).c_str());
        return;
    }
    ve::AutoreleasePool::getInstance()->clear();
    double build = 0, parse = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        WJLayerJson* built = WJLayerJson::create(layout);
        benchmark::DoNotOptimize(built);
        ve::AutoreleasePool::getInstance()->clear();
        const auto built_at = Clock::now();
        auto document = ve::json::parse(bytes, layout);
        benchmark::DoNotOptimize(document);
        document.reset();
        const auto parsed_at = Clock::now();
        build += vb::seconds(built_at - start);
        parse += vb::seconds(parsed_at - built_at);
    }
    state.counters["build_ms"] = build * 1000 / state.iterations();
    state.counters["parse_ms"] = parse * 1000 / state.iterations();
    state.counters["ratio"] = build / parse;
    state.SetLabel(layout);
}
BENCHMARK(BM_LayoutBuildVersusRawParse)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace
