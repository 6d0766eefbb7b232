// The princess model on the content pack: both creation paths, every item of every category,
// the take-off toggles, dresses excluding each other, make-up following blinks, hair keeping
// the tiara and veil, change effects, placements, idle after a random animation, saved looks.
#include "ModelTestSupport.h"
#include "config/InitModelState.h"
#include "config/PrincessDressLongConfig.h"
#include "config/PrincessDressShortConfig.h"
#include "config/PrincessHairConfig.h"
#include "engine/io/Image.h"
#include "engine/renderer/Texture.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/Skin.h"
#include "engine/skeleton/Slot.h"
#include "sound/Common.h"
#include "wj/skeleton/WJSkeletonAnimation.h"
#include "wj/utils/WJUtils.h"

namespace mt {
namespace {

using ModelLayerTest = ModelTest;

// Indexed by princess number, so initialState may be given 0 to 4. The entries for 1, 3 and 4, the
// numbers in kPackPrincesses, carry the name that starts the table key; reordering the list would
// read another princess's rows.
const char* kPrincessKeys[] = {"", "princessNormal", "", "princessSnow", "princessFairy"};

// The look the table gives a princess in one category, as the model counts it. The table counts
// from one and the model from zero, so a stateNo of 5 becomes 4. A missing row or a stateNo of 0
// becomes -1, the model's value for nothing worn.
int initialState(int princess, int sequence) {
    InitModelState* row =
        InitModelState::Tem(std::string(kPrincessKeys[princess]) + ":" + g_modelCategoryNames[sequence]);
    return row && row->stateNo > 0 ? row->stateNo - 1 : -1;
}

TEST_F(ModelLayerTest, EachPrincessStartsInTheInitialLookOfTheTable) {
    for (const PackPrincess& p : kPackPrincesses) {
        SCOPED_TRACE(p.folder);
        ModelLayer* model = dressingModel(p);
        ASSERT_TRUE(model);
        // dressingModel passes false as the second argument of create; the show layout test passes
        // true and expects the opposite here.
        EXPECT_FALSE(model->isSaveOnDestroy());
        EXPECT_EQ(model->getModelSizeState(), ModelSizeBig);
        ASSERT_TRUE(model->getModelHairFront());
        ASSERT_TRUE(model->getModelHairBack());
        for (int s = 0; s < kModelStateCount; ++s)
            EXPECT_EQ(model->getModelStateInt(s), initialState(p.number, s)) << g_modelCategoryNames[s];
    }
    // The log gathers over all three princesses, so one check after the loop is enough. Any line
    // counts as a failure, except those tagged TextureCache, which complaints() leaves out.
    for (const auto& line : complaints()) ADD_FAILURE() << line;
}

TEST_F(ModelLayerTest, EveryItemOfEveryCategoryGoesOnWithoutALogLine) {
    for (const PackPrincess& p : kPackPrincesses) {
        ModelLayer* model = dressingModel(p);
        ASSERT_TRUE(model);
        for (int s = 0; s < kModelStateCount; ++s) {
            // Items count from zero, so a category of 15 runs from 0 to 14. The parts put on
            // earlier stay on, so later items are tried on an already dressed princess.
            for (int item = 0; item < packItemCount(p, s); ++item) {
                SCOPED_TRACE(std::string(p.folder) + " " + g_modelCategoryNames[s] + " " +
                             std::to_string(item));
                // Chosen again while worn, a removable part comes off: start from nothing.
                if (model->getModelStateInt(s) == item) model->changeModelPart(s, item, true);
                // After the step above the item is not worn, so a false here means that the part
                // did not go on, not that it was toggled off.
                EXPECT_TRUE(model->changeModelPart(s, item, true));
                EXPECT_EQ(model->getModelStateInt(s), item);
            }
        }
    }
    for (const auto& line : complaints()) ADD_FAILURE() << line;
}

// A take-off part chosen while worn comes off and reports false; chosen again it goes back on.
TEST_F(ModelLayerTest, ChoosingTheWornAccessoryTakesItOff) {
    // One removable part: onHair picks the skeleton that shows it, the front hair or the body, and
    // slot is where its picture is looked up. A null slot leaves out the picture checks and keeps
    // those on the return value and state.
    struct Case {
        int sequence;
        bool onHair;
        const char* slot;
    };
    // The veil has no slot here because it is painted into the back hair's atlas page, so the page
    // name that shownPicture returns would not tell which veil is worn. The hairstyle test
    // compares its pixels instead.
    const Case cases[] = {
        {ModelStateTiara, true, "tiara"},         {ModelStateVeil, true, nullptr},
        {ModelStateEarings, false, "earingsL"},   {ModelStateNecklace, false, "necklace"},
        {ModelStateBracelet, false, "braceletR"}, {ModelStateBouquet, false, "bouquet"},
    };
    for (const PackPrincess& p : kPackPrincesses) {
        ModelLayer* model = dressingModel(p);
        ASSERT_TRUE(model);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(p.folder) + " " + g_modelCategoryNames[c.sequence]);
            WJSkeletonAnimation* skeleton = c.onHair ? model->getModelHairFront() : model->getModelSkeleton();
            // Needs an initial look that does not wear item 2 in this category: if it did, this
            // call would take the part off, return false and end the test.
            ASSERT_TRUE(model->changeModelPart(c.sequence, 2, true));
            EXPECT_EQ(model->getModelStateInt(c.sequence), 2);
            if (c.slot) {
                // Item 2 is the third picture, hence 003.png. Searching for the file name alone
                // lets one check serve categories with different folders.
                EXPECT_NE(shownPicture(skeleton, c.slot).find("003.png"), std::string::npos);
            }

            // The same call with the same arguments now means the reverse, because item 2 is the
            // current state. The state falls to -1 and the slot must end up empty.
            EXPECT_FALSE(model->changeModelPart(c.sequence, 2, true));
            EXPECT_EQ(model->getModelStateInt(c.sequence), -1);
            if (c.slot) {
                EXPECT_EQ(shownPicture(skeleton, c.slot), "");
            }

            // From -1 the item counts as new again, so taking a part off must leave nothing behind
            // that blocks it.
            EXPECT_TRUE(model->changeModelPart(c.sequence, 2, true));
            EXPECT_EQ(model->getModelStateInt(c.sequence), 2);
        }
    }
}

