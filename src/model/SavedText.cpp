// Writing and reading the stored texts of looks and show scenes.
#include "model/SavedText.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/base/Log.h"
#include "wj/utils/WJUtils.h"

namespace {

// What is logged can hold stored text, so it is passed as an argument and never as the format.
void logRefused(const char* routine, const std::string& what) {
    ve::log(ve::LogPriority::Debug, "WJUtils", "%s: %s", routine, what.c_str());
}

// Measures first and prints second, because "%f" has no small upper bound: the largest float takes
// 39 digits before the point and 6 after it, 46 characters in all.
std::string printed(const char* format, double value) {
    int length = std::snprintf(nullptr, 0, format, value);
    // The extra character is room for the terminating zero that snprintf writes; the resize below
    // takes it off again.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(&text[0], text.size(), format, value);
    text.resize(static_cast<size_t>(length));
    return text;
}

// A fixed buffer is enough here: an int needs at most 11 characters, and the formats used in this
// namespace add nothing to that. With "%02d", 5 becomes "05" and -1 stays "-1".
std::string printed(const char* format, int value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A whole decimal number and nothing else ("05", "-1"); no spaces, no overflow.
bool readInt(const std::string& piece, int& out) {
    // The longest int, "-2147483648", has 11 characters. The limit of 12 also keeps strtoll far
    // from its own overflow, so the range test below sees the true value.
    if (piece.empty() || piece.size() > 12) return false;
    size_t first = (piece[0] == '-' || piece[0] == '+') ? 1 : 0;
    // A sign without digits is no number.
    if (first == piece.size()) return false;
    for (size_t i = first; i < piece.size(); ++i)
        if (piece[i] < '0' || piece[i] > '9') return false;
    long long value = std::strtoll(piece.c_str(), nullptr, 10);
    if (value < INT_MIN || value > INT_MAX) return false;
    out = static_cast<int>(value);
    return true;
}

// A decimal number that fits a float; infinities and NaN are no numbers here, since a
// position or scale made of them would put the thing nowhere.
bool readFloat(const std::string& piece, float& out) {
    // strtod would skip leading blanks without a word, so they are refused before it runs.
    if (piece.empty() || piece[0] == ' ' || piece[0] == '\t' || piece[0] == '\n') return false;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // otherwise refuse a good number.
    errno = 0;
    char* end = nullptr;
    double value = std::strtod(piece.c_str(), &end);
    // The whole piece must be used up: "1.5x" stops at the x and is refused. ERANGE catches
    // numbers such as 1e999 that do not even fit a double.
    if (end != piece.c_str() + piece.size() || errno == ERANGE) return false;
    // strtod accepts "inf" and "nan" without an error, and 1e39 fits a double but no float. Both
    // kinds have to be caught before the cast.
    if (!std::isfinite(value) || std::fabs(value) > FLT_MAX) return false;
    out = static_cast<float>(value);
    return true;
}

std::vector<std::string> pieces(const std::string& text, const char* separator) {
    std::vector<std::string> out;
    WJUtils::split(text, separator, out);
    return out;
}

} // namespace

namespace SavedText {

// The pointer must lead to 15 values. They are not checked here, but readLook later refuses the
// whole text if one of them is outside -1 to 998.
std::string writeLook(const int* look) {
    std::string text;
    for (int i = 0; i < kLookSize; ++i) text += printed("%02d", look[i]) + "!";
    return text;
}

bool readLook(const std::string& text, int* look) {
    if (text.empty()) return true;
    std::vector<std::string> parts = pieces(text, "!");
    // Values are collected here first, so a bad 15th piece cannot leave the look half replaced.
    int values[kLookSize];
    bool readable = parts.size() >= static_cast<size_t>(kLookSize);
    // Stops at the first bad piece. readInt runs before the range tests, which need the value it
    // sets.
    for (int i = 0; readable && i < kLookSize; ++i)
        readable =
            readInt(parts[static_cast<size_t>(i)], values[i]) && values[i] >= -1 && values[i] <= kLastItem;
    if (!readable) {
        logRefused("readLook", "not 15 item numbers, look kept: " + text.substr(0, 120));
        return false;
    }
    for (int i = 0; i < kLookSize; ++i) look[i] = values[i];
    return true;
}

std::string writeDecorations(const bool* flags) {
    std::string text;
    for (int i = 0; i < kDecorationCount; ++i) text += printed("%02d", flags[i] ? 1 : 0) + "!";
    return text;
}

// Unlike a look, each flag stands for itself: "01!x!00!" sets the first flag, keeps the second and
// clears the third.
void readDecorations(const std::string& text, bool* flags) {
    if (text.empty()) return;
    std::vector<std::string> parts = pieces(text, "!");
    for (size_t i = 0; i < parts.size() && i < static_cast<size_t>(kDecorationCount); ++i) {
        int value = 0;
        if (readInt(parts[i], value))
            flags[i] = value != 0;
        else
            logRefused("readDecorations", "flag " + std::to_string(i + 1) + " is not a number: " + parts[i]);
    }
    if (parts.size() > static_cast<size_t>(kDecorationCount))
        logRefused("readDecorations", std::to_string(parts.size()) + " flags, the first 10 read");
}

// The picture is written as it is, without escaping, so a path must contain neither "!" nor "$" to
// be read back as one field.
std::string writeThing(const ShowSceneFreedomThingStruct& thing) {
    std::string text = thing.picture + "!";
    text += printed("%f", static_cast<double>(thing.tag)) + "!";
    text += printed("%i", thing.present ? 1 : 0) + "!";
    text += printed("%f", static_cast<double>(thing.x)) + "!";
    text += printed("%f", static_cast<double>(thing.y)) + "!";
    text += printed("%f", static_cast<double>(thing.scaleX)) + "!";
    text += printed("%i", thing.zOrder) + "!";
    return text;
}

bool readThing(const std::string& text, ShowSceneFreedomThingStruct& thing) {
    if (text.empty()) return false;
    std::vector<std::string> parts = pieces(text, "!");
    // The fields are read into a copy, so a record that fails at its last number leaves the
    // caller's one whole.
    ShowSceneFreedomThingStruct read;
    int present = 0;
    // The count is tested first, because the later conditions index up to parts[6]. Pieces after
    // the seventh are ignored.
    bool readable = parts.size() >= 7 && readFloat(parts[1], read.tag) && readInt(parts[2], present) &&
                    readFloat(parts[3], read.x) && readFloat(parts[4], read.y) &&
                    readFloat(parts[5], read.scaleX) && readInt(parts[6], read.zOrder);
    if (!readable) {
        logRefused("readThing", "record kept, stored text unreadable: " + text.substr(0, 160));
        return false;
    }
    // The picture is taken over unchecked; showShowSceneObject tests it before a sprite is made
    // from it.
    read.picture = parts[0];
    read.present = present != 0;
    thing = read;
    return true;
}

// A count above 20 is cut to 20, and zero or less gives an empty text.
std::string writeObjects(const ShowSceneFreedomThingStruct* things, int count) {
    std::string text;
    for (int i = 0; i < count && i < kObjectCount; ++i) text += writeThing(things[i]) + "$";
    return text;
}

// Record k goes to things[k], so an unreadable one leaves a gap and does not shift the rest: with
// the second of three broken, things[0] and things[2] are replaced and 2 is returned.
int readObjects(const std::string& text, ShowSceneFreedomThingStruct* things) {
    if (text.empty()) return 0;
    std::vector<std::string> records = pieces(text, "$");
    int read = 0;
    for (size_t k = 0; k < records.size() && k < static_cast<size_t>(kObjectCount); ++k)
        if (readThing(records[k], things[k])) ++read;
    if (records.size() > static_cast<size_t>(kObjectCount))
        logRefused("readObjects", std::to_string(records.size()) + " records, the first 20 read");
    return read;
}

} // namespace SavedText
