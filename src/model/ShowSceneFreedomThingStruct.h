// One freely placed thing of a show scene: an object, the prince or the princess, as it is
// kept between scenes and written to the store. A plain record, copied by value.
#pragma once

#include <string>

struct ShowSceneFreedomThingStruct {
    ShowSceneFreedomThingStruct() = default;
    ShowSceneFreedomThingStruct(const ShowSceneFreedomThingStruct&) = default;
    ShowSceneFreedomThingStruct& operator=(const ShowSceneFreedomThingStruct&) = default;
    ~ShowSceneFreedomThingStruct() = default;

    // The object's picture; empty for the prince and the princess.
    std::string picture;
    // The object's item index, the prince's index or the princess number.
    float tag = 0;
    bool present = false;
    // Position in the layout's coordinates.
    float x = 0;
    float y = 0;
    // Negative when mirrored.
    float scaleX = 1;
    int zOrder = 0;
};
