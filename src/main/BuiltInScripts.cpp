#include "main/BuiltInScripts.h"

namespace vm {

// The splash stays three seconds; the last shot comes half a second after it.
std::string startScript() {
    return "# the game's start: the splash, then what follows it\n"
           "wait 1\n"
           "shot splash\n"
           "wait 2.5\n"
           "shot start\n";
}

std::string tourScript() {
    return "# the tour: the splash, then what follows it\n"
           "wait 1\n"
           "shot 01-splash\n"
           "wait 2.5\n"
           "shot 02-after-splash\n";
}

} // namespace vm
