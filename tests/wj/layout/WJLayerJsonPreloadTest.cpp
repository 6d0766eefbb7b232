// The layout preloader: what it collects from layouts and atlases, and the job machinery
// (workers, check timer, picture batches, skeleton stage, callbacks and notifications),
// driven frame by frame on the manual clock.
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scheduler/Scheduler.h"
#include "wj/layout/LayoutTestSupport.h"
#include "wj/layout/WJLayerJsonPreload.h"
#include "wj/skeleton/WJSkeletonDataCache.h"

namespace {

using Strings = std::set<std::string>;

// Runs the preloader in two ways. collect() and the direct parser calls gather file names on the
// calling thread without starting a job, while the job tests queue work and step frames until it
// is finished. The constructor writes the pictures and subscribes to both notifications, whose
// user data lands in started and completed; recorder() makes callbacks that append to calls. A job
// test sets expectedCalls before it waits, since idle() needs both an empty task list and that
// many callbacks. tagA and tagB only lend their addresses, to tell jobs apart.
class PreloadTest : public vtl::LayoutTest {
protected:
    PreloadTest() {
        for (const char* name : {"pic/panel.png", "pic/hidden.png", "pic/hiddenChild.png", "pic/frame.png",
                                 "pic/inner.png", "font/title.png", "preload/sheet.png", "preload/first.png",
                                 "preload/second.png", "preload/third.png", "preload/fourth.png"}) {
            // The directory part, up to the last slash, is created first because the picture is
            // written into it.
            std::string path = temp.file(name);
            ve::FileUtils::getInstance()->createDirectory(path.substr(0, path.find_last_of('/')));
            vtl::writePicture(path, 4, 4, 10, 20, 30);
        }
        ve::EventDispatcher* events = ve::Director::getInstance()->getEventDispatcher();
        events->addCustomEventListener(WJLayerJsonPreload::START_NOTIFICATION,
                                       [this](ve::EventCustom* e) { started.push_back(e->getUserData()); });
        events->addCustomEventListener(WJLayerJsonPreload::COMPLETE_NOTIFICATION,
                                       [this](ve::EventCustom* e) { completed.push_back(e->getUserData()); });
        preload = WJLayerJsonPreload::getInstance();
    }

    // Besides the call itself, this notes how many completions had arrived by then, which lets a
    // test check that the callback comes before its notification.
    PreloadCallback recorder() {
        return [this](const std::string& file, void* userData) {
            calls.emplace_back(file, userData);
            completedAtCall = completed.size();
        };
    }

    // Steps frames (yielding so the workers get the processor) until done() holds; the
    // bound keeps a broken preloader from hanging the suite.
    bool stepUntil(const std::function<bool()>& done, int maxFrames = 200000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            driver.step(1 / 60.0f);
            std::this_thread::yield();
        }
        return done();
    }

    // With expectedCalls left at 0 this holds as soon as no task is left, so the number has to be
    // set before stepping starts.
    bool idle() { return preload->getTaskCount() == 0 && calls.size() >= expectedCalls; }

    bool textureCached(const std::string& file) {
        return ve::TextureCache::getInstance()->getTextureForKey(file) != nullptr;
    }

    // Runs only the parsing step, so the result holds names and nothing has been loaded. The job
    // is moved into the info, which then belongs to the caller.
    static PreloadJsonResourceInfo collect(const std::string& jsonFile) {
        PreloadInfo job;
        job.jsonFile = jsonFile;
        PreloadJsonResourceInfo info(std::move(job));
        WJLayerJsonPreload::parseJson(info);
        return info;
    }

    WJLayerJsonPreload* preload = nullptr;
    std::vector<void*> started;
    std::vector<void*> completed;
    std::vector<std::pair<std::string, void*>> calls;
    size_t completedAtCall = 0;
    size_t expectedCalls = 0;
    int tagA = 1;
    int tagB = 2;
};

// --- collecting ---

TEST_F(PreloadTest, Version2CollectsPicturesSkeletonsAndNestedLayouts) {
    // The hidden pictures were written by the constructor, so they are absent because their nodes
    // are skipped and not because the files are missing. The skeleton's page picture is listed
    // along with the rest.
    PreloadJsonResourceInfo info = collect("preload/pictures.json");
    // Existing files only, each once; the editor-only sprite and its child are left out,
    // and only the "FileData" timeline contributes.
    EXPECT_EQ(info.images, (Strings{"font/title.png", "pic/blue.png", "pic/frame.png", "pic/grey.png",
                                    "pic/panel.png", "pic/red.png", "preload/figures/doll.png"}));
    EXPECT_EQ(info.skeletons, (std::map<std::string, std::string>{
                                  {"preload/figures/doll.json", "preload/figures/doll.atlas"}}));
    // Only the nested layout's name is noted. Its picture "pic/inner.png" is not among the images
    // above, as the nested file is not opened here.
    EXPECT_EQ(info.layouts, (Strings{"preload/inner.json"}));
    EXPECT_FALSE(info.skeletonsLoaded);
}

