// Screen capture on a real GL context: the captured node put back as it was, the visible
// area in the picture, a clipped layer and parallax children in their places (at design and
// at device resolution, with the design area cropped by the frame), the render-texture
// source, straight colours saved from a copy, captures that take nothing, and, on the
// desktop host, the picture as an album file and as the attachment of a mail, both decoded.
#include <gtest/gtest.h>

#include <dirent.h>

#include <string>
#include <vector>

#include "engine/base/Base64.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/HostChannel.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/platform/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/NodeDrawing.h"
#include "engine/scene/ParallaxNode.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "support/GLTestSupport.h"
#include "wj/base/WJLayer.h"
#include "wj/utils/WJUtils.h"

namespace {

using ve::Color4B;
using ve::Rect;
using ve::Vec2;

// Draws small scenes in known colours, captures them through WJUtils and reads single pixels back
// to check place, scale, orientation and alpha. The last capture is state held by WJUtils: the
// capture calls set it, last() reads its image and the save calls write it out. Scenes use a 256 x
// 256 design area, which some cases view through a frame of another size or shape. Expectations
// are in scene coordinates with y upwards, and at() turns them into image rows. The last test
// follows one picture through the desktop host into files and decodes them again.
const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kWhite(255, 255, 255, 255);
// Compared exactly, unlike most drawn colours: a pixel that nothing touched must still be fully
// transparent.
const Color4B kNothing(0, 0, 0, 0);

// A pixel counted from the bottom left, as the scene places it.
Color4B at(const ve::Image* image, int x, int y) {
    // Image rows run from the top, so y is flipped: in a 256-pixel-high image y = 5 is row 250.
    // The image must have four bytes per pixel, and x and y must lie inside it, since neither is
    // checked.
    const uint8_t* p =
        image->getData() + (static_cast<size_t>(image->getHeight() - 1 - y) * image->getWidth() + x) * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
}

class WJUtilsCaptureGLTest : public vt::GLTest {
protected:
    void SetUp() override {
        vt::GLTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so this one has to stop
        // by itself before it uses the director.
        if (IsSkipped()) return;
        useScreen(256, 256);
        ve::FileUtils::getInstance()->setWritablePath(temp.path() + "data/");
    }

    // The design area is 256 x 256 whatever the frame; a frame of another shape crops it.
    void useScreen(float frameWidth, float frameHeight) {
        ve::Director* director = ve::Director::getInstance();
        // With NoBorder the larger ratio wins. A 512 x 256 frame gives ratios 2 and 1, so
        // everything is drawn at 2 pixels per point and only 128 of the 256 points of height fit
        // in the frame.
        director->setFrameSize(frameWidth, frameHeight);
        director->setDesignResolutionSize(256, 256, ve::ResolutionPolicy::NoBorder);
    }

    // A 256 x 256 root holding a red square clipped to (50, 50, 100, 100), drawn on the
    // screen once so the layer knows its box there.
    ve::Node* clippedScene() {
        ve::Node* root = ve::Node::create();
        root->setContentSize(ve::Size(256, 256));
        WJLayer* layer = WJLayer::create();
        layer->addChild(ve::ColorLayer::create(kRed, 256, 256));
        layer->setClipArea(Rect(50, 50, 100, 100));
        root->addChild(layer);
        ve::visitNode(renderer(), root);
        renderNow();
        return root;
    }

    // May be null: after a release, and also when the screenshot came from a file.
    ve::Image* last() { return WJUtils::getLastScreenShotImage(); }
};

TEST_F(WJUtilsCaptureGLTest, TheNodeIsPutBackAndThePictureIsTheVisibleArea) {
    ve::Sprite* sprite = ve::Sprite::createWithTexture(vt::makeQuadrantTexture(100));
    sprite->setPosition(100, 50);
    sprite->setScale(0.8f);
    // The empty rectangle asks for the whole visible area, 256 x 256 here. The capture moves the
    // node while it draws, so the checks below make sure that position, scale and anchor are all
    // restored.
    ve::Texture* texture = WJUtils::captureScreen(sprite, Rect(), false);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(sprite->getPosition(), Vec2(100, 50));
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 0.8f);
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));

    // The capture is also registered in the texture cache under this fixed key, so the cache and
    // WJUtils must hand out the same texture.
    EXPECT_EQ(ve::TextureCache::getInstance()->getTextureForKey("_K_WJ_SC"), texture);
    EXPECT_EQ(WJUtils::getLastScreenShotTexture(), texture);
    ve::Image* image = last();
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->getWidth(), 256);
    ASSERT_EQ(image->getHeight(), 256);
    // The picture's corner at the area's corner, at its own scale: 80 x 80.
    EXPECT_TRUE(vt::colorNear(at(image, 5, 5), kBlue));
    // On screen the sprite would cover x from 60 to 140, but in the picture it covers 0 to 80 (100
    // x 0.8). The samples at 5 and 75 sit just inside those edges, and the one at 85 just outside.
    EXPECT_TRUE(vt::colorNear(at(image, 75, 5), kWhite));
    EXPECT_TRUE(vt::colorNear(at(image, 5, 75), kRed));
    EXPECT_TRUE(vt::colorNear(at(image, 75, 75), kGreen));
    EXPECT_EQ(at(image, 85, 40), kNothing);
    EXPECT_EQ(at(image, 200, 200), kNothing);
}

