/*
 * Checks decoding, encoding and header reading of PNG and JPEG pictures. Fixtures or generated
 * pixels are loaded into an image, and the resulting four-byte RGBA pixels are compared, exactly
 * for PNG and within a tolerance for JPEG. Whether PNG colours are multiplied by alpha is a
 * process-wide switch read while decoding, so tests set it before loading and put it back
 * afterwards. Damaged or oversized input has to leave an empty image and a log line.
 */
#include <cstdlib>

#include "engine/base/ProcessReset.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "support/TestSupport.h"

namespace {

using ve::Image;

struct Pixel {
    int r, g, b, a;
};

// Rows follow each other without padding, four bytes a pixel. In a picture 2 wide, pixel (1,1)
// starts at byte (1 * 2 + 1) * 4 = 12. The coordinates are not checked.
Pixel pixelAt(const Image& image, int x, int y) {
    const uint8_t* p = image.getData() + (static_cast<size_t>(y) * image.getWidth() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

void expectNear(const Pixel& actual, const Pixel& expected, int tolerance, const std::string& what) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
    EXPECT_NEAR(actual.a, expected.a, tolerance) << what;
}

class ImageTest : public vt::EngineTest {
protected:
    // Relative names such as "photo.png" are saved below the writable folder, so this sends them
    // to the test's temporary folder.
    ImageTest() { ve::FileUtils::getInstance()->setWritablePath(temp.path()); }

    // A fresh image owned by the test (not autoreleased).
    struct Owned {
        // The object starts with one reference, which the destructor gives up; the image goes away
        // even when an ASSERT leaves the test early.
        Image* image = new Image();
        ~Owned() { image->release(); }
        Image* operator->() { return image; }
    };
};

TEST_F(ImageTest, DecodesPngWithPremultipliedOrStraightAlpha) {
    struct Case {
        const char* file;
        bool premultiplied;
        int width;
        std::vector<Pixel> pixels;
    };
    // Premultiplying scales colour by alpha / 255: green 255 at alpha 128 becomes 128, and at
    // alpha 0 the colour is lost. Decoding straight keeps it, so the fully transparent pixel is
    // still blue.
    const Case cases[] = {
        {"rgba_2x2.png", true, 2, {{255, 0, 0, 255}, {0, 128, 0, 128}, {0, 0, 0, 0}, {64, 64, 64, 64}}},
        {"rgba_2x2.png", false, 2, {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}, {255, 255, 255, 64}}},
        {"palette_trns_2x1.png", true, 2, {{10, 20, 30, 255}, {0, 0, 0, 0}}},
        {"palette_trns_2x1.png", false, 2, {{10, 20, 30, 255}, {200, 100, 50, 0}}},
        {"rgb_3x1.png", true, 3, {{10, 20, 30, 255}, {40, 50, 60, 255}, {70, 80, 90, 255}}},
    };
    for (const auto& c : cases) {
        Image::setPNGPremultipliedAlphaEnabled(c.premultiplied);
        Owned image;
        std::string what = std::string(c.file) + (c.premultiplied ? " premultiplied" : " straight");
        ASSERT_TRUE(image->initWithImageFile(vt::fixturePath(std::string("io/") + c.file))) << what;
        EXPECT_EQ(image->getFileType(), Image::Format::PNG);
        EXPECT_EQ(image->getWidth(), c.width) << what;
        EXPECT_EQ(image->getHeight() * c.width, static_cast<int>(c.pixels.size())) << what;
        EXPECT_EQ(image->hasPremultipliedAlpha(), c.premultiplied) << what;
        for (size_t i = 0; i < c.pixels.size(); ++i)
            expectNear(pixelAt(*image.image, static_cast<int>(i) % c.width, static_cast<int>(i) / c.width), c.pixels[i],
                       0, what + " pixel " + std::to_string(i));
    }
    // The switch outlives the test body, so the default is restored.
    Image::setPNGPremultipliedAlphaEnabled(true);
}

// Also shows that a process reset brings the switch back to its default after a test has changed
// it.
TEST_F(ImageTest, PremultipliedAlphaIsOnByDefault) {
    EXPECT_TRUE(Image::isPNGPremultipliedAlphaEnabled());
    Image::setPNGPremultipliedAlphaEnabled(false);
    ve::resetProcessState();
    EXPECT_TRUE(Image::isPNGPremultipliedAlphaEnabled());
}

TEST_F(ImageTest, DecodesJpegAsOpaqueRgba) {
    Owned image;
    ASSERT_TRUE(image->initWithImageFile(vt::fixturePath("io/red_blue_16x8.jpg")));
    EXPECT_EQ(image->getFileType(), Image::Format::JPEG);
    EXPECT_EQ(image->getWidth(), 16);
    EXPECT_EQ(image->getHeight(), 8);
    EXPECT_FALSE(image->hasAlpha());
    // Samples lie well inside the left and right halves, since JPEG blurs the border between the
    // two colours.
    expectNear(pixelAt(*image.image, 2, 4), {220, 30, 40, 255}, 8, "left");
    expectNear(pixelAt(*image.image, 13, 4), {20, 30, 230, 255}, 8, "right");
}

TEST_F(ImageTest, SavesAndReloadsPngAndJpeg) {
    std::vector<uint8_t> rgba;
    // The factors keep the channels within a byte: at most 23 * 10 = 230 and 15 * 15 = 225, with
    // alpha falling from 255 to 140.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) rgba.insert(rgba.end(), {uint8_t(x * 10), uint8_t(y * 15), 128, uint8_t(255 - x * 5)});
    Owned source;
    ASSERT_TRUE(source->initWithRawData(rgba.data(), 24, 16));

    // With premultiplying on, the loaded colours would be scaled by alpha and could not equal the
    // source bytes.
    Image::setPNGPremultipliedAlphaEnabled(false);
    ASSERT_TRUE(source->saveToFile("photo.png"));
    Owned png;
    ASSERT_TRUE(png->initWithImageFile(temp.file("photo.png")));
    EXPECT_EQ(std::vector<uint8_t>(png->getData(), png->getData() + png->getDataLen()), rgba) << "PNG is lossless";

    // The second argument drops alpha. Pixel (5,3) had alpha 230 and comes back opaque with its
    // colour (50, 45, 128) not scaled. The upper-case extension must be recognised too.
    ASSERT_TRUE(source->saveToFile(temp.file("opaque.PNG"), true));
    Owned opaque;
    ASSERT_TRUE(opaque->initWithImageFile(temp.file("opaque.PNG")));
    EXPECT_FALSE(opaque->hasAlpha());
    expectNear(pixelAt(*opaque.image, 5, 3), {50, 45, 128, 255}, 0, "alpha dropped, colour kept");
    Image::setPNGPremultipliedAlphaEnabled(true);

    ASSERT_TRUE(source->saveToFile(temp.file("photo.jpg")));
    // These are the bytes a JPEG file starts with, so the extension did select the encoder.
    EXPECT_EQ(vt::readFile(temp.file("photo.jpg")).substr(0, 3), "\xFF\xD8\xFF");
    Owned jpeg;
    ASSERT_TRUE(jpeg->initWithImageFile(temp.file("photo.jpg")));
    EXPECT_EQ(jpeg->getWidth(), 24);
    expectNear(pixelAt(*jpeg.image, 12, 8), {120, 120, 128, 255}, 12, "JPEG keeps colour, drops alpha");

    EXPECT_FALSE(source->saveToFile(temp.file("photo.bmp")));
    EXPECT_TRUE(logs.contains("only .png, .jpg and .jpeg"));
    // An image that holds no pixels has nothing to save.
    Owned empty;
    EXPECT_FALSE(empty->saveToFile(temp.file("empty.png")));
}

// A screen-sized picture of one colour packs into very few bytes; without alpha it has three
// samples a pixel, and it is no truncated file.
TEST_F(ImageTest, APlainOpaqueScreenshotReadsBack) {
    std::vector<uint8_t> black(1363 * 768 * 4, 0);
    // Sets the alpha byte of each pixel to opaque; the colour bytes stay 0.
    for (size_t i = 3; i < black.size(); i += 4) black[i] = 255;
    Owned screen;
    ASSERT_TRUE(screen->initWithRawData(black.data(), 1363, 768));
    ASSERT_TRUE(screen->saveToFile(temp.file("black.png"), true));
    Owned back;
    ASSERT_TRUE(back->initWithImageFile(temp.file("black.png")));
    EXPECT_EQ(back->getWidth(), 1363);
    expectNear(pixelAt(*back.image, 681, 384), {0, 0, 0, 255}, 0, "black");
}

TEST_F(ImageTest, CorruptTruncatedAndAbsurdPicturesFail) {
    std::string png = vt::readFile(vt::fixturePath("io/rgba_2x2.png"));
    std::string jpeg = vt::readFile(vt::fixturePath("io/red_blue_16x8.jpg"));
    std::string badCrc = png;
    // The PNG signature and header chunk fill the first 33 bytes, so this changes a later chunk,
    // whose checksum then no longer matches.
    badCrc[45] ^= 0x55;
    Owned big;
    std::vector<uint8_t> noise(256 * 256 * 4);
    // Noise hardly compresses, so half of the encoded file ends in the middle of the picture data.
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
    ASSERT_TRUE(big->initWithRawData(noise.data(), 256, 256));
    std::vector<uint8_t> bigPng = big->encodePNG();

    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"text", "hello, not a picture"},
        {"png signature only", png.substr(0, 8)},
        {"png cut in the header", png.substr(0, 20)},
        {"png cut in the data", png.substr(0, png.size() - 20)},
        {"png with a damaged chunk", badCrc},
        {"large png cut in half", std::string(bigPng.begin(), bigPng.begin() + bigPng.size() / 2)},
        {"png wider than 16384", vt::readFile(vt::fixturePath("io/too_wide.png"))},
        {"jpeg cut in half", jpeg.substr(0, jpeg.size() / 2)},
        {"jpeg header only", jpeg.substr(0, 4)},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so that a message from an earlier picture cannot satisfy the
        // check.
        logs.clear();
        Owned image;
        EXPECT_FALSE(image->initWithImageData(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()))
            << c.name;
        EXPECT_TRUE(image->isEmpty()) << c.name;
        EXPECT_EQ(image->getWidth(), 0) << c.name;
        EXPECT_TRUE(logs.contains("cannot decode")) << c.name;
    }
    EXPECT_EQ(Image::createWithImageFile("no/such/picture.png"), nullptr);
    Owned raw;
    // The buffer is larger than the 80000 bytes such a row needs; the width alone is the reason
    // for the refusal.
    EXPECT_FALSE(raw->initWithRawData(noise.data(), 20000, 1));
}

