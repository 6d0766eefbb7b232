// Preload benchmarks on the content pack, the director stepped frame after frame without
// drawing, sleeping briefly between frames (see sleepBetweenFrames()):
//   - the three largest layouts of the pack preloaded from a cold texture cache with 1, 2
//     and N picture loaders (N = the cores the process may use, up to 8), taken in turn in one loop so
//     the ratios hold on a loaded machine; the goals are 1 ÷ 2 ≥ 1.6 and 1 ÷ N close to N,
//     for the whole preload and for its picture batches alone;
//   - the layouts of the show scene preloaded with the default loaders, against the loading
//     screen's 500 ms minimum (run under `taskset -c 0,1` for the two-core figure).
// Skeleton and skeleton-data caches are emptied before each preload as well, so every run
// decodes and parses everything again. The file system's page cache stays warm.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/Director.h"
#include "engine/platform/FrameDriver.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Scene.h"
#include "wj/layout/WJLayerJsonPreload.h"
#include "wj/skeleton/WJSkeletonDataCache.h"

namespace {

using Clock = std::chrono::steady_clock;

// The n largest layouts under game/json of the pack, relative to the pack.
std::vector<std::string> largestLayouts(size_t n) {
    std::vector<std::pair<std::uintmax_t, std::string>> found;
    std::error_code error;
    const std::string folder = vb::contentFolder() + "game/json";
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".json")
            found.emplace_back(entry.file_size(error), "game/json/" + entry.path().filename().string());
    std::sort(found.rbegin(), found.rend());
    std::vector<std::string> out;
    for (size_t i = 0; i < found.size() && i < n; ++i) out.push_back(found[i].second);
    return out;
}

bool setUp() {
    if (!vb::useContentPack()) return false;
    ve::Director* director = ve::Director::getInstance();
    if (!director->getRunningScene()) director->runWithScene(ve::Scene::create());
    return true;
}

struct PreloadTimes {
    double seconds = 0;    // from queueing the layouts to the last completion
    double batches = 0;    // of it, the time the texture cache had pictures to answer
    double mainThread = 0; // of it, the frames' work beyond empty frames (deliveries, callbacks, timers)
    int frames = 0;
};

// CPU seconds of the calling thread (a core taken away by the loaded machine does not count).
double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The pause after a frame. The game's frame loop sleeps until the next frame, leaving the
// cores to its loading threads but for the main thread's own work; a loop that spun or only
// yielded would stay ready to run and, on two cores, take about a third of the machine from
// two loaders. A whole frame's sleep would measure frame pacing (the preload takes a few
// frames per layout) instead of the loading. 200 µs is short against a picture batch (10 to
// 30 ms on one loader) yet long enough that the waking main thread seldom interrupts a
// loader: on two cores, 100 µs took 1 ÷ 2 loaders from about 1.75 down to 1.5–1.7.
void sleepBetweenFrames() {
    const timespec pause{0, 200 * 1000};
    nanosleep(&pause, nullptr);
}

// CPU seconds of a frame with nothing to do, its sleep included; measured once.
double emptyFrame() {
    static const double seconds = [] {
        ve::FrameDriver driver;
        const double start = threadSeconds();
        for (int i = 0; i < 2000; ++i) {
            driver.step(ve::FrameDriver::FRAME_TIME);
            sleepBetweenFrames();
        }
        return (threadSeconds() - start) / 2000;
    }();
    return seconds;
}

// One preload of the layouts from cold caches.
PreloadTimes preload(const std::vector<std::string>& layouts, int loaders) {
    ve::TextureCache* textures = ve::TextureCache::getInstance();
    textures->removeAllTextures();
    WJSkeletonDataCache::getInstance()->removeAllSkeletonData();
    textures->setLoaderThreadCount(loaders);
    WJLayerJsonPreload* preloader = WJLayerJsonPreload::getInstance();
    ve::FrameDriver driver;
    size_t done = 0;
    PreloadTimes times;
    const auto start = Clock::now();
    const double cpuStart = threadSeconds();
    for (const std::string& layout : layouts)
        preloader->asyncPreload(layout, nullptr, [&done](const std::string&, void*) { ++done; });
    // Batches are one at a time, so the cache's pending answers mark them.
    bool inBatch = false;
    auto batchStart = start;
    while (done < layouts.size() || preloader->getTaskCount() > 0) {
        // A batch starts with the frame that asks (the main thread may lose its core to the
        // loaders it wakes before it has asked for every picture) and ends with the frame that
        // answers; both are looked at before the sleep, after which the main thread may
        // wait long for its core.
        const auto frameStart = Clock::now();
        driver.step(ve::FrameDriver::FRAME_TIME);
        ++times.frames;
        const bool pending = textures->getPendingAsyncCount() > 0;
        if (pending != inBatch) {
            if (pending)
                batchStart = frameStart;
            else
                times.batches += vb::seconds(Clock::now() - batchStart);
            inBatch = pending;
        }
        sleepBetweenFrames();
    }
    times.seconds = vb::seconds(Clock::now() - start);
    times.mainThread = std::max(0.0, threadSeconds() - cpuStart - times.frames * emptyFrame());
    ve::AutoreleasePool::getInstance()->clear();
    return times;
}

