// The keyed table whose rows come from an XML table file (see XmlTable). Same storage, key
// lookup and reload rule as ConfigDataTemplate; only the loading differs:
//
//     void InitModelState::InitData() {
//         if (!beginLoad()) return;
//         addRowsFromXml("configXml/InitModelState.xml", [](const XmlTableAttributes& row) {...});
//     }
#pragma once

#include <string>

#include "config/ConfigDataTemplate.h"
#include "config/XmlTable.h"

template <typename T> class ConfigDataTemplateXml : public ConfigDataTemplate<T> {
protected:
    // Parses the file and adds one row per XML row, in ascending XML key order. `makeRow`
    // turns an XML row into a new row record, or returns null to skip it. A missing or
    // malformed file adds nothing.
    template <typename MakeRow> static void addRowsFromXml(const std::string& path, MakeRow makeRow) {
        XmlTable table;
        table.parse(path);
        for (const auto& entry : table.queryAttributes())
            ConfigDataTemplate<T>::addRow(makeRow(*entry.second));
    }
};