TEST_F(ModelLayerTest, LongAndShortDressesExcludeEachOtherWhenChosen) {
    for (const PackPrincess& p : kPackPrincesses) {
        SCOPED_TRACE(p.folder);
        ModelLayer* model = dressingModel(p);
        ASSERT_TRUE(model);
        WJSkeletonAnimation* body = model->getModelSkeleton();
        // Long dress 3 and short dress 4 show the pictures their tables name.
        int longPicture = PrincessDressLongConfig::Tem(modelText("%s:DressLong003", p.folder))->pictureNo;
        // Table keys count from one, so DressShort004 is item 3 below. The picture number comes
        // from the row because it need not equal the item number.
        int shortPicture = PrincessDressShortConfig::Tem(modelText("%s:DressShort004", p.folder))->pictureNo;
        std::string longBase = modelText("game/03_dressup/%s/06_dressLong/", p.folder);
        std::string shortBase = modelText("game/03_dressup/%s/07_dressShort/", p.folder);

        ASSERT_TRUE(model->changeModelDressLong(2, true));
        EXPECT_EQ(model->getModelStateInt(ModelStateDressShort), -1);
        // A dress fills two slots, the plain one and the one ending in H. Both must be emptied, or
        // a piece of the old dress would show with the new one.
        EXPECT_EQ(shownPicture(body, "dressShort"), "");
        EXPECT_EQ(shownPicture(body, "dressShortH"), "");
        EXPECT_EQ(shownPicture(body, "dressLong"),
                  longBase + modelText("dressLong/dressLong%03i.png", longPicture));
        EXPECT_EQ(shownPicture(body, "dressLongH"),
                  longBase + modelText("dressLongH/dressLongH%03i.png", longPicture));

        ASSERT_TRUE(model->changeModelDressShort(3, true));
        EXPECT_EQ(model->getModelStateInt(ModelStateDressLong), -1);
        EXPECT_EQ(model->getModelStateInt(ModelStateDressShort), 3);
        EXPECT_EQ(shownPicture(body, "dressLong"), "");
        EXPECT_EQ(shownPicture(body, "dressLongH"), "");
        EXPECT_EQ(shownPicture(body, "dressShort"),
                  shortBase + modelText("dressShort/dressShort%03i.png", shortPicture));

        // Going back to the long dress checks the exclusion from a state that the test itself set,
        // whatever the initial look wore.
        ASSERT_TRUE(model->changeModelDressLong(2, true));
        EXPECT_EQ(model->getModelStateInt(ModelStateDressShort), -1);
        EXPECT_EQ(shownPicture(body, "dressShort"), "");

        // A stored look with both is shown with both.
        int look[kModelStateCount];
        // Fills the whole array, which is uninitialized until now, so it must come before the
        // short dress is written into it. At this point the long dress is 2 and the short one -1.
        model->savedMakeAndDressVariables(look);
        look[ModelStateDressShort] = 3;
        // Loading the state and then drawing it bypasses the changeModelDress calls, and it is
        // those that take the other dress off. Both dresses therefore survive.
        model->initMakeAndDressVariables(look);
        model->initModelMakeAndDressUpThing();
        EXPECT_NE(shownPicture(body, "dressShort"), "");
        EXPECT_NE(shownPicture(body, "dressLong"), "");
    }
}

