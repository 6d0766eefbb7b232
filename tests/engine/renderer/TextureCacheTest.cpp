/*
 * Checks that the texture cache keeps one texture per file or key, and that asynchronous requests
 * are answered in request order on a later scheduler tick. The fixture writes its pictures into a
 * temporary resource root and gives the cache a scheduler of its own, so a test decides when
 * answers arrive by ticking it. Loader threads decode meanwhile, and the tests vary their number,
 * mix in files that fail and purge the cache while work is pending. The remaining tests cover
 * reference counts, removal and several threads loading the same files.
 */
#include <atomic>
#include <thread>

#include "engine/base/ProcessReset.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/renderer/Texture.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scheduler/Scheduler.h"
#include "support/SegmentedPng.h"
#include "support/TestSupport.h"

namespace {

using ve::Texture;
using ve::TextureCache;

class TextureCacheTest : public vt::EngineTest {
protected:
    TextureCacheTest() {
        std::string png = vt::readFile(vt::fixturePath("io/rgba_2x2.png"));
        temp.write("pics/a.png", png);
        temp.write("pics/b.png", vt::readFile(vt::fixturePath("io/rgb_3x1.png")));
        temp.write("pics/c.png", png);
        // The first 40 bytes of a good picture: the file is found but cannot be decoded, which is
        // a different failure from a missing file.
        temp.write("pics/broken.png", png.substr(0, 40));
        ve::FileUtils::getInstance()->setResourceRoot(temp.path());
        // Has to precede any asynchronous request, since the answers are delivered through this
        // scheduler's ticks.
        cache()->setScheduler(&scheduler);
    }
    // The cache (and its loaders, which may still be posting an answer) goes before the
    // scheduler it posts to.
    ~TextureCacheTest() override { ve::resetProcessState(); }
    TextureCache* cache() { return TextureCache::getInstance(); }

    // Frames until the loader has answered everything (the loader is a real thread).
    int tickUntilAnswered() {
        int frames = 0;
        // The bound turns an answer that never comes into a failed expectation instead of a hung
        // test run. Yielding gives the loader threads time to decode between frames.
        while (cache()->getPendingAsyncCount() > 0 && frames < 1000000) {
            scheduler.tick(1.0f / 60.0f);
            ++frames;
            std::this_thread::yield();
        }
        return frames;
    }

    // Being a member, it is destroyed after the destructor's body has run, so it still exists
    // while the reset there takes the cache down.
    ve::Scheduler scheduler;
};

TEST_F(TextureCacheTest, LoadsByFileOnceUnderTheFullPath) {
    Texture* a = cache()->addImage("pics/a.png");
    ASSERT_NE(a, nullptr);
    // The relative name and the full path lead to the same entry, so the second call returns the
    // first texture and the count stays at 1.
    EXPECT_EQ(cache()->addImage(temp.file("pics/a.png")), a);
    EXPECT_EQ(cache()->getTextureForKey(temp.file("pics/a.png")), a);
    EXPECT_EQ(cache()->getTextureForKey("pics/a.png"), a);
    EXPECT_EQ(cache()->getKeyForTexture(a), temp.file("pics/a.png"));
    EXPECT_EQ(a->getPixelsWide(), 2);
    EXPECT_EQ(a->getReferenceCount(), 1u) << "the cache holds the only reference";
    EXPECT_EQ(cache()->getTextureCount(), 1u);

    EXPECT_EQ(cache()->addImage("pics/none.png"), nullptr);
    EXPECT_TRUE(logs.contains("texture file not found: pics/none.png"));
    // A failed load leaves no entry behind; the count below is still 1.
    EXPECT_EQ(cache()->addImage("pics/broken.png"), nullptr);
    EXPECT_TRUE(logs.contains("cannot load texture pics/broken.png"));
    EXPECT_EQ(cache()->getTextureCount(), 1u);
}

TEST_F(TextureCacheTest, ImagesUnderAKeyKeepTheFirstTexture) {
    ve::Image* image = ve::Image::createWithImageFile("pics/b.png");
    ASSERT_NE(image, nullptr);
    Texture* shot = cache()->addImage(image, "_K_WJ_SC");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->getImage(), image);
    // The key is taken, so the new picture is ignored and the caller gets the texture made from
    // b.png.
    EXPECT_EQ(cache()->addImage(ve::Image::createWithImageFile("pics/a.png"), "_K_WJ_SC"), shot);
    cache()->removeTextureForKey("_K_WJ_SC");
    EXPECT_EQ(cache()->getTextureForKey("_K_WJ_SC"), nullptr);
    EXPECT_EQ(cache()->addImage(nullptr, "x"), nullptr);
}

