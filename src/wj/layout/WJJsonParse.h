// Value readers for layout files: the small objects ("Position", "Scale", "CColor", "FileData",
// "BlendFunc" ...) that node objects and timeline frames carry, each with the default a
// missing key or object has. Lookups ignore letter case and integer reads truncate (the
// shared JSON rules of the engine). The preloader and the timeline reader use them too.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/BlendFunc.h"
#include "engine/base/Color.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/io/Json.h"

using WJJsonValue = ve::json::Value;

// The child at `index` (from 0) of an array or object, or null past the end.
const WJJsonValue* Json_getItemAt(const WJJsonValue* node, int index);
// JSON true → true; a key holding anything else → false; an absent key → `fallback`.
bool Json_getBool(const WJJsonValue* object, const char* key, bool fallback);
// The number rounded toward zero to two decimals (12.3456 → 12.34, -0.019 → -0.01).
float Json_getFloatRound2(const WJJsonValue* object, const char* key, float fallback);
float roundJsonFloat2(double value);
// A font size: the number rounded toward zero and kept within 1..1024, so that no size a
// file holds can overflow the font code; `fallback` when the key is absent or no number.
int Json_getFontSize(const WJJsonValue* object, const char* key, int fallback);

// A colour channel or an opacity as files write them: an integer whose low 8 bits count.
uint8_t jsonByte(int value);

// "X", "Y" (round2, default 0); (0, 0) when the object is missing.
ve::Vec2 parseJsonPosition(const WJJsonValue* object);
// "X", "Y" (round2, default 0); false (and `size` untouched) when the object is missing.
bool parseJsonSize(const WJJsonValue* object, ve::Size& size);
// "ScaleX", "ScaleY" (round2, default 1); (1, 1) when missing.
ve::Vec2 parseJsonScale(const WJJsonValue* object);
// "ScaleX", "ScaleY" (round2, default 0); (0, 0) when missing.
ve::Vec2 parseJsonAnchorPoint(const WJJsonValue* object);
// "R", "G", "B" (integers, low 8 bits, default 255); white when missing. Alpha is not read.
ve::Color3B parseJsonColor(const WJJsonValue* object);
// "Path"; empty when missing.
std::string parseJsonFilePath(const WJJsonValue* object);
// "Src", "Dst" (default 1 and 771).
ve::BlendFunc parseJsonBlendFunc(const WJJsonValue* object);
// 1 for "HT_Center", 0 when absent, 2 for anything else.
int parseJsonTextHAlignment(const WJJsonValue* object, const char* key = "HorizontalAlignmentType");
// 1 for "VT_Center", 0 when absent, 2 for anything else.
int parseJsonTextVAlignment(const WJJsonValue* object, const char* key = "VerticalAlignmentType");
