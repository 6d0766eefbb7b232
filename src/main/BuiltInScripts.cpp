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

// Times on the fixed step: the splash 3 s; the title's flower, logo and play button; the loading
// screen; the selection scene's one-second wait and two-second pan; a slide takes 2/3 s.
std::string tourScript() {
    return "# the tour: the splash, the welcome scene, every princess's page, a photograph\n"
           "wait 1\n"
           "shot 01-splash\n"
           "wait 5.5\n"
           "shot 02-welcome\n"
           "tap 681 110          # play\n"
           "wait 9\n"
           "shot 03-select-princess1\n"
           "drag 1000 400 300 400 0.3\n"
           "wait 1\n"
           "shot 04-select-princess4\n"
           "drag 1000 400 300 400 0.3\n"
           "wait 1\n"
           "shot 05-select-princess3\n"
           "tap 60 708           # the menu\n"
           "wait 0.5\n"
           "tap 60 490           # its camera\n"
           "wait 1.5\n"
           "shot 06-photograph\n"
           "tap 901 143          # into the album\n"
           "wait 0.5\n"
           "tap 1121 690         # close\n"
           "wait 1.5\n"
           "tap 1190 110         # enter\n"
           "wait 0.5\n"
           "shot 07-enter\n"
           "wait 3\n"
           "shot 08-after-enter\n";
}

} // namespace vm