TEST_F(TextureCacheTest, AsyncCallbacksComeInRequestOrderInALaterFrame) {
    // Loaded up front, so the fourth request below needs no decoding. It must still wait for the
    // three requests ahead of it.
    Texture* cached = cache()->addImage("pics/b.png");
    std::vector<std::string> answers;
    auto loaded = [&](const std::string& name) {
        // The name is captured by copy because the parameter is gone once this function returns,
        // long before a callback runs. The rest is captured by reference and outlives the ticks
        // below.
        return [&, name](Texture* texture) {
            // The texture is in the cache by the time the callback runs.
            EXPECT_EQ(cache()->getTextureForKey(cache()->getKeyForTexture(texture)), texture);
            answers.push_back(name + " loaded " + std::to_string(texture->getPixelsWide()));
        };
    };
    auto failed = [&](const std::string& name) {
        return [&, name](const std::string& file) { answers.push_back(name + " failed " + file); };
    };
    cache()->addImageAsync("pics/a.png", loaded("first"), failed("first"));
    cache()->addImageAsync("pics/none.png", loaded("second"), failed("second"));
    cache()->addImageAsync("pics/broken.png", loaded("third"), failed("third"));
    cache()->addImageAsync("pics/b.png", loaded("fourth"), failed("fourth"));
    cache()->addImageAsync("pics/a.png", loaded("fifth"), failed("fifth"));
    EXPECT_TRUE(answers.empty()) << "never answered from inside the request";

    tickUntilAnswered();
    // Widths tell the pictures apart: a.png is 2 pixels wide and b.png is 3. Failures report the
    // name as it was requested, not the full path.
    EXPECT_EQ(answers, (std::vector<std::string>{"first loaded 2", "second failed pics/none.png",
                                                 "third failed pics/broken.png", "fourth loaded 3",
                                                 "fifth loaded 2"}));
    EXPECT_TRUE(logs.contains("cannot load texture pics/broken.png")) << "a loader names the bad picture";
    EXPECT_EQ(cache()->getTextureForKey("pics/b.png"), cached);
    EXPECT_EQ(cache()->getTextureCount(), 2u) << "a.png decoded once for two requests";
}

// However many loaders decode at once, and although larger pictures are decoded first,
// every request is answered once, in request order. The count goes up and down between
// rounds, so idle loaders beyond it must stay out of the work.
TEST_F(TextureCacheTest, ParallelLoadersStillAnswerEveryRequestInOrder) {
    // Larger pictures late in each round, so decoding and request order differ.
    std::vector<uint8_t> pixels(size_t(300) * 200 * 4, 0x80);
    // The sides give pictures of 300x200 and 90x60. The one buffer is sized for the larger and
    // serves both, as all its bytes are equal.
    for (const auto& [name, side] :
         {std::pair<const char*, int>{"pics/large.png", 300}, {"pics/medium.png", 90}}) {
        ve::Image* image = new ve::Image();
        ASSERT_TRUE(image->initWithRawData(pixels.data(), side, side * 2 / 3));
        ASSERT_TRUE(image->saveToFile(temp.file(name)));
        image->release();
    }
    const struct {
        const char* file;
        bool loads;
    } kinds[] = {{"pics/a.png", true},      {"pics/b.png", true},     {"pics/broken.png", false},
                 {"pics/medium.png", true}, {"pics/none.png", false}, {"pics/c.png", true},
                 {"pics/large.png", true}};
    const size_t count = std::size(kinds);
    for (int loaders : {1, 4, 2}) {
        SCOPED_TRACE(loaders);
        // Without this the second and third rounds would find every picture cached and decode
        // nothing.
        cache()->removeAllTextures();
        cache()->setLoaderThreadCount(loaders);
        EXPECT_EQ(cache()->getLoaderThreadCount(), loaders);
        // Holds i for a loaded request and -1 - i for a failed one, so that request 0 has two
        // distinct values. Request 2, the broken picture, is expected as -3.
        std::vector<int> answered;
        // Seven kinds over 42 requests make six passes, so each file is asked for six times while
        // earlier requests for it may still be pending.
        for (int i = 0; i < 42; ++i)
            cache()->addImageAsync(
                kinds[size_t(i) % count].file, [&answered, i](Texture*) { answered.push_back(i); },
                [&answered, i](const std::string&) { answered.push_back(-1 - i); });
        tickUntilAnswered();
        ASSERT_EQ(answered.size(), 42u);
        for (int i = 0; i < 42; ++i)
            EXPECT_EQ(answered[size_t(i)], kinds[size_t(i) % count].loads ? i : -1 - i)
                << kinds[size_t(i) % count].file;
        // Seven kinds less the broken and the missing one leave five textures, however often each
        // was requested.
        EXPECT_EQ(cache()->getTextureCount(), 5u);
    }
    cache()->setLoaderThreadCount(0);
    EXPECT_EQ(cache()->getLoaderThreadCount(), 1) << "at least one loader";
}

