/*
 * Turns the text of a bitmap font description into a BitmapFont and answers glyph and kerning
 * lookups on the result. Each line is split into a tag and a map of text values, and a LineReader
 * made for that line converts them and puts the line number into its errors. Checks that need the
 * whole text, such as whether a glyph's page exists, wait until the last line is read, so char
 * lines may stand before page lines. Parsing stops at the first error.
 */
#include "engine/scene/BitmapFont.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>
#include <sstream>

namespace ve {

namespace {

// Packs an ordered pair into one key: (65, 86) becomes 65 * 2^32 + 86, and (86, 65) is a different
// entry. The cast must come before the shift, since shifting a 32-bit value by 32 is undefined.
uint64_t kerningKey(char32_t first, char32_t second) {
    return (static_cast<uint64_t>(first) << 32) | static_cast<uint64_t>(second);
}

// Splits "tag key=value key="quoted value" ..." into the tag and its pairs.
bool splitLine(const std::string& line, std::string& tag, std::map<std::string, std::string>& pairs) {
    size_t i = 0;
    auto skipSpace = [&] {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    };
    skipSpace();
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    tag = line.substr(start, i - start);
    while (true) {
        skipSpace();
        if (i >= line.size()) return true;
        start = i;
        while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
        std::string key = line.substr(start, i - start);
        if (i >= line.size() || line[i] != '=') {
            // A bare word without '=' is kept with an empty value. A key given twice keeps its
            // last value.
            pairs[key] = "";
            continue;
        }
        ++i;
        std::string value;
        // A quoted value may hold spaces and '='. The next quote ends it, as there is no escape.
        if (i < line.size() && line[i] == '"') {
            size_t close = line.find('"', i + 1);
            if (close == std::string::npos) return false;
            value = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
            value = line.substr(start, i - start);
        }
        pairs[key] = value;
    }
}

// A page picture must stay inside the font's folder: no absolute names, no "..".
bool isSafePageName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
    std::string part;
    std::istringstream parts(name);
    // Only a whole part equal to ".." is refused: "a/../b.png" fails, "a..b.png" passes.
    while (std::getline(parts, part, '/'))
        if (part == ".." || part.find('\\') != std::string::npos) return false;
    return true;
}

// Keeps references to the line's pairs and to the caller's error text, so it must not outlive the
// loop pass that made it.
class LineReader {
public:
    LineReader(const std::map<std::string, std::string>& pairs, int lineNumber, std::string& error)
        : m_pairs(pairs), m_line(lineNumber), m_error(error) {}

    // Absent keys keep the fallback; present ones must be whole numbers.
    bool number(const char* key, int& out, int fallback, int minimum = INT_MIN) {
        auto it = m_pairs.find(key);
        if (it == m_pairs.end()) {
            // The fallback is not held to the minimum: an absent "pages" gives -1 although its
            // minimum is 0.
            out = fallback;
            return true;
        }
        // strtol sets errno on overflow but never clears it, so an older error would make a good
        // number look bad.
        errno = 0;
        char* end = nullptr;
        long value = std::strtol(it->second.c_str(), &end, 10);
        // "12px" stops at 'p' and is refused. Empty text needs its own test, because there the end
        // pointer already stands on the terminator. The INT_MAX test matters where long is wider
        // than int.
        if (it->second.empty() || *end != '\0' || errno != 0 || value < minimum || value > INT_MAX) {
            fail(std::string("bad value for ") + key + " '" + it->second + "'");
            return false;
        }
        out = static_cast<int>(value);
        return true;
    }

    std::string text(const char* key) const {
        auto it = m_pairs.find(key);
        return it == m_pairs.end() ? std::string() : it->second;
    }

    bool has(const char* key) const { return m_pairs.count(key) != 0; }

    // Returns false so that a caller can report and leave in one statement.
    bool fail(const std::string& message) {
        m_error = "line " + std::to_string(m_line) + ": " + message;
        return false;
    }

private:
    const std::map<std::string, std::string>& m_pairs;
    int m_line;
    std::string& m_error;
};

bool readChar(LineReader& r, BitmapFont& font) {
    BitmapGlyph g;
    int id = 0;
    if (!r.has("id")) return r.fail("char without id");
    if (!r.number("id", id, 0, 0) || !r.number("x", g.x, 0, 0) || !r.number("y", g.y, 0, 0) ||
        !r.number("width", g.width, 0, 0) || !r.number("height", g.height, 0, 0) ||
        !r.number("xoffset", g.xOffset, 0) || !r.number("yoffset", g.yOffset, 0) ||
        !r.number("xadvance", g.xAdvance, 0) || !r.number("page", g.page, 0, 0))
        return false;
    if (id > 0x10ffff) return r.fail("char id out of range");
    g.id = static_cast<char32_t>(id);
    // Stored only once every field has passed; a repeated id replaces the earlier glyph. The page
    // has only been checked for being negative so far.
    font.glyphs[g.id] = g;
    return true;
}

} // namespace

