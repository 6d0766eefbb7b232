// What velmora_bench does when it runs as its own child (`velmora_bench --child MODE ARGS`),
// each writing its results to a file (ChildProcess.h) and returning the exit code.
#pragma once

#include <string>

namespace vb {

// The least a start of the game can be: the same headless EGL surface made and one cleared
// frame presented, then the peak resident memory of that.
int runStartupFloor(const std::string& resultFile);
// Plays the tour headless with fixed steps (without its contact sheet) while sampling the
// resident memory and the bytes of live textures, and measures the show scene on the way
// (update and frame against a plain GL replay of the frame's draw calls).
int runTourChild(const std::string& resultFile, const std::string& scratch);

} // namespace vb
