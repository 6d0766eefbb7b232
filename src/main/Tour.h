// What a tour run adds to an autoplay run: its shots are numbered in the order they are taken
// (01-splash, 02-welcome, ...), and at the end the contact sheet tour.png of all of them is
// written beside them and the player is told where the pictures are.
#pragma once

#include <string>
#include <vector>

namespace ve {
struct AutoplayScript;
}

namespace vm {

constexpr const char* kContactSheetName = "tour.png";

// Prefixes every shot name with its number (two digits, more once there are a hundred).
void numberTourShots(ve::AutoplayScript& script);

// Writes <outDir>/tour.png from the shots and prints where the pictures are. False (with a
// line on standard error) when the sheet cannot be made.
bool finishTour(const std::vector<std::string>& shots, const std::string& outDir);

} // namespace vm
