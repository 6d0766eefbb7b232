#include <thread>

#include "engine/io/Image.h"
#include "engine/renderer/Texture.h"
#include "support/TestSupport.h"

namespace {

using ve::Texture;

// Records what the renderer's GPU side would be asked to do.
class RecordingGpu : public ve::TextureGpu {
public:
    unsigned int upload(const uint8_t* rgba, int width, int height, bool antiAlias) override {
        // Copies the pixels, four bytes each, so that a test can compare them after the texture
        // has dropped its own. Widening to size_t first keeps the product out of int range.
        uploaded.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
        uploadedAntiAlias = antiAlias;
        ++uploads;
        return nextName++;
    }
    void updateSubImage(unsigned int name, int x, int y, int width, int height, const uint8_t*) override {
        subImages.push_back({static_cast<int>(name), x, y, width, height});
    }
    void setFilter(unsigned int name, bool antiAlias) override { filters.push_back({name, antiAlias}); }
    void release(unsigned int name) override { released.push_back(name); }

    // Starts above 0 because a texture without a GPU name reports 0; the tests expect the first
    // upload to return 7.
    unsigned int nextName = 7;
    int uploads = 0;
    bool uploadedAntiAlias = false;
    std::vector<uint8_t> uploaded;
    std::vector<std::vector<int>> subImages;
    std::vector<std::pair<unsigned int, bool>> filters;
    std::vector<unsigned int> released;
};

class TextureTest : public vt::EngineTest {
protected:
    std::vector<uint8_t> pixels(int width, int height) {
        std::vector<uint8_t> out;
        // Pixel i becomes (i, 2i, 0, 255), so in these small pictures each position has its own
        // red value. Pixel 5 of a 4x2 picture, for example, is (5, 10, 0, 255).
        for (int i = 0; i < width * height; ++i) out.insert(out.end(), {uint8_t(i), uint8_t(2 * i), 0, 255});
        return out;
    }
};

TEST_F(TextureTest, StaysOnTheCpuWithoutAGpuSide) {
    std::vector<uint8_t> rgba = pixels(4, 2);
    Texture* texture = new Texture();
    ASSERT_TRUE(texture->initWithData(rgba.data(), 4, 2, true));
    EXPECT_EQ(texture->getPixelsWide(), 4);
    EXPECT_EQ(texture->getPixelsHigh(), 2);
    EXPECT_EQ(texture->getContentSize(), ve::Size(4, 2));
    EXPECT_EQ(texture->getPixelFormat(), Texture::PixelFormat::RGBA8888);
    EXPECT_TRUE(texture->hasPremultipliedAlpha());
    EXPECT_EQ(texture->getName(), 0u);
    ASSERT_NE(texture->getImage(), nullptr);

    // Sub-images land in the CPU pixels; rectangles that do not fit are refused.
    const uint8_t patch[8] = {9, 9, 9, 9, 8, 8, 8, 8};
    EXPECT_TRUE(texture->updateSubImage(2, 1, 2, 1, patch));
    const uint8_t* data = texture->getImage()->getData();
    // Row 1, column 2 of a picture 4 wide is pixel 6, byte 24. The patch covers columns 2 and 3,
    // and column 1 must keep its old red value.
    EXPECT_EQ(data[(1 * 4 + 2) * 4], 9);
    EXPECT_EQ(data[(1 * 4 + 3) * 4], 8);
    EXPECT_EQ(data[(1 * 4 + 1) * 4], rgba[(1 * 4 + 1) * 4]);
    // Starting at column 3 with a width of 2 ends at 5, past the width of 4.
    EXPECT_FALSE(texture->updateSubImage(3, 1, 2, 1, patch));
    EXPECT_FALSE(texture->updateSubImage(-1, 0, 1, 1, patch));
    EXPECT_TRUE(logs.contains("does not fit"));

    EXPECT_TRUE(texture->isAntiAliased());
    texture->setAliasTexParameters();
    EXPECT_FALSE(texture->isAntiAliased());
    texture->release();
    EXPECT_EQ(Texture::createWithImage(nullptr), nullptr);
}

// The bytes of live textures follow textures made, uploaded (the pixels move to the GPU but
// still count), made again at another size and destroyed.
TEST_F(TextureTest, LiveBytesCountEveryTextureUntilItIsDestroyed) {
    RecordingGpu gpu;
    Texture::setGpu(&gpu);
    const size_t before = Texture::getLiveBytes();
    std::vector<uint8_t> rgba = pixels(4, 2);
    Texture* a = new Texture();
    ASSERT_TRUE(a->initWithData(rgba.data(), 4, 2, true));
    Texture* b = new Texture();
    ASSERT_TRUE(b->initWithGpuName(3, 16, 8, true));
    // 32 bytes for the 4x2 texture and 512 for the 16x8 one, although the latter was given only a
    // name and no pixels.
    EXPECT_EQ(Texture::getLiveBytes(), before + 4 * 2 * 4 + 16 * 8 * 4);
    ASSERT_TRUE(a->upload());
    EXPECT_EQ(Texture::getLiveBytes(), before + 4 * 2 * 4 + 16 * 8 * 4);
    // The new size replaces the old in the total: 512 bytes go and 16 come.
    ASSERT_TRUE(b->initWithGpuName(4, 2, 2, true));
    EXPECT_EQ(Texture::getLiveBytes(), before + 4 * 2 * 4 + 2 * 2 * 4);
    a->release();
    b->release();
    EXPECT_EQ(Texture::getLiveBytes(), before);
    // Detached only after both textures are released, so their names still have a GPU side to
    // return to.
    Texture::setGpu(nullptr);
}

TEST_F(TextureTest, UploadsOnceOnTheGpuThreadAndFreesItsName) {
    RecordingGpu gpu;
    Texture::setGpu(&gpu);
    std::vector<uint8_t> rgba = pixels(3, 3);
    Texture* texture = new Texture();
    ASSERT_TRUE(texture->initWithData(rgba.data(), 3, 3, false));
    texture->setAliasTexParameters();
    EXPECT_TRUE(gpu.filters.empty()) << "nothing to filter before the upload";

    // Another thread (a loader) never uploads.
    unsigned int fromWorker = 99;
    // Joined at once, so the result can be read without a race. The worker gets 0 and causes no
    // upload.
    std::thread([&] { fromWorker = texture->getName(); }).join();
    EXPECT_EQ(fromWorker, 0u);
    EXPECT_EQ(gpu.uploads, 0);

    // The first call on this thread uploads and the second returns the same name.
    EXPECT_EQ(texture->getName(), 7u);
    EXPECT_EQ(texture->getName(), 7u);
    EXPECT_EQ(gpu.uploads, 1);
    EXPECT_EQ(gpu.uploaded, rgba);
    // The filter chosen before the upload produced no filter call; it travels with the upload
    // instead.
    EXPECT_FALSE(gpu.uploadedAntiAlias);
    EXPECT_EQ(texture->getImage(), nullptr) << "the pixels live on the GPU now";

    texture->setAntiAliasTexParameters();
    EXPECT_EQ(gpu.filters, (std::vector<std::pair<unsigned int, bool>>{{7u, true}}));
    const uint8_t patch[4] = {1, 2, 3, 4};
    EXPECT_TRUE(texture->updateSubImage(1, 2, 1, 1, patch));
    EXPECT_EQ(gpu.subImages, (std::vector<std::vector<int>>{{7, 1, 2, 1, 1}}));

    texture->release();
    EXPECT_EQ(gpu.released, (std::vector<unsigned int>{7u}));
    Texture::setGpu(nullptr);
}

TEST_F(TextureTest, NamesOfAGoneGpuSideAreNotReleased) {
    RecordingGpu first;
    Texture::setGpu(&first);
    std::vector<uint8_t> rgba = pixels(1, 1);
    Texture* texture = new Texture();
    ASSERT_TRUE(texture->initWithData(rgba.data(), 1, 1, false));
    ASSERT_EQ(texture->getName(), 7u);
    RecordingGpu second;
    Texture::setGpu(&second);
    // The name came from the first side and the second is now attached. Passing 7 on would free an
    // unrelated texture there, so neither side may see a release.
    texture->release();
    EXPECT_TRUE(first.released.empty());
    EXPECT_TRUE(second.released.empty());
}

} // namespace