// A picture with a segment index is decoded by all loaders at once: the texture is the one a
// single loader makes, answers keep request order, and an index that does not hold still
// loads the picture (whole). Purges while segments are in flight, and a cache that goes
// with segments still queued, leave nothing broken.
TEST_F(TextureCacheTest, SegmentedPicturesShareTheLoadersAndAnswerInOrder) {
    const int width = 97, height = 120; // 15 segments of 8 rows
    const std::string good = vt::segmentedPng(vt::busyPixels(width, height, 4), width, height, 4, 8);
    temp.write("pics/segmented.png", good);
    // Shifts one entry of the row index by 1, so the index no longer matches the picture data
    // while the data itself stays good.
    temp.write("pics/short.png", vt::withIndex(good, [](auto& rows, auto&) { rows[5] += 1; }));
    ve::Image* whole = new ve::Image();
    // Decodes the same bytes directly, without the cache or its loaders, as the reference for the
    // pixel comparison.
    ASSERT_TRUE(whole->initWithFileData(reinterpret_cast<const uint8_t*>(good.data()), good.size(), "", false));
    const std::vector<uint8_t> expected(whole->getData(), whole->getData() + whole->getDataLen());
    whole->release();

    const char* files[] = {"pics/a.png",      "pics/segmented.png", "pics/b.png",
                           "pics/short.png", "pics/broken.png",    "pics/segmented.png"};
    for (int loaders : {1, 4}) {
        SCOPED_TRACE(loaders);
        cache()->removeAllTextures();
        cache()->setLoaderThreadCount(loaders);
        logs.clear();
        std::vector<int> answers;
        std::vector<std::vector<uint8_t>> pictures;
        for (int i = 0; i < int(std::size(files)); ++i)
            cache()->addImageAsync(
                files[i],
                [&, i](Texture* texture) {
                    answers.push_back(i);
                    // Only the segmented pictures are 97 wide; a.png and b.png are 2 and 3.
                    // Requests 1, 3 and 5 therefore store their pixels, the three pictures counted
                    // below.
                    if (texture->getPixelsWide() == width) {
                        const ve::Image* image = texture->getImage();
                        pictures.emplace_back(image->getData(), image->getData() + image->getDataLen());
                    }
                },
                [&, i](const std::string&) { answers.push_back(-i); });
        tickUntilAnswered();
        EXPECT_EQ(answers, (std::vector<int>{0, 1, 2, 3, -4, 5}));
        ASSERT_EQ(pictures.size(), 3u);
        for (const auto& picture : pictures) EXPECT_EQ(picture, expected);
        // Logged by the loaders' segment jobs (the tag says so), not by a whole decode.
        EXPECT_TRUE(logs.contains("TextureCache: " + temp.file("pics/short.png") + ": segment "));
        EXPECT_TRUE(logs.contains("; decoding it whole"));
    }

    cache()->setLoaderThreadCount(4);
    cache()->removeAllTextures();
    int loaded = 0;
    for (int i = 0; i < 3; ++i) cache()->addImageAsync("pics/segmented.png", [&loaded](Texture*) { ++loaded; });
    // The purges hit while the three requests are unanswered. Each callback must still come, so
    // the count below has to reach 3.
    cache()->removeAllTextures();
    cache()->removeUnusedTextures();
    tickUntilAnswered();
    EXPECT_EQ(loaded, 3);
    cache()->removeAllTextures();
    // Unanswered when the cache goes with the test.
    cache()->addImageAsync("pics/segmented.png", [](Texture*) {});
}

