// TextureCache: the shared textures, the loader threads and the in-order delivery of
// asynchronous results on the main thread.
#include "engine/renderer/TextureCache.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "engine/base/BackgroundWork.h"
#include "engine/base/CachePurge.h"
#include "engine/base/Log.h"
#include "engine/base/ProcessReset.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/renderer/SegmentedPicture.h"
#include "engine/renderer/SpriteFrameCache.h"
#include "engine/renderer/Texture.h"
#include "engine/scheduler/MainScheduler.h"
#include "engine/scheduler/Scheduler.h"

namespace ve {

namespace {

const char* const kTag = "TextureCache";

std::mutex s_instanceMutex;
TextureCache* s_instance = nullptr;

// Decodes a picture into a texture nobody else has seen yet; null on failure. Bytes come from
// a loader that has looked at their segment index already (SegmentedPicture::open), so the
// index is neither read nor logged a second time.
Texture* decodeTexture(const std::string& fullPath, const Data* bytes = nullptr) {
    Image* image = new Image();
    Texture* texture = nullptr;
    const bool decoded = bytes ? image->initWithFileData(bytes->getBytes(), bytes->getSize(), fullPath, false)
                               : image->initWithImageFile(fullPath);
    if (decoded) texture = Texture::newWithImage(image);
    image->release();
    return texture;
}

// What decoding the file costs, in pixels: a PNG's from its header; anything else (JPEG, an
// enciphered picture) from its size, at the few pixels per byte this game's PNGs hold.
// Only the order of a loader's work depends on it.
uint64_t decodeCost(const std::string& fullPath) {
    constexpr uint64_t kPixelsPerByte = 4;
    int fd = ::open(fullPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    uint8_t header[24];
    ssize_t got = ::pread(fd, header, sizeof header, 0);
    int width = 0, height = 0;
    uint64_t cost = 0;
    struct stat info;
    if (got > 0 && Image::readPNGSize(header, static_cast<size_t>(got), width, height))
        cost = uint64_t(width) * uint64_t(height);
    else if (::fstat(fd, &info) == 0 && info.st_size > 0)
        cost = uint64_t(info.st_size) * kPixelsPerByte;
    ::close(fd);
    return cost;
}

// Decodes the job's segment without the lock; true when it finished the picture, whose
// texture (null: failed) is then made. The picture's buffers go with the last job that
// holds them, outside the lock as well.
bool decodeSegment(DecodeQueue::Job& job, Texture*& texture) {
    const bool last = job.picture->decode(job.segment);
    if (last) texture = job.picture->makeTexture();
    job.picture.reset();
    return last;
}

void purgeCachedData() {
    if (SpriteFrameCache::hasInstance()) SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    if (TextureCache::hasInstance()) TextureCache::getInstance()->removeUnusedTextures();
}

} // namespace

TextureCache* TextureCache::getInstance() {
    std::lock_guard<std::mutex> lock(s_instanceMutex);
    if (!s_instance) {
        // Loads are delivered on the main scheduler; it exists from here on.
        MainScheduler::get();
        s_instance = new TextureCache();
        onProcessReset([] {
            TextureCache* cache = nullptr;
            {
                std::lock_guard<std::mutex> lock(s_instanceMutex);
                std::swap(cache, s_instance);
            }
            delete cache;
        });
        // Sprite frames hold their textures, so they go first.
        s_instance->m_purgeHandler = CachePurge::add(purgeCachedData);
    }
    return s_instance;
}

bool TextureCache::hasInstance() {
    std::lock_guard<std::mutex> lock(s_instanceMutex);
    return s_instance != nullptr;
}

TextureCache::TextureCache() : m_loaderCount(static_cast<size_t>(defaultLoaderThreadCount())) {
    m_workSource = BackgroundWork::addSource([this] {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_inFlight == 0;
    });
}

int TextureCache::defaultLoaderThreadCount() {
    // The cores this process may run on (taskset, containers), not all the machine has.
    unsigned cores = std::thread::hardware_concurrency();
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        cores = static_cast<unsigned>(CPU_COUNT(&allowed));
    return static_cast<int>(std::clamp(cores, 1u, 8u));
}

void TextureCache::setLoaderThreadCount(int count) {
    std::vector<std::condition_variable*> wakes;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_loaderCount = static_cast<size_t>(std::max(1, count));
        if (!m_toDecode.empty()) startLoadersLocked();
        for (size_t i = 0; i < m_toDecode.size(); ++i)
            if (std::condition_variable* wake = claimWaitingLoaderLocked()) wakes.push_back(wake);
    }
    for (std::condition_variable* wake : wakes) wake->notify_one();
}

int TextureCache::getLoaderThreadCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_loaderCount);
}

