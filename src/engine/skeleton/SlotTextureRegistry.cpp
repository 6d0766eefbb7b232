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
    bool resetRegistered = false;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

// Called with the lock held: tests start each case with an empty registry.
void registerResetOnce(Registry& r) {
    if (r.resetRegistered) return;
    r.resetRegistered = true;
    onProcessReset([] {
        Registry& again = registry();
        std::lock_guard<std::mutex> lock(again.mutex);
        again.textures.clear();
        again.resetRegistered = false;
    });
}

} // namespace

void _addSlotAttachmentTexture(const std::string& name, Texture* texture) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    registerResetOnce(r);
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
