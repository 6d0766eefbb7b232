// The glyph atlases of every font face and size in use, shared by all labels that draw with
// them. A font name resolves through the file utilities; an empty name means the system font.
// Failed loads are remembered so that a missing font is logged once, not every time a label
// asks.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/scene/FontAtlas.h"

namespace ve {

class FontAtlasCache {
public:
    static FontAtlasCache* getInstance();

    // The atlas of the face at a pixel size; null when the font cannot be read.
    std::shared_ptr<FontAtlas> getAtlas(const std::string& fontFile, float pixelSize);
    // The system font (DejaVu Sans) at a pixel size.
    std::shared_ptr<FontAtlas> getSystemAtlas(float pixelSize);
    // A face (full path) that every font falls back on for the characters it lacks, as a
    // language whose script DejaVu does not cover needs; "" for none. Atlases made from now on
    // use it; labels made before keep theirs.
    void setFallbackFontFile(const std::string& fullPath);
    const std::string& getFallbackFontFile() const { return m_fallbackFontFile; }

    // Drops the atlases no label holds any more (and the memory of failed loads).
    void removeUnusedAtlases();
    size_t getAtlasCount() const { return m_atlases.size(); }

private:
    FontAtlasCache() = default;
    std::shared_ptr<FontAtlas> load(const std::string& fullPath, float pixelSize, const std::string& name);

    std::map<std::string, std::shared_ptr<FontAtlas>> m_atlases; // null entries: failed loads
    std::string m_fallbackFontFile;
};

} // namespace ve
