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
    return g_princessFolderNames[princess - 1];
}

bool isPlayablePrincess(int princess) {
    return princess == 1 || princess == 3 || princess == 4;
}
