// PropertyList: libplist trees converted to and from Value trees.
#include "engine/io/PropertyList.h"

#include <plist/plist.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "engine/base/Base64.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace ve {

namespace {

// Converts XML property lists to Value trees and back, with libplist doing the parsing and
// printing. Reading passes the bytes through parsePropertyList(), which screens them, has the
// library build its tree and lets toValue() copy that recursively. Writing runs the other way,
// from fromValue() through XML text to a file. The two directions are not mirror images: dates and
// binary data become strings on reading and are written as strings, and a null value is written as
// an empty string.
const char* const kTag = "PropertyList";
// Deeper trees are refused rather than risking the stack on hostile files.
const int kMaxDepth = 256;
// Dates count from 2001-01-01; the Unix epoch is this many seconds earlier.
const int64_t kDateEpochOffset = 978307200;

// Lets a unique_ptr own a library tree. Freeing the root frees its children too, so only roots may
// be held this way.
struct PlistDeleter {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistTree = std::unique_ptr<void, PlistDeleter>;

std::string isoDate(plist_t node) {
    int32_t seconds = 0, micros = 0;
    plist_get_date_val(node, &seconds, &micros);
    // The 64-bit offset widens the sum, so a 32-bit second count cannot overflow. A count of 0
    // gives 2001-01-01T00:00:00Z; fractions of a second are dropped.
    time_t unixTime = static_cast<time_t>(seconds + kDateEpochOffset);
    std::tm parts{};
    gmtime_r(&unixTime, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

// Takes over a string the library allocated: copies it, frees it, and turns null into an empty
// string.
std::string takeString(char* text) {
    std::string out = text ? text : "";
    std::free(text);
    return out;
}

// Returns false only for excessive depth, which the caller's log message relies on. Node types
// without a counterpart become a null Value instead of failing.
bool toValue(plist_t node, Value& out, int depth) {
    // The root is at depth 0, so depth 256 is still converted and 257 is refused.
    if (depth > kMaxDepth) return false;
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t flag = 0;
        plist_get_bool_val(node, &flag);
        out = Value(flag != 0);
        return true;
    }
    case PLIST_UINT:
    case PLIST_UID: {
        uint64_t raw = 0;
        if (plist_get_node_type(node) == PLIST_UINT)
            plist_get_uint_val(node, &raw);
        else
            plist_get_uid_val(node, &raw);
        // Negative integers arrive in two's complement.
        int64_t number = static_cast<int64_t>(raw);
        // Numbers outside int's range become doubles: 3000000000 arrives as 3000000000.0. Beyond
        // 2^53 a double may not hold the exact integer.
        if (number >= INT_MIN && number <= INT_MAX)
            out = Value(static_cast<int>(number));
        else
            out = Value(static_cast<double>(number));
        return true;
    }
    case PLIST_REAL: {
        double number = 0.0;
        plist_get_real_val(node, &number);
        out = Value(number);
        return true;
    }
    case PLIST_STRING: {
        // The pointer form, because the copying getter aborts on strings holding a zero byte.
        uint64_t length = 0;
        const char* text = plist_get_string_ptr(node, &length);
        out = Value(text ? std::string(text, length) : std::string());
        return true;
    }
    case PLIST_DATE: out = Value(isoDate(node)); return true;
    case PLIST_DATA: {
        char* bytes = nullptr;
        uint64_t size = 0;
        // The library hands over an allocated copy, which is freed once its Base64 text has been
        // made.
        plist_get_data_val(node, &bytes, &size);
        out = Value(encodeBase64(bytes, static_cast<size_t>(size)));
        std::free(bytes);
        return true;
    }
    case PLIST_ARRAY: {
        ValueList list;
        uint32_t count = plist_array_get_size(node);
        list.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            Value item;
            if (!toValue(plist_array_get_item(node, i), item, depth + 1)) return false;
            list.push_back(std::move(item));
        }
        out = Value(std::move(list));
        return true;
    }
    case PLIST_DICT: {
        ValueDict dict;
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(node, &iter);
        bool ok = true;
        while (ok) {
            char* key = nullptr;
            plist_t item = nullptr;
            plist_dict_next_item(node, iter, &key, &item);
            // A null item marks the end of the dictionary.
            if (!item) {
                std::free(key);
                break;
            }
            Value converted;
            ok = toValue(item, converted, depth + 1);
            // The key is taken even when the item failed, so it is freed before the loop stops.
            dict[takeString(key)] = std::move(converted);
        }
        // Freed ahead of the check below, so that both outcomes release the iterator.
        std::free(iter);
        if (!ok) return false;
        out = Value(std::move(dict));
        return true;
    }
    default: out = Value(); return true;
    }
}

plist_t fromValue(const Value& value) {
    switch (value.getType()) {
    case Value::Type::Bool: return plist_new_bool(value.asBool() ? 1 : 0);
    // Widening through int64_t copies the sign into the upper half: -1 becomes 64 one bits, the
    // two's complement form that toValue() also expects.
    case Value::Type::Int: return plist_new_uint(static_cast<uint64_t>(static_cast<int64_t>(value.asInt())));
    case Value::Type::Float:
    case Value::Type::Double: return plist_new_real(value.asDouble());
    case Value::Type::String: return plist_new_string(value.asString().c_str());
    case Value::Type::List: {
        plist_t array = plist_new_array();
        // The array takes ownership of each appended node, so the caller has only the root to
        // free.
        for (const auto& item : value.asValueList()) plist_array_append_item(array, fromValue(item));
        return array;
    }
    case Value::Type::Dict: {
        plist_t dict = plist_new_dict();
        const ValueDict& source = value.asValueDict();
        std::vector<const std::string*> keys;
        for (const auto& entry : source) keys.push_back(&entry.first);
        // Sorting makes the output independent of the container's own order, so equal dictionaries
        // are built in the same key order. Pointers spare copying the keys.
        std::sort(keys.begin(), keys.end(), [](const std::string* a, const std::string* b) { return *a < *b; });
        for (const std::string* key : keys) plist_dict_set_item(dict, key->c_str(), fromValue(source.at(*key)));
        return dict;
    }
    case Value::Type::Null: break;
    }
    return plist_new_string("");
}

} // namespace

