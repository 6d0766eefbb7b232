// A small ordered JSON value for the generator: members keep the order they are added in, so
// every file comes out byte for byte the same on every run, and numbers print in a fixed form.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace content {

class J {
public:
    enum class Kind { Null, Bool, Int, Real, String, Array, Object };

    J() = default;
    J(std::nullptr_t) {}
    J(bool b) : m_kind(Kind::Bool), m_int(b ? 1 : 0) {}
    J(int i) : m_kind(Kind::Int), m_int(i) {}
    J(int64_t i) : m_kind(Kind::Int), m_int(i) {}
    J(double d) : m_kind(Kind::Real), m_real(d) {}
    J(float d) : m_kind(Kind::Real), m_real(d) {}
    J(const char* s) : m_kind(Kind::String), m_string(s) {}
    J(std::string s) : m_kind(Kind::String), m_string(std::move(s)) {}

    static J array() {
        J j;
        j.m_kind = Kind::Array;
        return j;
    }
    static J object() {
        J j;
        j.m_kind = Kind::Object;
        return j;
    }

    // Object member: replaces an existing member of the same name.
    J& set(const std::string& key, J value);
    J& operator[](const std::string& key);
    // Array element.
    J& push(J value);

    bool has(const std::string& key) const;
    // Member lookup; null when absent.
    const J* get(const std::string& key) const;
    int64_t intValue() const { return m_int; }
    Kind kind() const { return m_kind; }
    size_t size() const { return m_kind == Kind::Array ? m_items.size() : m_members.size(); }

    std::string dump(bool pretty = false) const;

private:
    void write(std::string& out, bool pretty, int depth) const;

    Kind m_kind = Kind::Null;
    int64_t m_int = 0;
    double m_real = 0;
    std::string m_string;
    std::vector<J> m_items;
    std::vector<std::pair<std::string, J>> m_members;
};

// {"X": x, "Y": y}-style pairs used all over the layout files.
J xy(double x, double y, const char* kx = "X", const char* ky = "Y");

} // namespace content
