// Page textures: the slot-texture registry first (pictures already in memory, shown under any
// name), then the texture cache. Nothing here touches GL: a texture made on a worker thread is
// sent to the GPU by the renderer on the main thread when first drawn.
#include "engine/skeleton/SkeletonPageLoader.h"

#include <mutex>

#include "engine/io/FileUtils.h"
#include "engine/renderer/Texture.h"
#include "engine/renderer/TextureCache.h"
#include "engine/skeleton/SlotTextureRegistry.h"

namespace ve {

namespace {
// Atlases are read on the main thread and on workers at once, often with the same pictures:
// one lock keeps two pages from retaining or releasing a shared texture at the same moment.
std::mutex g_pageMutex;
} // namespace

SkeletonPageLoader& SkeletonPageLoader::getInstance() {
    static SkeletonPageLoader loader;
    return loader;
}

bool SkeletonPageLoader::load(AtlasPage& page, std::string& error) {
    std::lock_guard<std::mutex> lock(g_pageMutex);
    // Both hand the texture over already retained: an atlas read on a worker must hold it
    // before a purge on the main thread can drop it.
    Texture* texture = retainSlotAttachmentTexture(page.path);
    if (!texture) texture = TextureCache::getInstance()->addImageRetained(page.path);
    if (!texture) {
        error = "picture \"" + page.path + "\" not found";
        return false;
    }
    // A page loaded twice gives back the texture it held, so every load is matched by one unload.
    if (page.texture) page.texture->release();
    page.texture = texture;
    page.width = texture->getPixelsWide();
    page.height = texture->getPixelsHigh();
    // Only a change is written, so pages sharing a picture never fight over it.
    if (texture->isAntiAliased() != page.linearFilter) {
        if (page.linearFilter)
            texture->setAntiAliasTexParameters();
        else
            texture->setAliasTexParameters();
    }
    return true;
}

void SkeletonPageLoader::unload(AtlasPage& page) {
    std::lock_guard<std::mutex> lock(g_pageMutex);
    if (page.texture) page.texture->release();
    page.texture = nullptr;
}

bool SkeletonPageLoader::readText(const std::string& path, std::string& text) {
    Data data = FileUtils::getInstance()->getDataFromFile(path);
    if (data.isNull()) return false;
    text.assign(reinterpret_cast<const char*>(data.getBytes()), data.getSize());
    return true;
}

} // namespace ve
