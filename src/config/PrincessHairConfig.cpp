// The hair items in the order the selection panel shows them.
#include "config/PrincessHairConfig.h"

#include <cstdio>
#include <utility>
#include <vector>

using HairItems = std::vector<std::pair<int, int>>; // (picture set, hairstyle) per item

void PrincessHairConfig::InitData() {
    if (!beginLoad()) return;
    auto addPrincess = [](const char* folder, const HairItems& items) {
        for (size_t i = 0; i < items.size(); ++i) {
            char key[64];
            // The key comes from the position alone: the first pair of 01_princessNormal, {10, 5},
            // becomes "01_princessNormal:Hair001" with picture set 10 and hairstyle 5.
            std::snprintf(key, sizeof key, "%s:Hair%03i", folder, static_cast<int>(i + 1));
            auto* row = new PrincessHairConfig();
            row->key = key;
            row->pictureSet = items[i].first;
            row->hairStyle = items[i].second;
            addRow(row);
        }
    };
    // clang-format off
    addPrincess("01_princessNormal", {{10, 5}, {5, 5}, {15, 5}, {4, 4}, {9, 4}, {14, 4}, {1, 1}, {11, 1},
                                      {6, 1}, {7, 2}, {2, 2}, {12, 2}, {8, 3}, {13, 3}, {3, 3}});
    // This princess has 18 items and six hairstyles, the other two 15 items and five. The style
    // follows from the set number, wrapping after the last style: here set 13 gives (13 - 1) % 6 +
    // 1 = 1, while with five styles set 13 gives 3.
    addPrincess("03_princessSnow", {{7, 1}, {13, 1}, {1, 1}, {8, 2}, {14, 2}, {2, 2}, {5, 5}, {17, 5}, {11, 5},
                                    {10, 4}, {16, 4}, {4, 4}, {9, 3}, {15, 3}, {3, 3}, {12, 6}, {18, 6}, {6, 6}});
    addPrincess("04_princessFairy", {{13, 3}, {3, 3}, {8, 3}, {7, 2}, {12, 2}, {2, 2}, {1, 1}, {11, 1},
                                     {6, 1}, {9, 4}, {14, 4}, {4, 4}, {10, 5}, {15, 5}, {5, 5}});
    // clang-format on
}
