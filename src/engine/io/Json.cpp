// Json: parsing with clear errors and the shared lenient readers.
#include "engine/io/Json.h"

#include <rapidjson/error/en.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace ve {
namespace json {

namespace {

// Turns JSON bytes into a RapidJSON document and reads values out of it. The parse overloads and
// parseFile end in the parse that takes a pointer and a size, which deals with empty input, the
// byte-order mark and errors. Reading takes two steps: member finds a key or gives null, and a
// conversion such as asInt turns that null into the caller's default, so lookups can be chained
// without checks in between. Nodes handed out point into the document, so it must outlive them.
const char* const kTag = "Json";

// Folds only A to Z, whatever the locale, so "Width" equals "WIDTH" while bytes of non-ASCII
// letters must match exactly.
bool equalsIgnoringCase(const char* a, size_t aLength, const char* b, size_t bLength) {
    if (aLength != bLength) return false;
    for (size_t i = 0; i < aLength; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Drops the fraction and clamps to the range of Int: for int, -2.9 gives -2 and 3000000000.0 gives
// 2147483647. The limits are tested before the cast because casting an out-of-range double is
// undefined.
template <typename Int> Int truncateToInt(double number, Int fallback) {
    if (std::isnan(number)) return fallback;
    double whole = std::trunc(number);
    // The largest int64_t rounds up to 2^63 as a double, so the test must be >= to keep 2^63
    // itself away from the cast.
    if (whole >= static_cast<double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
    if (whole <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
    return static_cast<Int>(whole);
}

} // namespace

std::unique_ptr<Document> parse(const char* bytes, size_t size, const std::string& source) {
    const char* name = source.empty() ? "(bytes)" : source.c_str();
    if (!bytes || size == 0) {
        VE_LOGW(kTag, "%s: empty document", name);
        return nullptr;
    }
    size_t skipped = 0;
    if (size >= 3 && std::memcmp(bytes, "\xEF\xBB\xBF", 3) == 0) skipped = 3;
    auto document = std::make_unique<Document>();
    // Iterative parsing: a hostile file nested a million levels deep must not exhaust the stack.
    document->Parse<rapidjson::kParseIterativeFlag>(bytes + skipped, size - skipped);
    if (document->HasParseError()) {
        // The parser counts from after the mark, so its length is added back: an error at 10 is
        // logged as 13 when a mark was skipped.
        VE_LOGW(kTag, "%s: parse error at offset %zu: %s", name, document->GetErrorOffset() + skipped,
                rapidjson::GetParseError_En(document->GetParseError()));
        return nullptr;
    }
    return document;
}

std::unique_ptr<Document> parse(const Data& data, const std::string& source) {
    return parse(reinterpret_cast<const char*>(data.getBytes()), data.getSize(), source);
}

std::unique_ptr<Document> parse(const std::string& text, const std::string& source) {
    return parse(text.data(), text.size(), source);
}

std::unique_ptr<Document> parseFile(const std::string& name) {
    Data data = FileUtils::getInstance()->getDataFromFile(name);
    if (data.isNull()) return nullptr;
    return parse(data, name);
}

// The exact pass runs over all members before the loose one starts. With {"Name":1,"name":2},
// "name" finds 2, while "NAME" finds 1, the first loose match.
const Value* member(const Value& object, const char* key) {
    if (!object.IsObject() || !key) return nullptr;
    size_t length = std::strlen(key);
    for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it)
        if (it->name.GetStringLength() == length && std::memcmp(it->name.GetString(), key, length) == 0)
            return &it->value;
    for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it)
        if (equalsIgnoringCase(it->name.GetString(), it->name.GetStringLength(), key, length)) return &it->value;
    return nullptr;
}

const Value* member(const Value* object, const char* key) { return object ? member(*object, key) : nullptr; }

// A member whose value is JSON null counts as present.
bool hasMember(const Value* object, const char* key) { return member(object, key) != nullptr; }

std::string asString(const Value* value, const std::string& fallback) {
    if (!value || !value->IsString()) return fallback;
    return std::string(value->GetString(), value->GetStringLength());
}

int asInt(const Value* value, int fallback) {
    if (!value || !value->IsNumber()) return fallback;
    if (value->IsInt()) return value->GetInt();
    return truncateToInt<int>(value->GetDouble(), fallback);
}

// Integers that fit are read directly, since a double is exact only up to 2^53 and would change
// 9007199254740993. Larger numbers and fractions go through the double and are clamped.
int64_t asInt64(const Value* value, int64_t fallback) {
    if (!value || !value->IsNumber()) return fallback;
    if (value->IsInt64()) return value->GetInt64();
    return truncateToInt<int64_t>(value->GetDouble(), fallback);
}

float asFloat(const Value* value, float fallback) {
    if (!value || !value->IsNumber()) return fallback;
    return static_cast<float>(value->GetDouble());
}

double asDouble(const Value* value, double fallback) {
    if (!value || !value->IsNumber()) return fallback;
    return value->GetDouble();
}

// The default serves only a missing value: the number 1 or the string "true" reads as false even
// when the default is true.
bool asBool(const Value* value, bool fallback) {
    if (!value) return fallback;
    return value->IsTrue();
}

std::string getString(const Value* object, const char* key, const std::string& fallback) {
    return asString(member(object, key), fallback);
}

int getInt(const Value* object, const char* key, int fallback) { return asInt(member(object, key), fallback); }

float getFloat(const Value* object, const char* key, float fallback) {
    return asFloat(member(object, key), fallback);
}

double getDouble(const Value* object, const char* key, double fallback) {
    return asDouble(member(object, key), fallback);
}

bool getBool(const Value* object, const char* key, bool fallback) { return asBool(member(object, key), fallback); }

const Value* itemAt(const Value* node, int index) {
    if (!node || index < 0) return nullptr;
    if (node->IsArray()) return static_cast<size_t>(index) < node->Size() ? &(*node)[index] : nullptr;
    // Members count in document order, so in {"a":5,"b":7} index 1 gives the value 7.
    if (node->IsObject()) {
        if (static_cast<size_t>(index) >= node->MemberCount()) return nullptr;
        return &(node->MemberBegin() + index)->value;
    }
    return nullptr;
}

int size(const Value* node) {
    if (!node) return 0;
    if (node->IsArray()) return static_cast<int>(node->Size());
    if (node->IsObject()) return static_cast<int>(node->MemberCount());
    return 0;
}

} // namespace json
} // namespace ve
