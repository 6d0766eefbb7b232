// Bitmap fonts in the text .fnt format: lines of a tag followed by key=value pairs
// ("info", "common", "page", "chars", "char", "kernings", "kerning"). Glyph pictures live
// in the font's page pictures, named relative to the .fnt file. Parsing is pure and safe on
// any input; pictures are the texture cache's business.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace ve {

struct BitmapGlyph {
    char32_t id = 0;
    int x = 0; // rectangle in the page picture, pixels, top-left origin
    int y = 0;
    int width = 0;
    int height = 0;
    int xOffset = 0; // from the pen to the picture's left edge
    int yOffset = 0; // from the top of the line down to the picture's top edge
    int xAdvance = 0;
    int page = 0;
};

struct BitmapFont {
    std::string face;
    int size = 0;
    int lineHeight = 0;
    int base = 0; // baseline's distance below the top of a line
    int scaleW = 0;
    int scaleH = 0;
    std::vector<std::string> pages; // picture file names by page id
    std::unordered_map<char32_t, BitmapGlyph> glyphs;
    std::unordered_map<uint64_t, int> kernings; // (first << 32 | second) -> amount

    const BitmapGlyph* findGlyph(char32_t code) const;
    int getKerning(char32_t first, char32_t second) const;
};

// Fills `font` from the text of a .fnt file. False with a message naming the line when the
// text is not a usable font (no "common" line, a bad number, a page or glyph out of range,
// a page name that leaves the font's folder).
bool parseBitmapFont(const std::string& text, BitmapFont& font, std::string& error);

} // namespace ve