// Threads beyond the count are kept (they idle) so that none has to be joined on the way.
void TextureCache::startLoadersLocked() {
    while (m_loaders.size() < m_loaderCount) {
        m_loaders.push_back(std::make_unique<Loader>());
        // It looks for work as soon as it gets the lock, which its starter holds.
        m_loaders.back()->thread = std::thread(&TextureCache::loaderLoop, this, m_loaders.size() - 1);
    }
}

std::condition_variable* TextureCache::claimWaitingLoaderLocked() {
    for (size_t i = 0; i < m_loaders.size() && i < m_loaderCount; ++i) {
        if (!m_loaders[i]->waiting) continue;
        m_loaders[i]->waiting = false;
        return &m_loaders[i]->wake;
    }
    return nullptr;
}

TextureCache::~TextureCache() {
    BackgroundWork::removeSource(m_workSource);
    CachePurge::remove(m_purgeHandler);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    for (auto& loader : m_loaders) loader->wake.notify_one();
    for (auto& loader : m_loaders)
        if (loader->thread.joinable()) loader->thread.join();
    if (!m_requests.empty()) VE_LOGD(kTag, "%zu texture loads dropped unanswered", m_requests.size());
    for (auto& entry : m_textures) entry.second->release();
    for (auto& entry : m_decoded) entry.second->release();
}

void TextureCache::setScheduler(Scheduler* scheduler) {
    m_scheduler.store(scheduler);
}

Scheduler* TextureCache::scheduler() const {
    if (Scheduler* chosen = m_scheduler.load()) return chosen;
    return MainScheduler::peek();
}

std::string TextureCache::resolveKey(const std::string& key) const {
    return FileUtils::getInstance()->fullPathForFilename(key);
}

Texture* TextureCache::insertOrGet(const std::string& key, Texture* fresh, bool retainForCaller) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Texture* texture = fresh;
    auto found = m_textures.find(key);
    if (found != m_textures.end()) {
        // Another thread got there first; ours was never shared, so it can simply go.
        fresh->release();
        texture = found->second;
    } else {
        m_textures[key] = fresh;
    }
    if (retainForCaller) texture->retain();
    return texture;
}

Texture* TextureCache::addImage(const std::string& file) {
    return findOrLoad(file, false);
}

Texture* TextureCache::addImageRetained(const std::string& file) {
    return findOrLoad(file, true);
}

Texture* TextureCache::findOrLoad(const std::string& file, bool retainForCaller) {
    std::string key = resolveKey(file);
    if (key.empty()) {
        VE_LOGW(kTag, "texture file not found: %s", file.c_str());
        return nullptr;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Texture* texture = nullptr;
        auto found = m_textures.find(key);
        if (found != m_textures.end()) {
            texture = found->second;
        } else if (auto decoded = m_decoded.find(key); decoded != m_decoded.end()) {
            // Moving the pointer between the maps leaves its reference count alone.
            texture = decoded->second;
            m_decoded.erase(decoded);
            m_textures[key] = texture;
        }
        if (texture) {
            if (retainForCaller) texture->retain();
            return texture;
        }
    }
    Texture* texture = decodeTexture(key);
    if (!texture) {
        VE_LOGW(kTag, "cannot load texture %s", file.c_str());
        return nullptr;
    }
    return insertOrGet(key, texture, retainForCaller);
}

Texture* TextureCache::addImage(Image* image, const std::string& key) {
    if (!image || key.empty()) {
        VE_LOGW(kTag, "addImage needs an image and a key");
        return nullptr;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto found = m_textures.find(key);
        if (found != m_textures.end()) return found->second;
    }
    Texture* texture = new Texture();
    if (!texture->initWithImage(image)) {
        delete texture;
        return nullptr;
    }
    return insertOrGet(key, texture);
}

void TextureCache::addImageAsync(const std::string& file, LoadedCallback onLoaded, FailedCallback onFailed) {
    Scheduler* deliverer = scheduler();
    Request request;
    request.file = file;
    request.key = resolveKey(file);
    request.onLoaded = std::move(onLoaded);
    request.onFailed = std::move(onFailed);
    request.requestTick = deliverer ? deliverer->getTickIndex() : 0;
    if (request.key.empty()) VE_LOGW(kTag, "texture file not found: %s", file.c_str());
    auto knownLocked = [this, &request] {
        return request.key.empty() || m_textures.count(request.key) || m_decoded.count(request.key);
    };
    bool known;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        known = knownLocked();
    }
    // Read without the lock; a picture cached meanwhile just has an unused cost.
    const uint64_t cost = known ? 0 : decodeCost(request.key);
    bool ready;
    std::condition_variable* wake = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        request.id = m_nextRequestId++;
        ready = knownLocked();
        request.decoded = ready;
        if (!ready) {
            m_toDecode.push(request.id, cost, request.key);
            ++m_inFlight;
        }
        m_requests.push_back(std::move(request));
        if (!ready) {
            startLoadersLocked();
            wake = claimWaitingLoaderLocked();
        }
    }
    if (ready) postDelivery();
    if (wake) wake->notify_one();
}

