// The texture cache: one texture per picture file (keyed by its full path) or per key a
// caller chooses, shared by everything that draws it.
//
// Loading by file is safe on worker threads: the picture is decoded on the calling thread
// and the texture uploads later, on the main thread, when first drawn. Asynchronous loads
// decode on the cache's loader threads, several pictures at once, the largest waiting picture
// first (by the size its header announces); a large picture whose file has a segment index is
// cut into segments that idle loaders decode at once (SegmentedPicture). Their callbacks run
// on the main thread in a later frame, in the order of the requests (whichever decoded
// first), with the texture already in the cache. The cache
// purge (CachePurge, the director.s purgeCachedData) drops unused sprite frames and then unused textures.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/base/CacheEntry.h"
#include "engine/renderer/DecodeQueue.h"

namespace ve {

class Image;
class Scheduler;
class Texture;

class TextureCache {
public:
    using LoadedCallback = std::function<void(Texture*)>;
    using FailedCallback = std::function<void(const std::string& file)>;

    static TextureCache* getInstance();
    // True when the cache exists (a purge does not create it).
    static bool hasInstance();

    // The cached texture of the file, loading it first when needed; null (with a log line)
    // when the file is missing or cannot be decoded. The cache keeps the reference.
    Texture* addImage(const std::string& file);
    // As addImage, with one more reference that the caller owns and releases. It is taken
    // under the cache's lock, so a purge on the main thread cannot free the texture before
    // a worker thread holds it: off the main thread, use this one.
    Texture* addImageRetained(const std::string& file);
    // Caches a texture of the image under `key`; an existing texture of that key is kept
    // and returned.
    Texture* addImage(Image* image, const std::string& key);
    // Loads in the background. Exactly one of the callbacks runs, on the main thread, in a
    // later frame, after the callbacks of all earlier requests. Called on the main thread.
    void addImageAsync(const std::string& file, LoadedCallback onLoaded, FailedCallback onFailed = nullptr);

    // By key, or by a file name resolved through the search paths.
    Texture* getTextureForKey(const std::string& key) const;
    // The key of a cached texture ("" when not cached).
    std::string getKeyForTexture(const Texture* texture) const;
    void removeTexture(Texture* texture);
    void removeTextureForKey(const std::string& key);
    // Drops every texture nothing else holds (reference count 1).
    void removeUnusedTextures();
    void removeAllTextures();
    size_t getTextureCount() const;
    // Every cached texture by key, sorted, with the references held on it.
    std::vector<CacheEntry> getCacheReport() const;
    // Requests whose callbacks have not run yet.
    size_t getPendingAsyncCount() const;

    // How many pictures asynchronous loads decode at once (at least 1). The default follows
    // the cores the process may run on (up to 8); threads start when first needed and a lower count
    // takes effect as busy threads finish their picture.
    void setLoaderThreadCount(int count);
    int getLoaderThreadCount() const;
    static int defaultLoaderThreadCount();

    // The scheduler that delivers asynchronous results (the main scheduler by default).
    void setScheduler(Scheduler* scheduler);

    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

private:
    TextureCache();

    struct Request {
        uint64_t id = 0;
        std::string file;
        std::string key; // full path; "" when the file was not found
        LoadedCallback onLoaded;
        FailedCallback onFailed;
        uint64_t requestTick = 0;
        bool decoded = false;
        bool decodeFailed = false;
    };

    // Each loader waits on a condition of its own, so a request wakes one idle loader and
    // never a crowd that would fight over the lock (a broadcast to all of them can keep
    // the requesting main thread waiting until every woken loader has run).
    struct Loader {
        std::thread thread;
        std::condition_variable wake;
        bool waiting = false; // idle and not yet asked to look for work
    };

    Scheduler* scheduler() const;
    void loaderLoop(size_t index);
    void startLoadersLocked();
    // An idle loader within the count, marked as asked; null when all are busy.
    std::condition_variable* claimWaitingLoaderLocked();
    void decodeLocked(DecodeQueue::Job job, std::unique_lock<std::mutex>& lock);
    void decodeSegmentLocked(DecodeQueue::Job job, std::unique_lock<std::mutex>& lock);
    // Publishes a decoded texture (null: failed) and posts the request's answer.
    void finishLocked(const DecodeQueue::Job& job, Texture* texture, std::unique_lock<std::mutex>& lock);
    void postDelivery();
    void deliverReady();
    Texture* findOrLoad(const std::string& file, bool retainForCaller);
    Texture* insertOrGet(const std::string& key, Texture* fresh, bool retainForCaller = false);
    std::string resolveKey(const std::string& key) const;

    mutable std::mutex m_mutex;
    std::unordered_map<std::string, Texture*> m_textures;
    // Decoded by the loader, not yet published: only the main thread publishes, so the
    // reference counts are never touched by two threads at once.
    std::unordered_map<std::string, Texture*> m_decoded;
    std::deque<Request> m_requests;
    DecodeQueue m_toDecode;
    // Loads queued or decoding whose answer is not yet posted to the main thread.
    size_t m_inFlight = 0;
    int m_workSource = -1;
    uint64_t m_nextRequestId = 1;
    bool m_stopping = false;
    std::vector<std::unique_ptr<Loader>> m_loaders;
    size_t m_loaderCount;
    // Read by the loaders for every answer they post: not under the lock the main thread takes.
    std::atomic<Scheduler*> m_scheduler{nullptr};
    int m_purgeHandler = -1;
};

} // namespace ve
