// The game's short texts: the reset question, the decoration limit notice, dialog buttons and
// the prince's speech bubbles ("PrinceTalk001" to "PrinceTalk008"). One set for every language.
#pragma once

#include <string>

#include "config/ConfigDataTemplate.h"

struct PrincessTalk : ConfigDataTemplate<PrincessTalk> {
    std::string key;
    std::string text;

    static void InitData();
};
