// The slot-texture registry: a mutex-guarded map, since atlases (and so page look-ups) may be
// read on a worker thread while the main thread registers pictures.
#include "engine/skeleton/SlotTextureRegistry.h"

#include <map>
#include <mutex>

#include "engine/base/ProcessReset.h"
#include "engine/renderer/Texture.h"

namespace ve {

namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, Texture*> textures;
    // Tests start each case with an empty registry.
    ProcessResetOnce reset{[this] {
        std::lock_guard<std::mutex> lock(mutex);
        textures.clear();
    }};
};

Registry& registry() {
    static Registry instance;
    return instance;
}

} // namespace

void _addSlotAttachmentTexture(const std::string& name, Texture* texture) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.reset.arm();
    r.textures.emplace(name, texture);
}

Texture* _getSlotAttachmentTexture(const std::string& name) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto found = r.textures.find(name);
    return found == r.textures.end() ? nullptr : found->second;
}

Texture* retainSlotAttachmentTexture(const std::string& name) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto found = r.textures.find(name);
    if (found == r.textures.end()) return nullptr;
    found->second->retain();
    return found->second;
}

void _removeSlotAttachmentTexture(const std::string& name) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.textures.erase(name);
}

void _clearSlotAttachmentTexture() {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.textures.clear();
}

} // namespace ve
