// Shared helpers for every test: a manual clock, captured device-log lines, temporary
// folders that remove themselves, and a fixture that gives each test a fresh engine.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace vt {

// True in builds with the address or thread sanitizer. A Java VM clashes with both (its own
// signal handlers, its stack and heap tricks), so the JNI tests skip there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitizedBuild = true;
#else
constexpr bool kSanitizedBuild = false;
#endif
#else
constexpr bool kSanitizedBuild = false;
#endif

// Puts the process clock in manual mode for the lifetime of the object.
class ManualClock {
public:
    explicit ManualClock(int64_t startMs = 1'700'000'000'000);
    ~ManualClock();
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    void advanceMs(double ms);
    void advanceSeconds(double seconds);
    int64_t nowMs() const;
};

struct LogLine {
    ve::LogPriority priority;
    std::string tag;
    std::string text;
};

// Records every device-log line while alive (standard error stays quiet unless asked).
class LogCapture {
public:
    explicit LogCapture(bool alsoToStderr = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> lines() const;
    // Lines whose "TAG: text" contains the fragment.
    size_t count(const std::string& fragment) const;
    bool contains(const std::string& fragment) const { return count(fragment) > 0; }
    void clear();

private:
    mutable std::mutex m_mutex;
    std::vector<LogLine> m_lines;
};

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Always ends with '/'.
    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + name; }
    // Writes a file (creating folders on the way) and returns its full path.
    std::string write(const std::string& name, const std::string& bytes) const;

private:
    std::string m_path;
};

std::string readFile(const std::string& path);
// The names of the folder's entries but dot files, sorted; empty when it cannot be read.
std::vector<std::string> filesIn(const std::string& folder);
// Folder of hand-written test fixtures (tests/fixtures/), ending with '/'.
std::string fixturePath(const std::string& name = "");

// Base fixture: every process-wide engine object starts fresh, the clock is manual, and
// the log is captured. Tests that need the wall clock or stderr derive from ::testing::Test.
class EngineTest : public ::testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;

    ManualClock clock;
    LogCapture logs;
    TempDir temp;
};

} // namespace vt
