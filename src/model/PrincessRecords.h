// What each princess (1, 3 and 4) keeps for the whole process: her look and her show scene
// (decorations, objects, prince, her own placement). Scenes copy into these records when
// they are left and out of them when they are built; the store only ever mirrors them.
#pragma once

#include "model/SavedText.h"
#include "model/ShowSceneFreedomThingStruct.h"

struct PrincessRecords {
    bool decorations[SavedText::kDecorationCount] = {};
    ShowSceneFreedomThingStruct objects[SavedText::kObjectCount];
    ShowSceneFreedomThingStruct prince;
    ShowSceneFreedomThingStruct princess;

    // The records of princess 1, 3 or 4; null for any other number.
    static PrincessRecords* forPrincess(int princess);
    // The three digits that end her store keys ("001"); empty for any other number.
    static const char* keySuffix(int princess);
};
