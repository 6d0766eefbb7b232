// The velmora executable of the build run as a child process, for tests of what happens to
// the player's files across whole runs: its log (standard error) is read through a pipe, line
// by line or all at once, and the run can be killed at a moment the log shows.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace vt {

class GameProcess {
public:
    // Starts velmora with the arguments; standard output goes nowhere.
    explicit GameProcess(const std::vector<std::string>& arguments);
    ~GameProcess(); // kills a run still going
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // Reads log lines until one satisfies `wanted` (true) or the log ends (false).
    bool readUntil(const std::function<bool(const std::string& line)>& wanted);
    // Reads the rest of the log and waits for the end of the run: its exit code, or 128 plus
    // the signal that ended it (a crash, or a kill).
    int finish();
    void kill();
    // Freezes the run where it is (SIGSTOP), and lets it go on (SIGCONT).
    void freeze();
    void thaw();
    // Every line read so far, joined with newlines.
    std::string log() const;
    const std::vector<std::string>& lines() const { return m_lines; }

private:
    bool readLine(std::string& line);

    pid_t m_pid = -1;
    int m_fd = -1;
    std::string m_pending;
    std::vector<std::string> m_lines;
};

// A headless run with fixed steps on the given folders, as the tests play the game.
std::vector<std::string> gameArguments(const std::string& resources, const std::string& data,
                                       const std::string& out, const std::vector<std::string>& more);

// The content pack the build generated.
std::string builtContentPack();

} // namespace vt