// The closed-lid picture stays on a closed eye; the new eye shadow reaches it at the next blink.
TEST_F(ModelLayerTest, EyeShadowChosenDuringABlinkReachesTheClosedEyeWhenItOpens) {
    for (const PackPrincess& p : kPackPrincesses) {
        SCOPED_TRACE(p.folder);
        ModelLayer* model = dressingModel(p);
        ASSERT_TRUE(model);
        WJSkeletonAnimation* body = model->getModelSkeleton();
        // The blink is driven by eyeL events in aniIdle whose string is the eye frame: "2" is
        // closed and "1" is open. Reading the times from the animation keeps the test independent
        // of how the blink is timed.
        float closes = body->getAnimationEventTime("aniIdle", "eyeL", "2");
        float opens = body->getAnimationEventTime("aniIdle", "eyeL", "1");
        ASSERT_GT(closes, 0);
        ASSERT_GT(opens, closes);
        ASSERT_TRUE(model->changeModelEyeShadow(1, false));
        model->playModelAni("aniIdle", true);
        // The extra 0.02 carries the clock past the closing event. If the eye closed at 2.00 and
        // opened at 2.10, this would stop at 2.02, and the later advance of 0.10 would end at
        // 2.12, just past the opening.
        driver.advance(closes + 0.02);
        ASSERT_EQ(model->getEyeLeftFrame(), 2);
        ASSERT_TRUE(model->isPlayingAniEvent("eyeL"));
        const std::string base = modelText("game/02_makeup/%s/03_eyeShadow/eyeShadow/", p.folder);
        // The folder's last digit is the eye frame and the file number is the item plus one: item
        // 1 on a closed eye is eyeShadowL2/eyeShadowL002.png.
        EXPECT_EQ(shownPicture(body, "eyeShadowL"), base + "eyeShadowL2/eyeShadowL002.png");

        EXPECT_TRUE(model->changeModelEyeShadow(5, true));
        // The state changes at once even though the picture on the closed eye lags behind, so the
        // two may disagree until the next eye event.
        EXPECT_EQ(model->getModelStateInt(ModelStateEyeShadow), 5);
        EXPECT_EQ(shownPicture(body, "eyeShadowL"), base + "eyeShadowL2/eyeShadowL002.png");
        // Both eyes blink together in the pack; an open right eye takes the new item at once.
        ve::EventDef eyeR{"eyeR", 0, 0, "1"};
        // An event built by hand: data names the part and stringValue gives the frame. It holds a
        // pointer to eyeR, which must outlive the refreshMakeup call.
        ve::SkeletonEvent open;
        open.data = &eyeR;
        open.stringValue = "1";
        model->refreshMakeup(0, open);
        EXPECT_EQ(shownPicture(body, "eyeShadowR"), base + "eyeShadowR1/eyeShadowR006.png");

        // Nothing is chosen again here; the opening event alone must bring item 5 to the left eye,
        // from the state stored while it was closed.
        driver.advance(opens - closes);
        EXPECT_EQ(model->getEyeLeftFrame(), 1);
        EXPECT_EQ(shownPicture(body, "eyeShadowL"), base + "eyeShadowL1/eyeShadowL006.png");
    }
}

TEST_F(ModelLayerTest, AnEventWithoutAFrameChangesNothing) {
    ModelLayer* model = dressingModel(kPackPrincesses[0]);
    ASSERT_TRUE(model);
    ve::EventDef lip{"lip", 0, 0, ""};
    // No text, no digit, and a digit followed by a letter. The last matters most: a parser that
    // stops at the first non-digit would read "2x" as frame 2.
    for (const char* value : {"", "x", "2x"}) {
        ve::SkeletonEvent event;
        event.data = &lip;
        event.stringValue = value;
        model->refreshMakeup(0, event);
        EXPECT_EQ(model->getLipFrame(), 1) << value;
    }
    // The frame is valid this time, but without data nothing says which part it belongs to, so the
    // lip must stay at frame 1.
    ve::SkeletonEvent noData;
    noData.stringValue = "2";
    model->refreshMakeup(0, noData);
    EXPECT_EQ(model->getLipFrame(), 1);
}

