// XML property lists read into Value trees, and dictionaries written back as XML property
// lists. Binary property lists are refused with a log line.
//
// Dictionaries, arrays, strings, integers (Int, or Double beyond 32 bits), reals (Double)
// and booleans map to their Value kinds; dates become ISO 8601 text ("2024-05-01T10:00:00Z")
// and data becomes its base64 text. A missing or malformed file gives an empty dictionary
// and a log line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Value.h"

namespace ve {

// Reads through FileUtils (search paths and delegate). The root must be a dictionary.
ValueDict readPropertyList(const std::string& path);
ValueDict readPropertyListFromData(const uint8_t* bytes, size_t size, const std::string& source = "");
// Any root kind (a dictionary, an array, ...); false and a log line when malformed.
bool parsePropertyList(const uint8_t* bytes, size_t size, Value& out, const std::string& source = "");

// XML text of the dictionary, keys sorted so the same content always gives the same text.
// Null values are written as empty strings (property lists have no null).
std::string propertyListToXml(const ValueDict& dict);
// Atomic write (FileUtils::writeStringToFile).
bool writePropertyList(const ValueDict& dict, const std::string& path);

} // namespace ve
