// The short dresses in the order the selection panel shows them.
#include "config/PrincessDressShortConfig.h"

#include <cstdio>
#include <vector>

void PrincessDressShortConfig::InitData() {
    if (!beginLoad()) return;
    auto addPrincess = [](const char* folder, const std::vector<int>& pictures) {
        for (size_t i = 0; i < pictures.size(); ++i) {
            char key[64];
            // Zero padding keeps the table's byte-wise key order equal to the item order;
            // unpadded, item 10 would sort before item 2.
            std::snprintf(key, sizeof key, "%s:DressShort%03i", folder, static_cast<int>(i + 1));
            auto* row = new PrincessDressShortConfig();
            row->key = key;
            row->pictureNo = pictures[i];
            addRow(row);
        }
    };
    // A picture's position is its item number, so inserting one in the middle renumbers every
    // later item.
    addPrincess("01_princessNormal", {1, 2, 3, 4, 5, 6, 7, 8, 10, 9, 11, 12, 15, 13, 14});
    addPrincess("03_princessSnow", {1, 3, 2, 4, 6, 5, 7, 8, 9, 11, 10, 12, 15, 13, 14});
    addPrincess("04_princessFairy", {4, 3, 5, 12, 6, 2, 14, 9, 7, 11, 1, 10, 13, 15, 8});
}