TEST_F(ModelLayerTest, ANewHairstyleKeepsTheTiaraAndTheVeil) {
    for (const PackPrincess& p : kPackPrincesses) {
        SCOPED_TRACE(p.folder);
        ModelLayer* model = dressingModel(p);
        ASSERT_TRUE(model);
        ASSERT_TRUE(model->changeModelTiara(3, true));
        ASSERT_TRUE(model->changeModelVeil(1, true));
        WJSkeletonAnimation* front = model->getModelHairFront();
        WJSkeletonAnimation* back = model->getModelHairBack();
        const std::string tiara = modelText("game/03_dressup/%s/01_tiara/", p.folder);
        ASSERT_EQ(shownPicture(front, "tiara"), tiara + "tiara/tiara004.png");

        // Hair 4 comes in the hairstyle its table row names.
        ASSERT_TRUE(model->changeModelHair(3, true));
        std::string skin =
            modelText("hair%03i", PrincessHairConfig::Tem(modelText("%s:Hair004", p.folder))->hairStyle);
        EXPECT_EQ(model->getModelStateInt(ModelStateHair), 3);
        EXPECT_EQ(model->getModelStateInt(ModelStateTiara), 3);
        EXPECT_EQ(model->getModelStateInt(ModelStateVeil), 1);
        EXPECT_EQ(shownPicture(front, "tiara"), tiara + "tiara/tiara004.png");
        EXPECT_EQ(shownPicture(back, "tiaraH"), tiara + "tiaraH/tiaraH004.png");
        // Front and back hair are separate skeletons, so each must switch to the same skin, or the
        // halves of two hairstyles would be combined.
        EXPECT_EQ(front->getSkeleton()->getSkin()->getName(), skin);
        EXPECT_EQ(back->getSkeleton()->getSkin()->getName(), skin);
        // Re-applying the tiara disposes the one before: one picture per tiara slot.
        EXPECT_EQ(front->getReplacementAttachments().size(), 1u);

        // The veil is painted into the back hair's atlas page: its region holds the veil's pixels.
        ve::Slot* veil = back->findSlot("veil");
        ASSERT_TRUE(veil && veil->getAttachment());
        const ve::AtlasRegion* region = veil->getAttachment()->getRegion();
        ve::Image* page = region->page->texture->getImage();
        ASSERT_TRUE(page);
        ve::Image* picture = ve::Image::createWithImageFile(
            modelText("game/03_dressup/%s/02_veil/veil/veil002.png", p.folder));
        ASSERT_TRUE(picture);
        // Index of the pixel at the region's centre within the page. For a region of 100 × 60 at
        // (200, 40) in a page 1024 wide, that is row 70, column 250: 70 * 1024 + 250 = 71930.
        int middle = (region->y + region->height / 2) * page->getWidth() + region->x + region->width / 2;
        // The same point in the veil's own file, without the region's offset: for a picture 100
        // wide, 30 * 100 + 50 = 3050. The two match as long as the veil is painted unscaled from
        // the region's corner.
        int inPicture = (region->height / 2) * picture->getWidth() + region->width / 2;
        // Four bytes per pixel, compared exactly, so alpha has to survive the copy as well as the
        // colours.
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(page->getData()[middle * 4 + c], picture->getData()[inPicture * 4 + c]);
    }
}

