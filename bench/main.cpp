// velmora_bench's entry point: Google Benchmark as usual, then every speed goal of the
// project with the ratio this run measured and whether it is met.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "ChildModes.h"

namespace {

struct Measured {
    std::map<std::string, double> counters;
    bool failed = false;
    std::string why;
};

// Keeps each run's counters while the console shows them as usual.
class GoalReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            Measured& m = results[run.benchmark_name()];
            m.failed = run.error_occurred;
            m.why = run.error_message;
            for (const auto& counter : run.counters) m.counters[counter.first] = counter.second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, Measured> results;
};

struct Goal {
    const char* what;
    const char* benchmark; // name prefix of the run
    const char* counter;
    bool atMost; // measured ≤ bound, else measured ≥ bound
    double bound;
};

const Goal kGoals[] = {
    {"layout built with its pictures cached / raw parse of its bytes", "BM_LayoutBuildVersusRawParse",
     "ratio", true, 3.0},
    {"3 largest layouts preloaded: 1 picture loader / 2 loaders", "BM_PreloadLargestLayoutsByLoaderCount",
     "ratio", false, 1.6},
    {"same: (1 loader / N loaders) / N, N = cores up to 8", "BM_PreloadLargestLayoutsByLoaderCount",
     "n_efficiency", false, 0.8},
    {"  (the same for the picture batches alone)", "BM_PreloadLargestLayoutsByLoaderCount",
     "batch_n_efficiency", false, 0.8},
    {"show scene's layout preloaded / 500 ms loading minimum", "BM_PreloadShowSceneVersusLoadingMinimum",
     "ratio", true, 1.0},
    {"renderer CPU submission / raw GL, 100 sprites", "BM_RendererSpritesVersusRawQuads/100", "ratio", true,
     1.1},
    {"renderer CPU submission / raw GL, 1000 sprites", "BM_RendererSpritesVersusRawQuads/1000", "ratio", true,
     1.1},
    {"  (whole frame with glFinish, 100 sprites)", "BM_RendererSpritesVersusRawQuads/100", "frame_ratio",
     true, 1.1},
    {"  (whole frame with glFinish, 1000 sprites)", "BM_RendererSpritesVersusRawQuads/1000", "frame_ratio",
     true, 1.1},
    {"first skeleton node of a file / a second node of it", "BM_SkeletonSecondNodeVersusFirst", "ratio",
     false, 50.0},
    {"show scene: update / frame", "BM_ShowSceneVersusRawReplay", "show_update_share", true, 0.05},
    {"show scene: frame / raw GL replay of its draw calls", "BM_ShowSceneVersusRawReplay", "show_frame_ratio",
     true, 1.2},
    // What the game itself adds to the start (the start less the floor of loading the GL driver
    // and presenting a cleared frame) at most half of what it added before: about 140 ms with
    // ~60 % in the driver's loading, so the game added 0.67 × the floor then; half is 0.33 ×.
    {"startup to the first frame / EGL-only start (game's own part halved)", "BM_StartupToFirstFrame",
     "ratio", true, 1.33},
    {"tour: peak memory / bytes of the textures alive at the peak", "BM_TourPeakMemoryVersusTextures",
     "ratio", true, 2.0},
    // On the software rasteriser the driver's code and its own heap are in the process as well.
    {"  (the same above an EGL-only process's peak)", "BM_TourPeakMemoryVersusTextures", "above_egl_ratio",
     true, 2.0},
};

const Measured* find(const std::map<std::string, Measured>& results, const std::string& prefix) {
    for (const auto& entry : results)
        if (entry.first.compare(0, prefix.size(), prefix) == 0) return &entry.second;
    return nullptr;
}

void printGoals(const std::map<std::string, Measured>& results) {
    std::printf("\nGoals (ratios measured in this run)\n");
    for (const Goal& goal : kGoals) {
        std::printf("  %-64s %s %-5g  ", goal.what, goal.atMost ? "<=" : ">=", goal.bound);
        const Measured* m = find(results, goal.benchmark);
        if (!m) {
            std::printf("not run (filtered out)\n");
            continue;
        }
        if (m->failed) {
            std::printf("not measured: %s\n", m->why.c_str());
            continue;
        }
        auto value = m->counters.find(goal.counter);
        if (value == m->counters.end()) {
            std::printf("not measured\n");
            continue;
        }
        double figure = value->second;
        std::printf("%-8.3f  ", figure);
        const bool met = goal.atMost ? figure <= goal.bound : figure >= goal.bound;
        std::printf("%s\n", met ? "met" : "not met");
    }
}

} // namespace

int main(int argc, char** argv) {
    // velmora_bench --child MODE RESULTS [SCRATCH]: a benchmark's fresh process.
    if (argc >= 4 && std::strcmp(argv[1], "--child") == 0) {
        const std::string mode = argv[2];
        if (mode == "startup-floor") return vb::runStartupFloor(argv[3]);
        if (mode == "tour" && argc >= 5) return vb::runTourChild(argv[3], argv[4]);
        std::fprintf(stderr, "velmora_bench: unknown child mode %s\n", mode.c_str());
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printGoals(reporter.results);
    benchmark::Shutdown();
    return 0;
}
