// Enciphered resources: the cipher's constants and key table, deciphering in place (plain
// files untouched, the trailer alone becoming nothing), files made by velmora_encipher read
// back through the engine with decryption on and refused with it off, and the preloader's
// workers reading enciphered layouts and pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/platform/Director.h"
#include "engine/platform/FrameDriver.h"
#include "engine/renderer/Texture.h"
#include "engine/renderer/TextureCache.h"
#include "resources/KZCipher.h"
#include "resources/KZDecryptFileUtils.h"
#include "support/TestSupport.h"
#include "wj/layout/LayoutTestSupport.h"
#include "wj/layout/WJLayerJson.h"
#include "wj/layout/WJLayerJsonPreload.h"

namespace {

// Checks the resource cipher at three levels: the key table and mask functions, deciphering of
// bytes in memory, and files written by the encipher tool and read back through the engine. The
// tool gets this passphrase from a file or a pipe and the engine gets it through
// setDecryptEnabled(), so both must derive the same key table. The file tests write plain files to
// the temporary folder, run the tool on them, then load the results by names relative to a search
// path.
const char* const kPassphrase = "three princesses and a prince";

class DecryptTest : public vt::EngineTest {
protected:
    void SetUp() override {
        // The newline is not part of kPassphrase, so the tool has to drop it or its files would
        // not decipher with the engine's key.
        temp.write("passphrase.txt", std::string(kPassphrase) + "\n");
        ve::FileUtils::getInstance()->addSearchPath(temp.path());
    }

