// Hair items of each princess, keyed "<princess folder>:Hair<item, 3 digits>" from item 1:
// the picture set the item shows and the hairstyle (skeleton skin) it uses.
#pragma once

#include <string>

#include "config/ConfigDataTemplate.h"

struct PrincessHairConfig : ConfigDataTemplate<PrincessHairConfig> {
    std::string key;
    int pictureSet = 0;
    int hairStyle = 0;

    static void InitData();
};
