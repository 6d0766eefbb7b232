// One row of an XML table: its attributes by name, with the conversions the tables use.
// A missing attribute reads as "", 0, 0.0 and false.
#pragma once

#include <map>
#include <string>

class XmlTableAttributes {
public:
    std::map<std::string, std::string>& values() { return m_values; }
    const std::map<std::string, std::string>& values() const { return m_values; }

    void set(const std::string& name, const std::string& value) { m_values[name] = value; }
    bool has(const std::string& name) const { return m_values.count(name) > 0; }

    std::string convertToString(const std::string& name) const;
    // The leading decimal integer of the value ("12ab" gives 12, "ab" gives 0); values beyond
    // the int range saturate instead of overflowing.
    int convertToInt(const std::string& name) const;
    // The leading floating-point number of the value ("0.5" gives 0.5, "x" gives 0).
    float convertToFloat(const std::string& name) const;
    // True for a non-zero integer, else only for exactly "true".
    bool convertToBool(const std::string& name) const;

private:
    std::map<std::string, std::string> m_values;
};
