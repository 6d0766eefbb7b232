// The process-wide cache of parsed skeletons, keyed by the skeleton JSON path exactly as given.
// Every character is parsed once however many nodes show it; nodes retain the entry they are
// built on, and a scene change drops the entries nobody uses any more.
//
// Threads: the map is guarded by a mutex that is held only around look-ups, insertions,
// removals and walks, never while files are parsed. Any thread may add (the main thread when a
// node is made, a worker when skeletons are loaded ahead of a scene); retaining, releasing and
// removing entries happen on the main thread. Two threads loading the same key both parse it,
// and the first insertion wins.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/CacheEntry.h"
#include "wj/skeleton/WJSkeletonData.h"

class WJSkeletonDataCache {
public:
    using AsyncCallback =
        std::function<void(const std::string& skeletonFile, const std::string& atlasFile, void* userData)>;

    static WJSkeletonDataCache* getInstance();

    // The entry for the JSON path, loading both files first when it is not cached; null when
    // they cannot be loaded. The cache keeps the reference: retain the entry to keep it.
    WJSkeletonData* addSkeletonData(const std::string& skeletonFile, const std::string& atlasFile);
    // The cached entry or null; never loads.
    WJSkeletonData* getSkeletonData(const std::string& skeletonFile);
    void removeSkeletonData(const std::string& skeletonFile);
    // Drops every entry only the cache still holds.
    void removeUnusedSkeletonData();
    void removeAllSkeletonData();
    // Loads in the background as a skeleton job of the layout preloader (so its notifications
    // count it) and returns at once. The callback (when set) runs on the main thread once the
    // load is over, whether it succeeded or not (ask getSkeletonData), with both paths and the
    // user pointer unchanged. Call on the main thread.
    void addSkeletonDataAsync(const std::string& skeletonFile, const std::string& atlasFile, void* userData,
                              AsyncCallback callback);

    size_t getSkeletonDataCount() const;
    // Every entry by skeleton JSON path, sorted, with the references held on it.
    std::vector<ve::CacheEntry> getCacheReport() const;

    WJSkeletonDataCache(const WJSkeletonDataCache&) = delete;
    WJSkeletonDataCache& operator=(const WJSkeletonDataCache&) = delete;

private:
    WJSkeletonDataCache() = default;
    ~WJSkeletonDataCache();
    WJSkeletonData* load(const std::string& skeletonFile, const std::string& atlasFile);

    mutable std::mutex m_mutex;
    std::map<std::string, WJSkeletonData*> m_entries;
};
