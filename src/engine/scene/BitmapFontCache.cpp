#include "engine/scene/BitmapFontCache.h"

#include "engine/base/Log.h"
#include "engine/base/ProcessReset.h"
#include "engine/io/FileUtils.h"

namespace ve {

namespace {

BitmapFontCache* g_instance = nullptr;

} // namespace

BitmapFontCache* BitmapFontCache::getInstance() {
    if (g_instance) return g_instance;
    g_instance = new BitmapFontCache();
    onProcessReset([] {
        delete g_instance;
        g_instance = nullptr;
    });
    return g_instance;
}

LoadedBitmapFont BitmapFontCache::getFont(const std::string& fntFile) {
    auto found = m_fonts.find(fntFile);
    if (found != m_fonts.end()) return found->second;
    LoadedBitmapFont loaded;
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(fntFile);
    if (fullPath.empty()) {
        VE_LOGW("Font", "bitmap font %s not found", fntFile.c_str());
    } else {
        auto font = std::make_shared<BitmapFont>();
        std::string error;
        if (parseBitmapFont(files->getStringFromFile(fullPath), *font, error)) {
            loaded.font = font;
            // Pages are named relative to the .fnt file as the game named it, so a language
            // folder that shadows the font can shadow its pages too.
            const size_t slash = fntFile.find_last_of('/');
            loaded.folder = slash == std::string::npos ? "" : fntFile.substr(0, slash + 1);
        } else {
            VE_LOGW("Font", "bitmap font %s: %s", fntFile.c_str(), error.c_str());
        }
    }
    m_fonts[fntFile] = loaded;
    return loaded;
}

} // namespace ve
