// The device log: one line per call, "P/TAG: text" on standard error, where P is the
// priority letter. Tests install a capture to see what was logged. Thread-safe.
#pragma once

#include <functional>
#include <string>

namespace ve {

enum class LogPriority { Verbose, Debug, Info, Warn, Error };

char logPriorityLetter(LogPriority priority);

void log(LogPriority priority, const char* tag, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    ;

void logText(LogPriority priority, const std::string& tag, const std::string& text);

// The capture sees every line; while one is installed, standard error can be kept quiet.
using LogCapture = std::function<void(LogPriority, const std::string& tag, const std::string& text)>;
void setLogCapture(LogCapture capture, bool alsoToStderr = false);
void clearLogCapture();

// Lines below this priority are dropped (Verbose by default).
void setLogLevel(LogPriority minimum);

} // namespace ve

// Short forms for engine code.
#define VE_LOGD(tag, ...) ::ve::log(::ve::LogPriority::Debug, tag, __VA_ARGS__)
#define VE_LOGI(tag, ...) ::ve::log(::ve::LogPriority::Info, tag, __VA_ARGS__)
#define VE_LOGW(tag, ...) ::ve::log(::ve::LogPriority::Warn, tag, __VA_ARGS__)
#define VE_LOGE(tag, ...) ::ve::log(::ve::LogPriority::Error, tag, __VA_ARGS__)
