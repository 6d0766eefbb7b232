// Skeleton cache: parsing outside the lock, insertion under it; background loads go through
// the layout preloader.
#include "wj/skeleton/WJSkeletonDataCache.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/ProcessReset.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/Director.h"
#include "engine/renderer/TextureCache.h"
#include "engine/skeleton/SkeletonJsonReader.h"
#include "wj/layout/WJLayerJsonPreload.h"

namespace {

WJSkeletonDataCache* s_instance = nullptr;

void logLine(const std::string& message) {
    VE_LOGD("WJUtils", "%s: %s", "addSkeletonData", message.c_str());
}

} // namespace

WJSkeletonDataCache* WJSkeletonDataCache::getInstance() {
    if (s_instance) return s_instance;
    // Parsing uses the file utilities and the texture cache: making them first means their
    // resets run after ours.
    ve::Director::getInstance();
    ve::FileUtils::getInstance();
    ve::TextureCache::getInstance();
    s_instance = new WJSkeletonDataCache();
    ve::onProcessReset([] {
        delete s_instance;
        s_instance = nullptr;
    });
    return s_instance;
}

WJSkeletonDataCache::~WJSkeletonDataCache() {
    removeAllSkeletonData();
}

WJSkeletonData* WJSkeletonDataCache::getSkeletonData(const std::string& skeletonFile) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_entries.find(skeletonFile);
    return found == m_entries.end() ? nullptr : found->second;
}

WJSkeletonData* WJSkeletonDataCache::addSkeletonData(const std::string& skeletonFile,
                                                     const std::string& atlasFile) {
    if (WJSkeletonData* cached = getSkeletonData(skeletonFile)) return cached;
    WJSkeletonData* fresh = load(skeletonFile, atlasFile);
    if (!fresh) return nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    auto inserted = m_entries.emplace(skeletonFile, fresh);
    if (inserted.second) return fresh;
    // Another thread parsed the same key meanwhile; ours was never shared.
    fresh->release();
    return inserted.first->second;
}

// Reads both files; runs on whichever thread asked, with no lock of the map held.
WJSkeletonData* WJSkeletonDataCache::load(const std::string& skeletonFile, const std::string& atlasFile) {
    std::string error;
    std::unique_ptr<ve::Atlas> atlas = ve::Atlas::readFile(atlasFile, error);
    if (!atlas) {
        logLine("create skeleton atlas failed: " + skeletonFile + ", " + atlasFile);
        return nullptr;
    }
    auto loader = std::make_unique<ve::AttachmentLoader>(atlas.get());
    // The reader works on the file's text; a file that cannot be read leaves no reader to run.
    ve::Data json = ve::FileUtils::getInstance()->getDataFromFile(skeletonFile);
    if (json.isNull()) {
        logLine("create skeleton json failed: " + skeletonFile + ", " + atlasFile);
        return nullptr;
    }
    ve::SkeletonJsonReader reader(loader.get());
    std::unique_ptr<ve::SkeletonData> data =
        reader.readText(std::string(reinterpret_cast<const char*>(json.getBytes()), json.getSize()));
    if (!reader.getError().empty())
        logLine("create skeleton read skeleton data file error: " + reader.getError() + ", " + skeletonFile +
                ", " + atlasFile);
    if (!data) {
        logLine("create skeleton data failed: " + skeletonFile + ", " + atlasFile);
        return nullptr;
    }
    return new WJSkeletonData(std::move(data), std::move(atlas), std::move(loader));
}

void WJSkeletonDataCache::removeSkeletonData(const std::string& skeletonFile) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_entries.find(skeletonFile);
    if (found == m_entries.end()) return;
    found->second->release();
    m_entries.erase(found);
}

void WJSkeletonDataCache::removeUnusedSkeletonData() {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> unused;
    for (auto& entry : m_entries) {
        if (entry.second->getReferenceCount() != 1) continue;
        entry.second->release();
        unused.push_back(entry.first);
    }
    for (const std::string& key : unused) m_entries.erase(key);
}

void WJSkeletonDataCache::removeAllSkeletonData() {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& entry : m_entries) entry.second->release();
    m_entries.clear();
}

size_t WJSkeletonDataCache::getSkeletonDataCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries.size();
}

std::vector<ve::CacheEntry> WJSkeletonDataCache::getCacheReport() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<ve::CacheEntry> report;
    for (const auto& entry : m_entries) report.push_back({entry.first, entry.second->getReferenceCount()});
    return report; // the map keeps its keys sorted
}

// The preloader's skeleton job loads the atlas pages into the texture cache and then the
// skeleton on one of its workers; its start and completion notifications let a loading screen
// wait for the skeleton like for any other job.
void WJSkeletonDataCache::addSkeletonDataAsync(const std::string& skeletonFile, const std::string& atlasFile,
                                               void* userData, AsyncCallback callback) {
    PreloadCallback done;
    if (callback)
        done = [callback = std::move(callback), atlasFile](const std::string& file, void* user) {
            callback(file, atlasFile, user);
        };
    WJLayerJsonPreload::getInstance()->asyncPreloadSpine(skeletonFile, atlasFile, userData, std::move(done));
}