TEST_F(ModelLayerTest, TheBraceletRingsAndSparklesAtTheShoes) {
    for (const PackPrincess& p : kPackPrincesses) {
        SCOPED_TRACE(p.folder);
        ModelLayer* model = dressingModel(p);
        ASSERT_TRUE(model);
        ve::ParticleSystem* shoe = model->getLayout()->getSubParticle("Particle_changeshoe");
        ve::ParticleSystem* change = model->getLayout()->getSubParticle("Particle_change");
        ASSERT_TRUE(shoe && change);
        // Both particle systems and the sound are silenced first, so what runs afterwards was
        // started by the bracelet. The sound matters across the loop too, as Common::sound is
        // shared by all the princesses.
        shoe->stopSystem();
        change->stopSystem();
        Common::sound.stop("Game:009");
        ASSERT_TRUE(model->changeModelBracelet(4, true));
        EXPECT_TRUE(shoe->isActive());
        EXPECT_FALSE(change->isActive());
        ConParam* sound = Common::sound.getFreeConParam("Game:009");
        EXPECT_EQ(sound->effectKey, "Game_009");
        EXPECT_TRUE(WJUtils::isEffectPlaying(sound->soundId));
        // A soundId of -1 means this sound was not started: the bracelet rings with Game:009 and
        // leaves Game:008 alone.
        EXPECT_EQ(Common::sound.getFreeConParam("Game:008")->soundId, -1);

        // A look re-applied without effects plays nothing.
        shoe->stopSystem();
        Common::sound.stop("Game:009");
        // Another item on purpose: choosing 4 again would take the bracelet off and return false.
        // The false argument is what turns the effects off.
        ASSERT_TRUE(model->changeModelBracelet(5, false));
        EXPECT_FALSE(shoe->isActive());
        EXPECT_FALSE(WJUtils::isEffectPlaying(sound->soundId));
    }
}

TEST_F(ModelLayerTest, IdleFollowsARandomAnimationOnEverySkeleton) {
    for (const PackPrincess& p : kPackPrincesses) {
        SCOPED_TRACE(p.folder);
        ModelLayer* model = dressingModel(p);
        ASSERT_TRUE(model);
        // The choice is random, so the test reads back the name and accepts any of the four; a
        // single run need not cover them all.
        model->playModelRandomAni();
        WJSkeletonAnimation* body = model->getModelSkeleton();
        std::string chosen = body->getPlayingAnimationName(0);
        EXPECT_TRUE(chosen == "aniAction" || chosen == "aniHappy01" || chosen == "aniHappy02" ||
                    chosen == "aniHappy03")
            << chosen;
        // A looping animation would never finish, and idle could not follow it.
        EXPECT_FALSE(body->isAnimationLoop(0));
        EXPECT_EQ(model->getModelHairFront()->getPlayingAnimationName(0), chosen);
        // Just past the end of the chosen animation, whose length is taken from the body. The hair
        // skeletons must be back in idle by the same moment, or hair and body would drift apart.
        driver.advance(body->getAnimation(chosen)->getDuration() + 0.05);
        for (WJSkeletonAnimation* s : {body, model->getModelHairFront(), model->getModelHairBack()}) {
            EXPECT_EQ(s->getPlayingAnimationName(0), "aniIdle");
            EXPECT_TRUE(s->isAnimationLoop(0));
        }
    }
}

TEST_F(ModelLayerTest, TheDressingModelZoomsBetweenCloseUpAndFullFigure) {
    ModelLayer* model = dressingModel(kPackPrincesses[0]);
    ASSERT_TRUE(model);
    WJSkeletonAnimation* body = model->getModelSkeleton();
    WJSkeletonAnimation* small = model->getLayout()->getSubSkeleton("smallModel");
    // smallModel is a hidden placeholder in the layout: its position and scale say where the full
    // figure goes, and the body is moved there.
    EXPECT_FALSE(small->isVisible());
    ve::Vec2 bigPlace = body->getPosition();
    float bigScale = body->getScaleX();

    // With false the change is immediate, so the checks need no time to pass. The call with true
    // further down moves gradually.
    model->changeBigOrSmallModel(ModelSizeSmall, false);
    EXPECT_EQ(model->getModelSizeState(), ModelSizeSmall);
    EXPECT_EQ(body->getPosition(), small->getPosition());
    EXPECT_FLOAT_EQ(body->getScaleX(), small->getScaleX());

    model->changeBigOrSmallModel(ModelSizeBig, true);
    // The zoom must still be under way after 0.15 seconds and finished after 0.35, so a duration
    // outside that range breaks this test.
    driver.advance(0.15);
    EXPECT_LT(body->getScaleX(), bigScale);
    EXPECT_GT(body->getScaleX(), small->getScaleX());
    driver.advance(0.2);
    EXPECT_FLOAT_EQ(body->getPositionX(), bigPlace.x);
    EXPECT_FLOAT_EQ(body->getPositionY(), bigPlace.y);
    EXPECT_FLOAT_EQ(body->getScaleX(), bigScale);

    // Asking for the size it has changes nothing.
    body->setPosition(1, 2);
    // The body was moved by hand just before. If the call did not return early for an unchanged
    // size, it would put the body back in its close-up place.
    model->changeBigOrSmallModel(ModelSizeBig, false);
    EXPECT_EQ(body->getPosition(), ve::Vec2(1, 2));
}

