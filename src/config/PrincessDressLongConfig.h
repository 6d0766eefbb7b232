// Long dresses of each princess, keyed "<princess folder>:DressLong<item, 3 digits>" for
// items 1 to 15: the number of the dress picture the item shows.
#pragma once

#include <string>

#include "config/ConfigDataTemplate.h"

struct PrincessDressLongConfig : ConfigDataTemplate<PrincessDressLongConfig> {
    std::string key;
    int pictureNo = 0;

    static void InitData();
};
