// Columns "Key" and "StateNo"; an empty state reads as 0.
#include "config/InitModelState.h"

#include "engine/base/Log.h"

void InitModelState::InitData() {
    if (!beginLoad()) return;
    addRowsFromXml("configXml/InitModelState.xml", [](const XmlTableAttributes& xml) -> InitModelState* {
        // A row without a "Key" could only ever be found under "", which no caller asks for.
        if (xml.convertToString("Key").empty()) {
            VE_LOGW("InitModelState", "row without Key skipped");
            return nullptr;
        }
        auto* row = new InitModelState();
        row->key = xml.convertToString("Key");
        row->stateNo = xml.convertToInt("StateNo");
        return row;
    });
}
