// String building and splitting, and numbered file names.
#include "wj/utils/WJUtils.h"

#include <cstdio>
#include <cstring>

#include "wj/utils/NumberText.h"

namespace {

// The counter format: `width` printed into "%%%02dd", so 3 gives "%03d", 0 gives "%00d"
// (no padding) and 12 gives "%12d". Only digits and '-' reach the format.
std::string counterFormat(int width) {
    char format[32];
    std::snprintf(format, sizeof format, "%%%02dd", width);
    return format;
}

std::string formatCounter(int value, int width) {
    std::string format = counterFormat(width);
    // The first call only measures, the second writes. Value 7 at width 3 gives length 3, a buffer
    // of 4 with room for the terminating zero, and "007" after the cut.
    int length = std::snprintf(nullptr, 0, format.c_str(), value);
    if (length <= 0) return std::string();
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(&text[0], text.size(), format.c_str(), value);
    text.resize(static_cast<size_t>(length));
    return text;
}

} // namespace

std::string WJUtils::stringAddInt(const std::string& text, int value, int width) {
    return text + formatCounter(value, width);
}

std::string WJUtils::replace(const std::string& text, const std::string& from, const std::string& to) {
    // An empty `from` would be found at position 0 and put `to` in front of the text.
    if (from.empty()) return text;
    size_t pos = text.find(from);
    if (pos == std::string::npos) return text;
    std::string result = text;
    // Just the first occurrence is replaced; replaceAll handles the rest.
    result.replace(pos, from.size(), to);
    return result;
}

std::string WJUtils::replaceAll(const std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) return text;
    std::string result = text;
    if (to.find(from) != std::string::npos) {
        // Restarting from the start would find `from` inside each replacement forever.
        size_t pos = 0;
        while ((pos = result.find(from, pos)) != std::string::npos) {
            result.replace(pos, from.size(), to);
            // Stepping over the inserted text keeps it from being searched: "a" to "aa" turns
            // "aba" into "aabaa" and ends.
            pos += to.size();
        }
        return result;
    }
    // Searching from the start again also replaces an occurrence that a replacement forms
    // with its neighbours: "aabb" without "ab" ends as "", not "ab".
    size_t pos;
    while ((pos = result.find(from)) != std::string::npos) result.replace(pos, from.size(), to);
    return result;
}

void WJUtils::split(const std::string& text, const std::string& separators, std::vector<std::string>& out) {
    size_t pos = 0;
    while (true) {
        // Each character of `separators` separates on its own; it is not one long separator.
        size_t end = text.find_first_of(separators, pos);
        if (end == std::string::npos) {
            // Reached for an empty text too, which gives one empty token.
            out.push_back(text.substr(pos));
            return;
        }
        out.push_back(text.substr(pos, end - pos));
        // A run of separators counts as one, so "a,,b" gives "a" and "b". One at the end adds
        // nothing, while one at the start gives an empty first token. Tokens are appended to what
        // `out` already holds.
        pos = text.find_first_not_of(separators, end);
        if (pos == std::string::npos) return;
    }
}

bool WJUtils::startWith(const std::string& text, const std::string& prefix) {
    // compare shortens the range to the text's length, so a text shorter than the prefix is simply
    // unequal.
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool WJUtils::endWith(const std::string& text, const std::string& suffix) {
    // The last occurrence is the one that can touch the end. In "abab" with "ab" it starts at 2,
    // and 2 + 2 is the text's size.
    size_t pos = text.rfind(suffix);
    return pos != std::string::npos && pos + suffix.size() == text.size();
}

bool WJUtils::equals(const std::string& a, const std::string& b) {
    return a == b;
}

void WJUtils::parseIntString(const std::string& text, std::vector<int>& out) {
    // Without this, split would deliver one empty token and a number would be added for it.
    if (text.empty()) return;
    std::vector<std::string> tokens;
    split(text, ",", tokens);
    for (const std::string& token : tokens) out.push_back(leadingInt(token.c_str()));
}

void WJUtils::parsePositionCString(const char* text, float& x, float& y) {
    if (!text) return;
    parsePositionString(std::string(text), x, y);
}

void WJUtils::parsePositionString(const std::string& text, float& x, float& y) {
    // Below two characters, size() - 2 would wrap around to a huge length. On this and the next
    // early return x and y keep the caller's values, so they can be set to defaults beforehand.
    if (text.size() < 2) return;
    std::string inner = text.substr(1, text.size() - 2); // without the braces
    size_t comma = inner.find(',');
    if (comma == std::string::npos) return;
    // "{10,20}" has become "10,20" here and is cut at its first comma into 10 and 20.
    x = leadingFloat(inner.substr(0, comma).c_str());
    y = leadingFloat(inner.substr(comma + 1).c_str());
}

ve::Color3B WJUtils::parseColorString(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    // Two bars are required: "255|128|0" gives three parts, while "255|128" stops in the second
    // round and returns black.
    for (int i = 0; i < 2; ++i) {
        size_t bar = text.find('|', start);
        if (bar == std::string::npos) return ve::Color3B::BLACK;
        parts.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    parts.push_back(text.substr(start));
    auto channel = [](const std::string& part) {
        // The mask keeps the low eight bits, so values outside 0 to 255 wrap instead of being
        // clamped: 300 becomes 44.
        return static_cast<uint8_t>(leadingInt(part.c_str()) & 0xFF);
    };
    return ve::Color3B(channel(parts[0]), channel(parts[1]), channel(parts[2]));
}

std::string WJUtils::createFileName(const std::string& prefix, int number, int width, const char* extension) {
    std::string tail = formatCounter(number, width) + (extension ? extension : ".png");
    // The limit covers counter and extension but not the prefix. Usual names stay far below it:
    // number 3 at width 2 gives "03.png".
    if (tail.size() > 29) tail.resize(29);
    return prefix + tail;
}

std::string WJUtils::createFileNameSuffix(const std::string& prefix, int first, int second, int width) {
    // Both numbers use the same width: 1 and 2 at width 2 after "a" give "a01-02.png".
    return prefix + formatCounter(first, width) + "-" + formatCounter(second, width) + ".png";
}

char** WJUtils::createFileList(const std::string& prefix, int count, int start, int width) {
    if (count < 1) return nullptr;
    const size_t kNameSize = 100;
    char** list = new char*[count];
    for (int i = 0; i < count; ++i) {
        std::string name = prefix + formatCounter(start + i, width) + ".png";
        // Each name gets its own fixed block, and snprintf cuts a longer one to 99 characters plus
        // the terminating zero. The caller owns the blocks and the list and returns both through
        // deleteFileList.
        list[i] = new char[kNameSize];
        std::snprintf(list[i], kNameSize, "%s", name.c_str());
    }
    return list;
}

void WJUtils::deleteFileList(char** list, int count) {
    if (!list) return;
    // count must be the one given to createFileList: a smaller one leaks names, a larger one
    // deletes pointers beyond the list.
    for (int i = 0; i < count; ++i) delete[] list[i];
    delete[] list;
}
