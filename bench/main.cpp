// velmora_bench's entry point: Google Benchmark as usual, then every speed goal of the
// project with the ratio this run measured and whether it is met. Goals whose subject does
// not exist yet say so instead of showing a figure.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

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
    const char* benchmark; // name prefix of the run; null when nothing measures it yet
    const char* counter;
    bool atMost; // measured ≤ bound, else measured ≥ bound
    double bound;
    const char* missing; // why there is no figure yet (when benchmark is null)
};

const Goal kGoals[] = {
    {"layout built with its pictures cached / raw parse of its bytes", "BM_LayoutBuildVersusRawParse",
     "ratio", true, 3.0, nullptr},
    {"3 largest layouts preloaded: 1 picture loader / 2 loaders", "BM_PreloadLargestLayoutsByLoaderCount",
     "ratio", false, 1.6, nullptr},
    {"same: (1 loader / N loaders) / N, N = cores up to 8", "BM_PreloadLargestLayoutsByLoaderCount",
     "n_efficiency", false, 0.8, nullptr},
    {"show scene's layout preloaded / 500 ms loading minimum", "BM_PreloadShowSceneVersusLoadingMinimum",
     "ratio", true, 1.0, nullptr},
    {"renderer CPU submission / raw GL, 100 sprites", "BM_RendererSpritesVersusRawQuads/100", "ratio", true,
     1.1, nullptr},
    {"renderer CPU submission / raw GL, 1000 sprites", "BM_RendererSpritesVersusRawQuads/1000", "ratio", true,
     1.1, nullptr},
    {"  (whole frame with glFinish, 100 sprites)", "BM_RendererSpritesVersusRawQuads/100", "frame_ratio",
     true, 1.1, nullptr},
    {"  (whole frame with glFinish, 1000 sprites)", "BM_RendererSpritesVersusRawQuads/1000", "frame_ratio",
     true, 1.1, nullptr},
    {"first skeleton node of a file / a second node of it", "BM_SkeletonSecondNodeVersusFirst", "ratio",
     false, 50.0, nullptr},
    {"show scene: update / frame", nullptr, nullptr, true, 0.05, "needs the show scene"},
    {"show scene: frame / raw GL replay of its draw calls", nullptr, nullptr, true, 1.2,
     "needs the show scene"},
    {"startup to the first frame / the start before this work", "BM_StartupToFirstFrame", "startup_ms", true,
     0.5, nullptr},
    {"tour: peak memory / bytes of the textures alive at the peak", nullptr, nullptr, true, 2.0,
     "needs the tour"},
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
        if (!goal.benchmark) {
            std::printf("not measurable yet: %s\n", goal.missing);
            continue;
        }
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
        if (std::string(goal.counter) == "startup_ms") {
            // The start before this work is a figure of another build: it comes from outside.
            const char* reference = std::getenv("VELMORA_BENCH_STARTUP_REFERENCE_MS");
            if (!reference || std::atof(reference) <= 0) {
                std::printf("%.1f ms; not measurable as a ratio: set VELMORA_BENCH_STARTUP_REFERENCE_MS\n",
                            figure);
                continue;
            }
            std::printf("%.3f (%.1f ms / %.1f ms)  ", figure / std::atof(reference), figure,
                        std::atof(reference));
            figure /= std::atof(reference);
        } else {
            std::printf("%-8.3f  ", figure);
        }
        const bool met = goal.atMost ? figure <= goal.bound : figure >= goal.bound;
        std::printf("%s\n", met ? "met" : "not met");
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printGoals(reporter.results);
    benchmark::Shutdown();
    return 0;
}
