// What `velmora` does with its parsed options: sets up files, clock, language and host,
// reads the autoplay script, makes the view (a window, else headless, else none), and runs
// the application's frames. A library function, so tests can play the shell end to end.
#pragma once

#include <string>

#include "main/CommandLine.h"

namespace ve {
class Application;
}

namespace vm {

// Exit codes of the run.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitBadScript = 2;

// Which script a run plays: the --autoplay file, the tour, the start script when headless
// (or not drawing) without either, else none (empty text, ok). `error` is set and false
// returned when the file cannot be read.
bool chooseScript(const Options& options, std::string& text, std::string& source, std::string& error);

// `app` null: the game.
int runShell(const Options& options, ve::Application* app = nullptr);

} // namespace vm
