// Sounds and tables of the pack: every file of the sound table is a real MP3 that decodes, the
// first-look table has all 45 rows within the item counts, the message tables carry the
// photograph labels, and the language folders shadow files that exist in the pack.
#include <filesystem>
#include <set>

#include "ContentPackTest.h"
#include "config/InitModelState.h"
#include "config/MessageTemplate.h"
#include "config/SoundTemplate.h"
#include "config/XmlTable.h"
#include "engine/audio/SoundFileInfo.h"
#include "engine/io/FileUtils.h"

namespace vt {
namespace {

using SoundAndTableTest = ContentPackTest;

// Loads the pack's tables through the game's own table classes and holds their rows against the
// files and item counts of the pack. The row tables are static, so a test fills one with
// InitData() before it looks at mapdata or Tem(); the message tables are parsed into a local
// XmlTable instead. The splitter below turns a row's colon-separated file list into names and
// drops empty pieces: "a::b:" gives a and b, and an empty string gives nothing.
std::vector<std::string> splitOn(const std::string& s, char separator) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= s.size()) {
        size_t end = s.find(separator, start);
        if (end == std::string::npos) end = s.size();
        if (end > start) out.push_back(s.substr(start, end - start));
        // After the last piece end is s.size(), so start lands one past it and the loop condition
        // fails.
        start = end + 1;
    }
    return out;
}

TEST_F(SoundAndTableTest, EverySoundOfTheSoundTableIsAnMp3ThatDecodes) {
    SoundTemplate::InitData();
    ASSERT_EQ(SoundTemplate::mapdata.size(), 44u);
    // A set, because rows may name the same file: each is decoded once, and the count below is of
    // distinct files.
    std::set<std::string> files;
    for (const auto& [key, row] : SoundTemplate::mapdata)
        for (const auto& file : splitOn(row->files, ':')) files.insert(file);
    ASSERT_GT(files.size(), 40u);
    for (const auto& file : files) {
        SCOPED_TRACE(file);
        std::string bytes = read(file);
        // Must stay an ASSERT ahead of the header checks, which index bytes[0] and bytes[1].
        ASSERT_GT(bytes.size(), 100u);
        bool id3 = bytes.compare(0, 3, "ID3") == 0;
        // An MP3 without a tag starts with a frame header, whose first 11 bits are all set: 0xFF,
        // then a byte such as 0xFB, where 0xFB & 0xE0 is 0xE0. The casts matter because a signed
        // char holding 0xFF would compare as -1.
        bool frame = static_cast<unsigned char>(bytes[0]) == 0xFF &&
                     (static_cast<unsigned char>(bytes[1]) & 0xE0) == 0xE0;
        EXPECT_TRUE(id3 || frame) << "not MP3";
        ve::SoundFileInfo info =
            ve::SoundFileInfo::read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ASSERT_TRUE(info.ok);
        EXPECT_GT(info.duration, 0.1);
    }
    // music loops and spoken lines are long enough to be what they are
    for (const char* music : {"sound/BGM_Show1.mp3", "sound/BGM04.mp3"}) {
        std::string bytes = read(music);
        EXPECT_GT(
            ve::SoundFileInfo::read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()).duration,
            5.0);
    }
    std::string voice = read("sound/prince003.mp3");
    EXPECT_GT(ve::SoundFileInfo::read(reinterpret_cast<const uint8_t*>(voice.data()), voice.size()).duration,
              1.5);
}

TEST_F(SoundAndTableTest, FirstLooksCoverEveryPartWithinTheItemCounts) {
    const char* parts[] = {"eyeBrow",  "eye",       "eyeShadow",  "mascara", "lip",
                           "hair",     "tiara",     "veil",       "earings", "necklace",
                           "bracelet", "dressLong", "dressShort", "shoe",    "bouquet"};
    InitModelState::InitData();
    // Fifteen parts per princess make 45 rows for three of them; the loop below looks each one up
    // by its "princess:part" key.
    EXPECT_EQ(InitModelState::mapdata.size(), 45u);
    int nothingWorn = 0;
    for (const auto& p : packPrincesses()) {
        for (const char* part : parts) {
            const InitModelState* row = InitModelState::Tem(p.key + ":" + part);
            ASSERT_TRUE(row) << p.key << ":" << part;
            // A std::string, so that the comparisons below look at the text and not at the
            // pointers.
            std::string name = part;
            int limit = name == "hair"                                  ? p.hairItems
                        : (name == "dressLong" || name == "dressShort") ? kPackDresses
                                                                        : kPackItems;
            // 0 is a valid state and means that nothing is worn on that part, so the range
            // includes both 0 and the limit.
            EXPECT_GE(row->stateNo, 0);
            EXPECT_LE(row->stateNo, limit) << p.key << ":" << part;
            nothingWorn += row->stateNo == 0;
        }
        // Tem() can be dereferenced here without a check, since the inner loop has already
        // asserted both rows.
        EXPECT_GE(InitModelState::Tem(p.key + ":eye")->stateNo, 1);
        EXPECT_GE(InitModelState::Tem(p.key + ":hair")->stateNo, 1); // a hairstyle is always worn
    }
    // At least one row must use 0, or the lower bound above would never be put to the test.
    EXPECT_GT(nothingWorn, 0);
}

TEST_F(SoundAndTableTest, MessageTablesHaveThePhotographLabels) {
    for (const char* file : {"configXml/MessageTemplate.xml", "configXml/MessageTemplate_Korean.xml",
                             "fr-fr/configXml/MessageTemplate.xml", "de-de/configXml/MessageTemplate.xml"}) {
        XmlTable table;
        ASSERT_TRUE(table.parse(file)) << file;
        for (const char* key : {"snapshot:share", "snapshot:email", "snapshot:photos"}) {
            XmlTableAttributes* row = table.queryAttribute(key);
            ASSERT_TRUE(row) << file << " " << key;
            EXPECT_FALSE(row->convertToString("Text").empty());
        }
    }
}

TEST_F(SoundAndTableTest, LanguageFoldersShadowFilesOfThePack) {
    for (const char* language : {"fr-fr/", "de-de/"}) {
        int pictures = 0, files = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root() + language)) {
            if (!entry.is_regular_file()) continue;
            // Cuts off the root and the language folder, so "fr-fr/configXml/MessageTemplate.xml"
            // becomes "configXml/MessageTemplate.xml", the name looked up in the pack. The slash
            // ending each language name keeps the result from starting with one.
            std::string relative = entry.path().string().substr((root() + language).size());
            EXPECT_TRUE(has(relative)) << language << relative << " shadows nothing";
            ++files;
            pictures += entry.path().extension() == ".png";
        }
        EXPECT_TRUE(has(std::string(language) + "configXml/MessageTemplate.xml"));
        EXPECT_GE(pictures, 1) << language;
        // The message table and at least one picture make two.
        EXPECT_GE(files, 2);
    }
    // with the folder in front the localised table wins
    ve::FileUtils::getInstance()->setSearchPaths({root() + "fr-fr/", root()});
    XmlTable table;
    // The same relative name exists in both search paths, so only their order decides which table
    // is parsed.
    ASSERT_TRUE(table.parse("configXml/MessageTemplate.xml"));
    EXPECT_EQ(table.queryAttribute("snapshot:share")->convertToString("Text"), "Partager");
}

} // namespace
} // namespace vt