// On every false return `out` is a null Value, never a partly converted tree.
bool parsePropertyList(const uint8_t* bytes, size_t size, Value& out, const std::string& source) {
    const char* name = source.empty() ? "(bytes)" : source.c_str();
    out = Value();
    // The upper limit is there because the parser takes a 32-bit length, to which a larger size
    // would be cut.
    if (!bytes || size < 8 || size > UINT32_MAX) {
        VE_LOGW(kTag, "%s: not a property list (%zu bytes)", name, size);
        return false;
    }
    // Only XML is read: the binary form lets keys hold zero bytes, which the parser's key
    // getter aborts on, and XML itself cannot hold a zero byte at all.
    if (size >= 6 && std::memcmp(bytes, "bplist", 6) == 0) {
        VE_LOGW(kTag, "%s: binary property lists are not read", name);
        return false;
    }
    if (std::memchr(bytes, 0, size)) {
        VE_LOGW(kTag, "%s: malformed property list (zero byte)", name);
        return false;
    }
    plist_t root = nullptr;
    plist_from_xml(reinterpret_cast<const char*>(bytes), static_cast<uint32_t>(size), &root);
    // Owns the tree from here on, so each return below frees it.
    PlistTree tree(root);
    if (!root) {
        VE_LOGW(kTag, "%s: malformed property list", name);
        return false;
    }
    if (!toValue(root, out, 0)) {
        VE_LOGW(kTag, "%s: property list nested deeper than %d levels", name, kMaxDepth);
        out = Value();
        return false;
    }
    return true;
}

// Failure gives an empty dictionary, which the caller cannot tell from a valid empty one except by
// the log.
ValueDict readPropertyListFromData(const uint8_t* bytes, size_t size, const std::string& source) {
    Value root;
    if (!parsePropertyList(bytes, size, root, source)) return ValueDict();
    if (root.getType() != Value::Type::Dict) {
        VE_LOGW(kTag, "%s: the property list is not a dictionary", source.empty() ? "(bytes)" : source.c_str());
        return ValueDict();
    }
    return std::move(root.asValueDict());
}

ValueDict readPropertyList(const std::string& path) {
    Data data = FileUtils::getInstance()->getDataFromFile(path);
    if (data.isNull()) {
        VE_LOGW(kTag, "%s: no property list there", path.c_str());
        return ValueDict();
    }
    return readPropertyListFromData(data.getBytes(), data.getSize(), path);
}

std::string propertyListToXml(const ValueDict& dict) {
    // The tree is built from a temporary Value, but keeps its own copies of the strings and so
    // outlives it.
    PlistTree tree(fromValue(Value(dict)));
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(static_cast<plist_t>(tree.get()), &xml, &length);
    std::string text = xml ? std::string(xml, length) : std::string();
    // The text came from the library's allocator and goes back through the library's own function,
    // after it has been copied.
    plist_to_xml_free(xml);
    return text;
}

// The whole text is built in memory before the write starts.
bool writePropertyList(const ValueDict& dict, const std::string& path) {
    return FileUtils::getInstance()->writeStringToFile(propertyListToXml(dict), path);
}

} // namespace ve
