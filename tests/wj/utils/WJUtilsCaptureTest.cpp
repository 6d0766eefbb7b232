// Photo saving without drawing: a picture file as the last screenshot (PNG converted to
// JPEG, anything else copied byte for byte), the temporary-folder and album variants with
// the host's requests, album names that cannot leave the album folder, and the failures
// each save reports.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "engine/host/HostChannel.h"
#include "engine/host/ScriptedHost.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/renderer/Texture.h"
#include "engine/renderer/TextureCache.h"
#include "support/TestSupport.h"
#include "wj/utils/WJUtils.h"

namespace {

using ve::HostEntry;
using ve::HostRequest;

// Saves screenshots that come from picture files, with a scripted host instead of a platform, so
// nothing has to be drawn. SetUp writes one 8 x 6 picture as PNG and as JPEG and prepares two host
// answers: action 40 gives the temporary folder and action 5 the album folder. A test loads a file
// with captureScreenFromFile, calls a save, then compares the written file and the requests the
// host recorded, in order. The current screenshot outlives a single call, so the failure cases
// release it before each round.
class WJUtilsCaptureTest : public vt::EngineTest {
protected:
    void SetUp() override {
        ve::FileUtils::getInstance()->setWritablePath(temp.path() + "data/");
        // Lets the tests name the pictures as "shot.png" without a folder.
        ve::FileUtils::getInstance()->addSearchPath(temp.path(), true);
        ASSERT_TRUE(ve::HostChannel::select("scripted"));
        host = ve::ScriptedHost::getInstance();
        host->setAnswer(40, temp.path() + "tmp/");
        host->setAnswer(5, temp.path() + "album/");
        std::string pixels;
        // A single flat colour survives JPEG compression almost unchanged, which is what makes the
        // small tolerance in the conversion test enough.
        for (int i = 0; i < 8 * 6; ++i) pixels += std::string("\xF0\x20\x40\xFF", 4);
        ve::Image* image = ve::Image::create();
        ASSERT_TRUE(image->initWithRawData(reinterpret_cast<const uint8_t*>(pixels.data()), 8, 6));
        ASSERT_TRUE(image->saveToFile(temp.file("shot.png")));
        ASSERT_TRUE(image->saveToFile(temp.file("shot.jpg")));
        ::mkdir((temp.path() + "tmp").c_str(), 0755);
        ::mkdir((temp.path() + "album").c_str(), 0755);
    }

