// The one way the engine and the game read JSON documents (layouts, the preloader, the
// timeline, skeletons): RapidJSON underneath, with the reading rules every reader shares.
//   - object keys match without regard to ASCII letter case (an exact match wins first);
//   - an integer read of a number with a fraction truncates toward zero;
//   - a value of the wrong kind reads as the default, never as a crash.
#pragma once

#include <rapidjson/document.h>

#include <cstddef>
#include <memory>
#include <string>

#include "engine/io/Data.h"

namespace ve {
namespace json {

using Document = rapidjson::Document;
using Value = rapidjson::Value;

// Parses UTF-8 bytes (a leading byte-order mark is skipped). A parse error gives null and a
// log line naming `source`, the offset and the reason.
std::unique_ptr<Document> parse(const char* bytes, size_t size, const std::string& source = "");
std::unique_ptr<Document> parse(const Data& data, const std::string& source = "");
std::unique_ptr<Document> parse(const std::string& text, const std::string& source = "");
// Reads through FileUtils (search paths, delegate) and parses; null when missing or invalid.
std::unique_ptr<Document> parseFile(const std::string& name);

// The member of an object whose key equals `key` ignoring case; null when absent or when
// `object` is not an object.
const Value* member(const Value& object, const char* key);
const Value* member(const Value* object, const char* key);
bool hasMember(const Value* object, const char* key);

// Conversions of one value (null pointer or wrong kind → the default).
std::string asString(const Value* value, const std::string& fallback = "");
int asInt(const Value* value, int fallback = 0);
int64_t asInt64(const Value* value, int64_t fallback = 0);
float asFloat(const Value* value, float fallback = 0.0f);
double asDouble(const Value* value, double fallback = 0.0);
// JSON true → true; any other value → false; no value → the default.
bool asBool(const Value* value, bool fallback = false);

// Member reads: member(object, key) then the conversion above.
std::string getString(const Value* object, const char* key, const std::string& fallback = "");
int getInt(const Value* object, const char* key, int fallback = 0);
float getFloat(const Value* object, const char* key, float fallback = 0.0f);
double getDouble(const Value* object, const char* key, double fallback = 0.0);
bool getBool(const Value* object, const char* key, bool fallback = false);

// Item `index` (from 0) of an array, or the value of the index-th member of an object; null
// past the end, for negative indexes and for other kinds.
const Value* itemAt(const Value* node, int index);
// Items of an array or members of an object; 0 for anything else.
int size(const Value* node);

} // namespace json
} // namespace ve
