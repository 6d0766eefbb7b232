// XML table reading on tinyxml2: entities are decoded ("&amp;" is "&") and white space inside
// values is kept as written.
#include "config/XmlTable.h"

#include <tinyxml2.h>

#include "engine/base/Log.h"
#include "engine/io/Data.h"
#include "engine/io/FileUtils.h"

static const char* kTag = "XmlTable";

XmlTable::~XmlTable() {
    // The map holds plain pointers, so the table frees the rows itself; pointers handed out by
    // queryAttribute() end with it.
    for (auto& entry : m_rows) delete entry.second;
}

bool XmlTable::parse(const std::string& path) {
    ve::Data data = ve::FileUtils::getInstance()->getDataFromFile(path);
    if (data.isNull() || data.getSize() == 0) {
        VE_LOGW(kTag, "%s: missing or empty, table left empty", path.c_str());
        return false;
    }
    // The path is passed on only as the name shown in log messages.
    return parseText(reinterpret_cast<const char*>(data.getBytes()), data.getSize(), path);
}

bool XmlTable::parseText(const char* data, size_t size, const std::string& name) {
    if (!data || size == 0) return false;
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.Parse(data, size) != tinyxml2::XML_SUCCESS) {
        VE_LOGW(kTag, "%s: not valid XML (%s), table left empty", name.c_str(), document.ErrorStr());
        return false;
    }
    const tinyxml2::XMLElement* root = document.FirstChildElement("XML_TABLE");
    if (!root) {
        VE_LOGW(kTag, "%s: no XML_TABLE element, table left empty", name.c_str());
        return false;
    }
    // Every child element counts as a row, whatever its tag name.
    for (const tinyxml2::XMLElement* row = root->FirstChildElement(); row; row = row->NextSiblingElement()) {
        const tinyxml2::XMLAttribute* first = row->FirstAttribute();
        // A row without attributes has no key to be found by; it is skipped.
        if (!first) {
            VE_LOGW(kTag, "%s: row <%s> on line %d has no attributes, skipped", name.c_str(), row->Name(),
                    row->GetLineNum());
            continue;
        }
        // The key is the value of the first attribute, whatever that attribute is called, so
        // column order matters: Key="A" StateNo="3" is filed under "A", but with the two swapped
        // it would be filed under "3".
        std::string key = first->Value();
        // Checking before the allocation means a duplicate row leaves nothing to free.
        if (m_rows.count(key)) continue; // the first row with a key wins
        auto* attributes = new XmlTableAttributes();
        // Starts at the first attribute again so that the key column can also be read by name from
        // the row.
        for (const tinyxml2::XMLAttribute* a = first; a; a = a->Next())
            attributes->set(a->Name(), a->Value());
        m_rows.emplace(key, attributes);
        ++m_rowCount;
    }
    // A table without usable rows still counts as success; false is kept for missing input,
    // invalid XML or a missing root element.
    return true;
}

// Returns null for an unknown key; the row stays owned by the table.
XmlTableAttributes* XmlTable::queryAttribute(const std::string& key) const {
    auto it = m_rows.find(key);
    return it == m_rows.end() ? nullptr : it->second;
}
