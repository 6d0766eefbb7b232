// The skeletons of the pack, read by the engine's skeleton reader with their atlases: every
// slot, skin, animation and event the princess model and the scenes use; the atlas regions the
// model paints into (hair pieces, veil) exactly the pixel size of the pictures painted into
// them; and every item picture shaped like the box of the slot it replaces.
#include <cmath>
#include <memory>

#include "ContentPackTest.h"
#include "config/PrincessHairConfig.h"
#include "engine/io/Image.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/AttachmentLoader.h"
#include "engine/skeleton/RegionAttachment.h"
#include "engine/skeleton/SkeletonJsonReader.h"

namespace vt {
namespace {

// Skeletons are loaded with their atlases and compared with what the game needs from them: names
// that must exist, and sizes that must agree with the item pictures. LoadedSkeleton does the
// loading and keeps the result or the error text, and its region() goes from a slot name to the
// attachment drawn there. The tests build file names with modelBase, assert that data loaded, and
// then query it. Pictures are opened through picture(), which turns an unusable image into null.
struct LoadedSkeleton {
    // The order of these members matters: they are destroyed in reverse, so the data goes before
    // the loader, and the loader before the atlas it was given.
    std::unique_ptr<ve::Atlas> atlas;
    std::unique_ptr<ve::AttachmentLoader> loader;
    std::unique_ptr<ve::SkeletonData> data;
    std::string error;

    // Takes the path without extension and adds .atlas and .json itself. Either failure leaves
    // data null and the reason in error, so callers assert on data and print error.
    explicit LoadedSkeleton(const std::string& base) {
        atlas = ve::Atlas::readFile(base + ".atlas", error);
        if (!atlas) return;
        loader = std::make_unique<ve::AttachmentLoader>(atlas.get());
        ve::SkeletonJsonReader reader(loader.get());
        data = reader.readFile(base + ".json");
        // The reader is local to the constructor, so its message is copied out before it goes
        // away.
        if (!data) error = reader.getError();
    }

