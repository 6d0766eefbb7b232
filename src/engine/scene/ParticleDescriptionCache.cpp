/*
 * Loads particle descriptions once per full path and shares the parsed result. A miss reads the
 * property list, parses it, resolves the texture path, moves the embedded texture data into the
 * entry and only then stores it. Callers share ownership, so an entry they hold outlives its
 * removal from the map.
 */
#include "engine/scene/ParticleDescriptionCache.h"

#include "engine/base/CachePurge.h"
#include "engine/base/Log.h"
#include "engine/base/ProcessReset.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PropertyList.h"
#include "engine/scene/ParticleDescriptionReader.h"

namespace ve {

namespace {

constexpr const char* kTag = "ParticleSystem";
ParticleDescriptionCache* g_instance = nullptr;

std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    // The slash is kept, so "fx/fire.plist" gives "fx/"; a path without one gives an empty folder.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The picture file beside the description wins over one of the same name on the search paths.
std::string texturePathFor(const ParticleDescription& d, const std::string& descriptionPath) {
    if (d.textureFile.empty()) return "";
    FileUtils* files = FileUtils::getInstance();
    const std::string beside = folderOf(descriptionPath) + d.textureFile;
    if (files->isFileExist(beside)) return beside;
    // An empty result means that neither place has the file.
    return files->isFileExist(d.textureFile) ? d.textureFile : "";
}

} // namespace

ParticleDescriptionCache* ParticleDescriptionCache::getInstance() {
    if (g_instance) return g_instance;
    g_instance = new ParticleDescriptionCache();
    CachePurge::add([] {
        if (g_instance) g_instance->removeAll();
    });
    // Clearing the pointer lets the next getInstance build a new cache and register both callbacks
    // again.
    onProcessReset([] {
        delete g_instance;
        g_instance = nullptr;
    });
    return g_instance;
}

std::shared_ptr<const ParticleDescriptionCache::Entry>
ParticleDescriptionCache::get(const std::string& fullPath, const std::string& name) {
    auto found = m_entries.find(fullPath);
    if (found != m_entries.end()) return found->second;

    ValueDict dict = readPropertyList(fullPath);
    // Failures return null without being stored, so a later request reads the file again.
    if (dict.empty()) {
        VE_LOGW(kTag, "%s: not a particle description", name.c_str());
        return nullptr;
    }
    auto entry = std::make_shared<Entry>();
    std::string error;
    if (!readParticleDescription(dict, entry->description, error)) {
        VE_LOGW(kTag, "%s: %s", name.c_str(), error.c_str());
        return nullptr;
    }
    entry->texturePath = texturePathFor(entry->description, fullPath);
    // Swapping hands the data over without copying it, while the entry can still be modified.
    entry->textureData.swap(entry->description.textureData);
    m_entries.emplace(fullPath, entry);
    return entry;
}

} // namespace ve
