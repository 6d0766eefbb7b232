// The C library of emscripten declares the CPU-affinity calls without defining them; the
// engine asks them how many cores it may use. In a browser that is what the page reports.
#include <emscripten/threading.h>
#include <sched.h>

#include <algorithm>
#include <cstring>

extern "C" {

int sched_getaffinity(pid_t, size_t size, cpu_set_t* set) {
    std::memset(set, 0, size);
    const int cores = std::clamp(emscripten_num_logical_cores(), 1, static_cast<int>(size * 8));
    for (int i = 0; i < cores; ++i) reinterpret_cast<unsigned char*>(set)[i / 8] |= 1u << (i % 8);
    return 0;
}

int __sched_cpucount(size_t size, const cpu_set_t* set) {
    int count = 0;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(set);
    for (size_t i = 0; i < size; ++i) count += __builtin_popcount(bytes[i]);
    return count;
}
}
