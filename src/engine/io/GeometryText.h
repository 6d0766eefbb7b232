// Points, sizes and rectangles written as text in property lists: "{x,y}", "{w,h}" and
// "{{x,y},{w,h}}" (spaces allowed around the numbers).
#pragma once

#include <string>

#include "engine/base/Rect.h"

namespace ve {

// Each returns false (and leaves `out` alone) when the text is not of that shape.
bool parseVec2Text(const std::string& text, Vec2& out);
bool parseSizeText(const std::string& text, Size& out);
bool parseRectText(const std::string& text, Rect& out);

std::string vec2ToText(const Vec2& point);
std::string rectToText(const Rect& rect);

} // namespace ve