void TextureCache::loaderLoop(size_t index) {
    std::unique_lock<std::mutex> lock(m_mutex);
    Loader& self = *m_loaders[index];
    for (;;) {
        // Woken or not, it looks for work itself: a loader that finished a picture may have
        // taken the one it was woken for.
        while (!m_stopping && (m_toDecode.empty() || index >= m_loaderCount)) {
            self.waiting = true;
            self.wake.wait(lock);
        }
        self.waiting = false;
        if (m_stopping) return;
        DecodeQueue::Job job = m_toDecode.pop();
        if (job.picture)
            decodeSegmentLocked(std::move(job), lock);
        else
            decodeLocked(std::move(job), lock);
    }
}

// Decodes one request and posts its answer, or hands its segments to the loaders. Nothing
// that makes or frees a picture runs under the lock, which the main thread takes for every
// request and every answer.
void TextureCache::decodeLocked(DecodeQueue::Job job, std::unique_lock<std::mutex>& lock) {
    const std::string& key = job.file;
    if (m_textures.count(key) || m_decoded.count(key)) {
        finishLocked(job, nullptr, lock);
        return;
    }
    lock.unlock();
    Data bytes = FileUtils::getInstance()->getDataFromFile(key);
    std::shared_ptr<SegmentedPicture> picture = bytes.isNull() ? nullptr : SegmentedPicture::open(bytes, key);
    if (!picture) {
        if (bytes.isNull()) VE_LOGW(kTag, "cannot decode %s: no data", key.c_str());
        Texture* texture = bytes.isNull() ? nullptr : decodeTexture(key, &bytes);
        bytes = Data(); // freed before the lock is taken
        lock.lock();
        finishLocked(job, texture, lock);
        return;
    }
    // This loader takes the first segment; the others wait for idle loaders, by cost among
    // the other pictures.
    std::vector<std::condition_variable*> wakes;
    lock.lock();
    for (size_t i = 1; i < picture->count(); ++i) {
        m_toDecode.push({job.requestId, key, picture, i}, picture->cost(i));
        if (std::condition_variable* wake = claimWaitingLoaderLocked()) wakes.push_back(wake);
    }
    lock.unlock();
    for (std::condition_variable* wake : wakes) wake->notify_one();
    job.picture = std::move(picture);
    job.segment = 0;
    Texture* texture = nullptr;
    const bool last = decodeSegment(job, texture);
    lock.lock();
    if (last) finishLocked(job, texture, lock);
}

void TextureCache::decodeSegmentLocked(DecodeQueue::Job job, std::unique_lock<std::mutex>& lock) {
    lock.unlock();
    Texture* texture = nullptr;
    const bool last = decodeSegment(job, texture);
    lock.lock();
    if (last) finishLocked(job, texture, lock);
}

void TextureCache::finishLocked(const DecodeQueue::Job& job, Texture* texture, std::unique_lock<std::mutex>& lock) {
    const std::string& key = job.file;
    Texture* unused = nullptr;
    // Known already when another request of the same file was quicker (no texture made).
    const bool known = m_textures.count(key) || m_decoded.count(key);
    const bool failed = !texture && !known;
    if (texture && known) {
        unused = texture;
    } else if (texture) {
        // The map entry is made outside the lock: publishing it here only links it in.
        lock.unlock();
        std::unordered_map<std::string, Texture*> entry;
        entry.emplace(key, texture);
        lock.lock();
        if (m_textures.count(key) || m_decoded.count(key))
            unused = texture;
        else
            m_decoded.insert(entry.extract(entry.begin()));
    }
    auto request = std::find_if(m_requests.begin(), m_requests.end(),
                                [&job](const Request& r) { return r.id == job.requestId; });
    // Iterators of the requests are not kept past the lock: the main thread adds and removes them.
    const bool answered = request != m_requests.end();
    std::string failedFile = failed ? key : std::string();
    if (answered) {
        request->decoded = true;
        request->decodeFailed = failed;
        if (failed) failedFile = request->file;
    }
    --m_inFlight;
    lock.unlock();
    if (unused) unused->release();
    if (failed) VE_LOGW(kTag, "cannot load texture %s", failedFile.c_str());
    if (answered) postDelivery();
    lock.lock();
}

