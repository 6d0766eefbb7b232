// A dynamically typed value: the data model of property lists and of loosely typed
// settings. Conversions between kinds follow what a reader of hand-written files expects
// (a string "12" reads as 12, a float reads as an int by truncation).
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace ve {

class Value;
using ValueList = std::vector<Value>;
using ValueDict = std::unordered_map<std::string, Value>;

class Value {
public:
    enum class Type { Null, Bool, Int, Float, Double, String, List, Dict };

    static const Value Null;

    Value();
    Value(bool v);
    Value(int v);
    Value(unsigned int v);
    Value(long v);
    Value(long long v);
    Value(float v);
    Value(double v);
    Value(const char* v);
    Value(const std::string& v);
    Value(std::string&& v);
    Value(const ValueList& v);
    Value(ValueList&& v);
    Value(const ValueDict& v);
    Value(ValueDict&& v);
    Value(const Value& other);
    Value(Value&& other) noexcept;
    ~Value();
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;

    Type getType() const { return m_type; }
    bool isNull() const { return m_type == Type::Null; }
    bool isNumber() const {
        return m_type == Type::Int || m_type == Type::Float || m_type == Type::Double;
    }

    // "0", "false" and "" read as false; any other string as true.
    bool asBool() const;
    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    std::string asString() const;
    // A value of another kind reads as an empty list or dictionary.
    const ValueList& asValueList() const;
    const ValueDict& asValueDict() const;
    // Mutable access turns a value of another kind into an empty list or dictionary.
    ValueList& asValueList();
    ValueDict& asValueDict();

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

private:
    void reset();
    void copyFrom(const Value& other);
    void moveFrom(Value& other);

    Type m_type = Type::Null;
    union {
        bool b;
        int i;
        float f;
        double d;
    } m_number{};
    std::string m_string;
    std::unique_ptr<ValueList> m_list;
    std::unique_ptr<ValueDict> m_dict;
};

} // namespace ve
