// Columns "Key" and "Text".
#include "config/MessageTemplate.h"

#include "engine/base/Log.h"

std::string MessageTemplate::fileForLanguage(const std::string& languageName) {
    if (languageName == "Korean") return "configXml/MessageTemplate_Korean.xml";
    return "configXml/MessageTemplate.xml";
}

void MessageTemplate::InitData() {
    if (!beginLoad()) return;
    addRowsFromXml(fileForLanguage(lastLoadLanguage), [](const XmlTableAttributes& xml) -> MessageTemplate* {
        // A row without a "Key" could only ever be found under "", which no caller asks for.
        if (xml.convertToString("Key").empty()) {
            VE_LOGW("MessageTemplate", "row without Key skipped");
            return nullptr;
        }
        auto* row = new MessageTemplate();
        row->key = xml.convertToString("Key");
        row->text = xml.convertToString("Text");
        return row;
    });
}
