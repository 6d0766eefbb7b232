// Text layout for labels, independent of where glyphs come from (a TrueType face or a bitmap
// font): breaks the text into lines at explicit line breaks and, inside a width, at word
// boundaries; places every glyph's pen position; aligns lines horizontally in the box and the
// block of lines vertically. Coordinates are node space: origin bottom-left, y up.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ve {

// The numbers are those layout files store (0 left/top, 1 centre, 2 right/bottom).
enum class TextHAlign { Left = 0, Center = 1, Right = 2 };
enum class TextVAlign { Top = 0, Center = 1, Bottom = 2 };

// UTF-8 to code points; malformed sequences become U+FFFD, never a failure.
std::u32string decodeUtf8(const std::string& text);

struct LayoutGlyph {
    char32_t code = 0;
    float penX = 0;     // pen position of the glyph on its baseline
    float baseline = 0; // y of the line's baseline
    int line = 0;
};

struct LayoutParams {
    float lineHeight = 0; // distance between baselines
    float ascender = 0;   // baseline's distance below the top of its line
    float maxWidth = 0;   // > 0: wrap inside this width; the box is this wide
    float boxHeight = 0;  // > 0: the box is this tall and the lines align inside it
    TextHAlign hAlign = TextHAlign::Left;
    TextVAlign vAlign = TextVAlign::Top;
    std::function<float(char32_t)> advance;
    std::function<float(char32_t, char32_t)> kerning; // optional
};

struct LayoutResult {
    std::vector<LayoutGlyph> glyphs; // every visible-or-space glyph kept on a line
    std::vector<float> lineWidths;
    float width = 0;  // the box: maxWidth, or the widest line
    float height = 0; // the box: boxHeight, or lines × line height
    int lineCount() const { return static_cast<int>(lineWidths.size()); }
};

LayoutResult layoutText(const std::u32string& text, const LayoutParams& params);

} // namespace ve
