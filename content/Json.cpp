// Serialisation of the generator's ordered JSON values.
#include "Json.h"

#include <cmath>
#include <cstdio>

namespace content {

// A new key goes at the end, while a replaced one keeps its old place, so overriding a default
// later never changes the order of the output. The returned reference points into m_members and is
// good only until another member is added.
J& J::set(const std::string& key, J value) {
    m_kind = Kind::Object;
    for (auto& member : m_members) {
        if (member.first == key) {
            member.second = std::move(value);
            return member.second;
        }
    }
    m_members.emplace_back(key, std::move(value));
    return m_members.back().second;
}

// Unlike get, this adds a missing key with a Null value. That lets a caller write
// parent["Children"].push(x) at once: the fresh Null turns into an array on its first push.
J& J::operator[](const std::string& key) {
    m_kind = Kind::Object;
    for (auto& member : m_members)
        if (member.first == key) return member.second;
    m_members.emplace_back(key, J());
    return m_members.back().second;
}

J& J::push(J value) {
    m_kind = Kind::Array;
    m_items.push_back(std::move(value));
    return m_items.back();
}

bool J::has(const std::string& key) const {
    for (const auto& member : m_members)
        if (member.first == key) return true;
    return false;
}

// The pointer leads into m_members, so adding a member to this object can leave it dangling.
const J* J::get(const std::string& key) const {
    for (const auto& member : m_members)
        if (member.first == key) return &member.second;
    return nullptr;
}

static void writeString(std::string& out, const std::string& s) {
    out += '"';
    // Reading the bytes as unsigned matters: with a signed char, UTF-8 bytes from 0x80 up would be
    // negative, pass the c < 0x20 test and be escaped. As it is they are copied unchanged.
    for (unsigned char c : s) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

// Reals print with at most four decimals and no trailing zeros, so 0.5 stays 0.5 and the
// layout reader's two-decimal rounding never meets a value like 12.339999.
static void writeReal(std::string& out, double d) {
    // JSON has no spelling for infinity or NaN, so both are written as zero.
    if (!std::isfinite(d)) d = 0;
    double rounded = std::round(d * 10000.0) / 10000.0;
    // A small negative such as -0.00003 rounds to negative zero, which compares equal to 0 and is
    // replaced by the positive one.
    if (rounded == 0) rounded = 0; // no "-0"
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", rounded);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    // The point stops the trimming, so 100 goes from "100.0000" to "100." and then to "100.0":
    // whole reals keep one decimal and stay distinct from Int values.
    if (!s.empty() && s.back() == '.') s += '0';
    out += s;
}

static void indent(std::string& out, bool pretty, int depth) {
    if (!pretty) return;
    out += '\n';
    out.append(static_cast<size_t>(depth) * 2, ' ');
}

// Recurses through items and members, appending to one shared string; depth only sets the
// indentation.
void J::write(std::string& out, bool pretty, int depth) const {
    switch (m_kind) {
    case Kind::Null:
        out += "null";
        return;
    case Kind::Bool:
        out += m_int ? "true" : "false";
        return;
    case Kind::Int:
        out += std::to_string(m_int);
        return;
    case Kind::Real:
        writeReal(out, m_real);
        return;
    case Kind::String:
        writeString(out, m_string);
        return;
    case Kind::Array:
        out += '[';
        for (size_t i = 0; i < m_items.size(); ++i) {
            if (i) out += ',';
            indent(out, pretty, depth + 1);
            m_items[i].write(out, pretty, depth + 1);
        }
        // The closing bracket lines up with the depth of the array itself, and an empty array
        // stays "[]" on one line.
        if (!m_items.empty()) indent(out, pretty, depth);
        out += ']';
        return;
    case Kind::Object:
        out += '{';
        for (size_t i = 0; i < m_members.size(); ++i) {
            if (i) out += ',';
            indent(out, pretty, depth + 1);
            writeString(out, m_members[i].first);
            out += pretty ? ": " : ":";
            m_members[i].second.write(out, pretty, depth + 1);
        }
        if (!m_members.empty()) indent(out, pretty, depth);
        out += '}';
        return;
    }
}

std::string J::dump(bool pretty) const {
    std::string out;
    write(out, pretty, 0);
    out += '\n';
    return out;
}

// The parameters are doubles, so whole numbers passed as ints still print as reals, for example 1
// as 1.0.
J xy(double x, double y, const char* kx, const char* ky) {
    J j = J::object();
    j.set(kx, x);
    j.set(ky, y);
    return j;
}

} // namespace content
