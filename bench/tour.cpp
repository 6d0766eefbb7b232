// Benchmarks of the game played end to end: the tour runs once, headless with fixed steps,
// in a child process (ChildModes.h), and two benchmarks read what it measured:
//   - the show scene with twenty objects, the prince, the princess and running particles:
//     the update's share of the frame, and the frame against a plain GL replay of the same
//     draw calls;
//   - the tour's peak resident memory against the bytes of the textures alive at that peak,
//     beside the peak of a process that only made the same EGL surface (the driver's own).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <string>

#include "BenchSupport.h"
#include "ChildProcess.h"

namespace {

const std::map<std::string, double>& results(const std::string& mode) {
    static std::map<std::string, std::map<std::string, double>> runs;
    auto found = runs.find(mode);
    if (found != runs.end()) return found->second;
    const std::string scratch = vb::scratchFolder(mode);
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch);
    std::map<std::string, double>& out = runs[mode];
    if (vb::runChild({vb::selfPath(), "--child", mode, scratch + "results.txt", scratch}) >= 0)
        out = vb::readResults(scratch + "results.txt");
    std::filesystem::remove_all(scratch);
    return out;
}

void copy(benchmark::State& state, const std::map<std::string, double>& from, const char* prefix) {
    for (const auto& entry : from)
        if (entry.first.compare(0, std::string(prefix).size(), prefix) == 0)
            state.counters[entry.first] = entry.second;
}

void BM_ShowSceneVersusRawReplay(benchmark::State& state) {
    for (auto _ : state) results("tour");
    const auto& tour = results("tour");
    if (!tour.count("show_frame_ratio")) {
        state.SkipWithError(tour.empty() ? "the tour did not run" : "the tour never reached the show scene");
        return;
    }
    copy(state, tour, "show_");
}
BENCHMARK(BM_ShowSceneVersusRawReplay)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TourPeakMemoryVersusTextures(benchmark::State& state) {
    for (auto _ : state) results("tour");
    const auto& tour = results("tour");
    const auto& floor = results("startup-floor");
    if (!tour.count("peak_rss_bytes") || tour.at("textures_at_peak_bytes") <= 0) {
        state.SkipWithError("the tour did not run");
        return;
    }
    const double mb = 1024.0 * 1024.0;
    const double peak = tour.at("peak_rss_bytes"), textures = tour.at("textures_at_peak_bytes");
    state.counters["peak_mb"] = peak / mb;
    state.counters["sampled_peak_mb"] = tour.at("sampled_peak_rss_bytes") / mb;
    state.counters["textures_at_peak_mb"] = textures / mb;
    state.counters["most_textures_mb"] = tour.at("most_texture_bytes") / mb;
    state.counters["ratio"] = peak / textures;
    if (floor.count("peak_rss_bytes")) {
        const double driver = floor.at("peak_rss_bytes");
        state.counters["egl_only_peak_mb"] = driver / mb;
        // What the game holds on top of a process that made the same surface.
        state.counters["above_egl_ratio"] = (peak - driver) / textures;
    }
}
BENCHMARK(BM_TourPeakMemoryVersusTextures)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
