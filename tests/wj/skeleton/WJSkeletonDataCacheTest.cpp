// The skeleton cache: one parse per key, the first atlas winning, removal of unused entries
// while live nodes keep theirs, the four failure lines, and background loads that race a
// main-thread load of the same key (run this one under the thread sanitizer too).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/io/FileUtils.h"
#include "engine/platform/Director.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scheduler/Scheduler.h"
#include "wj/skeleton/SkeletonFixture.h"
#include "wj/skeleton/WJSkeletonAnimation.h"
#include "wj/skeleton/WJSkeletonDataCache.h"

namespace {

class WJSkeletonDataCacheTest : public vt::EngineTest {
protected:
    WJSkeletonDataCache* cache() { return WJSkeletonDataCache::getInstance(); }

    // Ticks the main thread until the condition holds (the worker needs real time).
    template <typename Done> bool tickUntil(Done done) {
        auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < limit) {
            ve::Director::getInstance()->getScheduler()->tick(1.0f / 60);
            std::this_thread::yield();
        }
        return done();
    }
};

TEST_F(WJSkeletonDataCacheTest, SecondRequestReturnsTheEntryWithoutParsingAndTheFirstAtlasWins) {
    vt::DollFiles doll = vt::copyDoll(temp);
    EXPECT_EQ(cache()->getSkeletonData(doll.json), nullptr);
    WJSkeletonData* first = cache()->addSkeletonData(doll.json, doll.atlas);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getReferenceCount(), 1u);
    EXPECT_EQ(first->getSkeletonData()->slots.size(), 6u);

    // With the files gone, only the cache can answer.
    std::remove(doll.json.c_str());
    std::remove(doll.atlas.c_str());
    EXPECT_EQ(cache()->addSkeletonData(doll.json, doll.atlas), first);
    EXPECT_EQ(cache()->addSkeletonData(doll.json, temp.file("other.atlas")), first);
    EXPECT_EQ(cache()->getSkeletonData(doll.json), first);
    EXPECT_EQ(cache()->getSkeletonDataCount(), 1u);
    EXPECT_EQ(logs.count("create skeleton"), 0u);
}

TEST_F(WJSkeletonDataCacheTest, RemovingUnusedEntriesKeepsTheOnesLiveNodesUse) {
    vt::DollFiles a = vt::copyDoll(temp, "a/");
    vt::DollFiles b = vt::copyDoll(temp, "b/");
    WJSkeletonAnimation* node = WJSkeletonAnimation::createWithFile(a.json, a.atlas);
    ASSERT_NE(node, nullptr);
    node->retain();
    WJSkeletonData* used = cache()->getSkeletonData(a.json);
    ASSERT_NE(used, nullptr);
    EXPECT_EQ(used->getReferenceCount(), 2u);
    WJSkeletonData* unused = cache()->addSkeletonData(b.json, b.atlas);
    ASSERT_NE(unused, nullptr);

    cache()->removeUnusedSkeletonData();
    EXPECT_EQ(cache()->getSkeletonData(a.json), used);
    EXPECT_EQ(cache()->getSkeletonData(b.json), nullptr);
    EXPECT_NE(cache()->addSkeletonData(b.json, b.atlas), nullptr); // parsed again

    // Removing a key that a node still uses only drops the cache's reference.
    cache()->removeSkeletonData(a.json);
    EXPECT_EQ(used->getReferenceCount(), 1u);
    EXPECT_NE(node->playAnimation("aniIdle", true), nullptr);
    node->update(0.5f);
    WJSkeletonData* again = cache()->addSkeletonData(a.json, a.atlas);
    EXPECT_NE(again, nullptr);
    EXPECT_NE(again, used);
    node->release();

    cache()->removeAllSkeletonData();
    EXPECT_EQ(cache()->getSkeletonDataCount(), 0u);
}

TEST_F(WJSkeletonDataCacheTest, MissingAtlasLogsOnceAndTheNextRequestTriesAgain) {
    vt::DollFiles doll = vt::copyDoll(temp);
    std::string text = vt::readFile(doll.atlas);
    std::remove(doll.atlas.c_str());
    EXPECT_EQ(cache()->addSkeletonData(doll.json, doll.atlas), nullptr);
    EXPECT_EQ(logs.count("create skeleton atlas failed: " + doll.json + ", " + doll.atlas), 1u);
    EXPECT_EQ(logs.count("create skeleton"), 1u);
    EXPECT_EQ(cache()->getSkeletonDataCount(), 0u);

    temp.write("doll/doll.atlas", text);
    EXPECT_NE(cache()->addSkeletonData(doll.json, doll.atlas), nullptr);
}

TEST_F(WJSkeletonDataCacheTest, UnusableSkeletonFilesGiveTheirLogLinesAndNoEntry) {
    vt::DollFiles doll = vt::copyDoll(temp);
    const std::string pair = doll.json + ", " + doll.atlas;
    struct Case {
        const char* json; // nullptr: the file is missing
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {nullptr, {"create skeleton json failed: " + pair}},
        {"{ \"bones\": [ ",
         {"create skeleton read skeleton data file error: JSON parse error",
          "create skeleton data failed: " + pair}},
        {R"({ "bones": [ { "name": "hip" } ] })",
         {"create skeleton read skeleton data file error: ", ", " + pair,
          "create skeleton data failed: " + pair}},
    };
    for (const Case& c : cases) {
        logs.clear();
        std::remove(doll.json.c_str());
        if (c.json) temp.write("doll/doll.json", c.json);
        EXPECT_EQ(cache()->addSkeletonData(doll.json, doll.atlas), nullptr);
        for (const std::string& line : c.lines) EXPECT_TRUE(logs.contains(line)) << line;
        for (const vt::LogLine& line : logs.lines()) {
            if (line.text.find("create skeleton") == std::string::npos) continue;
            EXPECT_EQ(line.priority, ve::LogPriority::Debug);
            EXPECT_EQ(line.tag, "WJUtils");
            EXPECT_EQ(line.text.rfind("addSkeletonData: create skeleton", 0), 0u) << line.text;
        }
        EXPECT_EQ(cache()->getSkeletonDataCount(), 0u);
    }
}

