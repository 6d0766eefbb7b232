/*
 * Runs the executable as a child whose standard error feeds a pipe, and turns that pipe into log
 * lines. Bytes gather in m_pending until readLine cuts a line off and keeps it in m_lines, so
 * log() holds only what has been read. finish() drains the pipe before it reaps the child, and
 * m_pid and m_fd at -1 mean no child and no pipe.
 */
#include "e2e/reliability/GameProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace vt {

GameProcess::GameProcess(const std::vector<std::string>& arguments) {
    int fds[2];
    // O_CLOEXEC closes the pipe's original descriptors at exec; the copy dup2 puts on standard
    // error lacks the flag and stays open.
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    std::vector<char*> argv;
    std::string executable = VELMORA_EXECUTABLE;
    argv.push_back(executable.data());
    // execv takes writable char pointers, so the arguments are copied, and argv is complete before
    // the fork because allocating in the child is not safe.
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);
    m_pid = ::fork();
    if (m_pid == 0) {
        // Only what is safe between fork and exec.
        const int nullFd = ::open("/dev/null", O_WRONLY);
        if (nullFd < 0) ::_exit(126);
        ::dup2(fds[1], STDERR_FILENO);
        ::dup2(nullFd, STDOUT_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    // With the parent's write end closed, read returns 0 once the child's end is gone.
    m_fd = fds[0];
}

GameProcess::~GameProcess() {
    if (m_pid > 0) {
        kill();
        thaw();
        finish();
    }
    if (m_fd >= 0) ::close(m_fd);
}

bool GameProcess::readLine(std::string& line) {
    for (;;) {
        const size_t end = m_pending.find('\n');
        if (end != std::string::npos) {
            line = m_pending.substr(0, end);
            m_pending.erase(0, end + 1);
            m_lines.push_back(line);
            return true;
        }
        if (m_fd < 0) return false;
        char buffer[4096];
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(m_fd);
            m_fd = -1;
            if (m_pending.empty()) return false;
            // A last line without a newline still counts: "ab\ncd" gives "ab", then "cd", then
            // false.
            m_pending += '\n';
            continue;
        }
        m_pending.append(buffer, static_cast<size_t>(n));
    }
}

bool GameProcess::readUntil(const std::function<bool(const std::string& line)>& wanted) {
    std::string line;
    while (readLine(line))
        if (wanted(line)) return true;
    return false;
}

int GameProcess::finish() {
    // Reading to the end comes first, since a child blocked on a full pipe would never exit.
    readUntil([](const std::string&) { return false; });
    if (m_pid <= 0) return -1;
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_pid = -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // SIGKILL is 9, so a killed run gives 137.
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

void GameProcess::kill() {
    if (m_pid > 0) ::kill(m_pid, SIGKILL);
}

void GameProcess::freeze() {
    if (m_pid > 0) ::kill(m_pid, SIGSTOP);
}

void GameProcess::thaw() {
    if (m_pid > 0) ::kill(m_pid, SIGCONT);
}

std::string GameProcess::log() const {
    std::string text;
    for (const std::string& line : m_lines) text += line + "\n";
    return text;
}

std::vector<std::string> gameArguments(const std::string& resources, const std::string& data,
                                       const std::string& out, const std::vector<std::string>& more) {
    std::vector<std::string> arguments = {"--no-render", "--fixed-step", "--ads", "hidden", "--resources",
                                          resources,     "--data-dir",   data,    "--out",  out};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

std::string builtContentPack() {
    return std::string(VELMORA_BUILD_DIR) + "/content/";
}

} // namespace vt
