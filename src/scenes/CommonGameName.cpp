// Scene names and numbers.
#include <cctype>
#include <climits>
#include <cstdio>

#include "sound/Common.h"

std::map<int, std::string> Common::s_gameNamesMap;

namespace {

void fillGameNames() {
    if (!Common::s_gameNamesMap.empty()) return;
    Common::s_gameNamesMap = {
        {1, "P001Welcome"},    {2, "P002Select"},     {3, "P003Dress"},      {4, "P004Show"},
        {5, "TestModelAni01"}, {6, "TestModelAni02"}, {7, "TestModelAni03"}, {8, "TestModelAni04"},
    };
}

// An optional sign and the digits that follow it; anything else ends the number. Too many
// digits stay at the end of the range instead of wrapping.
int leadingInteger(const std::string& text, size_t at) {
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    long long value = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        value = value * 10 + (text[at] - '0');
        if (value > INT_MAX) return negative ? INT_MIN : INT_MAX;
    }
    return static_cast<int>(negative ? -value : value);
}

} // namespace

std::string Common::getGameName(int number) {
    fillGameNames();
    auto found = s_gameNamesMap.find(number);
    if (found != s_gameNamesMap.end()) return found->second;
    char text[16];
    std::snprintf(text, sizeof text, "P%03d", number);
    return text;
}

int Common::getGameNumber(const std::string& name) {
    fillGameNames();
    for (const auto& entry : s_gameNamesMap)
        if (entry.second == name) return entry.first;
    if (name.size() < 2) return 0;
    return leadingInteger(name, 1);
}
