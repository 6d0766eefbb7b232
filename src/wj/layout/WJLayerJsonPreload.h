// WJLayerJsonPreload: loads what a layout will need before its scene is built, so building
// it later costs no disk or decoding time. Two worker threads read each layout file and
// collect the pictures, bitmap-font pages, skeletons and nested layouts it names; the main
// thread then has the texture cache load the pictures in the background (one batch at a
// time), a worker loads the skeletons into the skeleton cache, nested layouts become jobs of
// their own, and once a job is complete its callback runs and
// "AsyncPreloadCompleteNotification" is dispatched, both on the main thread.
//
// Threads: the workers only read files and fill plain records; results travel back through
// a queue that a check timer on the main thread drains once per frame. No worker touches a
// node, the scheduler or the event dispatcher.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/RefCounted.h"
#include "wj/layout/WJJsonParse.h"

struct PreloadJsonResourceInfo;

using PreloadCallback = std::function<void(const std::string& file, void* userData)>;

// One job as requested.
struct PreloadInfo {
    std::string jsonFile;  // layout file, or skeleton file of a skeleton job
    std::string atlasFile; // atlas of a skeleton job; empty for a layout job
    void* userData = nullptr;
    PreloadCallback callback;
    // Set only for the second stage of a job (its skeletons still to load).
    std::unique_ptr<PreloadJsonResourceInfo> resourceInfo;
    // The layouts that nested this one, outermost first: a layout that nests itself, directly
    // or through others, is not preloaded again and again.
    std::vector<std::string> nestedFrom;
};

// What a job needs, filled by a worker.
struct PreloadJsonResourceInfo {
    explicit PreloadJsonResourceInfo(PreloadInfo job) : preloadInfo(std::move(job)) {}

    // Adds the picture when the file utilities find it through the search paths.
    void addImage(const std::string& path);

    PreloadInfo preloadInfo;
    std::set<std::string> images;
    std::map<std::string, std::string> skeletons; // skeleton file -> atlas file
    std::set<std::string> layouts;
    bool skeletonsLoaded = false;
};

class WJLayerJsonPreload : public ve::RefCounted {
public:
    static constexpr const char* START_NOTIFICATION = "AsyncPreloadStartNotification";
    static constexpr const char* COMPLETE_NOTIFICATION = "AsyncPreloadCompleteNotification";

    // The process-wide preloader; the first call starts the two workers. Main thread.
    static WJLayerJsonPreload* getInstance();

    // Dispatches the start notification with userData at once, then queues a layout job.
    void asyncPreload(const std::string& jsonFile, void* userData, PreloadCallback callback);
    // The same for one skeleton and its atlas.
    void asyncPreloadSpine(const std::string& skeletonFile, const std::string& atlasFile, void* userData,
                           PreloadCallback callback);
    // Queues a prepared job (no notification).
    void asyncPreload(PreloadInfo job);

    // Jobs queued or being worked on; 0 when nothing is pending.
    int getTaskCount() const { return m_taskCount.load(); }

    // --- collecting (worker threads) ---
    static void parseJson(PreloadJsonResourceInfo& info);
    static void parseSpineJson(PreloadJsonResourceInfo& info);
    // Page pictures of an atlas: each non-empty line right after an empty one. Always true.
    static bool parseAtlasFile(const std::string& atlasFile, PreloadJsonResourceInfo& info);
    // Collectors of one parsed layout of either version.
    static void parseJsonPreloadRoot2x(const WJJsonValue* document, PreloadJsonResourceInfo& info);
    static void parseJsonPreloadRoot1x(const WJJsonValue* document, PreloadJsonResourceInfo& info);

    ~WJLayerJsonPreload() override;

private:
    WJLayerJsonPreload();

    void workerLoop();
    bool takeJob(PreloadInfo& job);
    void runJob(PreloadInfo job);
    void stopWorkers();

    void onCheckPreloadTimer(float dt);
    void startPictureBatch(std::unique_ptr<PreloadJsonResourceInfo> info);
    void onImageFinished(uint64_t batch);
    void onAsyncLoadImageAllCompleted(float dt);
    void queueNestedLayouts(PreloadJsonResourceInfo& info);
    void doCallback(std::unique_ptr<PreloadJsonResourceInfo> info);

    std::deque<PreloadInfo> m_jobs;
    std::deque<std::unique_ptr<PreloadJsonResourceInfo>> m_results;
    std::mutex m_jobMutex;
    std::mutex m_resultMutex;
    std::mutex m_waitMutex;
    std::condition_variable m_wake;
    // Jobs in the job queue; read by waiting workers, so a wake-up sent between a worker
    // finding the queue empty and starting to wait is not lost.
    std::atomic<size_t> m_queuedJobs{0};
    std::atomic<bool> m_stopping{false};
    // Jobs taken by a worker whose result is not yet in the result queue (under m_jobMutex).
    size_t m_runningJobs = 0;
    int m_workSource = -1;
    std::thread m_workers[2];

    // Main thread only from here on.
    bool m_busy = false;
    std::atomic<int> m_taskCount{0};
    size_t m_loadedCount = 0;
    std::unique_ptr<PreloadJsonResourceInfo> m_current;
    uint64_t m_batch = 0; // tells late texture answers of an older batch apart
};
