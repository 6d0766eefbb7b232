// velmora: the desktop entry point. Parses the command line, then runs the game.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/io/KeyValueStore.h"
#include "main/CommandLine.h"
#include "main/Shell.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    vm::ParseResult parsed = vm::parseCommandLine(args);
    if (!parsed.ok) {
        std::fprintf(stderr, "velmora: %s\n\n%s", parsed.error.c_str(), vm::usageText().c_str());
        return vm::kExitBadScript;
    }
    const vm::Options& options = parsed.options;
    if (options.help) {
        std::fputs(vm::usageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("Velmora Dream %s\n", VELMORA_VERSION);
        return 0;
    }
    // A second game started on the same data folder plays with a store in memory and leaves
    // the first one's file alone.
    ve::KeyValueStore::setOneProcessPerFile(true);
    return vm::runShell(options);
}