TEST_F(WJUtilsCaptureGLTest, AClippedLayerKeepsItsPlaceInThePicture) {
    struct Case {
        const char* name;
        float frameWidth, frameHeight;
        // False makes the picture in design points, true in device pixels.
        bool frameSize;
        // At device resolution this is 512 / 256 = 2, so the 200-point area becomes 400 pixels
        // wide.
        int scale;       // picture pixels per design point
        int pictureSize; // of the 200 x 200 area
    };
    // The cropped frames matter because the captured area reaches up to y = 220, more than the 128
    // points of height the frame can show. The picture must be complete all the same.
    const Case cases[] = {
        {"design resolution", 256, 256, false, 1, 200},
        {"device resolution", 512, 512, true, 2, 400},
        {"cropped frame, design resolution", 512, 256, false, 1, 200},
        {"cropped frame, device resolution", 512, 256, true, 2, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useScreen(c.frameWidth, c.frameHeight);
        // Built again for each case, since the layer's box on the screen depends on the frame just
        // set.
        ve::Node* root = clippedScene();
        ASSERT_NE(WJUtils::captureScreen(root, Rect(40, 20, 200, 200), c.frameSize), nullptr);
        ve::Image* image = last();
        ASSERT_EQ(image->getWidth(), c.pictureSize);
        // The clip (50..150, 50..150) less the area's corner (40, 20).
        int s = c.scale;
        // 50 - 40 = 10 and 50 - 20 = 30 give the lower left corner; 150 - 40 = 110 and 150 - 20 =
        // 130 give the upper right one, which is exclusive. At scale 2 the red pixels run from
        // (20, 60) to (219, 259). These two samples are the outermost red ones, and the four below
        // lie one pixel beyond each side.
        EXPECT_TRUE(vt::colorNear(at(image, 10 * s, 30 * s), kRed));
        EXPECT_TRUE(vt::colorNear(at(image, 110 * s - 1, 130 * s - 1), kRed));
        EXPECT_EQ(at(image, 10 * s - 1, 60 * s), kNothing);
        EXPECT_EQ(at(image, 110 * s, 60 * s), kNothing);
        EXPECT_EQ(at(image, 60 * s, 30 * s - 1), kNothing);
        EXPECT_EQ(at(image, 60 * s, 130 * s), kNothing);
        // The flag is static, so one left set would carry over into ordinary drawing and into the
        // next case.
        EXPECT_FALSE(WJUtils::s_isCaptureScreen);
    }
}

TEST_F(WJUtilsCaptureGLTest, ParallaxChildrenStayWithTheRestOfThePicture) {
    ve::Node* root = ve::Node::create();
    root->setContentSize(ve::Size(256, 256));
    ve::ParallaxNode* parallax = ve::ParallaxNode::create();
    // The ratio of 0.5 is what makes this case hard. If the capture's shift of 50 were taken for
    // scrolling, the child would follow by only 25 and land at 75..95 instead of 50..70.
    parallax->addChild(ve::ColorLayer::create(kRed, 20, 20), 0, Vec2(0.5f, 0.5f), Vec2(100, 100));
    root->addChild(parallax);
    ASSERT_NE(WJUtils::captureScreen(root, Rect(50, 0, 200, 200), false), nullptr);
    ve::Image* image = last();
    // On screen the square covers 100..120; the area starts 50 points to the right.
    EXPECT_TRUE(vt::colorNear(at(image, 51, 101), kRed));
    EXPECT_TRUE(vt::colorNear(at(image, 69, 119), kRed));
    EXPECT_EQ(at(image, 48, 110), kNothing);
    EXPECT_EQ(at(image, 71, 110), kNothing);
    // The offset is shared by all parallax nodes, so it has to be zero again once the capture is
    // done.
    EXPECT_EQ(ve::ParallaxNode::getDrawOffset(), Vec2::ZERO);
}

TEST_F(WJUtilsCaptureGLTest, CapturesThatTakeNothingKeepThePreviousScreenshot) {
    ve::Node* root = clippedScene();
    // This overload takes no rectangle. It provides the earlier screenshot that the refused
    // captures below must leave alone.
    ASSERT_NE(WJUtils::captureScreen(root, false), nullptr);
    ve::Image* previous = last();
    root->setPosition(7, 9);
    // Half a point at design resolution is less than one pixel, so there is no picture to make.
    // The node must not stay moved even though the capture gives up.
    EXPECT_EQ(WJUtils::captureScreen(root, Rect(0, 0, 0.5f, 100), false), nullptr);
    EXPECT_EQ(root->getPosition(), Vec2(7, 9));
    // Comparing pointers shows that the very same image is kept, not an equal one made anew.
    EXPECT_EQ(last(), previous);
    EXPECT_EQ(WJUtils::captureScreen(nullptr, false), nullptr);
    // A node without content size or children gives the capture nothing to measure.
    EXPECT_EQ(WJUtils::captureScreen(ve::Node::create(), false), nullptr);
    EXPECT_EQ(last(), previous);
    EXPECT_TRUE(logs.contains("no whole pixel"));
    EXPECT_TRUE(logs.contains("no size and nothing in it"));

    // A release drops the texture, the image and the cache entry together; a save after it reports
    // failure.
    WJUtils::releaseLastScreenShot();
    EXPECT_EQ(WJUtils::getLastScreenShotTexture(), nullptr);
    EXPECT_EQ(last(), nullptr);
    EXPECT_EQ(ve::TextureCache::getInstance()->getTextureForKey("_K_WJ_SC"), nullptr);
    EXPECT_FALSE(WJUtils::saveLastScreenShot(temp.file("after.png"), false, false));
}

TEST_F(WJUtilsCaptureGLTest, ARenderTextureBecomesTheScreenshotTheRightWayUp) {
    ve::RenderTexture* target = ve::RenderTexture::create(64, 32);
    ve::Sprite* picture = ve::Sprite::createWithTexture(vt::makeQuadrantTexture(32));
    // The 32 x 32 picture fills the left half of the 64 x 32 target, so x and y from 0 to 31 hold
    // its four colours.
    picture->setPosition(16, 16);
    target->beginWithClear(0, 0, 0, 0);
    ve::visitNode(renderer(), picture);
    target->end();
    renderNow();
    ASSERT_NE(WJUtils::captureScreenFromRender(target), nullptr);
    ASSERT_EQ(last()->getWidth(), 64);
    // Red belongs at the top left. A picture turned upside down would show blue here and green at
    // the lower sample.
    EXPECT_TRUE(vt::colorNear(at(last(), 4, 28), kRed));
    EXPECT_TRUE(vt::colorNear(at(last(), 28, 4), kWhite));
    EXPECT_EQ(WJUtils::captureScreenFromRender(nullptr), nullptr);
}

TEST_F(WJUtilsCaptureGLTest, StraightColoursAreSavedFromACopyEveryTime) {
    // Half-transparent red, premultiplied: (64, 0, 0, 128); the rest stays transparent.
    ve::Sprite* half = ve::Sprite::createWithTexture(vt::makeTexture(
        16, 16, [](int, int) { return Color4B(64, 0, 0, 128); }, true));
    // The sprite covers x from 0 to 16 of the 32-wide root; the other half stays empty for the
    // check of transparent pixels.
    half->setPosition(8, 8);
    ve::Node* root = ve::Node::create();
    root->setContentSize(ve::Size(32, 16));
    root->addChild(half);
    ASSERT_NE(WJUtils::captureScreen(root, Rect(0, 0, 32, 16), false), nullptr);
    ASSERT_TRUE(vt::colorNear(at(last(), 4, 4), Color4B(64, 0, 0, 128), 1));

    // Otherwise loading would multiply the colours by alpha again, turning 127 back into 64 and
    // hiding whether the file holds straight colours. The setting is global, so it is switched
    // back below.
    ve::Image::setPNGPremultipliedAlphaEnabled(false);
    // The second save shows that the first did not convert the screenshot in place. If it had, 127
    // would be divided by alpha once more and come out as 127 x 255 / 128 = 253.
    for (const char* name : {"first.png", "second.png"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(WJUtils::saveLastScreenShot(temp.file(name), false, true));
        ve::Image* saved = ve::Image::createWithImageFile(temp.file(name));
        ASSERT_NE(saved, nullptr);
        // min(255, 64 x 255 / 128) = 127; alpha 0 keeps colour 0.
        EXPECT_TRUE(vt::colorNear(at(saved, 4, 4), Color4B(127, 0, 0, 128), 1));
        // With alpha 0 there is nothing to divide by, so such pixels must come through unchanged.
        EXPECT_EQ(at(saved, 24, 4), kNothing);
    }
    ve::Image::setPNGPremultipliedAlphaEnabled(true);
    EXPECT_TRUE(vt::colorNear(at(last(), 4, 4), Color4B(64, 0, 0, 128), 1))
        << "the screenshot itself is unchanged";
}

// The mail's attachment, decoded from its base64 lines.
std::vector<uint8_t> attachmentOf(const std::string& mail) {
    // Finds the attachment by its disposition header, then takes the text between the blank line
    // that ends the part's headers and the next boundary. The result is empty when the mail has no
    // attachment or the text is not valid base64.
    size_t header = mail.find("Content-Disposition: attachment");
    if (header == std::string::npos) return {};
    size_t start = mail.find("\r\n\r\n", header);
    // Base64 has no "-" in its alphabet, so the first line that starts with "--" can only be the
    // boundary.
    size_t end = mail.find("\r\n--", start);
    std::string text;
    // The 4 skips the blank line's "\r\n\r\n". The line breaks inside the base64 are dropped
    // before decoding.
    for (char ch : mail.substr(start + 4, end - start - 4))
        if (ch != '\r' && ch != '\n') text += ch;
    std::vector<uint8_t> bytes;
    if (!ve::decodeBase64(text, bytes)) return {};
    return bytes;
}

std::vector<std::string> filesIn(const std::string& folder) {
    // Skips names that start with a dot, which includes "." and "..". A folder that cannot be
    // opened gives an empty list. The order is whatever readdir returns, so rely on the count or
    // sort first.
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* entry = ::readdir(dir))
            if (entry->d_name[0] != '.') names.push_back(entry->d_name);
        ::closedir(dir);
    }
    return names;
}

