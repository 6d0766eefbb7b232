// Page textures: the slot-texture registry is asked before the texture cache, the page keeps
// its texture alive for the atlas's lifetime and takes its pixel size.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/base/ProcessReset.h"
#include "engine/io/Image.h"
#include "engine/platform/Director.h"
#include "engine/renderer/Texture.h"
#include "engine/renderer/TextureCache.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SlotTextureRegistry.h"
#include "support/TestSupport.h"

namespace {

class SkeletonPageLoaderTest : public vt::EngineTest {
protected:
    static ve::Texture* makeTexture(int width, int height) {
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 255);
        auto* texture = new ve::Texture();
        texture->initWithData(pixels.data(), width, height, true);
        return texture;
    }
    static std::string onePage(const std::string& page, const char* filter = "Linear,Linear") {
        return "\n" + page + "\nformat: RGBA8888\nfilter: " + filter +
               "\nrepeat: none\npic\n  xy: 0, 0\n  size: 4, 2\n";
    }
    std::string writePicture(const std::string& name, int width, int height) {
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 200);
        ve::Image image;
        image.initWithRawData(pixels.data(), width, height);
        std::string path = temp.file(name);
        EXPECT_TRUE(image.saveToFile(path));
        return path;
    }
};

TEST_F(SkeletonPageLoaderTest, RegistryFirstThenTextureCache) {
    ve::Texture* registered = makeTexture(4, 2);
    ve::Texture* other = makeTexture(8, 8);
    ve::_addSlotAttachmentTexture("_slotTextureKey_", registered);
    ve::_addSlotAttachmentTexture("_slotTextureKey_", other); // a name already present is kept
    EXPECT_EQ(ve::_getSlotAttachmentTexture("_slotTextureKey_"), registered);
    EXPECT_EQ(registered->getReferenceCount(), 1u); // the registry does not retain

    std::string error;
    auto atlas = ve::Atlas::parse(onePage("_slotTextureKey_"), "", error);
    ASSERT_TRUE(atlas) << error;
    const ve::AtlasPage& page = *atlas->getPages()[0];
    EXPECT_EQ(page.texture, registered);
    EXPECT_EQ(registered->getReferenceCount(), 2u);
    EXPECT_EQ(page.width, 4);
    EXPECT_EQ(page.height, 2);
    EXPECT_FLOAT_EQ(atlas->findRegion("pic")->u2, 1.0f);
    atlas.reset();
    EXPECT_EQ(registered->getReferenceCount(), 1u);

    // A registered texture shadows a picture file of the same path.
    std::string file = writePicture("page.png", 8, 4);
    ve::_removeSlotAttachmentTexture("_slotTextureKey_");
    EXPECT_EQ(ve::_getSlotAttachmentTexture("_slotTextureKey_"), nullptr);
    ve::_addSlotAttachmentTexture(file, other);
    atlas = ve::Atlas::parse(onePage("page.png"), temp.path(), error);
    ASSERT_TRUE(atlas) << error;
    EXPECT_EQ(atlas->getPages()[0]->texture, other);

    // Without a registration the texture cache loads the file and the page takes its size.
    ve::_clearSlotAttachmentTexture();
    EXPECT_EQ(ve::_getSlotAttachmentTexture(file), nullptr);
    atlas = ve::Atlas::parse(onePage("page.png", "Nearest,Nearest"), temp.path(), error);
    ASSERT_TRUE(atlas) << error;
    ve::Texture* cached = ve::TextureCache::getInstance()->getTextureForKey(file);
    ASSERT_TRUE(cached);
    EXPECT_EQ(atlas->getPages()[0]->texture, cached);
    EXPECT_EQ(atlas->getPages()[0]->width, 8);
    EXPECT_EQ(atlas->getPages()[0]->height, 4);
    EXPECT_FALSE(cached->isAntiAliased());
    EXPECT_FLOAT_EQ(atlas->findRegion("pic")->u2, 0.5f);
    atlas.reset();

    registered->release();
    other->release();
}

TEST_F(SkeletonPageLoaderTest, MissingPictureGivesAnError) {
    std::string error;
    EXPECT_FALSE(ve::Atlas::parse(onePage("nowhere.png"), temp.path(), error));
    EXPECT_NE(error.find("atlas page \"nowhere.png\": picture \"" + temp.path() + "nowhere.png\" not found"),
              std::string::npos)
        << error;
    EXPECT_FALSE(ve::Atlas::readFile(temp.file("absent.atlas"), error));
    EXPECT_NE(error.find("not found"), std::string::npos);
}

// Skeletons are read on workers while the main thread purges unused textures every frame and
// swaps slot pictures in and out of the registry. A page must hold its texture before anyone
// can free it, and once every atlas is gone a purge leaves nothing behind.
TEST_F(SkeletonPageLoaderTest, AtlasesReadOnAWorkerSurviveAPurgeEveryFrame) {
    const int kPictures = 4;
    const int kRounds = 5000;
    std::vector<std::string> files;
    for (int i = 0; i < kPictures; ++i)
        files.push_back(writePicture("p" + std::to_string(i) + ".png", 4 + i, 2));
    ve::TextureCache* cache = ve::TextureCache::getInstance();
    ve::Director* director = ve::Director::getInstance();

    std::atomic<bool> done{false};
    std::atomic<int> failures{0};
    std::thread worker([&] {
        for (int round = 0; round < kRounds; ++round) {
            int picture = round % kPictures;
            std::string error;
            auto atlas =
                ve::Atlas::parse(onePage("p" + std::to_string(picture) + ".png"), temp.path(), error);
            if (!atlas || atlas->getPages()[0]->width != 4 + picture) failures.fetch_add(1);
        }
        done = true;
    });
    // Registered under the path of the first picture, so a page finds either one.
    int frames = 0;
    while (!done) {
        ve::Texture* slot = makeTexture(4, 2);
        ve::_addSlotAttachmentTexture(files[0], slot);
        if (frames++ % 2) director->purgeCachedData();
        cache->removeUnusedTextures();
        ve::_removeSlotAttachmentTexture(files[0]);
        slot->release();
    }
    worker.join();
    EXPECT_EQ(failures.load(), 0);
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureCount(), 0u);
}

TEST_F(SkeletonPageLoaderTest, RegistryStartsEmptyInEveryTest) {
    ve::Texture* texture = makeTexture(1, 1);
    ve::_addSlotAttachmentTexture("leftover", texture);
    ve::resetProcessState();
    EXPECT_EQ(ve::_getSlotAttachmentTexture("leftover"), nullptr);
    texture->release();
}

} // namespace
