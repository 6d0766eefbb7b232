// Application settings keyed "Google:<NAME>": the app's identifiers and store addresses, the
// banner unit and the e-mail field layouts. Identifiers and addresses are deployment values
// read from "configXml/Deployment.xml" (docs/configuration.md); the texts are fixed.
#pragma once

#include <string>

#include "config/ConfigDataTemplate.h"

struct CommonTemplate : ConfigDataTemplate<CommonTemplate> {
    std::string key;
    std::string value;

    static void InitData();

    // Where the deployment values come from, through the search paths.
    static const char* const kDeploymentFile;
};
