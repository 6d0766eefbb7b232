// The game's tables: row counts, samples of every table, the deployment file, and the XML
// tables read per language.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/ConfigLanguageSetting.h"
#include "config/CommonTemplate.h"
#include "config/InitModelState.h"
#include "config/MessageTemplate.h"
#include "config/PrincessDressLongConfig.h"
#include "config/PrincessDressShortConfig.h"
#include "config/PrincessHairConfig.h"
#include "config/PrincessTalk.h"
#include "config/SoundTemplate.h"
#include "engine/io/FileUtils.h"
#include "support/TestSupport.h"

namespace {

// Loads the game's tables from a fixture folder and compares row counts, sample rows and missing
// keys with fixed expectations. Queries go through Tem for one row and Lis for a group, and the
// first one loads the table, so search paths and language have to be set before it. The later
// tests cover the tables read from files: deployment values over defaults, message texts by
// language, and a file that is absent.
class ContentTablesTest : public vt::EngineTest {
protected:
    void SetUp() override {
        ve::FileUtils* files = ve::FileUtils::getInstance();
        files->setWritablePath(temp.path());
        files->setResourceRoot(vt::fixturePath("config/"));
    }

    // Calls InitData itself because reading mapdata directly does not load the table, as a query
    // would.
    template <typename T> static size_t rowCount() {
        T::InitData();
        return T::mapdata.size();
    }
};

TEST_F(ContentTablesTest, CompiledTablesHoldTheirRows) {
    EXPECT_EQ(rowCount<CommonTemplate>(), 10u);
    // The 48 hair rows are 15 for princessNormal, 18 for princessSnow and 15 for princessFairy,
    // which fits the last keys tested below. The 45 rows of each dress table are 15 for each of
    // three princesses.
    EXPECT_EQ(rowCount<PrincessHairConfig>(), 48u);
    EXPECT_EQ(rowCount<PrincessDressLongConfig>(), 45u);
    EXPECT_EQ(rowCount<PrincessDressShortConfig>(), 45u);
    EXPECT_EQ(rowCount<PrincessTalk>(), 13u);
    EXPECT_EQ(rowCount<SoundTemplate>(), 44u);
}

TEST_F(ContentTablesTest, HairItemsGiveTheirPictureSetAndHairstyle) {
    struct Case {
        const char* key;
        int pictureSet;
        int hairStyle;
    };
    for (const Case& c : std::vector<Case>{{"01_princessNormal:Hair001", 10, 5},
                                           {"01_princessNormal:Hair015", 3, 3},
                                           {"03_princessSnow:Hair001", 7, 1},
                                           {"03_princessSnow:Hair017", 18, 6},
                                           {"03_princessSnow:Hair018", 6, 6},
                                           {"04_princessFairy:Hair007", 1, 1},
                                           {"04_princessFairy:Hair015", 5, 5}}) {
        const PrincessHairConfig* row = PrincessHairConfig::Tem(c.key);
        // ASSERT ends the test on a missing row, before the null pointer would be read below.
        ASSERT_NE(row, nullptr) << c.key;
        EXPECT_EQ(row->pictureSet, c.pictureSet) << c.key;
        EXPECT_EQ(row->hairStyle, c.hairStyle) << c.key;
    }
    // These keys lie just outside the table: one past the last number of each princess, a number
    // 000 before the first, a princess without hair rows, and a number not padded to three digits.
    for (const char* missing :
         {"01_princessNormal:Hair016", "04_princessFairy:Hair016", "03_princessSnow:Hair019",
          "03_princessSnow:Hair000", "02_princessFish:Hair001", "01_princessNormal:Hair1"})
        EXPECT_EQ(PrincessHairConfig::Tem(missing), nullptr) << missing;
}

TEST_F(ContentTablesTest, DressItemsGiveTheirPictureNumber) {
    struct Case {
        const char* key;
        int pictureNo;
    };
    for (const Case& c : std::vector<Case>{{"01_princessNormal:DressLong001", 7},
                                           {"01_princessNormal:DressLong015", 12},
                                           {"03_princessSnow:DressLong010", 12},
                                           {"04_princessFairy:DressLong012", 1}}) {
        ASSERT_NE(PrincessDressLongConfig::Tem(c.key), nullptr) << c.key;
        EXPECT_EQ(PrincessDressLongConfig::Tem(c.key)->pictureNo, c.pictureNo) << c.key;
    }
    for (const Case& c : std::vector<Case>{{"01_princessNormal:DressShort009", 10},
                                           {"03_princessSnow:DressShort002", 3},
                                           {"04_princessFairy:DressShort001", 4},
                                           {"04_princessFairy:DressShort015", 8}}) {
        ASSERT_NE(PrincessDressShortConfig::Tem(c.key), nullptr) << c.key;
        EXPECT_EQ(PrincessDressShortConfig::Tem(c.key)->pictureNo, c.pictureNo) << c.key;
    }
    // The two dress tables share princess names and numbering but not keys, so a DressShort key
    // finds nothing in the long table. The next line tries the number after the last, 016.
    EXPECT_EQ(PrincessDressLongConfig::Tem("01_princessNormal:DressShort001"), nullptr);
    EXPECT_EQ(PrincessDressShortConfig::Tem("01_princessNormal:DressShort016"), nullptr);
    // Every princess shows each of her fifteen dress pictures exactly once.
    for (const char* folder : {"01_princessNormal", "03_princessSnow", "04_princessFairy"}) {
        std::vector<int> pictures;
        for (int i = 1; i <= 15; ++i) {
            char key[64];
            // Pads the number to three digits as the keys do: folder "01_princessNormal" and 1
            // give "01_princessNormal:DressLong001".
            std::snprintf(key, sizeof key, "%s:DressLong%03i", folder, i);
            pictures.push_back(PrincessDressLongConfig::Tem(key)->pictureNo);
        }
        // Once sorted, fifteen numbers equal 1 to 15 in turn only if none is missing or doubled. A
        // picture used twice would shift a neighbour and fail.
        std::sort(pictures.begin(), pictures.end());
        for (int i = 0; i < 15; ++i) EXPECT_EQ(pictures[i], i + 1) << folder;
    }
}

TEST_F(ContentTablesTest, TalkTextsKeepTheirLineBreaks) {
    EXPECT_EQ(PrincessTalk::Tem("PrinceTalk002")->text, "You look great in\n this color!");
    // Counts real newline characters, so a backslash and an "n" left unconverted in the text would
    // not pass. The space after the break belongs to the text.
    EXPECT_EQ(std::count(PrincessTalk::Tem("PrinceTalk002")->text.begin(),
                         PrincessTalk::Tem("PrinceTalk002")->text.end(), '\n'),
              1);
    EXPECT_EQ(PrincessTalk::Tem("PrinceTalk003")->text, "You are the most\n beautiful girl in\n the world.");
    EXPECT_EQ(PrincessTalk::Tem("Yes")->text, "YES");
    EXPECT_EQ(PrincessTalk::Tem("No")->text, "NO");
    EXPECT_EQ(PrincessTalk::Tem("ResetTitle")->text, "Reset?");
    EXPECT_EQ(PrincessTalk::Tem("PrinceTalk009"), nullptr);
}

TEST_F(ContentTablesTest, SoundKeysGroupsAndExclusions) {
    // Lis returns a reference to a list that the next Lis call refills, so all checks on this
    // group stand before the query for "BGM".
    const std::vector<SoundTemplate*>& common = SoundTemplate::Lis("Common");
    ASSERT_EQ(common.size(), 8u);
    // Rows come in byte order of their keys, where digits sort before letters: "001" leads and
    // "popup" ends the group.
    EXPECT_EQ(common.front()->key, "Common:001");
    EXPECT_EQ(common[1]->key, "Common:background1");
    EXPECT_EQ(common.back()->key, "Common:popup");
    EXPECT_EQ(SoundTemplate::Lis("BGM").size(), 5u);
    EXPECT_EQ(SoundTemplate::Lis("Main").size(), 6u);
    EXPECT_EQ(SoundTemplate::Lis("Game").size(), 24u);
    // The five groups add up to the whole table: 8 + 5 + 6 + 24 + 1 = 44 rows.
    EXPECT_EQ(SoundTemplate::Lis("HomePage").size(), 1u);

    // Walks the map directly, which works because the queries above have loaded it.
    for (auto& entry : SoundTemplate::mapdata) {
        const SoundTemplate* row = entry.second;
        EXPECT_EQ(row->mode, "NoRepetitionRandom") << row->key;
        EXPECT_EQ(row->duration, 0.0f) << row->key;
        EXPECT_EQ(row->delay, 0.0f) << row->key;
        EXPECT_EQ(row->volume, 1.0f) << row->key;
        // rfind with position 0 can match only at the start, so this is a prefix test: rows of the
        // BGM group must loop and the others must not.
        EXPECT_EQ(row->loop, row->key.rfind("BGM:", 0) == 0) << row->key;
    }
    const SoundTemplate* voice = SoundTemplate::Tem("Game:004_3");
    EXPECT_EQ(voice->files, "sound/prince003.mp3");
    // Keys in this list are separated by commas and include the row's own key. File lists use
    // colons instead, as the next check shows.
    EXPECT_EQ(voice->exclusiveKeys, "Game:004_3,Game:016");
    EXPECT_EQ(SoundTemplate::Tem("Main:003")->files, "sound/princessSnow001.mp3:sound/princessSnow002.mp3");
    EXPECT_EQ(SoundTemplate::Tem("Game:013")->exclusiveKeys, "Game:003,Game:013");
    EXPECT_EQ(SoundTemplate::Tem("Game:016")->files,
              "sound/Game_015_1.mp3:sound/Game_015_2.mp3:sound/Game_015_3.mp3:sound/Game_015_4.mp3");
    // The exclusion runs both ways: this row names the eight "Game:004_" voices and itself, and
    // "Game:004_3" above names "Game:016" in return.
    EXPECT_EQ(
        SoundTemplate::Tem("Game:016")->exclusiveKeys,
        "Game:004_1,Game:004_2,Game:004_3,Game:004_4,Game:004_5,Game:004_6,Game:004_7,Game:004_8,Game:016");
    EXPECT_EQ(SoundTemplate::Tem("Game:018")->files, "sound/Game_008.mp3");
    EXPECT_EQ(SoundTemplate::Tem("BGM:BGM01")->files, "sound/BGM_Show1.mp3");
    EXPECT_EQ(SoundTemplate::Tem("Game:012"), nullptr);
    EXPECT_EQ(SoundTemplate::Tem("Game:004_9"), nullptr);
}

TEST_F(ContentTablesTest, CommonTemplateDefaultsAreHarmlessAndTextsFixed) {
    EXPECT_EQ(CommonTemplate::Tem("Google:THIS_APP_ID")->value, "com.velmora.dream");
    EXPECT_EQ(CommonTemplate::Tem("Google:EMAIL_FEEDBACK")->value,
              "feedback@example.com|Feedback about Velmora Dream! (Android) V");
    // The "|" characters part the fields of one value, here with an empty first and last field,
    // and "%s" holds the place of the link.
    EXPECT_EQ(CommonTemplate::Tem("Google:EMAIL_SHARE")->value,
              "|Velmora Dream!|Look at the best app for you! \n\nIt's the funnest game for girls.\n\n"
              "Here is a link to Velmora Dream: %s|");
    // For these three only the presence of a row is checked, so their default values can change
    // without touching this test.
    EXPECT_NE(CommonTemplate::Tem("Google:THIS_APP_STORE_URL"), nullptr);
    EXPECT_NE(CommonTemplate::Tem("Google:THIS_APP_STORE_URL_LONG"), nullptr);
    EXPECT_NE(CommonTemplate::Tem("Google:GOOGLE_ADS_ID"), nullptr);
}

TEST_F(ContentTablesTest, CommonTemplateTakesDeploymentValuesFromItsFile) {
    // The folder has to be added before the first Tem, which loads the table; added later, it
    // would find the defaults already in place.
    ve::FileUtils::getInstance()->addSearchPath("deployment/", true);
    EXPECT_EQ(CommonTemplate::Tem("Google:THIS_APP_ID")->value, "org.example.dream");
    EXPECT_EQ(CommonTemplate::Tem("Google:THIS_APP_STORE_URL")->value,
              "market://details?id=org.example.dream");
    EXPECT_EQ(CommonTemplate::Tem("Google:EMAIL_FEEDBACK")->value,
              "help@example.org|Feedback about Velmora Dream! (Android) V");
    // A value with "|" would shift the fields it is joined into: the default stays.
    EXPECT_EQ(CommonTemplate::Tem("Google:GOOGLE_ADS_ID")->value, "velmora-test-banner");
    // Both entries that were not taken over must be named in the log: the value refused for its
    // "|" and the key that the table does not know.
    EXPECT_TRUE(logs.contains("GOOGLE_ADS_ID"));
    EXPECT_TRUE(logs.contains("Google:SOMETHING_ELSE"));
    EXPECT_EQ(CommonTemplate::Tem("Google:SOMETHING_ELSE"), nullptr);
    // Values the file leaves out keep their defaults.
    EXPECT_EQ(CommonTemplate::Tem("Google:MORE_GAMES_URL")->value,
              "https://play.google.com/store/search?q=pub:Velmora");
    EXPECT_EQ(CommonTemplate::Tem("Google:SHARE_TARGET_ID")->value, "");
    // Still the ten rows of the compiled table: the file changes values of known keys, and its
    // unknown key adds no row.
    EXPECT_EQ(CommonTemplate::mapdata.size(), 10u);
}

TEST_F(ContentTablesTest, InitModelStateComesFromItsFile) {
    EXPECT_EQ(InitModelState::Tem("princessNormal:hair")->stateNo, 3);
    EXPECT_EQ(InitModelState::Tem("princessNormal:dressLong")->stateNo, 0);
    EXPECT_EQ(InitModelState::Tem("princessSnow:hair")->stateNo, 0); // empty value
    // A negative number is kept as it is, so -1 differs from the 0 that an empty value gives.
    EXPECT_EQ(InitModelState::Tem("princessFairy:bouquet")->stateNo, -1);
    EXPECT_EQ(InitModelState::Tem("princessFairy:hair"), nullptr);
    EXPECT_EQ(InitModelState::Tem(""), nullptr); // the row without a key is skipped
    // The four rows are the ones found above; the row without a key is not counted.
    EXPECT_EQ(InitModelState::mapdata.size(), 4u);
}

TEST_F(ContentTablesTest, MessagesAreReadForTheLanguage) {
    struct Case {
        int language;
        const char* folder; // the language folder the start adds, or ""
        const char* share;
    };
    const std::vector<Case> cases = {
        {0, "", "Share"},
        {8, "ko-kr/", "공유"},   // Korean has a file of its own
        {4, "de-de/", "Teilen"}, // German reads the default name, shadowed by its folder
        {6, "nl-nl/", "Share"},  // no Dutch file: the default one
    };
    for (const Case& c : cases) {
        // Empties the table that the previous case loaded. The paths are then set again as in
        // SetUp, and folder and language follow, all before the case's first query.
        ve::resetProcessState();
        ve::FileUtils* files = ve::FileUtils::getInstance();
        files->setWritablePath(temp.path());
        files->setResourceRoot(vt::fixturePath("config/"));
        // The folder goes in only when the text is not empty, so the first case runs on the plain
        // fixture folder.
        if (*c.folder) files->addSearchPath(c.folder, true);
        ConfigLanguageSetting::instance()->setCurLanguage(c.language);
        ASSERT_NE(MessageTemplate::Tem("snapshot:share"), nullptr) << c.language;
        EXPECT_EQ(MessageTemplate::Tem("snapshot:share")->text, c.share) << c.language;
        EXPECT_NE(MessageTemplate::Tem("snapshot:photos"), nullptr) << c.language;
    }
    // The choice goes by language name, not number. Korean gets a file name of its own, while
    // German keeps the shared name and relies on its folder to supply another file.
    EXPECT_EQ(MessageTemplate::fileForLanguage("Korean"), "configXml/MessageTemplate_Korean.xml");
    EXPECT_EQ(MessageTemplate::fileForLanguage("German"), "configXml/MessageTemplate.xml");
}

TEST_F(ContentTablesTest, AMessageTableReloadsAfterALanguageChange) {
    ConfigLanguageSetting::instance()->setCurLanguage(0);
    EXPECT_EQ(MessageTemplate::Tem("snapshot:email")->text, "E-mail");
    // No reset and no new search path here: the changed language name alone makes the next Tem
    // reload, and the Korean file is found by its own name.
    ConfigLanguageSetting::instance()->setCurLanguage(8);
    EXPECT_EQ(MessageTemplate::Tem("snapshot:email")->text, "이메일");
    // Three rows after the second load mean that the Korean texts replaced the English ones
    // instead of joining them.
    EXPECT_EQ(MessageTemplate::mapdata.size(), 3u);
}

TEST_F(ContentTablesTest, AMissingXmlFileGivesAnEmptyTable) {
    // The test's temporary folder has no table files in it, so both loads below find nothing to
    // read.
    ve::FileUtils::getInstance()->setResourceRoot(temp.path());
    EXPECT_EQ(InitModelState::Tem("princessNormal:hair"), nullptr);
    EXPECT_EQ(MessageTemplate::Tem("snapshot:share"), nullptr);
    // A load that found no file still counts as done, and lookups simply give null.
    EXPECT_TRUE(InitModelState::isInstance);
}

} // namespace
