/*
 * These helpers put a test in control of process-wide state: the clock's mode, the log sink and
 * the engine's shared objects. Each guard changes that state in its constructor and puts it back
 * or clears it in its destructor, so two guards of one kind shouldn't overlap. The file helpers
 * read and write raw bytes, and the fixture joins a clock, a log capture and a folder with an
 * engine reset on both sides of a test.
 */
#include "support/TestSupport.h"

#include <dirent.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/Clock.h"
#include "engine/base/ProcessReset.h"

namespace vt {

ManualClock::ManualClock(int64_t startMs) {
    ve::Clock::useManual(startMs);
}
ManualClock::~ManualClock() {
    ve::Clock::useWall();
}
void ManualClock::advanceMs(double ms) {
    ve::Clock::advanceMs(ms);
}
void ManualClock::advanceSeconds(double seconds) {
    ve::Clock::advanceSeconds(seconds);
}
int64_t ManualClock::nowMs() const {
    return ve::Clock::nowMs();
}

LogCapture::LogCapture(bool alsoToStderr) {
    ve::setLogCapture(
        [this](ve::LogPriority p, const std::string& tag, const std::string& text) {
            // The logger calls this on whichever thread logs, so each access to the lines takes
            // the same mutex.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_lines.push_back({p, tag, text});
        },
        alsoToStderr);
}

LogCapture::~LogCapture() {
    ve::clearLogCapture();
}

std::vector<LogLine> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
}

size_t LogCapture::count(const std::string& fragment) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    size_t n = 0;
    for (const auto& line : m_lines)
        if ((line.tag + ": " + line.text).find(fragment) != std::string::npos) ++n;
    return n;
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.clear();
}

TempDir::TempDir() {
    // mkdtemp overwrites the six X's in place, so the pattern has to be a writable string and not
    // a literal.
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_path = pattern + "/";
}

TempDir::~TempDir() {
    // The overload with an error code reports a failed removal there instead of throwing out of a
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string TempDir::write(const std::string& name, const std::string& bytes) const {
    std::filesystem::path full = m_path + name;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary);
    out << bytes;
    return full.string();
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string fixturePath(const std::string& name) {
    return std::string(VELMORA_FIXTURES) + "/" + name;
}

// The members are built before this body runs, so the reset already happens under the manual clock
// and with the log captured.
EngineTest::EngineTest() {
    ve::resetProcessState();
}

// This body runs before the members are destroyed, so the engine is reset while clock, capture and
// folder still exist.
EngineTest::~EngineTest() {
    ve::resetProcessState();
}

std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> out;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* entry = ::readdir(dir))
            if (entry->d_name[0] != '.') out.push_back(entry->d_name);
        ::closedir(dir);
    }
    // readdir gives no particular order; sorting lets tests compare whole lists.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace vt
