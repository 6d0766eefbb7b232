/*
 * Holds the shared name tables and the current selection, and maps princess numbers to folders and
 * record slots. The folder lookup accepts 1 to 4 while the slot lookup skips 2, so having a folder
 * does not make a princess playable.
 */
#include "model/ModelState.h"

#include "engine/base/Log.h"

const char* const g_modelCategoryNames[kModelCategoryCount] = {
    "eyeBrow", "eye",        "eyeShadow", "mascara",  "lip",       "hair",       "tiara",
    "veil",    "earings",    "necklace",  "bracelet", "dressLong", "dressShort", "shoe",
    "bouquet", "decoration", "object",    "music",    "prince",    "particle",
};

const char* const g_princessFolderNames[4] = {"01_princessNormal", "02_princessFish", "03_princessSnow",
                                              "04_princessFairy"};

int g_selectPrincess = 1;
bool g_isTestModelAni = false;

std::string princessFolderName(int princess) {
    if (princess < 1 || princess > 4) {
        VE_LOGD("WJUtils", "%s: no princess %d", "princessFolderName", princess);
        return "";
    }
    // Princess numbers start at 1 and the table at 0: princess 3 reads entry 2, "03_princessSnow".
    return g_princessFolderNames[princess - 1];
}

bool isPlayablePrincess(int princess) {
    return playablePrincessSlot(princess) >= 0;
}

int playablePrincessSlot(int princess) {
    switch (princess) {
    case 1:
        return 0;
    case 3:
        return 1;
    case 4:
        return 2;
    default:
        return -1;
    }
}