    // Points to the host's shared instance; the fixture does not own it.
    ve::ScriptedHost* host = nullptr;
};

TEST_F(WJUtilsCaptureTest, APngFileIsConvertedToJpegAndAJpegFileCopiedAsItIs) {
    ASSERT_NE(WJUtils::captureScreenFromFile("shot.png"), nullptr);
    // A file screenshot is remembered by its name only, so a caller must be ready for a null image
    // while the texture and the file name are there.
    EXPECT_EQ(WJUtils::getLastScreenShotImage(), nullptr) << "no image is kept for a file";
    EXPECT_EQ(WJUtils::getLastScreenShotFile(), "shot.png");
    // The source is a PNG and a JPEG is asked for, so this save has to decode and encode again.
    std::string converted = WJUtils::saveLastScreenShot(true, false);
    ASSERT_EQ(converted, temp.path() + "tmp/screenshot.jpg");
    ve::Image* jpeg = ve::Image::createWithImageFile(converted);
    ASSERT_NE(jpeg, nullptr);
    EXPECT_EQ(jpeg->getFileType(), ve::Image::Format::JPEG);
    EXPECT_EQ(jpeg->getWidth(), 8);
    EXPECT_EQ(jpeg->getHeight(), 6);
    // Bytes 0 and 2 of the first pixel are red and blue, so swapped channels would show up here.
    EXPECT_NEAR(jpeg->getData()[0], 0xF0, 8);
    EXPECT_NEAR(jpeg->getData()[2], 0x40, 8);

    // A PNG asked for as a PNG, and a JPEG in any case, are copied byte for byte.
    std::string png = WJUtils::saveLastScreenShot(false, false);
    EXPECT_EQ(vt::readFile(png), vt::readFile(temp.file("shot.png")));
    ASSERT_NE(WJUtils::captureScreenFromFile("shot.jpg"), nullptr);
    std::string copied = WJUtils::saveLastScreenShot(true, false);
    // Equal bytes prove that the JPEG was not encoded a second time, which would cost quality.
    EXPECT_EQ(vt::readFile(copied), vt::readFile(temp.file("shot.jpg")));
}

TEST_F(WJUtilsCaptureTest, AFileThatCannotBeLoadedLeavesNoScreenshot) {
    // A good load comes first, so the failed one has something to clear. This differs from
    // captureScreen, which keeps the previous screenshot when it takes nothing.
    ASSERT_NE(WJUtils::captureScreenFromFile("shot.png"), nullptr);
    EXPECT_EQ(WJUtils::captureScreenFromFile("missing.png"), nullptr);
    EXPECT_EQ(WJUtils::getLastScreenShotTexture(), nullptr);
    EXPECT_EQ(WJUtils::getLastScreenShotFile(), "");
    EXPECT_FALSE(WJUtils::saveLastScreenShot(temp.file("never.png"), false, false));
    // The two forms of save report failure differently: false when the caller names the file, an
    // empty path when WJUtils chooses it.
    EXPECT_EQ(WJUtils::saveLastScreenShot(false, false), "");
}

TEST_F(WJUtilsCaptureTest, TheFileTextureIsLoadedAgainWhenDroppedAndForgottenOnRelease) {
    ve::Texture* texture = WJUtils::captureScreenFromFile("shot.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(WJUtils::getLastScreenShotTexture(), texture);
    // Emptying the cache drops the texture, so the pointer from above must not be used again. The
    // next call has to load the picture anew from the remembered file name.
    ve::TextureCache::getInstance()->removeAllTextures();
    ve::Texture* again = WJUtils::getLastScreenShotTexture();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getPixelsWide(), 8);
    WJUtils::releaseLastScreenShot();
    EXPECT_EQ(WJUtils::getLastScreenShotTexture(), nullptr);
    // The release also takes the file's own texture out of the cache, not just the link to it.
    EXPECT_EQ(ve::TextureCache::getInstance()->getTextureForKey("shot.png"), nullptr);
}

TEST_F(WJUtilsCaptureTest, TheAlbumFileIsNamedAfterTheAlbumWithoutSeparators) {
    struct Case {
        const char* album;
        const char* stem;
    };
    // Slashes, backslashes and control characters go, while dots and spaces stay:
    // "../../etc/passwd" keeps its four dots and becomes "....etcpasswd", a single file name.
    const Case cases[] = {
        {"Velmora Dream", "Velmora Dream"},
        {"../../etc/passwd", "....etcpasswd"},
        {"a\\b/c", "abc"},
        {"line\nbreak\x7f", "linebreak"},
        {"", ""},
    };
    ASSERT_NE(WJUtils::captureScreenFromFile("shot.jpg"), nullptr);
    std::string stamp = WJUtils::getSystemYMDHMS();
    // A four-digit year and five parts of two digits each make 14 characters.
    ASSERT_EQ(stamp.size(), 14u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.album);
        EXPECT_EQ(WJUtils::albumFileStem(c.album), c.stem);
        // Empties the record, so the count of three below covers this save alone.
        host->takeRequests();
        std::string path = WJUtils::saveLastScreenShotToSystemAlbum(c.album, true, false);
        std::string expected = temp.path() + "album/" + c.stem + stamp + ".jpg";
        EXPECT_EQ(path, expected);
        EXPECT_EQ(vt::readFile(expected), vt::readFile(temp.file("shot.jpg")));
        std::vector<HostRequest> requests = host->takeRequests();
        ASSERT_EQ(requests.size(), 3u);
        // The host gets the album name as the caller wrote it; only the file name is cut down.
        // Request 17 then carries the path of the finished file, and 34 ends the exchange without
        // an argument.
        EXPECT_EQ(requests[0], (HostRequest{HostEntry::ActionString, 5, 0, c.album}));
        EXPECT_EQ(requests[1], (HostRequest{HostEntry::ActionVoid, 17, 0, expected}));
        EXPECT_EQ(requests[2], (HostRequest{HostEntry::ActionVoid, 34, 0, ""}));
    }
}

TEST_F(WJUtilsCaptureTest, TheAlbumIsToldOnlyOfWhatWasSaved) {
    struct Case {
        const char* name;
        bool screenshot;
        // Null keeps the album folder set in SetUp.
        const char* folder;
    };
    const Case cases[] = {
        {"no screenshot", false, nullptr},
        {"no album folder", true, ""},
        {"a folder that cannot be written", true, "/proc/no-such-folder/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the screenshot of one case would still be there in the next.
        WJUtils::releaseLastScreenShot();
        if (c.screenshot) {
            ASSERT_NE(WJUtils::captureScreenFromFile("shot.png"), nullptr);
        }
        if (c.folder) host->setAnswer(5, c.folder);
        host->takeRequests();
        EXPECT_EQ(WJUtils::saveLastScreenShotToSystemAlbum("Velmora", false, true), "");
        std::vector<HostRequest> requests = host->takeRequests();
        // The folder is asked for even when there is no screenshot, and 34 is sent on failure too.
        // Only 17, which would report a saved file, is left out.
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[0].action, 5);
        EXPECT_EQ(requests[1], (HostRequest{HostEntry::ActionVoid, 34, 0, ""})) << "no 17";
    }
}

} // namespace