// The size without decoding, which the texture cache's loaders use to order their work.
TEST_F(ImageTest, ReadsAPngSizeFromItsFirstBytesOnly) {
    const std::string png = vt::readFile(vt::fixturePath("io/palette_trns_2x1.png"));
    const std::string jpeg = vt::readFile(vt::fixturePath("io/red_blue_16x8.jpg"));
    const std::string tooWide = vt::readFile(vt::fixturePath("io/too_wide.png"));
    // 24 bytes are just enough: 8 of signature, 4 of chunk length, 4 of chunk type, then width and
    // height with 4 each. Byte 12 is the first letter of the chunk type.
    std::string notHeader = png.substr(0, 24);
    notHeader[12] = 'X'; // another chunk where the header chunk must be
    const struct {
        const char* what;
        std::string bytes;
        bool known;
        int width, height;
    } cases[] = {
        {"whole file", png, true, 2, 1},
        {"the first 24 bytes", png.substr(0, 24), true, 2, 1},
        {"one byte short", png.substr(0, 23), false, 0, 0},
        {"header chunk missing", notHeader, false, 0, 0},
        {"JPEG", jpeg, false, 0, 0},
        {"wider than the decoder takes", tooWide, false, 0, 0},
    };
    for (const auto& c : cases) {
        // Where no size is given, both stay 0, also for the PNG whose header is readable but too
        // wide.
        int width = 0, height = 0;
        EXPECT_EQ(Image::readPNGSize(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), width,
                                     height),
                  c.known)
            << c.what;
        EXPECT_EQ(width, c.width) << c.what;
        EXPECT_EQ(height, c.height) << c.what;
    }
}

} // namespace
