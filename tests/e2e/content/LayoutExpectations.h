// What the scenes look up in each layout of the pack: node names and the kind each must be.
// Shared by the file-level checks and the checks through the game's own layout reader.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vt {

enum class Kind { Sprite, Layer, Skeleton, Particle, Label, Other };

// The kind of a version-2 "ctype".
Kind kindOf(const std::string& ctype);

struct Expected {
    std::string name;
    Kind kind;
};

// "game/json/<base>.json" for princess 1, "game/json/<base>_NN.json" for the others.
std::string layoutOf(const char* base, int princess);

// Every layout of the pack with the nodes its scene looks up.
std::vector<std::pair<std::string, std::vector<Expected>>> expectations();

} // namespace vt
