// The long dresses in the order the selection panel shows them.
#include "config/PrincessDressLongConfig.h"

#include <cstdio>
#include <vector>

void PrincessDressLongConfig::InitData() {
    // The lists are the same for every language, but a language switch still frees and rebuilds
    // the rows.
    if (!beginLoad()) return;
    auto addPrincess = [](const char* folder, const std::vector<int>& pictures) {
        for (size_t i = 0; i < pictures.size(); ++i) {
            char key[64];
            // Items count from 1 and the vector from 0: pictures[0] of 01_princessNormal is 7, so
            // "01_princessNormal:DressLong001" shows picture 7.
            std::snprintf(key, sizeof key, "%s:DressLong%03i", folder, static_cast<int>(i + 1));
            auto* row = new PrincessDressLongConfig();
            row->key = key;
            row->pictureNo = pictures[i];
            addRow(row);
        }
    };
    addPrincess("01_princessNormal", {7, 10, 2, 3, 4, 5, 1, 9, 8, 14, 6, 11, 15, 13, 12});
    addPrincess("03_princessSnow", {7, 1, 2, 4, 6, 5, 9, 3, 8, 12, 10, 11, 15, 14, 13});
    addPrincess("04_princessFairy", {9, 13, 2, 4, 5, 6, 12, 8, 7, 15, 11, 1, 3, 14, 10});
}