TEST_F(PreloadTest, Version1CollectsPerNodePicturesOrSheetPictures) {
    struct Case {
        const char* file;
        Strings images;
    };
    // Both files yield the same skeleton and its page picture; the sheet setting changes only
    // where the other pictures come from.
    const Case cases[] = {
        // "textures" and "texturesPng" differ in length: pictures come from the nodes.
        {"preload/version1.json",
         {"font/title.png", "pic/blue.png", "pic/red.png", "preload/figures/doll.png"}},
        // Sheet mode: the sheet pictures, next to the layout, instead of the nodes'.
        {"preload/version1sheet.json", {"preload/figures/doll.png", "preload/sheet.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        PreloadJsonResourceInfo info = collect(c.file);
        EXPECT_EQ(info.images, c.images);
        // The skeleton without an atlas and the one with broken properties are skipped.
        EXPECT_EQ(info.skeletons, (std::map<std::string, std::string>{
                                      {"preload/figures/doll.json", "preload/figures/doll.atlas"}}));
        EXPECT_TRUE(info.layouts.empty());
    }
}

TEST_F(PreloadTest, AtlasPagesFollowAnEmptyLineButNeverTheFirstLine) {
    PreloadInfo job;
    PreloadJsonResourceInfo info(std::move(job));
    // "preload/first.png" exists on disk, so its absence from the result comes from the rule about
    // the first line and not from the check for existing files.
    EXPECT_TRUE(WJLayerJsonPreload::parseAtlasFile("preload/pages.atlas", info));
    EXPECT_EQ(info.images, (Strings{"preload/second.png", "preload/third.png", "preload/fourth.png"}));
    // A missing atlas contributes nothing but still counts as read.
    EXPECT_TRUE(WJLayerJsonPreload::parseAtlasFile("preload/none.atlas", info));
    // The same info is passed again, so an unchanged 3 shows that the missing atlas added nothing
    // and cleared nothing.
    EXPECT_EQ(info.images.size(), 3u);
}

TEST_F(PreloadTest, UnreadableLayoutsCollectNothing) {
    for (const char* file : {"preload/none.json", "preload/truncated.json"}) {
        SCOPED_TRACE(file);
        PreloadJsonResourceInfo info = collect(file);
        EXPECT_TRUE(info.images.empty());
        EXPECT_TRUE(info.skeletons.empty());
        EXPECT_TRUE(info.layouts.empty());
    }
}

// --- jobs ---

TEST_F(PreloadTest, LayoutWithoutPicturesCallsBackOnceWithBothNotifications) {
    preload->asyncPreload("preload/empty.json", &tagA, recorder());
    // The start notification comes at once, on the calling thread.
    EXPECT_EQ(started, std::vector<void*>{&tagA});
    EXPECT_EQ(preload->getTaskCount(), 1);
    // The check timer runs only while there are jobs; the end of the test sees it unscheduled
    // again.
    EXPECT_TRUE(ve::Director::getInstance()->getScheduler()->isScheduled("onCheckPreloadTimer", preload));

    expectedCalls = 1;
    // Waiting for the callback alone would be too early, because the completion notification
    // follows it.
    ASSERT_TRUE(stepUntil([this] { return idle() && completed.size() == 1; }));
    // A few more frames give a wrongly repeated callback the chance to show up before the calls
    // are counted.
    driver.stepFrames(3);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, "preload/empty.json");
    EXPECT_EQ(calls[0].second, &tagA);
    EXPECT_EQ(completedAtCall, 0u); // the callback runs before the notification
    EXPECT_EQ(completed, std::vector<void*>{&tagA});
    EXPECT_FALSE(ve::Director::getInstance()->getScheduler()->isScheduled("onCheckPreloadTimer", preload));
}

TEST_F(PreloadTest, LayoutJobLoadsPicturesSkeletonsAndNestedLayouts) {
    preload->asyncPreload("preload/pictures.json", &tagA, recorder());
    expectedCalls = 1;
    // Two completions are awaited, one for the layout and one for the nested layout's own job,
    // though only the first has a callback.
    ASSERT_TRUE(stepUntil([this] { return idle() && completed.size() == 2; }));
    driver.stepFrames(3);

    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].second, &tagA);
    for (const char* file : {"pic/red.png", "pic/blue.png", "pic/panel.png", "pic/frame.png", "pic/grey.png",
                             "font/title.png", "preload/figures/doll.png", "pic/inner.png"})
        EXPECT_TRUE(textureCached(file)) << file;
    for (const char* file : {"pic/hidden.png", "pic/hiddenChild.png"})
        EXPECT_FALSE(textureCached(file)) << file;
    EXPECT_NE(WJSkeletonDataCache::getInstance()->getSkeletonData("preload/figures/doll.json"), nullptr);

    // The nested layout is a job of its own, without user data, that nobody waits for.
    EXPECT_EQ(started, (std::vector<void*>{&tagA, nullptr}));
    std::vector<void*> finished = completed;
    // Either job may finish first, so the list is sorted before it is compared.
    std::sort(finished.begin(), finished.end());
    EXPECT_EQ(finished, (std::vector<void*>{nullptr, &tagA}));
}

