/*
 * Reads the small value objects of layout files into engine types. Each reader looks up its keys
 * through the engine's JSON helpers and puts a default in place of what is absent. Decimal values
 * pass through roundJsonFloat2, so positions, sizes, scales and anchors share one rounding rule.
 */
#include "wj/layout/WJJsonParse.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace json = ve::json;

namespace {

// Numbers in layout files are decimal texts; 0.29 arrives as 0.28999... in binary, so
// truncation allows for that representation error before cutting.
constexpr double kDecimalSlack = 1e-7;

} // namespace

uint8_t jsonByte(int value) {
    // The cast to unsigned makes the mask well defined for negatives: 300 gives 44, 256 gives 0
    // and -1 gives 255.
    return static_cast<uint8_t>(static_cast<unsigned int>(value) & 0xFFu);
}

const WJJsonValue* Json_getItemAt(const WJJsonValue* node, int index) {
    return json::itemAt(node, index);
}

bool Json_getBool(const WJJsonValue* object, const char* key, bool fallback) {
    return json::getBool(object, key, fallback);
}

float roundJsonFloat2(double value) {
    if (!std::isfinite(value)) return 0.0f;
    double scaled = value * 100.0;
    // The slack points away from zero, so both signs behave alike: 0.29 scales to 28.999..., is
    // lifted just past 29 and gives 0.29, while -0.019 scales to -1.9 and still cuts to -0.01.
    scaled += scaled >= 0 ? kDecimalSlack : -kDecimalSlack;
    return static_cast<float>(std::trunc(scaled) / 100.0);
}

float Json_getFloatRound2(const WJJsonValue* object, const char* key, float fallback) {
    const WJJsonValue* value = json::member(object, key);
    // The fallback is returned as given, without rounding.
    if (!value || !value->IsNumber()) return fallback;
    return roundJsonFloat2(value->GetDouble());
}

int Json_getFontSize(const WJJsonValue* object, const char* key, int fallback) {
    constexpr double kSmallest = 1, kLargest = 1024;
    const WJJsonValue* value = json::member(object, key);
    if (!value || !value->IsNumber()) return fallback;
    // Clamping comes before the cast, since converting a double outside int's range is undefined:
    // 5000 gives 1024, 0.5 gives 1 and 12.9 gives 12.
    return static_cast<int>(std::clamp(value->GetDouble(), kSmallest, kLargest));
}

ve::Vec2 parseJsonPosition(const WJJsonValue* object) {
    if (!object) return ve::Vec2(0, 0);
    return ve::Vec2(Json_getFloatRound2(object, "X", 0), Json_getFloatRound2(object, "Y", 0));
}

bool parseJsonSize(const WJJsonValue* object, ve::Size& size) {
    // An object without "X" and "Y" still counts as a size: it sets (0, 0) and returns true.
    if (!object || !object->IsObject()) return false;
    size = ve::Size(Json_getFloatRound2(object, "X", 0), Json_getFloatRound2(object, "Y", 0));
    return true;
}

ve::Vec2 parseJsonScale(const WJJsonValue* object) {
    if (!object) return ve::Vec2(1, 1);
    return ve::Vec2(Json_getFloatRound2(object, "ScaleX", 1), Json_getFloatRound2(object, "ScaleY", 1));
}

ve::Vec2 parseJsonAnchorPoint(const WJJsonValue* object) {
    if (!object) return ve::Vec2(0, 0);
    return ve::Vec2(Json_getFloatRound2(object, "ScaleX", 0), Json_getFloatRound2(object, "ScaleY", 0));
}

ve::Color3B parseJsonColor(const WJJsonValue* object) {
    if (!object) return ve::Color3B::WHITE;
    return ve::Color3B(jsonByte(json::getInt(object, "R", 255)), jsonByte(json::getInt(object, "G", 255)),
                       jsonByte(json::getInt(object, "B", 255)));
}

std::string parseJsonFilePath(const WJJsonValue* object) {
    return json::getString(object, "Path", "");
}

ve::BlendFunc parseJsonBlendFunc(const WJJsonValue* object) {
    ve::BlendFunc blend;
    blend.src = static_cast<unsigned int>(json::getInt(object, "Src", 1));
    blend.dst = static_cast<unsigned int>(json::getInt(object, "Dst", 771));
    return blend;
}

int parseJsonTextHAlignment(const WJJsonValue* object, const char* key) {
    // The member is fetched first so that an absent key (0) stays distinct from a key with some
    // other text (2).
    const WJJsonValue* value = json::member(object, key);
    if (!value) return 0;
    return json::asString(value) == "HT_Center" ? 1 : 2;
}

int parseJsonTextVAlignment(const WJJsonValue* object, const char* key) {
    const WJJsonValue* value = json::member(object, key);
    if (!value) return 0;
    return json::asString(value) == "VT_Center" ? 1 : 2;
}
