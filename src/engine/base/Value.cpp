/*
 * Implements a tagged value: m_type says whether the number union, the string, the list or the
 * dictionary holds the content. Copying, moving and assigning go through copyFrom, moveFrom and
 * reset, which keep the tag and the storage in step. A List has a non-null m_list and a Dict a
 * non-null m_dict, and the comparison dereferences them on that basis. Reading converts on the fly
 * and leaves the value alone, except for the non-const asValueList and asValueDict, which can
 * change its kind.
 */
#include "engine/base/Value.h"

#include <cstdio>
#include <cstdlib>

namespace ve {

const Value Value::Null;

namespace {
// The const readers return a reference, so they need an object that outlives the call when the
// value has no list.
const ValueList& emptyList() {
    static const ValueList list;
    return list;
}
const ValueDict& emptyDict() {
    static const ValueDict dict;
    return dict;
}
// digits counts significant digits, not decimals: 0.1f widened to double is about 0.1000000015,
// and 7 digits print it as "0.1".
std::string formatNumber(double v, int digits) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, v);
    return buffer;
}
} // namespace

Value::Value() = default;
Value::Value(bool v) : m_type(Type::Bool) { m_number.b = v; }
Value::Value(int v) : m_type(Type::Int) { m_number.i = v; }
// Wider integers share the int slot, so a number must fit in int to read back unchanged.
Value::Value(unsigned int v) : m_type(Type::Int) { m_number.i = static_cast<int>(v); }
Value::Value(long v) : m_type(Type::Int) { m_number.i = static_cast<int>(v); }
Value::Value(long long v) : m_type(Type::Int) { m_number.i = static_cast<int>(v); }
Value::Value(float v) : m_type(Type::Float) { m_number.f = v; }
Value::Value(double v) : m_type(Type::Double) { m_number.d = v; }
// A null pointer gives an empty String, not a Null.
Value::Value(const char* v) : m_type(Type::String), m_string(v ? v : "") {}
Value::Value(const std::string& v) : m_type(Type::String), m_string(v) {}
Value::Value(std::string&& v) : m_type(Type::String), m_string(std::move(v)) {}
Value::Value(const ValueList& v) : m_type(Type::List), m_list(new ValueList(v)) {}
Value::Value(ValueList&& v) : m_type(Type::List), m_list(new ValueList(std::move(v))) {}
Value::Value(const ValueDict& v) : m_type(Type::Dict), m_dict(new ValueDict(v)) {}
Value::Value(ValueDict&& v) : m_type(Type::Dict), m_dict(new ValueDict(std::move(v))) {}
Value::Value(const Value& other) { copyFrom(other); }
Value::Value(Value&& other) noexcept { moveFrom(other); }
Value::~Value() = default;

Value& Value::operator=(const Value& other) {
    if (this == &other) return *this;
    // Copy first: other may live inside this value's own list or dictionary.
    Value copy(other);
    reset();
    moveFrom(copy);
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this == &other) return *this;
    // Taken out first, because other may be an element of this value's own list, which reset()
    // destroys.
    Value taken(std::move(other));
    reset();
    moveFrom(taken);
    return *this;
}

void Value::reset() {
    m_type = Type::Null;
    m_number.d = 0;
    m_string.clear();
    m_list.reset();
    m_dict.reset();
}

// Expects a freshly constructed target, since a list or dictionary already there is not cleared
// when other has none. The copy is deep: nested values are copied in turn.
void Value::copyFrom(const Value& other) {
    m_type = other.m_type;
    m_number = other.m_number;
    m_string = other.m_string;
    if (other.m_list) m_list.reset(new ValueList(*other.m_list));
    if (other.m_dict) m_dict.reset(new ValueDict(*other.m_dict));
}

void Value::moveFrom(Value& other) {
    m_type = other.m_type;
    m_number = other.m_number;
    m_string = std::move(other.m_string);
    m_list = std::move(other.m_list);
    m_dict = std::move(other.m_dict);
    // Moving the pointers out leaves other's m_type unchanged; without this reset it could be a
    // List with a null m_list.
    other.reset();
}

bool Value::asBool() const {
    switch (m_type) {
    case Type::Bool: return m_number.b;
    case Type::Int: return m_number.i != 0;
    case Type::Float: return m_number.f != 0.0f;
    case Type::Double: return m_number.d != 0.0;
    // The spelling must match exactly: "0.0" and "False" read as true.
    case Type::String: return !(m_string.empty() || m_string == "0" || m_string == "false");
    default: return false;
    }
}

int Value::asInt() const {
    switch (m_type) {
    case Type::Bool: return m_number.b ? 1 : 0;
    case Type::Int: return m_number.i;
    case Type::Float: return static_cast<int>(m_number.f);
    case Type::Double: return static_cast<int>(m_number.d);
    // Parses the leading digits and stops: "12px" gives 12, "3.9" gives 3 and "abc" gives 0.
    case Type::String: return static_cast<int>(std::strtol(m_string.c_str(), nullptr, 10));
    default: return 0;
    }
}

float Value::asFloat() const { return static_cast<float>(asDouble()); }

double Value::asDouble() const {
    switch (m_type) {
    case Type::Bool: return m_number.b ? 1.0 : 0.0;
    case Type::Int: return m_number.i;
    case Type::Float: return m_number.f;
    case Type::Double: return m_number.d;
    case Type::String: return std::strtod(m_string.c_str(), nullptr);
    default: return 0.0;
    }
}

std::string Value::asString() const {
    switch (m_type) {
    case Type::Bool: return m_number.b ? "true" : "false";
    case Type::Int: return std::to_string(m_number.i);
    case Type::Float: return formatNumber(m_number.f, 7);
    case Type::Double: return formatNumber(m_number.d, 15);
    case Type::String: return m_string;
    default: return "";
    }
}

const ValueList& Value::asValueList() const { return m_list ? *m_list : emptyList(); }
const ValueDict& Value::asValueDict() const { return m_dict ? *m_dict : emptyDict(); }

// On a non-const Value the compiler picks this overload even for reading, so a String asked for
// its list loses its text. Read through a const reference to keep the content.
ValueList& Value::asValueList() {
    if (m_type != Type::List) {
        reset();
        m_type = Type::List;
        m_list.reset(new ValueList());
    }
    return *m_list;
}

ValueDict& Value::asValueDict() {
    if (m_type != Type::Dict) {
        reset();
        m_type = Type::Dict;
        m_dict.reset(new ValueDict());
    }
    return *m_dict;
}

bool Value::operator==(const Value& other) const {
    // Numbers compare across kinds, so Int 1 equals Double 1.0, but 0.1f differs from 0.1 because
    // the float is widened as it stands. Bool is not a number here: true does not equal Int 1.
    if (isNumber() && other.isNumber()) {
        if (m_type == Type::Int && other.m_type == Type::Int) return m_number.i == other.m_number.i;
        return asDouble() == other.asDouble();
    }
    if (m_type != other.m_type) return false;
    switch (m_type) {
    case Type::Null: return true;
    case Type::Bool: return m_number.b == other.m_number.b;
    case Type::String: return m_string == other.m_string;
    case Type::List: return *m_list == *other.m_list;
    case Type::Dict: return *m_dict == *other.m_dict;
    default: return false;
    }
}

} // namespace ve
