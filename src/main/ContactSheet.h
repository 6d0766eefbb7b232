// The contact sheet of a run: every screenshot, shrunk, in a grid in the order it was taken,
// each with its number in the corner, so a person sees the whole run at a glance. Read and
// written with the engine's image code.
#pragma once

#include <string>
#include <vector>

namespace vm {

struct ContactSheetLayout {
    int columns = 6;
    int shrink = 4; // each picture is this many times smaller on each side
    int gap = 8;    // points between pictures and around the sheet
};

// Writes `sheet` (a .png) from the pictures; false with the reason in `error` when there is no
// picture, one cannot be read, or the sheet cannot be written.
bool writeContactSheet(const std::vector<std::string>& pictures, const std::string& sheet, std::string& error,
                       const ContactSheetLayout& layout = ContactSheetLayout());

} // namespace vm
