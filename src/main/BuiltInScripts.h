// The autoplay scripts velmora carries: what a headless run plays when no script is given,
// and the tour.
#pragma once

#include <string>

namespace vm {

// The game's start: the splash, and what follows it once the splash is over.
std::string startScript();
// The tour of the game. For now it plays what exists: the splash and what follows it.
std::string tourScript();

} // namespace vm