void TextureCache::postDelivery() {
    Scheduler* deliverer = scheduler();
    if (!deliverer) {
        VE_LOGE(kTag, "no scheduler to deliver texture loads");
        return;
    }
    deliverer->performFunctionInMainThread([] {
        TextureCache* cache = nullptr;
        {
            std::lock_guard<std::mutex> lock(s_instanceMutex);
            cache = s_instance;
        }
        if (cache) cache->deliverReady();
    });
}

void TextureCache::deliverReady() {
    Scheduler* deliverer = scheduler();
    uint64_t tick = deliverer ? deliverer->getTickIndex() : 0;
    bool again = false;
    for (;;) {
        Request request;
        Texture* texture = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_requests.empty() || !m_requests.front().decoded) break;
            // Never answer in the frame of the request itself.
            if (deliverer && deliverer->isTicking() && m_requests.front().requestTick >= tick) {
                again = true;
                break;
            }
            request = std::move(m_requests.front());
            m_requests.pop_front();
            if (!request.key.empty()) {
                auto found = m_textures.find(request.key);
                if (found != m_textures.end()) {
                    texture = found->second;
                } else {
                    auto decoded = m_decoded.find(request.key);
                    if (decoded != m_decoded.end()) {
                        texture = decoded->second;
                        // Relinks the entry: no allocation under the lock.
                        m_textures.insert(m_decoded.extract(decoded));
                    }
                }
            }
        }
        // Removed from the cache between decoding and now: load it again rather than fail.
        if (!texture && !request.key.empty() && !request.decodeFailed) texture = addImage(request.key);
        if (texture) {
            if (request.onLoaded) request.onLoaded(texture);
        } else if (request.onFailed) {
            request.onFailed(request.file);
        }
    }
    if (again) postDelivery();
}

Texture* TextureCache::getTextureForKey(const std::string& key) const {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto found = m_textures.find(key);
        if (found != m_textures.end()) return found->second;
    }
    std::string full = resolveKey(key);
    if (full.empty() || full == key) return nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_textures.find(full);
    return found != m_textures.end() ? found->second : nullptr;
}

std::string TextureCache::getKeyForTexture(const Texture* texture) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& entry : m_textures)
        if (entry.second == texture) return entry.first;
    return "";
}

void TextureCache::removeTexture(Texture* texture) {
    if (!texture) return;
    Texture* removed = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_textures.begin(); it != m_textures.end(); ++it) {
            if (it->second != texture) continue;
            removed = it->second;
            m_textures.erase(it);
            break;
        }
    }
    if (removed) removed->release();
}

void TextureCache::removeTextureForKey(const std::string& key) {
    Texture* removed = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto found = m_textures.find(key);
        if (found != m_textures.end()) {
            removed = found->second;
            m_textures.erase(found);
        }
    }
    if (!removed) {
        std::string full = resolveKey(key);
        std::lock_guard<std::mutex> lock(m_mutex);
        auto found = full.empty() ? m_textures.end() : m_textures.find(full);
        if (found != m_textures.end()) {
            removed = found->second;
            m_textures.erase(found);
        }
    }
    if (removed) removed->release();
}

void TextureCache::removeUnusedTextures() {
    std::vector<Texture*> unused;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_textures.begin(); it != m_textures.end();) {
            if (it->second->getReferenceCount() == 1) {
                unused.push_back(it->second);
                it = m_textures.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Released outside the lock: a texture's destructor may reach the GPU side.
    for (Texture* texture : unused) texture->release();
    if (!unused.empty()) VE_LOGD(kTag, "removed %zu unused textures", unused.size());
}

void TextureCache::removeAllTextures() {
    std::unordered_map<std::string, Texture*> all;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        all.swap(m_textures);
    }
    for (auto& entry : all) entry.second->release();
}

size_t TextureCache::getTextureCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_textures.size();
}

std::vector<CacheEntry> TextureCache::getCacheReport() const {
    std::vector<CacheEntry> report;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& entry : m_textures)
            report.push_back({entry.first, entry.second->getReferenceCount()});
    }
    std::sort(report.begin(), report.end(),
              [](const CacheEntry& a, const CacheEntry& b) { return a.key < b.key; });
    return report;
}

size_t TextureCache::getPendingAsyncCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests.size();
}

} // namespace ve