// The pointer leads into the font's own map, so it is valid only while the font lives and keeps
// that glyph.
const BitmapGlyph* BitmapFont::findGlyph(char32_t code) const {
    auto it = glyphs.find(code);
    return it == glyphs.end() ? nullptr : &it->second;
}

int BitmapFont::getKerning(char32_t first, char32_t second) const {
    auto it = kernings.find(kerningKey(first, second));
    return it == kernings.end() ? 0 : it->second;
}

bool parseBitmapFont(const std::string& text, BitmapFont& font, std::string& error) {
    // Clears what an earlier parse left. After a failure the font may be partly filled, so callers
    // must go by the return value.
    font = BitmapFont();
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    // -1 means no count has been announced, which turns off the comparison with it for page lines
    // that come before the common line.
    int pageCount = -1;
    bool haveCommon = false;
    while (std::getline(lines, line)) {
        ++lineNumber;
        std::string tag;
        std::map<std::string, std::string> pairs;
        if (!splitLine(line, tag, pairs)) {
            error = "line " + std::to_string(lineNumber) + ": unterminated quoted value";
            return false;
        }
        LineReader r(pairs, lineNumber, error);
        if (tag == "info") {
            font.face = r.text("face");
            if (!r.number("size", font.size, 0)) return false;
        } else if (tag == "common") {
            haveCommon = true;
            if (!r.number("lineHeight", font.lineHeight, 0, 1) || !r.number("base", font.base, 0) ||
                !r.number("scaleW", font.scaleW, 0, 0) || !r.number("scaleH", font.scaleH, 0, 0) ||
                !r.number("pages", pageCount, -1, 0))
                return false;
            if (font.lineHeight <= 0) return r.fail("common needs a lineHeight above 0");
            if (pageCount > 256) return r.fail("too many pages");
        } else if (tag == "page") {
            int id = 0;
            if (!r.number("id", id, 0, 0)) return false;
            std::string file = r.text("file");
            if (!isSafePageName(file)) return r.fail("unusable page file '" + file + "'");
            // The limit of 255 holds even without an announced count, so a huge id cannot make the
            // resize below allocate without bound.
            if (id > 255 || (pageCount >= 0 && id >= pageCount)) return r.fail("page id out of range");
            // Pages may come in any order: id 2 first makes three slots, with 0 and 1 empty until
            // their own lines fill them.
            if (font.pages.size() <= static_cast<size_t>(id)) font.pages.resize(static_cast<size_t>(id) + 1);
            font.pages[static_cast<size_t>(id)] = file;
        } else if (tag == "char") {
            if (!readChar(r, font)) return false;
        } else if (tag == "kerning") {
            int first = 0, second = 0, amount = 0;
            if (!r.number("first", first, 0, 0) || !r.number("second", second, 0, 0) ||
                !r.number("amount", amount, 0))
                return false;
            font.kernings[kerningKey(static_cast<char32_t>(first), static_cast<char32_t>(second))] = amount;
        }
        // "chars", "kernings" and tags of newer writers only announce or describe: skipped.
    }
    if (!haveCommon) {
        error = "no 'common' line";
        return false;
    }
    if (font.pages.empty()) {
        error = "no 'page' line";
        return false;
    }
    // Finds the gaps the resize left: ids 0 and 2 without 1 end here with "page 1 has no file".
    for (size_t i = 0; i < font.pages.size(); ++i) {
        if (font.pages[i].empty()) {
            error = "page " + std::to_string(i) + " has no file";
            return false;
        }
    }
    for (const auto& entry : font.glyphs) {
        // With two pages, a glyph on page 2 is refused, so users of a parsed font can index pages
        // by a glyph's page.
        if (entry.second.page >= static_cast<int>(font.pages.size())) {
            error = "char " + std::to_string(entry.first) + " on missing page " +
                    std::to_string(entry.second.page);
            return false;
        }
    }
    return true;
}

} // namespace ve
