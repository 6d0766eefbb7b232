// Localised messages, keyed for example "snapshot:share". Korean has a file of its own
// ("configXml/MessageTemplate_Korean.xml"); every other language reads
// "configXml/MessageTemplate.xml", which a language folder on the search path may shadow.
#pragma once

#include <string>

#include "config/ConfigDataTemplateXml.h"

struct MessageTemplate : ConfigDataTemplateXml<MessageTemplate> {
    std::string key;
    std::string text;

    static void InitData();
    // The file read for a language name.
    static std::string fileForLanguage(const std::string& languageName);
};
