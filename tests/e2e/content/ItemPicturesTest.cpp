// Every picture the scenes and the princess model name: buttons and interface pictures, the
// category icons, and the items of every category numbered from 1 without gaps, each with its
// thumbnail, as many as the tables say.
#include "ContentPackTest.h"
#include "config/PrincessDressLongConfig.h"
#include "config/PrincessDressShortConfig.h"
#include "config/PrincessHairConfig.h"

namespace vt {
namespace {

using ItemPicturesTest = ContentPackTest;

// Names are checked as files directly under the pack's root, not through the engine's search
// paths.
TEST_F(ItemPicturesTest, InterfacePicturesExist) {
    const char* files[] = {"base/none.png",
                           "appIcon.png",
                           "snapshotBg.png",
                           "snapshotEffect.png",
                           "fonts/DejaVuSans.ttf",
                           "button/menu.png",
                           "button/menu_opened.png",
                           "button/home.png",
                           "button/music_on.png",
                           "button/music_off.png",
                           "button/music_def_on.png",
                           "button/music_def_off.png",
                           "button/sound_on.png",
                           "button/sound_off.png",
                           "button/camera.png",
                           "button/rate.png",
                           "button/moregame.png",
                           "button/return.png",
                           "button/reset.png",
                           "button/forParents.png",
                           "button/info.png",
                           "button/award.png",
                           "game/05_ui/frame.png",
                           "game/05_ui/choose.png",
                           "game/05_ui/choose002.png",
                           "game/05_ui/finger.png",
                           "game/05_ui/sceneBorder.png"};
    // EXPECT rather than ASSERT lets one run report every missing picture.
    for (const char* f : files) EXPECT_TRUE(has(f)) << f;
}

TEST_F(ItemPicturesTest, EveryCategoryHasItsIcon) {
    // Each entry pairs a folder with bare names; the path is folder, name and ".png", for example
    // game/02_makeup/icon/eye.png.
    const std::vector<std::pair<std::string, std::vector<std::string>>> styles = {
        {"game/02_makeup/icon/", {"eyeBrow", "eye", "eyeShadow", "mascara", "lip", "hair"}},
        {"game/03_dressup/icon/",
         {"tiara", "veil", "earings", "necklace", "bracelet", "dressLong", "dressShort", "shoe", "bouquet"}},
        {"game/04_show/icon/", {"decoration", "object", "music", "prince", "particle"}},
    };
    for (const auto& [folder, names] : styles)
        for (const auto& n : names) EXPECT_TRUE(has(folder + n + ".png")) << folder << n;
}

// Pictures numbered 1..count exist and number count + 1 does not, so a list built from the
// files has exactly `count` items and item k is picture k.
void expectNumbered(const std::string& format, int count) {
    // With a count of 10 and "thum%03i.png", thum001.png to thum010.png must exist and thum011.png
    // must not. The format is put together at run time, so the compiler cannot check it: it has to
    // hold exactly one int conversion, and a folder name joined into it must not contain a percent
    // sign.
    for (int i = 1; i <= count; ++i)
        EXPECT_TRUE(ContentPackTest::has(fmt(format.c_str(), i))) << fmt(format.c_str(), i);
    // This upper check catches a surplus picture, which would otherwise show up as an extra item
    // beyond the expected count.
    EXPECT_FALSE(ContentPackTest::has(fmt(format.c_str(), count + 1)))
        << "gap rule: " << fmt(format.c_str(), count + 1);
}

TEST_F(ItemPicturesTest, MakeupItemsHavePicturesFramesAndThumbnails) {
    for (const auto& p : packPrincesses()) {
        const std::string f = "game/02_makeup/" + p.folder + "/";
        // Left and right pieces are separate series. Where a piece has two layers, the layer
        // number is in the folder alone: eyeShadowL1 and eyeShadowL2 both hold files named
        // eyeShadowL001.png and so on. Thumbnails are in the same list, so item k has its pictures
        // and its thumbnail under the same number.
        const std::vector<std::string> items = {"01_eyeBrow/eyeBrowL/eyeBrowL%03i.png",
                                                "01_eyeBrow/eyeBrowR/eyeBrowR%03i.png",
                                                "02_eye/eyeL/eyeL%03i.png",
                                                "02_eye/eyeR/eyeR%03i.png",
                                                "03_eyeShadow/eyeShadow/eyeShadowL1/eyeShadowL%03i.png",
                                                "03_eyeShadow/eyeShadow/eyeShadowR1/eyeShadowR%03i.png",
                                                "03_eyeShadow/eyeShadow/eyeShadowL2/eyeShadowL%03i.png",
                                                "03_eyeShadow/eyeShadow/eyeShadowR2/eyeShadowR%03i.png",
                                                "04_mascara/mascara/mascaraL1/mascaraL%03i.png",
                                                "04_mascara/mascara/mascaraR1/mascaraR%03i.png",
                                                "04_mascara/mascara/mascaraL2/mascaraL%03i.png",
                                                "04_mascara/mascara/mascaraR2/mascaraR%03i.png",
                                                "05_lip/lip/lip1/lip%03i.png",
                                                "05_lip/lip/lip2/lip%03i.png",
                                                "01_eyeBrow/thum/thum%03i.png",
                                                "02_eye/thum/thum%03i.png",
                                                "03_eyeShadow/thum/thum%03i.png",
                                                "04_mascara/thum/thum%03i.png",
                                                "05_lip/thum/thum%03i.png"};
        for (const auto& item : items) expectNumbered(f + item, kPackItems);
    }
}

TEST_F(ItemPicturesTest, EveryHairItemOfTheTableHasItsPiecesAndThumbnail) {
    for (const auto& p : packPrincesses()) {
        const std::string f = "game/02_makeup/" + p.folder + "/06_hair/";
        // An item number is not a picture number. The item forms the table key, such as
        // "03_princessSnow:Hair018", and the row found there gives the picture set and hair style
        // used in the file names.
        for (int i = 1; i <= p.hairItems; ++i) {
            const PrincessHairConfig* row = PrincessHairConfig::Tem(fmt("%s:Hair%03i", p.folder.c_str(), i));
            // ASSERT stops the test here, because the lines below read from the row.
            ASSERT_TRUE(row) << p.folder << " hair " << i;
            EXPECT_TRUE(has(fmt("%sthum/thum%03i.png", f.c_str(), row->pictureSet)));
            int pieces = 0;
            // Piece numbers may have gaps, so the files present among 1 to 9 are counted instead
            // of being required one by one. For style 2 and picture set 5 the first name tried is
            // hair/02_hair005/hair005_01.png; each file found adds 1, and at least two are needed.
            for (int k = 1; k <= 9; ++k)
                pieces += has(fmt("%shair/%02i_hair%03i/hair%03i_%02i.png", f.c_str(), row->hairStyle,
                                  row->pictureSet, row->pictureSet, k));
            EXPECT_GE(pieces, 2) << p.folder << " picture set " << row->pictureSet;
        }
        // the thumbnails are numbered by picture set, as many as there are items
        expectNumbered(f + "thum/thum%03i.png", p.hairItems);
    }
}

TEST_F(ItemPicturesTest, DressupItemsHavePicturesAndThumbnails) {
    for (const auto& p : packPrincesses()) {
        const std::string f = "game/03_dressup/" + p.folder + "/";
        // Dresses are missing from this list because there are 15 of them, not 10, and their
        // pictures are found through tables. The pictures in folders ending in H are checked as
        // series of their own, with the same numbers as the plain ones.
        const std::vector<std::string> items = {"01_tiara/tiara/tiara%03i.png",
                                                "01_tiara/tiaraH/tiaraH%03i.png",
                                                "02_veil/veil/veil%03i.png",
                                                "03_earings/earings/earingsL/earingsL%03i.png",
                                                "03_earings/earings/earingsR/earingsR%03i.png",
                                                "04_necklace/necklace/necklace%03i.png",
                                                "05_bracelet/bracelet/braceletL/braceletL%03i.png",
                                                "05_bracelet/bracelet/braceletR/braceletR%03i.png",
                                                "08_shoe/shoeL/shoeL%03i.png",
                                                "08_shoe/shoeR/shoeR%03i.png",
                                                "09_bouquet/bouquet/bouquet%03i.png",
                                                "01_tiara/thum/thum%03i.png",
                                                "02_veil/thum/thum%03i.png",
                                                "03_earings/thum/thum%03i.png",
                                                "04_necklace/thum/thum%03i.png",
                                                "05_bracelet/thum/thum%03i.png",
                                                "08_shoe/thum/thum%03i.png",
                                                "09_bouquet/thum/thum%03i.png"};
        for (const auto& item : items) expectNumbered(f + item, kPackItems);
        for (int i = 1; i <= kPackDresses; ++i) {
            // Long and short dresses have separate tables, both keyed by princess folder and item
            // number, for example "01_princessNormal:DressLong001".
            const auto* longRow = PrincessDressLongConfig::Tem(fmt("%s:DressLong%03i", p.folder.c_str(), i));
            const auto* shortRow =
                PrincessDressShortConfig::Tem(fmt("%s:DressShort%03i", p.folder.c_str(), i));
            // Both rows are needed before the loops below read their pictureNo.
            ASSERT_TRUE(longRow && shortRow) << p.folder << " dress " << i;
            // The part serves as folder and as file name prefix, so "thum" with pictureNo 7 gives
            // 06_dressLong/thum/thum007.png. The picture, its H counterpart and the thumbnail
            // share the row's number.
            for (const char* part : {"dressLong", "dressLongH", "thum"})
                EXPECT_TRUE(
                    has(fmt("%s06_dressLong/%s/%s%03i.png", f.c_str(), part, part, longRow->pictureNo)));
            for (const char* part : {"dressShort", "dressShortH", "thum"})
                EXPECT_TRUE(
                    has(fmt("%s07_dressShort/%s/%s%03i.png", f.c_str(), part, part, shortRow->pictureNo)));
        }
        // The thumbnails must number exactly 15 without a gap. The dress pictures themselves are
        // checked just for the numbers the rows name.
        expectNumbered(f + "06_dressLong/thum/thum%03i.png", kPackDresses);
        expectNumbered(f + "07_dressShort/thum/thum%03i.png", kPackDresses);
    }
}

TEST_F(ItemPicturesTest, ShowSceneItemsHaveTheirThumbnails) {
    for (const auto& p : packPrincesses()) {
        // Decorations are kept per princess, each with 10 pictures and 10 thumbnails, while the
        // series after the loop are shared by all princesses.
        expectNumbered("game/04_show/01_decoration/" + p.folder + "/thum/thum%03i.png", 10);
        expectNumbered("game/04_show/01_decoration/" + p.folder + "/decoration%03i.png", 10);
    }
    // Objects have a picture and a thumbnail for each of the 12 items, so both series are counted
    // and must end at the same number.
    expectNumbered("game/04_show/02_object/object/object%03i.png", 12);
    expectNumbered("game/04_show/02_object/thum/thum%03i.png", 12);
    // For music, princes and particles the thumbnails alone are counted here, with a different
    // length for each category; changing the number of items means changing the count in this test
    // too.
    expectNumbered("game/04_show/03_music/thum/thum%03i.png", 5);
    expectNumbered("game/04_show/04_prince/thum/thum%03i.png", 3);
    expectNumbered("game/04_show/05_particle/thum/thum%03i.png", 10);
}

} // namespace
} // namespace vt