TEST_F(WJUtilsCaptureGLTest, OnTheDesktopThePhotoBecomesAnAlbumFileAndAMailAttachment) {
    ASSERT_TRUE(ve::HostChannel::select("desktop"));
    ve::DesktopHost::getInstance()->setOutputFolder(temp.path() + "out/");
    ve::Sprite* sprite = ve::Sprite::createWithTexture(vt::makeQuadrantTexture(128));
    // Centred at (64, 64), the 128 x 128 sprite fills the captured area exactly, with the colours
    // meeting at 64.
    sprite->setPosition(64, 64);
    ASSERT_NE(WJUtils::captureScreen(sprite, Rect(0, 0, 128, 128), false), nullptr);

    std::string album = WJUtils::saveLastScreenShotToSystemAlbum("Velmora/Dream", false, true);
    // The "/" is dropped from the album name, so the result is one folder and not a folder inside
    // another. The same name starts the file name.
    std::string folder = temp.path() + "out/album/VelmoraDream/";
    // rfind with position 0 tests for a prefix; the rest of the name changes from run to run.
    ASSERT_EQ(album.rfind(folder + "VelmoraDream", 0), 0u) << album;
    EXPECT_EQ(filesIn(folder).size(), 1u);
    ve::Image* saved = ve::Image::createWithImageFile(album);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->getFileType(), ve::Image::Format::PNG);
    ASSERT_EQ(saved->getWidth(), 128);
    ASSERT_EQ(saved->getHeight(), 128);
    // PNG loses nothing, so the colours must match exactly. The JPEG further down is allowed a
    // difference of 12 per sample.
    EXPECT_EQ(at(saved, 10, 118), kRed);
    EXPECT_EQ(at(saved, 118, 118), kGreen);
    EXPECT_EQ(at(saved, 10, 10), kBlue);
    EXPECT_EQ(at(saved, 118, 10), kWhite);

    // The first argument asks for JPEG, where the album call above asked for PNG.
    std::string photo = WJUtils::saveLastScreenShot(true, false);
    ASSERT_FALSE(photo.empty());
    WJUtils::sendEMail("friend@example.com", "My princess", "Look!", photo.c_str());
    std::string mail = vt::readFile(temp.path() + "out/outbox/mail-001.eml");
    ASSERT_FALSE(mail.empty());
    EXPECT_NE(mail.find("Content-Type: image/jpeg"), std::string::npos);
    std::vector<uint8_t> bytes = attachmentOf(mail);
    ve::Image* attached = ve::Image::create();
    // Only bytes are passed, with no file name, so the format checked next has to come from the
    // content itself.
    ASSERT_TRUE(attached->initWithImageData(bytes.data(), bytes.size()));
    EXPECT_EQ(attached->getFileType(), ve::Image::Format::JPEG);
    ASSERT_EQ(attached->getWidth(), 128);
    ASSERT_EQ(attached->getHeight(), 128);
    // The samples stay well away from the lines where the colours meet, because JPEG blurs across
    // such edges.
    EXPECT_TRUE(vt::colorNear(at(attached, 10, 118), kRed, 12));
    EXPECT_TRUE(vt::colorNear(at(attached, 118, 118), kGreen, 12));
    EXPECT_TRUE(vt::colorNear(at(attached, 10, 10), kBlue, 12));
    EXPECT_TRUE(vt::colorNear(at(attached, 118, 10), kWhite, 12));
}

} // namespace
