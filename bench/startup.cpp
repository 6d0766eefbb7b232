// Startup of the desktop game: `velmora --headless --fixed-step --seconds 0.016` runs as a
// child process (the content pack of the build tree, a fresh data folder) until it has
// drawn its first frame and quit; the median wall time of several runs is reported.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchSupport.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Wall seconds of one run, or a negative value when it could not run or failed.
double runOnce(const std::string& binary, const std::string& scratch) {
    std::vector<std::string> args = {binary,  "--headless",    "--fixed-step", "--seconds",     "0.016",
                                     "--out", scratch + "out", "--data-dir",   scratch + "data"};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    const double seconds = vb::seconds(Clock::now() - start);
    return WIFEXITED(status) ? seconds : -1;
}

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
    const std::string scratch = std::filesystem::temp_directory_path().string() + "/velmora-bench-startup/";
    std::vector<double> runs;
    for (auto _ : state) {
        std::filesystem::remove_all(scratch);
        const double seconds = runOnce(binary, scratch);
        if (seconds < 0) {
            state.SkipWithError("velmora did not run");
            return;
        }
        runs.push_back(seconds);
    }
    std::filesystem::remove_all(scratch);
    state.counters["startup_ms"] = vb::median(runs) * 1000;
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(9);

} // namespace
