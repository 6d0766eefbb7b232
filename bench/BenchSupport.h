// Helpers the benchmarks share: the content pack on the search paths and a clock in seconds.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace vb {

// Points the file utilities at the content pack (VELMORA_BENCH_CONTENT_DIR, else the pack
// generated into the build tree); false when there is none.
bool useContentPack();
// The folder useContentPack() chose, ending with '/', or "".
std::string contentFolder();

inline double seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// A folder of this process under the system's temporary folder (ends with '/'): runs of the
// benchmarks side by side (all cores and two cores) never share one.
std::string scratchFolder(const std::string& name);

// The middle value (the mean of the two middle ones for an even count); 0 when empty.
double median(std::vector<double> values);

} // namespace vb
