// GeometryText: a tiny strict reader for brace-written numbers.
#include "engine/io/GeometryText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace ve {

namespace {

// Parses and prints brace-written points, sizes and rectangles. Each parse runs a Reader once from
// left to right over the text, which must outlive it, and fills the output only after atEnd() has
// confirmed that nothing follows, so "{1,2}x" is refused. Sizes go through the point parser;
// rectangles nest two pairs. Spaces and tabs are skipped before each token.
class Reader {
public:
    explicit Reader(const std::string& text) : m_text(text) {}

    bool expect(char c) {
        skipSpaces();
        if (m_pos >= m_text.size() || m_text[m_pos] != c) return false;
        ++m_pos;
        return true;
    }
    bool number(float& out) {
        skipSpaces();
        const char* start = m_text.c_str() + m_pos;
        char* end = nullptr;
        double value = std::strtod(start, &end);
        // strtod() leaves end at start when it finds no number; the finite check turns away "nan",
        // "inf" and values too large for a double, such as 1e999.
        if (end == start || !std::isfinite(value)) return false;
        m_pos += static_cast<size_t>(end - start);
        out = static_cast<float>(value);
        return true;
    }
    bool pair(float& a, float& b) { return expect('{') && number(a) && expect(',') && number(b) && expect('}'); }
    bool atEnd() {
        skipSpaces();
        return m_pos == m_text.size();
    }

private:
    void skipSpaces() {
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t')) ++m_pos;
    }
    const std::string& m_text;
    size_t m_pos = 0;
};

std::string number(float value) {
    char text[32];
    // Six significant digits at most: 0.5 gives "0.5" and 1234567 gives "1.23457e+06", both of
    // which Reader can read back.
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

} // namespace

bool parseVec2Text(const std::string& text, Vec2& out) {
    Reader reader(text);
    float x, y;
    if (!reader.pair(x, y) || !reader.atEnd()) return false;
    out = Vec2(x, y);
    return true;
}

bool parseSizeText(const std::string& text, Size& out) {
    Vec2 pair;
    if (!parseVec2Text(text, pair)) return false;
    out = Size(pair.x, pair.y);
    return true;
}

bool parseRectText(const std::string& text, Rect& out) {
    Reader reader(text);
    float x, y, w, h;
    if (!reader.expect('{') || !reader.pair(x, y) || !reader.expect(',') || !reader.pair(w, h) || !reader.expect('}') ||
        !reader.atEnd())
        return false;
    out = Rect(x, y, w, h);
    return true;
}

std::string vec2ToText(const Vec2& point) { return "{" + number(point.x) + "," + number(point.y) + "}"; }

std::string rectToText(const Rect& rect) {
    return "{" + vec2ToText(rect.origin) + "," + vec2ToText(Vec2(rect.size.width, rect.size.height)) + "}";
}

} // namespace ve
