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
    // The system font (DejaVu Sans unless changed) at a pixel size.
    std::shared_ptr<FontAtlas> getSystemAtlas(float pixelSize);
    // The face system-font labels draw with from now on (a language whose script DejaVu
    // lacks picks its own); "" returns to DejaVu Sans. Labels made before keep their atlas.
    void setSystemFontFile(const std::string& fullPath);
    const std::string& getSystemFontFile() const { return m_systemFontFile; }

    // Drops the atlases no label holds any more (and the memory of failed loads).
    void removeUnusedAtlases();
    size_t getAtlasCount() const { return m_atlases.size(); }

private:
    FontAtlasCache() = default;
    std::shared_ptr<FontAtlas> load(const std::string& fullPath, float pixelSize, const std::string& name);

    std::map<std::string, std::shared_ptr<FontAtlas>> m_atlases; // null entries: failed loads
    std::string m_systemFontFile = VELMORA_SYSTEM_FONT;
};

} // namespace ve