TEST_F(WJSkeletonDataCacheTest, BackgroundLoadCallsBackOnTheMainThreadWithBothPathsAndTheUserPointer) {
    vt::DollFiles doll = vt::copyDoll(temp);
    std::string missing = temp.file("none.json");
    int token = 7;
    struct Call {
        std::string json, atlas;
        void* user;
        std::thread::id thread;
    };
    std::vector<Call> calls;
    auto record = [&calls](const std::string& json, const std::string& atlas, void* user) {
        calls.push_back({json, atlas, user, std::this_thread::get_id()});
    };
    cache()->addSkeletonDataAsync(doll.json, doll.atlas, &token, record);
    cache()->addSkeletonDataAsync(missing, doll.atlas, nullptr, record);
    cache()->addSkeletonDataAsync(doll.json, doll.atlas, nullptr, nullptr); // no callback at all
    ASSERT_TRUE(tickUntil([&] { return calls.size() == 2; }));
    // The two loads run side by side: they may finish in either order.
    std::sort(calls.begin(), calls.end(), [](const Call& a, const Call& b) { return a.json < b.json; });
    ASSERT_LT(doll.json, missing);
    EXPECT_EQ(calls[0].json, doll.json);
    EXPECT_EQ(calls[0].atlas, doll.atlas);
    EXPECT_EQ(calls[0].user, &token);
    EXPECT_EQ(calls[0].thread, std::this_thread::get_id());
    EXPECT_EQ(calls[1].json, missing);
    EXPECT_EQ(calls[1].user, nullptr);
    EXPECT_NE(cache()->getSkeletonData(doll.json), nullptr);
    EXPECT_EQ(cache()->getSkeletonData(missing), nullptr);
}

// Holds each reader of one file until a second thread reads it too, so the worker and the main
// thread are both parsing the same key before either inserts it.
class MeetingFiles : public ve::FileUtils {
public:
    explicit MeetingFiles(std::string file) : m_file(std::move(file)) {}
    ve::Data getDataFromFile(const std::string& name) const override {
        if (name == m_file) {
            std::unique_lock<std::mutex> lock(m_mutex);
            ++m_readers;
            m_met.notify_all();
            m_met.wait_for(lock, std::chrono::seconds(10), [this] { return m_readers % 2 == 0; });
        }
        return ve::FileUtils::getDataFromFile(name);
    }
    int readers() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_readers;
    }

private:
    std::string m_file;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_met;
    mutable int m_readers = 0;
};

TEST_F(WJSkeletonDataCacheTest, WorkerAndMainThreadLoadingOneKeyKeepOneEntry) {
    vt::DollFiles doll = vt::copyDoll(temp);
    cache(); // before the delegate, so the default file utilities exist underneath it
    MeetingFiles files(doll.json);
    ve::FileUtils::setDelegate(&files);
    for (int round = 1; round <= 4; ++round) {
        cache()->removeAllSkeletonData();
        bool done = false;
        cache()->addSkeletonDataAsync(
            doll.json, doll.atlas, nullptr,
            [&done](const std::string&, const std::string&, void*) { done = true; });
        // The worker reads the skeleton once the atlas pages are in; then the main thread
        // joins it on the same key.
        ASSERT_TRUE(tickUntil([&] { return files.readers() == 2 * round - 1; }));
        WJSkeletonData* mine = cache()->addSkeletonData(doll.json, doll.atlas);
        ASSERT_NE(mine, nullptr);
        ASSERT_TRUE(tickUntil([&] { return done; }));
        EXPECT_EQ(files.readers(), 2 * round); // both threads parsed
        EXPECT_EQ(cache()->getSkeletonData(doll.json), mine);
        EXPECT_EQ(cache()->getSkeletonDataCount(), 1u);
        EXPECT_EQ(mine->getReferenceCount(), 1u);
    }
    ve::FileUtils::setDelegate(nullptr);
}

// The scene change's pattern under stress: skeletons load on the worker while every frame
// purges what nothing uses (run under the address and thread sanitizers too). Once the
// entries go, a purge leaves no texture behind.
TEST_F(WJSkeletonDataCacheTest, BackgroundLoadsSurviveAPurgeEveryFrame) {
    std::vector<vt::DollFiles> dolls;
    for (const char* folder : {"a/", "b/", "c/"}) dolls.push_back(vt::copyDoll(temp, folder));
    ve::TextureCache* textures = ve::TextureCache::getInstance();
    int answered = 0;
    for (int round = 0; round < 30; ++round) {
        for (const vt::DollFiles& doll : dolls)
            cache()->addSkeletonDataAsync(doll.json, doll.atlas, nullptr,
                                          [&](const std::string&, const std::string&, void*) { ++answered; });
        ASSERT_TRUE(tickUntil([&] {
            ve::Director::getInstance()->purgeCachedData();
            cache()->removeUnusedSkeletonData();
            return answered == 3 * (round + 1);
        }));
    }
    cache()->removeAllSkeletonData();
    textures->removeUnusedTextures();
    EXPECT_EQ(textures->getTextureCount(), 0u);
}

} // namespace
