// printf-style text for the model's picture paths, table keys and node names.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

inline std::string modelText(const char* format, ...) __attribute__((format(printf, 1, 2)));

inline std::string modelText(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}
