// `velmora --headless --fixed-step --autoplay SCRIPT` played from the splash through the
// welcome scene into the selection scene, to every princess's page, through the photograph
// view's three choices and into entering a princess. Each scene's screenshot shows that
// scene's own background picture at sampled points, and the desktop host leaves the album
// picture, the mail with the picture attached and the shared copy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/Image.h"
#include "engine/platform/HeadlessView.h"
#include "main/CommandLine.h"
#include "main/Shell.h"
#include "support/GLTestSupport.h"

namespace {

// Times on the fixed step: the splash 3 s, the title's flower, logo and play button, the
// loading screen (which also waits for the preloader's threads), the one-second wait and the
// two-second pan of the selection scene.
const char* const kWalk = R"(wait 6.5
shot welcome
tap 681 110
wait 9
shot select-1
drag 1000 400 300 400 0.3
wait 1
shot select-4
drag 1000 400 300 400 0.3
wait 1
shot select-3
drag 300 400 1000 400 0.3
wait 1
drag 300 400 1000 400 0.3
wait 1
tap 60 708
wait 0.5
tap 60 490
wait 1.5
shot photo
tap 901 143
wait 0.5
tap 681 143
wait 0.5
tap 461 143
wait 0.5
tap 1121 690
wait 1.5
shot closed
tap 1190 110
wait 0.5
shot entered
wait 2
)";

ve::Color4B pixel(const ve::Image* image, int x, int rowFromTop) {
    const uint8_t* p = image->getData() + (static_cast<size_t>(rowFromTop) * image->getWidth() + x) * 4;
    return ve::Color4B(p[0], p[1], p[2], p[3]);
}

// Half the design size keeps the software renderer quick; taps stay in design points.
constexpr int kWidth = 682;
constexpr int kHeight = 384;

class ScenesGLTest : public vt::EngineTest {
protected:
    ve::Image* load(const std::string& path) {
        ve::Image* image = ve::Image::create();
        return image->initWithImageFile(path) ? image : nullptr;
    }

    // How many of the design points show the background picture (drawn at twice its size,
    // centred) within a tolerance that particles drifting over a point may exceed.
    int backgroundPoints(const std::string& shot, const std::string& background, int* blank = nullptr) {
        ve::Image* screen = load(temp.file("out/" + shot + ".png"));
        ve::Image* bg = load(std::string(VELMORA_CONTENT_DIR) + background);
        if (!screen || !bg) return -1;
        EXPECT_EQ(screen->getWidth(), kWidth);
        EXPECT_EQ(screen->getHeight(), kHeight);
        const float scale = static_cast<float>(kWidth) / 1363;
        int matched = 0;
        const int points[][2] = {{200, 450}, {1300, 740}, {900, 300}, {1000, 200}, {1250, 400}, {681, 10}};
        for (const auto& p : points) {
            const int row = 767 - p[1];
            ve::Color4B seen = pixel(screen, static_cast<int>(p[0] * scale), static_cast<int>(row * scale));
            ve::Color4B wanted = pixel(bg, p[0] / 2, row / 2);
            if (vt::colorNear(seen, wanted, 16)) ++matched;
        }
        if (blank) {
            // A blank picture has one colour everywhere.
            ve::Color4B first = pixel(screen, 0, 0);
            *blank = 1;
            for (int y = 0; y < kHeight && *blank; y += 19)
                for (int x = 0; x < kWidth; x += 21)
                    if (!(pixel(screen, x, y) == first)) {
                        *blank = 0;
                        break;
                    }
        }
        return matched;
    }
};

TEST_F(ScenesGLTest, TheGameWalksFromTheSplashIntoTheSelectionAndThroughThePhotograph) {
    std::string error;
    if (!ve::HeadlessView::create(16, 16, &error))
        GTEST_SKIP() << "GL test skipped: no headless EGL (" << error << ")";
    const std::string script = temp.write("walk.txt", kWalk);
    auto parsed = vm::parseCommandLine({"--headless", "--fixed-step", "--size", "682x384", "--ads", "hidden",
                                        "--autoplay", script, "--out", temp.file("out"), "--data-dir",
                                        temp.file("data")});
    ASSERT_TRUE(parsed.ok);
    ASSERT_EQ(vm::runShell(parsed.options), vm::kExitOk);

    const struct {
        const char* shot;
        const char* background;
    } scenes[] = {
        {"welcome", "game/01_welcome/bg.png"},    {"select-1", "game/04_show/bg/bg01.png"},
        {"select-4", "game/04_show/bg/bg04.png"}, {"select-3", "game/04_show/bg/bg03.png"},
        {"closed", "game/04_show/bg/bg01.png"},
    };
    for (const auto& s : scenes) {
        int blank = 1;
        EXPECT_GE(backgroundPoints(s.shot, s.background, &blank), 4) << s.shot;
        EXPECT_EQ(blank, 0) << s.shot;
    }
    // The pages really differ: the first page's picture is not the third's.
    EXPECT_LE(backgroundPoints("select-3", "game/04_show/bg/bg01.png"), 2);
    // The photograph view covers the scene with its frame.
    EXPECT_LE(backgroundPoints("photo", "game/04_show/bg/bg01.png"), 2);

    const std::string out = temp.path() + "out/";
    EXPECT_EQ(vt::filesIn(out + "album/Velmora").size(), 1u);
    ASSERT_EQ(vt::filesIn(out + "outbox"), std::vector<std::string>({"mail-001.eml"}));
    const std::string mail = vt::readFile(out + "outbox/mail-001.eml");
    EXPECT_NE(mail.find("Content-Type: image/jpeg"), std::string::npos);
    EXPECT_NE(mail.find("Content-Transfer-Encoding: base64"), std::string::npos);
    EXPECT_EQ(vt::filesIn(out + "shared"), std::vector<std::string>({"screenshot.jpg"}));
    ve::Image* shared = load(out + "shared/screenshot.jpg");
    ASSERT_NE(shared, nullptr);
    EXPECT_GT(shared->getWidth(), 0);
    // Entering keeps the page on screen while its effects play.
    int blank = 1;
    EXPECT_GE(backgroundPoints("entered", "game/04_show/bg/bg01.png", &blank), 3);
    EXPECT_EQ(blank, 0);
}

} // namespace
