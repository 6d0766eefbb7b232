// The item each part of a new princess model starts with, keyed "<princess>:<part>" (for
// example "princessSnow:hair"), read from "configXml/InitModelState.xml".
#pragma once

#include <string>

#include "config/ConfigDataTemplateXml.h"

struct InitModelState : ConfigDataTemplateXml<InitModelState> {
    std::string key;
    int stateNo = 0;

    static void InitData();
};
