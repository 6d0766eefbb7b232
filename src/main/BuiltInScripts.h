// The autoplay scripts velmora carries: what a headless run plays when no script is given,
// and the tour.
#pragma once

#include <string>

namespace vm {

// The game's start: the splash, and what follows it once the splash is over.
std::string startScript();
// The tour of the game: src/main/tour.txt, compiled in by the build.
std::string tourScript();

} // namespace vm
