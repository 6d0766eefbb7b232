// Benchmarks that need a fresh process (a start, a peak of memory) run a child: the game, or
// velmora_bench itself with `--child MODE ...` (see ChildModes.h).
#pragma once

#include <map>
#include <string>
#include <vector>

namespace vb {

// Runs args[0] with the arguments (its output to /dev/null) and waits for it: the wall
// seconds from spawn to exit, or a negative value when it could not run or failed.
double runChild(const std::vector<std::string>& args);
// This executable's path.
std::string selfPath();

// Results a child hands back: one "name value" a line.
bool writeResults(const std::string& file, const std::map<std::string, double>& results);
std::map<std::string, double> readResults(const std::string& file);

// Bytes of a "VmHWM:"-style line of /proc/self/status (0 when missing).
double statusBytes(const char* field);

} // namespace vb