void BM_PreloadLargestLayoutsByLoaderCount(benchmark::State& state) {
    if (!setUp()) {
        state.SkipWithError("no content pack: build it or set VELMORA_BENCH_CONTENT_DIR");
        return;
    }
    const std::vector<std::string> layouts = largestLayouts(3);
    const int cores = ve::TextureCache::defaultLoaderThreadCount();
    std::vector<double> one, two, many, manyMain, manyFrames, batchOne, batchTwo, batchMany;
    for (auto _ : state) {
        const PreloadTimes t1 = preload(layouts, 1);
        const PreloadTimes t2 = preload(layouts, 2);
        const PreloadTimes n = preload(layouts, cores);
        one.push_back(t1.seconds);
        two.push_back(t2.seconds);
        many.push_back(n.seconds);
        batchOne.push_back(t1.batches);
        batchTwo.push_back(t2.batches);
        batchMany.push_back(n.batches);
        manyMain.push_back(n.mainThread / n.seconds);
        manyFrames.push_back(n.frames);
    }
    const double t1 = vb::median(one), t2 = vb::median(two), tn = vb::median(many);
    const double b1 = vb::median(batchOne), b2 = vb::median(batchTwo), bn = vb::median(batchMany);
    // How much of the N-loader preload the main thread's work takes: when it is small, the
    // main thread's side (taking results, callbacks) is not what holds the preload back.
    state.counters["n_main_thread_share"] = vb::median(manyMain);
    state.counters["n_frames"] = vb::median(manyFrames);
    state.counters["one_loader_ms"] = t1 * 1000;
    state.counters["two_loaders_ms"] = t2 * 1000;
    state.counters["n_loaders_ms"] = tn * 1000;
    state.counters["n"] = cores;
    state.counters["ratio"] = t1 / t2;
    state.counters["n_speedup"] = t1 / tn;
    // How close N loaders come to N times one.
    state.counters["n_efficiency"] = t1 / tn / cores;
    // The same for the picture batches alone, the part the loaders share: the rest of the
    // preload (parsing, skeletons, a frame between the steps of a job) is serial by design.
    state.counters["batch_one_loader_ms"] = b1 * 1000;
    state.counters["batch_two_loaders_ms"] = b2 * 1000;
    state.counters["batch_n_loaders_ms"] = bn * 1000;
    state.counters["batch_ratio"] = b1 / b2;
    state.counters["batch_n_efficiency"] = b1 / bn / cores;
    state.SetLabel(layouts.empty() ? "" : layouts.front() + " and the next two");
}
BENCHMARK(BM_PreloadLargestLayoutsByLoaderCount)->Unit(benchmark::kMillisecond)->Iterations(7);

void BM_PreloadShowSceneVersusLoadingMinimum(benchmark::State& state) {
    if (!setUp()) {
        state.SkipWithError("no content pack: build it or set VELMORA_BENCH_CONTENT_DIR");
        return;
    }
    const std::vector<std::string> layouts = {"game/json/show.json"};
    std::vector<double> times;
    for (auto _ : state)
        times.push_back(preload(layouts, ve::TextureCache::defaultLoaderThreadCount()).seconds);
    const double t = vb::median(times);
    state.counters["preload_ms"] = t * 1000;
    state.counters["ratio"] = t / 0.5;
    state.counters["loaders"] = ve::TextureCache::defaultLoaderThreadCount();
}
BENCHMARK(BM_PreloadShowSceneVersusLoadingMinimum)->Unit(benchmark::kMillisecond)->Iterations(7);

} // namespace
