// The preloader's machinery: job queue and workers, the main-thread check timer, picture
// batches through the texture cache and the completion of a job.
#include "wj/layout/WJLayerJsonPreload.h"

#include <algorithm>
#include <utility>

#include "engine/base/BackgroundWork.h"
#include "engine/base/Log.h"
#include "engine/base/ProcessReset.h"
#include "engine/events/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/Director.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scheduler/Scheduler.h"
#include "wj/skeleton/WJSkeletonDataCache.h"

namespace {

constexpr const char* kTag = "WJLayerJsonPreload";
// The scheduler finds a timer by target and key together, so the schedule call in asyncPreload and
// the unschedule call in onCheckPreloadTimer have to use this same key.
constexpr const char* kCheckTimerKey = "onCheckPreloadTimer";
constexpr const char* kAllCompletedKey = "onAsyncLoadImageAllCompleted";

// Read and written without a lock, so main thread only. It is null before the first getInstance
// and again after a process reset, and the texture answers test it for that reason.
WJLayerJsonPreload* s_instance = nullptr;

ve::Scheduler* mainScheduler() {
    return ve::Director::getInstance()->getScheduler();
}

} // namespace

// Runs on a worker. The path is stored as the layout gave it, not as the full path that was found,
// and the set drops duplicates, so a batch counts a picture once however many nodes use it.
void PreloadJsonResourceInfo::addImage(const std::string& path) {
    if (path.empty()) return;
    if (ve::FileUtils::getInstance()->fullPathForFilename(path).empty()) return;
    images.insert(path);
}

WJLayerJsonPreload* WJLayerJsonPreload::getInstance() {
    if (s_instance) return s_instance;
    // The workers use these; made first, their resets run after ours, once the workers
    // have stopped.
    ve::Director::getInstance();
    ve::FileUtils::getInstance();
    ve::TextureCache::getInstance();
    WJSkeletonDataCache::getInstance();
    s_instance = new WJLayerJsonPreload();
    ve::onProcessReset([] {
        // The pointer is cleared before the object goes: texture answers reach the preloader
        // through s_instance and not through a captured this, so one that arrives after the reset
        // does nothing.
        WJLayerJsonPreload* preload = s_instance;
        s_instance = nullptr;
        preload->stopWorkers();
        // The timers capture the preloader, so they have to be gone before the release below.
        if (ve::Director* director = ve::Director::peekInstance())
            director->getScheduler()->unscheduleAllForTarget(preload);
        preload->release();
    });
    return s_instance;
}

WJLayerJsonPreload::WJLayerJsonPreload() {
    // The deterministic mode waits for the workers before each frame.
    m_workSource = ve::BackgroundWork::addSource([this] {
        // Idle means no job waiting and none in a worker's hands. takeJob changes both under this
        // same mutex, so a job on its way from the queue to a worker is not missed.
        std::lock_guard<std::mutex> lock(m_jobMutex);
        return m_jobs.empty() && m_runningJobs == 0;
    });
    // Started in the constructor body, when the members with initialisers are ready: workerLoop
    // uses the mutexes and counters right away.
    for (std::thread& worker : m_workers) worker = std::thread(&WJLayerJsonPreload::workerLoop, this);
}

WJLayerJsonPreload::~WJLayerJsonPreload() {
    // After a process reset this is the second call. Joined threads are no longer joinable and are
    // passed over; a thread still joinable when destroyed would end the program.
    stopWorkers();
}

