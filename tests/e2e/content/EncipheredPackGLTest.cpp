// The content pack enciphered with velmora_encipher: the game draws it exactly as it draws
// the plain pack when given the passphrase, both as layouts on a GL surface and as the
// screenshots of a headless run; no file of the plain pack ends with the cipher's trailer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/ProcessReset.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/HeadlessView.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/NodeDrawing.h"
#include "main/CommandLine.h"
#include "main/Shell.h"
#include "resources/KZCipher.h"
#include "resources/KZDecryptFileUtils.h"
#include "support/GLTestSupport.h"
#include "wj/layout/WJLayerJson.h"

namespace {

const char* const kPassphrase = "a gown of moonlight";

// Enciphers the whole pack once for the process (it takes a fraction of a second).
const std::string& encipheredPack(const std::string& passphraseFile) {
    // The folder is kept after the first success, and later calls ignore their passphraseFile, so
    // every caller has to use the same passphrase. An empty result means the tool failed; the next
    // call then tries again.
    static std::string root;
    if (!root.empty()) return root;
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    const std::string out =
        std::filesystem::temp_directory_path() / ("velmora-enciphered-" + std::to_string(getpid()));
    const std::string command = std::string(VELMORA_ENCIPHER) + " --passphrase-file '" + passphraseFile +
                                "' '" + VELMORA_CONTENT_DIR + "' '" + out + "'";
    if (std::system(command.c_str()) == 0) root = out + "/";
    // The handler can use root without a capture because it is static. It was constructed before
    // this registration, so it is destroyed only after the handler has run. The error_code form
    // keeps a failed removal from throwing during exit.
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    });
    return root;
}

TEST(EncipheredPack, NoPlainFileEndsWithTheTrailer) {
    size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(VELMORA_CONTENT_DIR)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        const std::string bytes = vt::readFile(entry.path());
        EXPECT_FALSE(KZCipher::hasTrailer(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
            << entry.path();
    }
    // Without a minimum count, a nearly empty pack folder would pass the loop unnoticed.
    EXPECT_GT(files, 100u);
}

class EncipheredPackGL : public vt::GLTest {
protected:
    // Cached textures are dropped first, so each drawing loads its pictures from the current
    // resource root. Otherwise the second pass could reuse textures of the plain pack and match
    // without reading the enciphered one.
    std::vector<uint8_t> draw(const std::string& layoutFile) {
        ve::TextureCache::getInstance()->removeAllTextures();
        WJLayerJson* layout = WJLayerJson::create(layoutFile);
        EXPECT_NE(layout, nullptr) << layoutFile;
        // EXPECT_NE does not stop the function, so a missing layout has to return here before it
        // is used. The empty result then fails the caller's check that enough was drawn.
        if (!layout) return {};
        layout->setScale(static_cast<float>(kWidth) / 1363.0f);
        clearSurface();
        ve::visitNode(renderer(), layout);
        renderNow();
        return readRect(0, 0, kWidth, kHeight);
    }
};

TEST_F(EncipheredPackGL, LayoutsDrawTheSameFromTheEncipheredPack) {
    // The file ends with a line break while setDecryptEnabled below gets the bare phrase, so the
    // test also relies on the tool not counting that break as part of the passphrase.
    const std::string passphrase = temp.write("passphrase.txt", std::string(kPassphrase) + "\n");
    const std::string& secret = encipheredPack(passphrase);
    ASSERT_FALSE(secret.empty());
    const char* const layouts[] = {"game/json/welcome.json", "game/json/main01.json", "game/json/game.json",
                                   "game/json/show.json", "game/json/loading.json"};
    ve::FileUtils* files = ve::FileUtils::getInstance();
    // The plain drawings are made first, while decryption has not been switched on by this test,
    // and serve as the reference for the second pass.
    files->setResourceRoot(VELMORA_CONTENT_DIR);
    std::vector<std::vector<uint8_t>> plain;
    for (const char* layout : layouts) plain.push_back(draw(layout));

    files->setResourceRoot(secret);
    EXPECT_EQ(WJLayerJson::create(layouts[0]), nullptr); // enciphered, not readable as it is
    KZDecryptFileUtils::getInstance()->setDecryptEnabled(true, kPassphrase);
    for (size_t i = 0; i < std::size(layouts); ++i) {
        std::vector<uint8_t> pixels = draw(layouts[i]);
        ASSERT_EQ(pixels.size(), plain[i].size()) << layouts[i];
        size_t drawn = 0;
        // Starting at 3 and stepping by 4 visits the alpha bytes. The limit of a fortieth of the
        // bytes is a tenth of the pixels, so two almost blank surfaces cannot pass as equal.
        for (size_t p = 3; p < pixels.size(); p += 4) drawn += pixels[p] != 0;
        EXPECT_GT(drawn, pixels.size() / 40) << layouts[i] << ": too little drawn to compare";
        EXPECT_TRUE(pixels == plain[i]) << layouts[i];
    }
}

class EncipheredPackRun : public vt::EngineTest {};

TEST_F(EncipheredPackRun, AHeadlessRunLeavesTheSameScreenshots) {
    std::string error;
    // A small view is created just to learn whether headless EGL works; without it the test is
    // skipped, not failed.
    if (!ve::HeadlessView::create(16, 16, &error))
        GTEST_SKIP() << "GL test skipped: no headless EGL (" << error << ")";
    const std::string passphrase = temp.write("passphrase.txt", std::string(kPassphrase) + "\n");
    const std::string& secret = encipheredPack(passphrase);
    ASSERT_FALSE(secret.empty());
    // Each run gets its own output and data folder, so files saved by one do not reach the other.
    // A failed ASSERT inside leaves this lambda, not the whole test.
    auto run = [&](const std::string& name, std::vector<std::string> extra) {
        std::vector<std::string> args = {
            "--headless", "--fixed-step",  "--seconds",  "4",
            "--out",      temp.file(name), "--data-dir", temp.file(name + "-data")};
        args.insert(args.end(), extra.begin(), extra.end());
        auto parsed = vm::parseCommandLine(args);
        ASSERT_TRUE(parsed.ok) << parsed.error;
        ASSERT_EQ(vm::runShell(parsed.options), vm::kExitOk);
    };
    run("plain", {});
    // The second run starts as a new process would, with nothing kept from the first (the
    // scenes' caches and records would make it play differently).
    ve::resetProcessState();
    // The log checks below are meant for the second run alone.
    logs.clear();
    run("secret", {"--resources", secret, "--passphrase-file", passphrase});
    EXPECT_FALSE(logs.contains("cannot decode")); // every sound read back
    // This line has to be present, so a log that captured nothing cannot satisfy the check before
    // it.
    EXPECT_TRUE(logs.contains("-- APP TARGET Google --"));
    for (const char* shot : {"splash.png", "start.png"}) {
        const std::string plainShot = vt::readFile(temp.file("plain/") + shot);
        // Two empty strings would compare equal, so the plain screenshot must have content first.
        ASSERT_FALSE(plainShot.empty()) << shot;
        EXPECT_TRUE(plainShot == vt::readFile(temp.file("secret/") + shot)) << shot;
    }
    // The test never calls setDecryptEnabled itself; the --passphrase-file argument has to have
    // switched decryption on.
    EXPECT_TRUE(KZDecryptFileUtils::getInstance()->isDecryptEnabled());
}

} // namespace
