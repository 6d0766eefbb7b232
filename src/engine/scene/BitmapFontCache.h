// Parsed bitmap fonts by file, shared by every label that uses them. The page pictures are
// the texture cache's; this cache only keeps the parsed description and the folder its
// pages are named from.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/scene/BitmapFont.h"

namespace ve {

struct LoadedBitmapFont {
    std::shared_ptr<const BitmapFont> font;
    std::string folder; // of the .fnt file, ending with '/' (or empty)
};

class BitmapFontCache {
public:
    static BitmapFontCache* getInstance();

    // The font of a .fnt file found through the search paths; a null font (logged once per
    // file) when it is missing or unusable.
    LoadedBitmapFont getFont(const std::string& fntFile);
    void removeAll() { m_fonts.clear(); }

private:
    BitmapFontCache() = default;
    std::map<std::string, LoadedBitmapFont> m_fonts; // by the name asked for
};

} // namespace ve