// Only process resets stop the workers; a job being worked on finishes first.
void WJLayerJsonPreload::stopWorkers() {
    ve::BackgroundWork::removeSource(m_workSource);
    m_workSource = -1;
    {
        // The flag is atomic but still set under the wait mutex. Otherwise it could change between
        // a worker's test and its sleep, the wake-up would be lost and the join below would hang.
        std::lock_guard<std::mutex> lock(m_waitMutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (std::thread& worker : m_workers)
        if (worker.joinable()) worker.join();
}

// --- queueing (main thread) ---

void WJLayerJsonPreload::asyncPreload(const std::string& jsonFile, void* userData, PreloadCallback callback) {
    ve::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(START_NOTIFICATION, userData);
    PreloadInfo job;
    job.jsonFile = jsonFile;
    job.userData = userData;
    job.callback = std::move(callback);
    asyncPreload(std::move(job));
}

void WJLayerJsonPreload::asyncPreloadSpine(const std::string& skeletonFile, const std::string& atlasFile,
                                           void* userData, PreloadCallback callback) {
    ve::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(START_NOTIFICATION, userData);
    PreloadInfo job;
    // The skeleton file travels as jsonFile, so the callback receives it as its file argument.
    // runJob recognises a skeleton job by its non-empty atlasFile.
    job.jsonFile = skeletonFile;
    job.atlasFile = atlasFile;
    job.userData = userData;
    job.callback = std::move(callback);
    asyncPreload(std::move(job));
}

void WJLayerJsonPreload::asyncPreload(PreloadInfo job) {
    {
        std::lock_guard<std::mutex> lock(m_jobMutex);
        m_jobs.push_back(std::move(job));
        ++m_queuedJobs;
    }
    { std::lock_guard<std::mutex> lock(m_waitMutex); }
    // The empty lock above pairs with the wait in workerLoop: a worker that has just read a count
    // of 0 holds that mutex until it really sleeps, so this notification cannot fall in between.
    m_wake.notify_one();
    // The first pending job starts the timer and later ones share it. Counting after the push is
    // early enough, since the timer that drains results runs on this same thread.
    if (m_taskCount++ == 0)
        mainScheduler()->schedule([this](float dt) { onCheckPreloadTimer(dt); }, this, 0.0f,
                                  ve::Scheduler::REPEAT_FOREVER, 0.0f, false, kCheckTimerKey);
}

// --- workers ---

void WJLayerJsonPreload::workerLoop() {
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_waitMutex);
            m_wake.wait(lock, [this] { return m_stopping.load() || m_queuedJobs.load() > 0; });
            // Tested before taking a job, so jobs still queued at a stop are left undone.
            if (m_stopping) return;
        }
        PreloadInfo job;
        if (takeJob(job)) runJob(std::move(job));
    }
}

// False when the other worker was quicker.
bool WJLayerJsonPreload::takeJob(PreloadInfo& job) {
    std::lock_guard<std::mutex> lock(m_jobMutex);
    if (m_jobs.empty()) return false;
    job = std::move(m_jobs.front());
    m_jobs.pop_front();
    --m_queuedJobs;
    ++m_runningJobs;
    return true;
}

void WJLayerJsonPreload::runJob(PreloadInfo job) {
    std::unique_ptr<PreloadJsonResourceInfo> info;
    // Second stage: the job returns with the record of its first stage once its pictures have been
    // answered for. skeletonsLoaded then sends it to the callback instead of into another picture
    // batch.
    if (job.resourceInfo) {
        info = std::move(job.resourceInfo);
        WJSkeletonDataCache* skeletons = WJSkeletonDataCache::getInstance();
        for (const auto& entry : info->skeletons) skeletons->addSkeletonData(entry.first, entry.second);
        info->skeletonsLoaded = true;
    } else {
        // Read before the job is moved into the record, which empties atlasFile.
        bool skeletonJob = !job.atlasFile.empty();
        info = std::make_unique<PreloadJsonResourceInfo>(std::move(job));
        if (skeletonJob)
            parseSpineJson(*info);
        else
            parseJson(*info);
    }
    {
        // The result is stored before the running count drops, so when the work source reports
        // idle the result is already there for the check timer.
        std::lock_guard<std::mutex> lock(m_resultMutex);
        m_results.push_back(std::move(info));
    }
    std::lock_guard<std::mutex> lock(m_jobMutex);
    --m_runningJobs;
}

// --- the check timer and picture batches (main thread) ---

void WJLayerJsonPreload::onCheckPreloadTimer(float) {
    // One batch at a time, because m_current and m_loadedCount describe a single one. Finished
    // results wait in the queue meanwhile, and at most one is taken per call.
    if (m_busy) return;
    std::unique_ptr<PreloadJsonResourceInfo> info;
    {
        std::lock_guard<std::mutex> lock(m_resultMutex);
        if (m_results.empty()) return;
        info = std::move(m_results.front());
        m_results.pop_front();
    }
    queueNestedLayouts(*info);
    if (info->skeletonsLoaded)
        doCallback(std::move(info));
    else
        startPictureBatch(std::move(info));
    // Counted down last, so jobs queued above, by nested layouts or by the callback, find the
    // count above 0 and do not schedule a second timer. A later skeleton stage counts itself again
    // through asyncPreload.
    if (--m_taskCount == 0) mainScheduler()->unschedule(kCheckTimerKey, this);
}

