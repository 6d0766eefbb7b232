/*
 * Formats log lines and routes them to an installed capture, to standard error, or to both. log()
 * expands its arguments and passes the text to logText(), which applies the level and the routing;
 * the setters change those settings under the same mutex, so a line never sees half a change.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace ve {

namespace {
std::mutex g_mutex;
LogCapture g_capture;
bool g_alsoToStderr = true;
LogPriority g_minimum = LogPriority::Verbose;
} // namespace

char logPriorityLetter(LogPriority priority) {
    switch (priority) {
    case LogPriority::Verbose: return 'V';
    case LogPriority::Debug: return 'D';
    case LogPriority::Info: return 'I';
    case LogPriority::Warn: return 'W';
    case LogPriority::Error: return 'E';
    }
    return '?';
}

void logText(LogPriority priority, const std::string& tag, const std::string& text) {
    std::lock_guard<std::mutex> lock(g_mutex);
    // Relies on the enumerators being declared in order of rising severity.
    if (priority < g_minimum) return;
    // Runs with the mutex held, and std::mutex is not recursive: a capture must not log or change
    // the log settings itself.
    if (g_capture) g_capture(priority, tag, text);
    if (!g_capture || g_alsoToStderr)
        std::fprintf(stderr, "%c/%s: %s\n", logPriorityLetter(priority), tag.c_str(), text.c_str());
}

void log(LogPriority priority, const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // The first pass only measures. It consumes its va_list, hence the copy, which leaves args
    // fresh for the second pass.
    int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    // An empty result or a formatting error (negative) leaves the text empty, and the line is
    // still logged.
    if (needed > 0) {
        std::vector<char> buffer(static_cast<size_t>(needed) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        text.assign(buffer.data(), static_cast<size_t>(needed));
    }
    va_end(args);
    logText(priority, tag ? tag : "", text);
}

void setLogCapture(LogCapture capture, bool alsoToStderr) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_capture = std::move(capture);
    g_alsoToStderr = alsoToStderr;
}

void clearLogCapture() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_capture = nullptr;
    g_alsoToStderr = true;
}

void setLogLevel(LogPriority minimum) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_minimum = minimum;
}

} // namespace ve