// The show and selection layouts only mark where the princess stands.
TEST_F(ModelLayerTest, AModelOnAShowLayoutBuildsItsOwnSkeletonsAndSavesItsLook) {
    for (const PackPrincess& p : kPackPrincesses) {
        SCOPED_TRACE(p.folder);
        WJLayerJson* json = layout(p.showLayout);
        ASSERT_TRUE(json);
        WJSkeletonAnimation* mark = json->getSubSkeleton(modelText("KZSpine_modle%02i", p.number));
        ASSERT_TRUE(mark);
        // Unlike dressingModel, this does not add the model to a parent, so the autorelease pool
        // holds the last reference. The save further down depends on that.
        ModelLayer* model = ModelLayer::create(json, true, p.number);
        ASSERT_TRUE(model);
        EXPECT_TRUE(model->isSaveOnDestroy());
        EXPECT_FALSE(mark->isVisible());
        WJSkeletonAnimation* body = model->getModelSkeleton();
        EXPECT_EQ(body->getParent(), model);
        EXPECT_EQ(body->getPosition(), mark->getPosition());
        EXPECT_EQ(model->getModelHairFront()->getParent(), body);
        // The negative order puts the back hair behind the body.
        EXPECT_EQ(model->getModelHairBack()->getLocalZOrder(), -1);
        EXPECT_EQ(body->getPlayingAnimationName(0), "aniIdle");
        EXPECT_TRUE(body->isMoveAble());

        ASSERT_TRUE(model->changeModelNecklace(6, true));
        // Points at the stored look itself, not a snapshot, so the same pointer shows the change
        // later. It still reads -1 because choosing a part does not save it; destroying the model
        // does.
        int* saved = ModelLayer::savedLookOf(p.number);
        EXPECT_EQ(saved[ModelStateEye], -1);
        frame(); // the last reference goes with the frame's autorelease pool
        // The model and its skeletons are gone from here on, so only saved and json may still be
        // used. The eye is checked as well because the whole look is written, not just the
        // necklace that changed.
        EXPECT_EQ(saved[ModelStateNecklace], 6);
        EXPECT_EQ(saved[ModelStateEye], initialState(p.number, ModelStateEye));

        // The next model of that princess starts from the saved look.
        ModelLayer* again = ModelLayer::create(json, false, p.number);
        ASSERT_TRUE(again);
        // Created with false, this model will not save on destruction, but it still reads the
        // saved look. Item 6 wins over the table and shows as necklace007.png.
        EXPECT_EQ(again->getModelStateInt(ModelStateNecklace), 6);
        EXPECT_EQ(shownPicture(again->getModelSkeleton(), "necklace"),
                  std::string("game/03_dressup/") + p.folder + "/04_necklace/necklace/necklace007.png");
    }
}

TEST_F(ModelLayerTest, AResetPrincessGetsHerInitialLookBack) {
    ModelLayer* model = dressingModel(kPackPrincesses[1]);
    ASSERT_TRUE(model);
    ASSERT_TRUE(model->changeModelEye(7, true));
    int* saved = ModelLayer::savedLookOf(3);
    // A dressing model does not save by itself, so the look is stored by hand to give the reset
    // something to clear.
    model->savedMakeAndDressVariables(saved);
    model->refreshModelAllMakeAndDressUp(3);
    // Shows that the refresh takes the stored look rather than the table; without this, the reset
    // below could pass without having changed anything.
    EXPECT_EQ(model->getModelStateInt(ModelStateEye), 7);

    model->resetAllModelState(3, true);
    // -1 marks the stored category as unset, and the model then falls back to the table, as the
    // comparison over all categories shows.
    EXPECT_EQ(saved[ModelStateEye], -1);
    for (int s = 0; s < kModelStateCount; ++s) EXPECT_EQ(model->getModelStateInt(s), initialState(3, s));
    // The picture must follow the state, not just the number: a state of 4 would show eyeL005.png.
    EXPECT_EQ(shownPicture(model->getModelSkeleton(), "eyeL"),
              modelText("game/02_makeup/03_princessSnow/02_eye/eyeL/eyeL%03i.png",
                        initialState(3, ModelStateEye) + 1));
}

} // namespace
} // namespace mt
