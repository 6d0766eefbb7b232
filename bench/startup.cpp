// Startup of the desktop game: `velmora --headless --fixed-step --seconds 0.016` runs as a
// child process (the content pack of the build tree, a fresh data folder) until it has
// drawn its first frame and quit. In turn with it runs the floor of any start on this
// machine: a child that only makes the same headless EGL surface, presents one cleared frame
// and exits (ChildModes.h). Medians of several runs of each; the ratio of the two is what the
// game's own start adds to loading the GL driver, in one run.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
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
    std::vector<double> game, floor;
    for (auto _ : state) {
        std::filesystem::remove_all(scratch);
        std::filesystem::create_directories(scratch);
        const double started = vb::runChild({binary, "--headless", "--fixed-step", "--seconds", "0.016",
                                             "--out", scratch + "out", "--data-dir", scratch + "data"});
        const double floored =
            vb::runChild({vb::selfPath(), "--child", "startup-floor", scratch + "floor.txt"});
        if (started < 0 || floored < 0) {
            state.SkipWithError(started < 0 ? "velmora did not run" : "the EGL-only start did not run");
            return;
        }
        game.push_back(started);
        floor.push_back(floored);
    }
    std::filesystem::remove_all(scratch);
    state.counters["startup_ms"] = vb::median(game) * 1000;
    state.counters["egl_floor_ms"] = vb::median(floor) * 1000;
    state.counters["ratio"] = vb::median(game) / vb::median(floor);
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(9);

} // namespace