    // velmora_encipher IN OUT with the passphrase file (or `stdinText` on standard input).
    int encipher(const std::string& in, const std::string& out, const std::string& options = "",
                 const std::string& stdinText = "") {
        // The paths stand in single quotes for the shell, so they must not contain one themselves.
        std::string command = std::string(VELMORA_ENCIPHER) + " " + options + " '" + in + "' '" + out + "'";
        // Without options the passphrase is piped in. It is an argument of printf and not its
        // format, so a percent sign in it stays as it is.
        if (options.empty()) command = "printf '%s' '" + stdinText + "' | " + command;
        // Error messages go to a file, which keeps those of the expected failures out of the
        // test's output.
        command += " 2>" + temp.file("encipher.err");
        int status = std::system(command.c_str());
        // std::system returns a wait status, from which the exit code must be extracted. For a
        // pipeline it is that of the last command, the tool. A tool ended by a signal gives -1,
        // which matches none of the expected codes.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string passphraseOption() const { return "--passphrase-file '" + temp.file("passphrase.txt") + "'"; }

    // The length is passed explicitly, so zero bytes inside the text are kept.
    static ve::Data bytes(const std::string& text) { return ve::Data(text.data(), text.size()); }
    static std::string trailer() {
        return std::string(reinterpret_cast<const char*>(KZCipher::kTrailer), KZCipher::kTrailerSize);
    }
    KZDecryptFileUtils* decrypt() { return KZDecryptFileUtils::getInstance(); }
};

TEST_F(DecryptTest, EveryTablePositionLiesInsideTheTable) {
    // Tries the first 4,194,304 offsets. ASSERT stops at the first bad one instead of reporting
    // each.
    for (size_t i = 0; i < (size_t(1) << 22); ++i) ASSERT_LT(KZCipher::tablePosition(i), 256u) << i;
}

TEST_F(DecryptTest, TheKeyTableWalksThePassphraseAgainAndAgain) {
    KZCipher::KeyTable table;
    // Each entry adds the next passphrase byte to a running sum and wraps it at 251: 326 - 251 =
    // 75. A negative sum wraps upwards: -17 + 251 = 234.
    KZCipher::makeKeyTable("ab", table);
    // 131 + 97 = 228; + 98 = 326 -> 75; + 97 = 423 -> 172; + 98 = 521 -> 19.
    EXPECT_EQ(std::vector<int>(table, table + 4), (std::vector<int>{228, 75, 172, 19}));
    // Bytes above 127 count as negative: 131 - 61 = 70, 70 - 87 = -17 -> 234.
    KZCipher::makeKeyTable("\xC3\xA9", table);
    EXPECT_EQ(table[0], 70);
    EXPECT_EQ(table[1], 234);
    for (int entry : table) EXPECT_LT(entry, KZCipher::kKeyModulus);
    // An empty passphrase leaves nothing to walk: the table stays zero.
    KZCipher::makeKeyTable("", table);
    for (int entry : table) EXPECT_EQ(entry, 0);
    // Only the first line counts, and a carriage return before the newline is cut as well.
    EXPECT_EQ(KZCipher::passphraseFromText("secret\r\nsecond line"), "secret");
}

TEST_F(DecryptTest, DecipheringWorksInPlaceAndLeavesPlainFilesAlone) {
    // Comes first because the expected values below are computed from the key table that this call
    // sets up.
    decrypt()->setDecryptEnabled(true, kPassphrase);
    const std::string png = vt::readFile(vt::fixturePath("io/rgba_2x2.png"));
    struct Case {
        const char* name;
        std::string in;
        std::string out;
    };
    std::string enciphered = "hello";
    // Masks the five bytes in place and adds no trailer, so the case below appends it.
    KZCipher::applyMask(reinterpret_cast<uint8_t*>(&enciphered[0]), enciphered.size(),
                        decrypt()->getKeyTable());
    // The trailer at the very end decides. With it, the trailer is removed and the rest unmasked
    // by XOR, the first byte with table entry 0; without it, the bytes come back unchanged.
    const Case cases[] = {
        {"a plain picture", png, png},
        {"two bytes", "ab", "ab"},
        {"the trailer alone", trailer(), ""},
        {"one byte and the trailer", std::string("\x01", 1) + trailer(),
         std::string(1, static_cast<char>(0x01 ^ decrypt()->getKeyTable()[0]))},
        {"an enciphered text", enciphered + trailer(), "hello"},
        {"the trailer not at the end", trailer() + "x", trailer() + "x"},
    };
    for (const Case& c : cases) {
        ve::Data data = bytes(c.in);
        // The buffer itself is changed and may get shorter, so the result is read from the same
        // object.
        decrypt()->decryptData(data);
        EXPECT_EQ(data.toString(), c.out) << c.name;
    }
}

TEST_F(DecryptTest, AnEncipheredLayoutLoadsWithDecryptionOnAndFailsCleanlyWithItOff) {
    const std::string layout = vt::readFile(vt::fixturePath("wj/layout/general.json"));
    temp.write("plain/general.json", layout);
    ASSERT_EQ(encipher(temp.file("plain/general.json"), temp.file("secret/general.json"), passphraseOption()),
              0);
    // Shows that the tool really changed the content. A file merely copied would also load with
    // decryption on.
    EXPECT_NE(vt::readFile(temp.file("secret/general.json")).substr(0, 20), layout.substr(0, 20));

    ASSERT_FALSE(decrypt()->isDecryptEnabled());
    // With decryption off the masked bytes are not valid layout JSON, so the load must end in
    // null.
    EXPECT_EQ(WJLayerJson::create("secret/general.json"), nullptr);
    decrypt()->setDecryptEnabled(true, kPassphrase);
    EXPECT_TRUE(decrypt()->isDecryptEnabled());
    // The search paths set up before come along.
    EXPECT_EQ(ve::FileUtils::getInstance()->getStringFromFile("secret/general.json"), layout);
    EXPECT_NE(WJLayerJson::create("secret/general.json"), nullptr);
    decrypt()->setDecryptEnabled(false, "");
    EXPECT_FALSE(decrypt()->isDecryptEnabled());
    // The same layout loaded a moment ago, so this also shows that no earlier result is served
    // once decryption is off.
    EXPECT_EQ(WJLayerJson::create("secret/general.json"), nullptr);

    // Another passphrase reads garbage: the layout is refused, nothing breaks.
    decrypt()->setDecryptEnabled(true, "the wrong words");
    EXPECT_EQ(WJLayerJson::create("secret/general.json"), nullptr);
}

TEST_F(DecryptTest, TheToolReadsThePassphraseFromAFileOrStandardInputOnly) {
    // Two files at different depths show that the tool walks subfolders and keeps their structure.
    temp.write("plain/a.txt", "first");
    temp.write("plain/deep/b.txt", "second");
    // A folder: every file below it, in the same places.
    ASSERT_EQ(encipher(temp.file("plain"), temp.file("piped"), "", std::string(kPassphrase) + "\n"), 0);
    decrypt()->setDecryptEnabled(true, kPassphrase);
    EXPECT_EQ(ve::FileUtils::getInstance()->getStringFromFile("piped/a.txt"), "first");
    EXPECT_EQ(ve::FileUtils::getInstance()->getStringFromFile("piped/deep/b.txt"), "second");
    // Never on the command line, never empty, never a missing file.
    EXPECT_EQ(
        encipher(temp.file("plain"), temp.file("x"), "--passphrase " + std::string("'") + kPassphrase + "'"),
        2);
    // An empty passphrase is refused with exit code 2, like the unknown way of passing one above.
    // A passphrase file or input that does not exist gives 1 instead.
    EXPECT_EQ(encipher(temp.file("plain"), temp.file("x"), "", ""), 2);
    EXPECT_EQ(encipher(temp.file("plain"), temp.file("x"), "--passphrase-file '" + temp.file("none") + "'"),
              1);
    EXPECT_EQ(encipher(temp.file("none"), temp.file("x"), passphraseOption()), 1);
}

TEST_F(DecryptTest, ThePreloadersWorkersReadEncipheredLayoutsAndPictures) {
    temp.write("plain/layout.json", vt::readFile(vt::fixturePath("scenes/stand/slow1.json")));
    // The folder has to exist before the picture can be written into it.
    ve::FileUtils::getInstance()->createDirectory(temp.file("plain/stand"));
    vtl::writePicture(temp.file("plain/stand/slow1.png"), 6, 3, 0, 0, 255);
    ASSERT_EQ(encipher(temp.file("plain"), temp.file("secret"), passphraseOption()), 0);
    // The enciphered folder goes in front of the other search paths, so layout.json and
    // stand/slow1.png are found there under their plain names.
    ve::FileUtils::getInstance()->addSearchPath(temp.file("secret/"), true);
    decrypt()->setDecryptEnabled(true, kPassphrase);

    int done = 0;
    WJLayerJsonPreload* preload = WJLayerJsonPreload::getInstance();
    // The same layout is requested four times, and each request must get its own callback even if
    // the loading is shared.
    for (int i = 0; i < 4; ++i)
        preload->asyncPreload("layout.json", nullptr, [&done](const std::string&, void*) { ++done; });
    ve::FrameDriver driver;
    // Waits for the callbacks and for the task count to reach zero. The limit on frames turns a
    // stuck worker into a failed check below instead of an endless loop.
    for (int frame = 0; frame < 200000 && (done < 4 || preload->getTaskCount() > 0); ++frame) {
        driver.step(1 / 60.0f);
        // The driver's clock is stepped by hand and does not wait for real time, so yielding gives
        // the worker threads a chance to run.
        std::this_thread::yield();
    }
    ASSERT_EQ(done, 4);
    ve::Texture* texture = ve::TextureCache::getInstance()->getTextureForKey("stand/slow1.png");
    ASSERT_NE(texture, nullptr);
    // The 6 x 3 size matches the picture written above, so the enciphered file was really decoded.
    EXPECT_EQ(texture->getPixelsWide(), 6);
    EXPECT_EQ(texture->getPixelsHigh(), 3);
}

} // namespace
