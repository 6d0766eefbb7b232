/*
 * Hands out shared glyph atlases from a map keyed by font path and size. getAtlas resolves a name
 * to a full path, and load reads the file, builds the face with its optional fallback and stores
 * the result, null included. The map holds one reference to each atlas and labels hold the others,
 * which is how removeUnusedAtlases tells what can go.
 */
#include "engine/scene/FontAtlasCache.h"

#include <cmath>

#include "engine/base/CachePurge.h"
#include "engine/base/Log.h"
#include "engine/base/ProcessReset.h"
#include "engine/io/FileUtils.h"

namespace ve {

namespace {

FontAtlasCache* g_instance = nullptr;

std::string cacheKey(const std::string& path, float pixelSize) {
    // Sizes differing by less than FreeType's 1/64 pixel are the same face.
    return path + "|" + std::to_string(std::lround(pixelSize * 64.0f));
}

} // namespace

FontAtlasCache* FontAtlasCache::getInstance() {
    if (g_instance) return g_instance;
    g_instance = new FontAtlasCache();
    // When the game purges its caches, atlases no label holds go too.
    CachePurge::add([] {
        // The check covers a purge that runs after the reset hook below has deleted the instance.
        if (g_instance) g_instance->removeUnusedAtlases();
    });
    onProcessReset([] {
        delete g_instance;
        g_instance = nullptr;
    });
    return g_instance;
}

std::shared_ptr<FontAtlas> FontAtlasCache::getAtlas(const std::string& fontFile, float pixelSize) {
    if (fontFile.empty()) return getSystemAtlas(pixelSize);
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(fontFile);
    if (fullPath.empty()) {
        // The prefix keeps a failed name apart from the entries stored under real paths. The entry
        // lasts until a purge or a change of fallback font clears it.
        const std::string key = cacheKey("missing:" + fontFile, pixelSize);
        if (!m_atlases.count(key)) {
            VE_LOGW("Font", "font file %s not found", fontFile.c_str());
            m_atlases[key] = nullptr;
        }
        return nullptr;
    }
    return load(fullPath, pixelSize, fontFile);
}

std::shared_ptr<FontAtlas> FontAtlasCache::getSystemAtlas(float pixelSize) {
    return load(VELMORA_SYSTEM_FONT, pixelSize, "system font");
}

void FontAtlasCache::setFallbackFontFile(const std::string& fullPath) {
    if (fullPath == m_fallbackFontFile) return;
    m_fallbackFontFile = fullPath;
    // Cached faces were built with the previous fallback, so they must not be handed out again.
    // Atlases still held by labels survive through their shared pointers.
    m_atlases.clear();
}

std::shared_ptr<FontAtlas> FontAtlasCache::load(const std::string& fullPath, float pixelSize,
                                                const std::string& name) {
    const std::string key = cacheKey(fullPath, pixelSize);
    auto found = m_atlases.find(key);
    if (found != m_atlases.end()) return found->second;
    Data data = FileUtils::getInstance()->getDataFromFile(fullPath);
    std::unique_ptr<FontFace> face;
    if (!data.isNull()) face = FontFace::fromBytes(data.takeBytes(), pixelSize, name);
    // The fallback is loaded at the same pixel size, and a font is not given itself as fallback.
    // If the fallback cannot be read, the face simply goes without one.
    if (face && !m_fallbackFontFile.empty() && m_fallbackFontFile != fullPath) {
        Data fallback = FileUtils::getInstance()->getDataFromFile(m_fallbackFontFile);
        if (!fallback.isNull())
            face->setFallback(FontFace::fromBytes(fallback.takeBytes(), pixelSize, m_fallbackFontFile));
    }
    std::shared_ptr<FontAtlas> atlas = face ? std::make_shared<FontAtlas>(std::move(face)) : nullptr;
    m_atlases[key] = atlas;
    return atlas;
}

void FontAtlasCache::removeUnusedAtlases() {
    for (auto it = m_atlases.begin(); it != m_atlases.end();) {
        // A count of 1 means the map's own reference is the last one.
        if (!it->second || it->second.use_count() == 1)
            it = m_atlases.erase(it);
        else
            ++it;
    }
}

} // namespace ve
