// Reader of the XML table files: a root element "XML_TABLE" whose every child element is one
// row, one attribute per column, the first attribute being the row's key. Rows are kept in
// ascending key order; the first row with a given key wins.
#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "config/XmlTableAttributes.h"

class XmlTable {
public:
    using RowMap = std::map<std::string, XmlTableAttributes*>;

    XmlTable() = default;
    ~XmlTable();
    XmlTable(const XmlTable&) = delete;
    XmlTable& operator=(const XmlTable&) = delete;

    // Reads the file through the engine's search paths and adds its rows. Returns false (and
    // adds nothing) when the file is missing, empty, malformed or has no "XML_TABLE".
    bool parse(const std::string& path);
    // The same on text already in memory; `name` only labels log lines.
    bool parseText(const char* data, size_t size, const std::string& name = "<memory>");

    const RowMap& queryAttributes() const { return m_rows; }
    // The row with that key, or null. The table keeps ownership.
    XmlTableAttributes* queryAttribute(const std::string& key) const;
    int getRowCount() const { return m_rowCount; }

private:
    RowMap m_rows;
    int m_rowCount = 0;
};
