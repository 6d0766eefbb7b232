/*
 * Starts a process and times it, and passes named numbers between processes through a text file.
 * Since runChild() returns only after the child has ended, a file the child wrote can be read
 * right after it. statusBytes() looks at the calling process, so it belongs inside the process
 * being measured.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>

#include "BenchSupport.h"

extern char** environ;

namespace vb {

double runChild(const std::vector<std::string>& args) {
    // The argument array needs writable char pointers; they point into this copy, which has to
    // stay unchanged until the spawn.
    std::vector<std::string> own = args;
    std::vector<char*> argv;
    for (std::string& arg : own) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    const double elapsed = seconds(std::chrono::steady_clock::now() - start);
    // A child ended by a signal has no exit code and counts as failed, like a nonzero exit.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? elapsed : -1;
}

std::string selfPath() {
    char path[4096];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, size_t(length)) : std::string();
}

bool writeResults(const std::string& file, const std::map<std::string, double>& results) {
    std::ofstream out(file);
    for (const auto& entry : results) out << entry.first << ' ' << entry.second << '\n';
    return bool(out);
}

std::map<std::string, double> readResults(const std::string& file) {
    std::map<std::string, double> results;
    std::ifstream in(file);
    std::string name;
    double value = 0;
    while (in >> name >> value) results[name] = value;
    return results;
}

double statusBytes(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(field);
    // The figure is in kB and atof stops at the unit: "VmHWM: 2048 kB" gives 2048 * 1024 =
    // 2097152.
    while (std::getline(in, line))
        if (line.compare(0, length, field) == 0) return std::atof(line.c_str() + length) * 1024.0;
    return 0;
}

} // namespace vb