void WJLayerJsonPreload::queueNestedLayouts(PreloadJsonResourceInfo& info) {
    // Example: A nests B and B nests A. A's chain is {A}, so B is queued with nestedFrom {A}; B's
    // chain is {A, B}, A is found in it and skipped. Nested jobs carry no callback, and the outer
    // job does not wait for them.
    std::vector<std::string> chain = info.preloadInfo.nestedFrom;
    chain.push_back(info.preloadInfo.jsonFile);
    for (const std::string& file : info.layouts) {
        if (std::find(chain.begin(), chain.end(), file) != chain.end()) {
            VE_LOGW(kTag, "%s: layout nests itself; not preloaded again", file.c_str());
            continue;
        }
        ve::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(START_NOTIFICATION, nullptr);
        PreloadInfo job;
        job.jsonFile = file;
        job.nestedFrom = chain;
        asyncPreload(std::move(job));
    }
    // The same record passes the check timer again after a skeleton stage; emptied, it does not
    // queue its layouts twice.
    info.layouts.clear();
}

void WJLayerJsonPreload::startPictureBatch(std::unique_ptr<PreloadJsonResourceInfo> info) {
    m_busy = true;
    m_loadedCount = 0;
    m_current = std::move(info);
    uint64_t batch = ++m_batch;
    if (m_current->images.empty()) {
        // A layout without pictures ends the same way as one with pictures, by a single made-up
        // answer.
        onImageFinished(batch);
        return;
    }
    // Copied first: an answer may come before the loop ends.
    std::vector<std::string> images(m_current->images.begin(), m_current->images.end());
    ve::TextureCache* textures = ve::TextureCache::getInstance();
    for (const std::string& image : images) {
        // Success and failure both count as an answer, so a missing picture cannot hold up the
        // job.
        textures->addImageAsync(
            image,
            [batch](ve::Texture*) {
                if (s_instance) s_instance->onImageFinished(batch);
            },
            [batch](const std::string& file) {
                VE_LOGD(kTag, "picture could not be loaded: %s", file.c_str());
                if (s_instance) s_instance->onImageFinished(batch);
            });
    }
}

void WJLayerJsonPreload::onImageFinished(uint64_t batch) {
    if (batch != m_batch || !m_current) return;
    ++m_loadedCount;
    // With 3 pictures the third answer completes the batch; with none, the single call from
    // startPictureBatch gives 1 of 1.
    size_t needed = std::max<size_t>(m_current->images.size(), 1);
    if (m_loadedCount != needed) return;
    // Left to the scheduler and not called here, because startPictureBatch may still be looping
    // over its pictures. m_busy stays set until then, so no other batch starts.
    mainScheduler()->schedule([this](float dt) { onAsyncLoadImageAllCompleted(dt); }, this, 0.0f, 0, 0.0f,
                              false, kAllCompletedKey);
}

void WJLayerJsonPreload::onAsyncLoadImageAllCompleted(float) {
    std::unique_ptr<PreloadJsonResourceInfo> info = std::move(m_current);
    m_busy = false;
    if (!info) return;
    if (info->skeletons.empty()) {
        doCallback(std::move(info));
        return;
    }
    PreloadInfo secondStage;
    // The original request, with its callback and userData, stays inside the record; the outer job
    // needs nothing but resourceInfo.
    secondStage.resourceInfo = std::move(info);
    asyncPreload(std::move(secondStage));
}

void WJLayerJsonPreload::doCallback(std::unique_ptr<PreloadJsonResourceInfo> info) {
    // What the callback needs is taken out first, so the record is freed before outside code runs.
    // This is also reached for a layout that could not be read, whose record is simply empty.
    std::string file = info->preloadInfo.jsonFile;
    void* userData = info->preloadInfo.userData;
    PreloadCallback callback = std::move(info->preloadInfo.callback);
    info.reset();
    if (callback) callback(file, userData);
    ve::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(COMPLETE_NOTIFICATION, userData);
}
