// Startup of the desktop game: `velmora --headless --fixed-step --seconds 0.016` runs as a
// child process (the content pack of the build tree, a fresh data folder) until it has
// drawn its first frame and quit. Paired with it runs the floor of any start on this
// machine: a child that only makes the same headless EGL surface, presents one cleared frame
// and exits (ChildModes.h). The ratio is what the game's own start adds to loading the GL
// driver, in one run: the median over pairs of the game's start ÷ the floor's start in the
// same pair. The two of a pair run back to back, so the load of the machine (other builds,
// other benchmarks) is much the same for both, and they take turns going first, so neither
// always finds the other's files freshly cached; one pair before the measured ones warms the
// caches for both.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "BenchSupport.h"
#include "ChildProcess.h"

namespace {

void BM_StartupToFirstFrame(benchmark::State& state) {
#ifdef VELMORA_BINARY
    const std::string binary = VELMORA_BINARY;
#else
    const std::string binary;
#endif
    if (binary.empty() || access(binary.c_str(), X_OK) != 0) {
        state.SkipWithError("the velmora binary is not built");
        return;
    }
    const std::string scratch = vb::scratchFolder("startup");
    // The seconds of the game's start and of the floor's, in that order; negative for one
    // that did not run.
    auto pair = [&](bool gameFirst) {
        std::filesystem::remove_all(scratch);
        std::filesystem::create_directories(scratch);
        auto game = [&] {
            return vb::runChild({binary, "--headless", "--fixed-step", "--seconds", "0.016", "--out",
                                 scratch + "out", "--data-dir", scratch + "data"});
        };
        auto floor = [&] {
            return vb::runChild({vb::selfPath(), "--child", "startup-floor", scratch + "floor.txt"});
        };
        double started = 0, floored = 0;
        if (gameFirst) {
            started = game();
            floored = floor();
        } else {
            floored = floor();
            started = game();
        }
        return std::make_pair(started, floored);
    };
    const char* const failure = "velmora or the EGL-only start did not run";
    const auto warm = pair(true);
    if (warm.first < 0 || warm.second < 0) {
        std::filesystem::remove_all(scratch);
        state.SkipWithError(failure);
        return;
    }
    std::vector<double> game, floor, ratios;
    bool failed = false;
    for (auto _ : state) {
        const auto [started, floored] = pair(ratios.size() % 2 == 1);
        if (started < 0 || floored < 0) {
            state.SkipWithError(failure);
            failed = true;
            break;
        }
        game.push_back(started);
        floor.push_back(floored);
        ratios.push_back(started / floored);
    }
    std::filesystem::remove_all(scratch);
    if (failed) return;
    state.counters["startup_ms"] = vb::median(game) * 1000;
    state.counters["egl_floor_ms"] = vb::median(floor) * 1000;
    state.counters["ratio"] = vb::median(ratios);
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(15);

} // namespace