TEST_F(TextureCacheTest, ACachedFileAnswersAtTheNextFrameEvenWhenAskedDuringOne) {
    cache()->addImage("pics/a.png");
    // Stays -1 until a callback runs, then holds the index of the tick that ran it. The first tick
    // has index 1.
    int answeredInTick = -1;
    cache()->addImageAsync("pics/a.png",
                           [&](Texture*) { answeredInTick = static_cast<int>(scheduler.getTickIndex()); });
    scheduler.tick(0.016f);
    EXPECT_EQ(answeredInTick, 1);

    // Asked from a callback of tick 2: answered in tick 3, not in tick 2.
    scheduler.schedule(
        [&](float) {
            cache()->addImageAsync(
                "pics/a.png", [&](Texture*) { answeredInTick = static_cast<int>(scheduler.getTickIndex()); });
        },
        this, 0.0f, 0, 0.0f, false, "ask");
    // Tick 2 runs the function that makes the request. The value is still 1 afterwards, so the
    // answer did not slip into the tick that was already running.
    scheduler.tick(0.016f);
    EXPECT_EQ(answeredInTick, 1);
    scheduler.tick(0.016f);
    EXPECT_EQ(answeredInTick, 3);
}

TEST_F(TextureCacheTest, RemovesUnusedTexturesAndByTextureOrKey) {
    Texture* a = cache()->addImage("pics/a.png");
    Texture* b = cache()->addImage("pics/b.png");
    Texture* c = cache()->addImage("pics/c.png");
    ASSERT_TRUE(a && b && c);
    // Now a has two references while b and c have just the cache's, so the cleanup leaves one
    // texture.
    a->retain();
    cache()->removeUnusedTextures();
    EXPECT_EQ(cache()->getTextureCount(), 1u);
    EXPECT_EQ(cache()->getTextureForKey("pics/a.png"), a);
    cache()->removeTexture(a);
    EXPECT_EQ(cache()->getTextureCount(), 0u);
    EXPECT_EQ(a->getReferenceCount(), 1u) << "the cache let go of its reference only";
    a->release();

    cache()->addImage("pics/a.png");
    cache()->addImage("pics/b.png");
    cache()->removeTextureForKey("pics/b.png");
    EXPECT_EQ(cache()->getTextureForKey("pics/b.png"), nullptr);
    cache()->removeAllTextures();
    EXPECT_EQ(cache()->getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, WorkersLoadingTheSameFilesShareOneTexturePerFile) {
    const char* files[] = {"pics/a.png", "pics/b.png", "pics/c.png"};
    // One slot per file for the first texture any worker saw. Atomic because four threads race to
    // fill it.
    std::atomic<Texture*> seen[3] = {};
    std::atomic<int> mismatches{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w) {
        workers.emplace_back([&, w] {
            for (int round = 0; round < 30; ++round) {
                // Staggers the workers: in round 0 they take files 0, 1, 2 and 0, so workers 0 and
                // 3 ask for the same file at about the same time, and every file is revisited in
                // later rounds.
                int i = (round + w) % 3;
                Texture* texture = TextureCache::getInstance()->addImage(files[i]);
                Texture* expected = nullptr;
                // The first worker to arrive swaps null for its texture. For later ones the
                // exchange fails and writes the stored pointer into expected, so a differing
                // texture counts as a mismatch. Counting here and checking after the joins keeps
                // the assertion on the test's own thread.
                if (!seen[i].compare_exchange_strong(expected, texture) && expected != texture) ++mismatches;
            }
        });
    }
    for (auto& worker : workers) worker.join();
    EXPECT_EQ(mismatches.load(), 0);
    EXPECT_EQ(cache()->getTextureCount(), 3u);
    EXPECT_EQ(cache()->getTextureForKey("pics/c.png")->getName(), 0u) << "no GPU side: CPU only";
}

} // namespace