    // Needs data to be non-null. It takes the slot's setup attachment name and looks that name up
    // in the given skin, or in the default skin when the name is empty. The result is null for an
    // unknown slot or skin, for a name the skin lacks in that slot, and for an attachment that is
    // not a region.
    ve::RegionAttachment* region(const std::string& skin, const std::string& slot) const {
        int index = data->findSlotIndex(slot);
        if (index < 0) return nullptr;
        const std::string& name = data->slots[static_cast<size_t>(index)].attachmentName;
        ve::Skin* s = skin.empty() ? data->defaultSkin : data->findSkin(skin);
        return s ? dynamic_cast<ve::RegionAttachment*>(s->findAttachment(index, name)) : nullptr;
    }
};

// For example, princess 2 with "hair" gives game/skeleton/modle02/modle02hair.
std::string modelBase(int princess, const char* suffix) {
    return fmt("game/skeleton/modle%02i/modle%02i%s", princess, princess, suffix);
}

// Required of the body and of both hair skeletons, which are separate files and have to offer the
// same animations.
const std::vector<std::string> kModelAnimations = {"aniIdle",    "aniAction",  "aniHappy01",
                                                   "aniHappy02", "aniHappy03", "aniSurprised"};

using SkeletonContentTest = ContentPackTest;

TEST_F(SkeletonContentTest, PrincessBodiesHaveEverySlotTheModelPaints) {
    const char* slots[] = {"eyeBrowL",  "eyeBrowR",  "eyeL",      "eyeR",       "eyeShadowL", "eyeShadowR",
                           "mascaraL",  "mascaraR",  "lip",       "earingsL",   "earingsR",   "necklace",
                           "braceletL", "braceletR", "dressLong", "dressLongH", "dressShort", "dressShortH",
                           "shoeL",     "shoeR",     "bouquet"};
    for (const auto& p : packPrincesses()) {
        LoadedSkeleton body(modelBase(p.number, ""));
        ASSERT_TRUE(body.data) << body.error;
        for (const char* slot : slots) {
            // a slot texture takes the box of the slot's setup attachment, so each needs one
            EXPECT_TRUE(body.region("", slot)) << p.folder << " " << slot;
        }
        for (const auto& a : kModelAnimations) EXPECT_TRUE(body.data->findAnimation(a)) << a;
        // These are the event names that the next test turns into picture folders.
        for (const char* e : {"eyeL", "eyeR", "lip"}) EXPECT_TRUE(body.data->findEvent(e)) << e;
    }
}

TEST_F(SkeletonContentTest, BlinkAndMouthEventsNameFramesThePackHas) {
    for (const auto& p : packPrincesses()) {
        LoadedSkeleton body(modelBase(p.number, ""));
        ASSERT_TRUE(body.data) << body.error;
        int events = 0;
        for (const auto& animation : body.data->animations) {
            for (const auto& timeline : animation->getTimelines()) {
                for (const auto& e : timeline.events) {
                    ++events;
                    const std::string& name = e.data->name;
                    char* end = nullptr;
                    // The event's string is a frame number. The check below wants the whole string
                    // used and a value of at least 1, so "2" passes while "", "2a" and "0" fail.
                    long frame = std::strtol(e.stringValue.c_str(), &end, 10);
                    ASSERT_TRUE(!e.stringValue.empty() && *end == 0 && frame >= 1)
                        << name << " \"" << e.stringValue << "\"";
                    const std::string f = "game/02_makeup/" + p.folder + "/";
                    if (name == "lip") {
                        // Frame 2 needs lip2/lip001.png. The first item stands for the whole
                        // folder here.
                        EXPECT_TRUE(has(fmt("%s05_lip/lip/lip%li/lip001.png", f.c_str(), frame)));
                    } else {
                        ASSERT_TRUE(name == "eyeL" || name == "eyeR") << name;
                        // The fourth letter of eyeL or eyeR is the side; the assertion above makes
                        // the index valid.
                        char side = name[3];
                        // An eye event selects a folder for both eye shadow and mascara: eyeL with
                        // frame 2 needs eyeShadowL2/eyeShadowL001.png and
                        // mascaraL2/mascaraL001.png.
                        EXPECT_TRUE(has(fmt("%s03_eyeShadow/eyeShadow/eyeShadow%c%li/eyeShadow%c001.png",
                                            f.c_str(), side, frame, side)));
                        EXPECT_TRUE(has(fmt("%s04_mascara/mascara/mascara%c%li/mascara%c001.png", f.c_str(),
                                            side, frame, side)));
                    }
                }
            }
        }
        // Without a minimum, a skeleton with no events would pass, since the loops above would
        // check nothing.
        EXPECT_GT(events, 10);
    }
}

TEST_F(SkeletonContentTest, HairSkeletonsHaveEveryHairstyleSkin) {
    for (const auto& p : packPrincesses()) {
        for (const char* part : {"hair", "hairback"}) {
            LoadedSkeleton hair(modelBase(p.number, part));
            ASSERT_TRUE(hair.data) << hair.error;
            for (int style = 1; style <= 6; ++style) {
                ve::Skin* skin = hair.data->findSkin(fmt("hair%03i", style));
                ASSERT_TRUE(skin) << part << " skin " << style;
                int pieces = 0;
                // A style may use any of nine slots, hair001_01 to hair001_09 for style 1. How
                // many differs by style and part, so one piece in each skeleton is enough.
                for (int k = 1; k <= 9; ++k)
                    pieces += hair.region(fmt("hair%03i", style), fmt("hair%03i_%02i", style, k)) ? 1 : 0;
                EXPECT_GE(pieces, 1) << part << " style " << style;
            }
            for (const auto& a : kModelAnimations) EXPECT_TRUE(hair.data->findAnimation(a)) << a;
        }
        // region() dereferences data without a check; the loop above has already asserted that
        // these same two files load.
        LoadedSkeleton front(modelBase(p.number, "hair")), back(modelBase(p.number, "hairback"));
        EXPECT_TRUE(front.region("", "tiara"));
        EXPECT_TRUE(back.region("", "tiaraH"));
        EXPECT_TRUE(back.region("", "veil"));
    }
}

// Null covers both a file that cannot be loaded and an image without width, so callers need a
// single check.
ve::Image* picture(const std::string& path) {
    ve::Image* image = ve::Image::createWithImageFile(path);
    return image && image->getWidth() > 0 ? image : nullptr;
}

TEST_F(SkeletonContentTest, PaintedRegionsHaveThePixelSizeOfTheirPictures) {
    for (const auto& p : packPrincesses()) {
        LoadedSkeleton front(modelBase(p.number, "hair")), back(modelBase(p.number, "hairback"));
        ASSERT_TRUE(front.data && back.data);
        for (int i = 1; i <= p.hairItems; ++i) {
            // The row links an item to a hair style, which selects skin and slots, and to a
            // picture set, which selects the files painted into them.
            const PrincessHairConfig* row = PrincessHairConfig::Tem(fmt("%s:Hair%03i", p.folder.c_str(), i));
            ASSERT_TRUE(row);
            int painted = 0;
            for (int k = 1; k <= 9; ++k) {
                // With style 2, picture set 5 and piece 3, the file is 02_hair005/hair005_03.png
                // and it goes into slot hair002_03 of skin hair002.
                std::string file = fmt("game/02_makeup/%s/06_hair/hair/%02i_hair%03i/hair%03i_%02i.png",
                                       p.folder.c_str(), row->hairStyle, row->pictureSet, row->pictureSet, k);
                std::string skin = fmt("hair%03i", row->hairStyle),
                            slot = fmt("hair%03i_%02i", row->hairStyle, k);
                ve::RegionAttachment* targets[] = {front.region(skin, slot), back.region(skin, slot)};
                // The check also runs the other way: a slot that exists in either skeleton must
                // have a picture in the set, or it would have nothing to be painted with.
                if (!has(file)) {
                    EXPECT_FALSE(targets[0] || targets[1])
                        << slot << " has no picture in set " << row->pictureSet;
                    continue;
                }
                ve::Image* image = picture(file);
                ASSERT_TRUE(image) << file;
                // A piece can have a region in the front skeleton, the back one or both, and each
                // region found must match the same picture.
                for (ve::RegionAttachment* target : targets) {
                    if (!target) continue;
                    ++painted;
                    // Compares with the atlas region, which is in pixels, and not with the
                    // attachment's own width and height.
                    EXPECT_EQ(target->getRegion()->width, image->getWidth()) << file;
                    EXPECT_EQ(target->getRegion()->height, image->getHeight()) << file;
                }
            }
            // Front and back are counted together, so one piece in each is enough.
            EXPECT_GE(painted, 2) << p.folder << " hair item " << i;
        }
        // There is one veil region for all the veil items, so all their pictures must share its
        // size.
        ve::RegionAttachment* veil = back.region("", "veil");
        ASSERT_TRUE(veil);
        for (int i = 1; i <= kPackItems; ++i) {
            ve::Image* image =
                picture(fmt("game/03_dressup/%s/02_veil/veil/veil%03i.png", p.folder.c_str(), i));
            ASSERT_TRUE(image);
            EXPECT_EQ(veil->getRegion()->width, image->getWidth());
            EXPECT_EQ(veil->getRegion()->height, image->getHeight());
        }
    }
}

TEST_F(SkeletonContentTest, ItemPicturesHaveTheShapeOfTheBoxTheyAreDrawnIn) {
    struct Part {
        const char* skeleton; // "", "hair" or "hairback"
        const char* slot;
        // Used as a format string with the folder first and the item number second, so the
        // placeholders must keep that order.
        const char* path; // %s folder, %03i item
        int items;
    };
    // Paired parts are sampled on one side, and parts with frame folders in one folder, such as
    // eyeShadowL1 or lip2.
    const Part parts[] = {
        {"", "eyeBrowL", "game/02_makeup/%s/01_eyeBrow/eyeBrowL/eyeBrowL%03i.png", 10},
        {"", "eyeR", "game/02_makeup/%s/02_eye/eyeR/eyeR%03i.png", 10},
        {"", "eyeShadowL", "game/02_makeup/%s/03_eyeShadow/eyeShadow/eyeShadowL1/eyeShadowL%03i.png", 10},
        {"", "mascaraR", "game/02_makeup/%s/04_mascara/mascara/mascaraR2/mascaraR%03i.png", 10},
        {"", "lip", "game/02_makeup/%s/05_lip/lip/lip2/lip%03i.png", 10},
        {"hair", "tiara", "game/03_dressup/%s/01_tiara/tiara/tiara%03i.png", 10},
        {"hairback", "tiaraH", "game/03_dressup/%s/01_tiara/tiaraH/tiaraH%03i.png", 10},
        {"", "earingsL", "game/03_dressup/%s/03_earings/earings/earingsL/earingsL%03i.png", 10},
        {"", "necklace", "game/03_dressup/%s/04_necklace/necklace/necklace%03i.png", 10},
        {"", "braceletR", "game/03_dressup/%s/05_bracelet/bracelet/braceletR/braceletR%03i.png", 10},
        {"", "dressLong", "game/03_dressup/%s/06_dressLong/dressLong/dressLong%03i.png", 15},
        {"", "dressLongH", "game/03_dressup/%s/06_dressLong/dressLongH/dressLongH%03i.png", 15},
        {"", "dressShort", "game/03_dressup/%s/07_dressShort/dressShort/dressShort%03i.png", 15},
        {"", "dressShortH", "game/03_dressup/%s/07_dressShort/dressShortH/dressShortH%03i.png", 15},
        {"", "shoeL", "game/03_dressup/%s/08_shoe/shoeL/shoeL%03i.png", 10},
        {"", "bouquet", "game/03_dressup/%s/09_bouquet/bouquet/bouquet%03i.png", 10},
    };
    for (const auto& p : packPrincesses()) {
        for (const auto& part : parts) {
            LoadedSkeleton s(modelBase(p.number, part.skeleton));
            ASSERT_TRUE(s.data) << s.error;
            ve::RegionAttachment* box = s.region("", part.slot);
            ASSERT_TRUE(box) << part.slot;
            for (int i = 1; i <= part.items; ++i) {
                std::string file = fmt(part.path, p.folder.c_str(), i);
                ve::Image* image = picture(file);
                ASSERT_TRUE(image) << file;
                // Only the proportions have to agree, not the pixel size. The tolerance is 3
                // percent of the picture's aspect: a 200 by 100 picture has aspect 2.0, so a box
                // between 1.94 and 2.06 passes.
                double pictureAspect = static_cast<double>(image->getWidth()) / image->getHeight();
                EXPECT_NEAR(pictureAspect, box->width / box->height, 0.03 * pictureAspect) << file;
            }
        }
    }
}

TEST_F(SkeletonContentTest, PrincesAndTitlePiecesHaveTheirAnimations) {
    // The first value is the path without extension, as LoadedSkeleton expects. The flower and the
    // logo need an action as well as an idle animation; the others need just the idle one.
    const std::vector<std::pair<std::string, std::vector<std::string>>> skeletons = {
        {"game/skeleton/prince01/prince01", {"aniIdle"}},
        {"game/skeleton/prince02/prince02", {"aniIdle"}},
        {"game/skeleton/prince03/prince03", {"aniIdle"}},
        {"game/skeleton/flower/flower", {"aniAction", "aniIdle"}},
        {"game/skeleton/logo/logo", {"aniAction", "aniIdle"}},
        {"game/skeleton/tips/tips", {"aniIdle"}}};
    for (const auto& [base, animations] : skeletons) {
        LoadedSkeleton s(base);
        ASSERT_TRUE(s.data) << base << ": " << s.error;
        for (const auto& a : animations) EXPECT_TRUE(s.data->findAnimation(a)) << base << " " << a;
    }
}

} // namespace
} // namespace vt