TEST_F(PreloadTest, SkeletonJobLoadsTheSkeletonAndItsPages) {
    preload->asyncPreloadSpine("preload/figures/doll.json", "preload/figures/doll.atlas", &tagB, recorder());
    EXPECT_EQ(started, std::vector<void*>{&tagB});
    expectedCalls = 1;
    ASSERT_TRUE(stepUntil([this] { return idle(); }));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, "preload/figures/doll.json");
    EXPECT_EQ(calls[0].second, &tagB);
    EXPECT_EQ(completed, std::vector<void*>{&tagB});
    EXPECT_NE(WJSkeletonDataCache::getInstance()->getSkeletonData("preload/figures/doll.json"), nullptr);
    // The skeleton's page picture is loaded too, though the caller named only the skeleton and
    // atlas files.
    EXPECT_TRUE(textureCached("preload/figures/doll.png"));
}

TEST_F(PreloadTest, TwoLayoutsLoadTheirPictureBatchesOneAfterTheOther) {
    std::vector<int> counts;
    size_t mostPending = 0;
    // Notes the task count only when it changes, and keeps the largest number of pictures pending
    // at once.
    auto watch = [&] {
        int count = preload->getTaskCount();
        if (counts.empty() || counts.back() != count) counts.push_back(count);
        mostPending = std::max(mostPending, ve::TextureCache::getInstance()->getPendingAsyncCount());
    };
    preload->asyncPreload("preload/two.json", &tagA, recorder());
    preload->asyncPreload("preload/one.json", &tagB, recorder());
    expectedCalls = 2;
    // Watching before asking idle() makes sure that the final 0 is recorded in the last round.
    ASSERT_TRUE(stepUntil([&] {
        watch();
        return idle();
    }));

    EXPECT_EQ(counts, (std::vector<int>{2, 1, 0}));
    // Never both batches in the texture cache at once.
    EXPECT_LE(mostPending, 2u);
    ASSERT_EQ(calls.size(), 2u);
    for (const char* file : {"pic/red.png", "pic/blue.png", "pic/grey.png"}) EXPECT_TRUE(textureCached(file));
    EXPECT_FALSE(ve::Director::getInstance()->getScheduler()->isScheduled("onCheckPreloadTimer", preload));
}

TEST_F(PreloadTest, BrokenOrSelfNestingLayoutsStillComplete) {
    preload->asyncPreload("preload/none.json", &tagA, recorder());
    preload->asyncPreload("preload/truncated.json", &tagB, nullptr);
    preload->asyncPreload("preload/self.json", nullptr, recorder());
    // Three jobs but two callbacks, as the second job was given none. The third completion is
    // therefore awaited through the notifications.
    expectedCalls = 2;
    ASSERT_TRUE(stepUntil([this] { return idle() && completed.size() == 3; }));
    // Long enough for a layout queued again by its own nesting to appear as a fourth start.
    driver.stepFrames(30);

    // The job without a callback still completes with its notification; the self-nesting
    // layout is not queued again.
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(completed.size(), 3u);
    EXPECT_EQ(started.size(), 3u);
    EXPECT_EQ(preload->getTaskCount(), 0);
    EXPECT_TRUE(logs.contains("preload/self.json: layout nests itself"));
    EXPECT_TRUE(logs.contains("preload/none.json"));
}

} // namespace
