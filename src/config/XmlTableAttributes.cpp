// Conversions of XML table values, following the C library's leading-number rules.
#include "config/XmlTableAttributes.h"

#include "wj/utils/NumberText.h"

// A missing attribute and one stored as "" give the same result here; only has() tells them apart.
std::string XmlTableAttributes::convertToString(const std::string& name) const {
    auto it = m_values.find(name);
    return it == m_values.end() ? std::string() : it->second;
}

int XmlTableAttributes::convertToInt(const std::string& name) const {
    std::string value = convertToString(name);
    if (value.empty()) return 0;
    return leadingInt(value.c_str());
}

float XmlTableAttributes::convertToFloat(const std::string& name) const {
    std::string value = convertToString(name);
    if (value.empty()) return 0.0f;
    return leadingFloat(value.c_str());
}

// The text is compared only when the leading integer is 0, so "2" and "-1" are true by number,
// "true" by text, while "0", "TRUE" and "yes" are false.
bool XmlTableAttributes::convertToBool(const std::string& name) const {
    if (convertToInt(name) != 0) return true;
    return convertToString(name) == "true";
}
