// The game's node helpers: the pixel hit test at the picture's edges and at the threshold,
// weekdays, clipped substrings, the pulsing and re-parenting helpers, particles with their
// sound, and the finish callback of a sound that may not play.
#include <ctime>

#include "ModelTestSupport.h"
#include "engine/io/Image.h"
#include "engine/scene/ParticleSystem.h"
#include "model/NBUtils.h"
#include "sound/Common.h"
#include "wj/base/WJLayer.h"
#include "wj/base/WJSprite.h"
#include "wj/utils/WJUtils.h"

namespace mt {
namespace {

// The animation tests here attach nodes to the inherited scene, call a static NBUtils helper and
// step time by hand with driver.advance before reading the node back. The fixture adds just one
// picture, because the pixel tests need a file whose alpha is known at each point.
class NBUtilsTest : public ModelTest {
protected:
    // 10 × 8: the left half transparent, the right half of alpha 200; the bottom row opaque.
    std::string halfPicture() {
        // Everything starts at zero, so green and blue stay 0 and a pixel's alpha is 0 unless the
        // loop raises it.
        std::vector<uint8_t> rgba(10 * 8 * 4, 0);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 10; ++x) {
                // Rows follow one another from the top, four bytes to a pixel: x 5, y 2 starts at
                // byte (2 * 10 + 5) * 4 = 100.
                uint8_t* p = &rgba[(y * 10 + x) * 4];
                p[0] = 200;
                // The row is asked first, so row 7 is opaque under the transparent half too. That
                // makes it possible to tell a lookup in the bottom row from one in the top row.
                p[3] = y == 7 ? 255 : x >= 5 ? 200 : 0;
            }
        }
        ve::Image* image = ve::Image::create();
        image->initWithRawData(rgba.data(), 10, 8);
        std::string path = temp.file("half.png");
        // The picture must exist as a file, not just as a texture: the hit test looks its pixels
        // up through the sprite's file name, which is why the sprite without a file misses further
        // down.
        image->saveToFile(path);
        return path;
    }
};

// The sprite's bottom-left corner at world (100, 50): world x 100..110, y 50..58.
TEST_F(NBUtilsTest, ThePixelHitTestReadsThePictureRowsFromTheTop) {
    WJSprite* sprite = WJSprite::create(halfPicture());
    ASSERT_TRUE(sprite);
    // With the anchor in the corner, a world point less (100, 50) is the point inside the picture,
    // so the cases can be worked out by hand.
    sprite->setAnchorPoint(ve::Vec2(0, 0));
    sprite->setPosition(100, 50);
    scene->addChild(sprite);
    struct Case {
        float x, y;
        int threshold;
        bool hit;
        const char* log;
    };
    // The comparison is strict: alpha 200 hits at threshold 199 and misses at 200. World (102,
    // 50.5) is local (2, 0.5), the opaque bottom row; if rows were counted from the bottom it
    // would land in the transparent top row. Local x 10 and local y 0 are already outside, while
    // 9.9 and 7.9 are still inside. The 1e30 case has no pixel index that an int could hold.
    const Case cases[] = {
        {107, 55, 199, true, "this pixel more than 199"},
        {107, 55, 200, false, "this pixel no more tham 200"},
        {102, 55, 0, false, "this pixel no more tham 0"}, // transparent, threshold 0
        {102, 50.5f, 254, true, "more than 254"},         // the bottom row, drawn last in the file
        {109.9f, 57.9f, 0, true, "more than 0"},
        {110, 55, 0, false, "checkPos No in ckeckSprite!"}, // right edge
        {107, 50, 0, false, "checkPos No in ckeckSprite!"}, // bottom edge
        {99.5f, 55, 0, false, "checkPos No in ckeckSprite!"},
        {107, 58.2f, 0, false, "checkPos No in ckeckSprite!"},
        {1e30f, 55, 0, false, "checkPos No in ckeckSprite!"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that a message left by the case before cannot satisfy the
        // check.
        logs.clear();
        EXPECT_EQ(NBUtils::isAlphaWithThisPos(sprite, ve::Vec2(c.x, c.y), c.threshold), c.hit)
            << c.x << ", " << c.y;
        EXPECT_TRUE(logs.contains(c.log)) << c.x << ", " << c.y;
    }
    logs.clear();
    EXPECT_FALSE(NBUtils::isAlphaWithThisPos(nullptr, ve::Vec2(0, 0), 0));
    EXPECT_TRUE(logs.contains("isAlphaWithThisPos: No CheckSprite!"));
}

// What is drawn need not be what the file holds: a sprite shown larger than its picture,
// one without a file, one whose file is gone.
TEST_F(NBUtilsTest, ThePixelHitTestOutsideThePicturesOwnSizeIsAMiss) {
    WJSprite* stretched = WJSprite::create(halfPicture());
    ASSERT_TRUE(stretched);
    stretched->setAnchorPoint(ve::Vec2(0, 0));
    stretched->setContentSize(ve::Size(20, 16));
    // The sprite has no parent and was never moved, so world points and local points are the same
    // here.
    EXPECT_TRUE(NBUtils::isAlphaWithThisPos(stretched, ve::Vec2(7, 13), 0)); // picture pixel (7, 2)
    logs.clear();
    // The point is not scaled down to the picture: column 15 is looked up as it stands and the
    // file has columns 0 to 9. Halved, it would fall on column 7 and hit.
    EXPECT_FALSE(NBUtils::isAlphaWithThisPos(stretched, ve::Vec2(15, 13), 0)); // column 15 of 10
    EXPECT_TRUE(logs.contains("checkPos No in ckeckSprite!"));

    // It shares the texture and so looks the same, but carries no file name to read pixels from.
    // The point (7, 2) lies in the visible half, so the miss cannot come from a transparent pixel.
    WJSprite* noFile = WJSprite::createWithTexture(stretched->getTexture());
    ASSERT_TRUE(noFile);
    EXPECT_FALSE(NBUtils::isAlphaWithThisPos(noFile, noFile->convertToWorldSpace(ve::Vec2(7, 2)), 0));

    WJSprite* gone = WJSprite::create(halfPicture());
    // The name is changed after creation, so the sprite keeps its texture while the lookup by name
    // fails. That is reported with the same message as a point outside the picture.
    gone->setSpriteFileName("no/such.png");
    logs.clear();
    EXPECT_FALSE(NBUtils::isAlphaWithThisPos(gone, gone->convertToWorldSpace(ve::Vec2(7, 2)), 0));
    EXPECT_TRUE(logs.contains("checkPos No in ckeckSprite!"));
}

TEST_F(NBUtilsTest, WeekdaysRunFromMondayToSunday) {
    struct Case {
        int year, month, day, weekday;
    };
    // Monday is 1 and Sunday is 7, not 0. The dates include a leap day, the last day of a year,
    // days in January, and both 1900, which was no leap year, and 2000, which was one.
    const Case cases[] = {
        {2024, 1, 1, 1}, {2024, 2, 29, 4}, {2023, 12, 31, 7}, {2000, 3, 1, 3}, // negative sum
        {2000, 1, 2, 7}, {1900, 1, 1, 1},  {2026, 12, 25, 5}, {2021, 3, 7, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NBUtils::weekDay(c.year, c.month, c.day), c.weekday)
            << c.year << "-" << c.month << "-" << c.day;
}

// Today from the engine clock, checked against the C library's calendar; Sunday counts as 0.
TEST_F(NBUtilsTest, TheWeekdayDifferenceCountsFromToday) {
    // Weekdays run from 1 to 7, and a number on either side gives -1. The same value is also an
    // ordinary difference: Monday asked for on a Tuesday is 1 - 2.
    EXPECT_EQ(NBUtils::getWeekDayDifferWithSystemYMD(0), -1);
    EXPECT_EQ(NBUtils::getWeekDayDifferWithSystemYMD(8), -1);
    // Seven days in a row make each weekday "today" once, whatever date the clock starts on, so
    // the Sunday branch below is sure to run.
    for (int day = 0; day < 7; ++day) {
        std::string ymd = WJUtils::getSystemYMD();
        std::tm date{};
        // std::tm counts years from 1900 and months from 0: "20240229" becomes 124, 1 and 29.
        date.tm_year = std::stoi(ymd.substr(0, 4)) - 1900;
        date.tm_mon = std::stoi(ymd.substr(4, 2)) - 1;
        date.tm_mday = std::stoi(ymd.substr(6, 2));
        // Noon keeps the date from slipping to a neighbouring day if mktime shifts the hour for
        // daylight saving.
        date.tm_hour = 12;
        // Called for its side effect: it fills in tm_wday from the date fields.
        std::mktime(&date);
        for (int weekday = 1; weekday <= 7; ++weekday)
            EXPECT_EQ(NBUtils::getWeekDayDifferWithSystemYMD(weekday), weekday - date.tm_wday) << ymd;
        // Today counts as 0 on a Sunday but Sunday is asked for as 7, so the answer is a whole
        // week and not 0.
        if (date.tm_wday == 0) {
            EXPECT_EQ(NBUtils::getWeekDayDifferWithSystemYMD(7), 7);
        }
        clock.advanceSeconds(24 * 3600);
    }
}

TEST_F(NBUtilsTest, SubstringsAreClippedBeforeTheyAreTested) {
    struct Case {
        const char* text;
        int first, last;
        const char* expected;
    };
    // Both ends are inclusive, and a last index past the end is cut to the final character: (1,
    // 10) on "abc" gives "bc". A negative first index is not raised to 0: (-1, 2) gives an empty
    // string, not "abc". A start behind the end of the text gives an empty string as well.
    const Case cases[] = {
        {"abc", 1, 10, "bc"}, {"abc", 0, 0, "a"}, {"abc", 0, 2, "abc"}, {"abc", -1, 2, ""},
        {"abc", 2, 1, ""},    {"abc", 3, 5, ""},  {"abc", 7, 9, ""},    {"", 0, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NBUtils::getSubString(c.text, c.first, c.last), c.expected)
            << c.text << " " << c.first << " " << c.last;
}

TEST_F(NBUtilsTest, APulseWithCountZeroGoesOnUntilStopped) {
    ve::Node* node = ve::Node::create();
    scene->addChild(node);
    // Each direction takes 0.5 s, so a whole pulse takes 1.0 s. The 10.5 s step further down is
    // ten pulses and a half, which ends at the small scale again.
    NBUtils::playAniWithBigSmallScale(node, 1.0f, 0.8f, 0.5f, 0);
    driver.advance(0.5);
    EXPECT_NEAR(node->getScaleX(), 0.8f, 1e-4);
    driver.advance(0.5);
    EXPECT_NEAR(node->getScaleX(), 1.0f, 1e-4);
    driver.advance(10.5);
    EXPECT_NEAR(node->getScaleX(), 0.8f, 1e-4);
    EXPECT_TRUE(node->getActionByTag(NBUtils::kBigSmallScaleTag));
    // Stopping leaves the node at the scale it has reached; it is not set back to 1.0. The next
    // pulse therefore starts from 0.8 and still has to end at 1.0.
    NBUtils::stopAniWithAllBigSmallScale(node);
    EXPECT_FALSE(node->getActionByTag(NBUtils::kBigSmallScaleTag));
    driver.advance(0.3);
    EXPECT_NEAR(node->getScaleX(), 0.8f, 1e-4);

    // Twice, then done.
    NBUtils::playAniWithBigSmallScale(node, 1.0f, 0.8f, 0.5f, 2);
    // Two pulses take 2.0 s, so 1.9 is just before the end and 2.1 just after it.
    driver.advance(1.9);
    EXPECT_TRUE(node->getActionByTag(NBUtils::kBigSmallScaleTag));
    driver.advance(0.2);
    EXPECT_FALSE(node->getActionByTag(NBUtils::kBigSmallScaleTag));
    EXPECT_NEAR(node->getScaleX(), 1.0f, 1e-4);
    // Null nodes are accepted; the check is simply that both calls return.
    NBUtils::playAniWithBigSmallScale(nullptr, 1, 1, 1, 1);
    NBUtils::stopAniWithAllBigSmallScale(nullptr);
}

// The other looping helpers end where they began (or at the jump's target), with their tags.
TEST_F(NBUtilsTest, JumpsFloatsAndSwingsComeBackToTheirPlace) {
    ve::Node* node = ve::Node::create();
    node->setPosition(100, 100);
    scene->addChild(node);
    int landings = 0;
    // The two jumps together take 1.0 s and the wait 0.5 s, so the landings fall at 1.0 s and 2.5
    // s. The checks at 1.05 s and 2.55 s come just after them.
    NBUtils::playAniWithJump(
        node, [&] { ++landings; }, true, 0.5f, 1.0f, 40, 2);
    driver.advance(0.25); // up in the first of two jumps
    EXPECT_GT(node->getPositionY(), 100);
    driver.advance(0.8);
    EXPECT_EQ(landings, 1);
    EXPECT_NEAR(node->getPositionY(), 100, 1e-3);
    driver.advance(1.5); // the wait, then the second round
    EXPECT_EQ(landings, 2);
    // Stopped during the wait, when the node is back on the ground, so the next helper starts from
    // a known place.
    NBUtils::stopAniWithAllJump(node);
    EXPECT_FALSE(node->getActionByTag(NBUtils::kJumpTag));

    // The target is an absolute position, not an offset, and the action carries the same tag as
    // the looping jump.
    NBUtils::playAniWithJumpToPostion(
        node, ve::Vec2(300, 120), [&] { ++landings; }, 0.5f, 30, 1);
    EXPECT_TRUE(node->getActionByTag(NBUtils::kJumpTag));
    driver.advance(0.55);
    EXPECT_EQ(node->getPosition(), ve::Vec2(300, 120));
    EXPECT_EQ(landings, 3);

    // Up by 20 in the first 0.5 s, from 120 to 140, and down again in the next 0.5 s.
    NBUtils::playAniWithFloating(node, false, 0.5f, 20);
    driver.advance(0.5);
    EXPECT_NEAR(node->getPositionY(), 140, 1e-3);
    driver.advance(0.55);
    EXPECT_NEAR(node->getPositionY(), 120, 1e-3);

    // Direction -1 goes left first: from 300 to 250 and back.
    NBUtils::playAniWithLeftAndRightMove(node, -1, false, 0.5f, 50);
    driver.advance(0.5);
    EXPECT_NEAR(node->getPositionX(), 250, 1e-3);
    driver.advance(0.55);
    EXPECT_NEAR(node->getPositionX(), 300, 1e-3);

    // Half left, whole right, half left, twice; then a fade.
    node->setOpacity(90);
    NBUtils::playAniWithLeftAndRightMove(node, 2, 1.0f, 30, true);
    // The helper sets full opacity at the start, so the fade does not begin from the 90 set above.
    EXPECT_EQ(node->getOpacity(), 255);
    // One round takes 0.5 + 1.0 + 0.5 s and moves 15 left, 30 right and 15 left. So x is 285 at
    // 0.5 s, 315 at 1.5 s and, after two rounds, 300 at 4.0 s.
    driver.advance(0.5);
    EXPECT_NEAR(node->getPositionX(), 285, 1e-3);
    driver.advance(1.0);
    EXPECT_NEAR(node->getPositionX(), 315, 1e-3);
    driver.advance(2.5);
    EXPECT_NEAR(node->getPositionX(), 300, 1e-3);
    // This moment lies on the border between the last move and the fade, so a small loss of
    // opacity is allowed.
    EXPECT_GE(node->getOpacity(), 240); // the fade begins
    driver.advance(0.25);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(NBUtilsTest, AReparentedNodeStaysWhereItIsSeen) {
    ve::Node* from = ve::Node::create();
    from->setPosition(300, 200);
    from->setScale(2.0f);
    from->setRotation(30);
    ve::Node* to = ve::Node::create();
    // The new parent has neither scale nor rotation, so the node must take over the old parent's
    // share itself: 2 * 0.75 = 1.5 and 30 + 15 = 45 degrees.
    to->setPosition(-40, 75);
    scene->addChild(from);
    scene->addChild(to);
    ve::Node* node = ve::Node::create();
    node->setPosition(20, 10);
    node->setScale(0.75f);
    node->setRotation(15);
    from->addChild(node, 7);
    // A running action shows how the node is moved: removing it with clean-up would stop the
    // action, and the count at the end would be 0.
    node->runAction(ve::MoveBy::create(1.0f, ve::Vec2(10, 0)));
    frame();
    ve::Vec2 seen = node->convertToWorldSpace(ve::Vec2(0, 0));
    // The origin alone would not reveal a wrong scale or rotation; a second point 10 units along
    // the node's own x axis does.
    ve::Vec2 corner = node->convertToWorldSpace(ve::Vec2(10, 0));

    NBUtils::reorderNodeToOtherParent(node, to);
    EXPECT_EQ(node->getParent(), to);
    EXPECT_EQ(node->getLocalZOrder(), 7);
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(node->getRotation(), 45);
    ve::Vec2 after = node->convertToWorldSpace(ve::Vec2(0, 0));
    ve::Vec2 cornerAfter = node->convertToWorldSpace(ve::Vec2(10, 0));
    EXPECT_NEAR(after.x, seen.x, 1e-3);
    EXPECT_NEAR(after.y, seen.y, 1e-3);
    EXPECT_NEAR(cornerAfter.x, corner.x, 1e-3);
    EXPECT_NEAR(cornerAfter.y, corner.y, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u); // moved without clean-up

    // If either argument is null, the node stays with the parent it has.
    NBUtils::reorderNodeToOtherParent(nullptr, to);
    NBUtils::reorderNodeToOtherParent(node, nullptr);
    EXPECT_EQ(node->getParent(), to);
}

TEST_F(NBUtilsTest, AParticleIsCentredInAFrameworkNodesContentAndRingsItsSound) {
    WJLayer* parent = WJLayer::create();
    scene->addChild(parent);
    WJSprite* child = WJSprite::create("button/home.png");
    ASSERT_TRUE(child);
    child->setPosition(400, 300);
    parent->addChild(child);
    // Measured before the particle is added, so the particle cannot affect the rectangle it is
    // checked against.
    ve::Rect content = parent->getContentRectInNode();

    ve::ParticleSystem* particle =
        NBUtils::playPartilce("game/particle/dress_change.plist", parent, "Game:009", 4, false, true);
    ASSERT_TRUE(particle);
    EXPECT_EQ(particle->getParent(), parent);
    EXPECT_EQ(particle->getName(), "game/particle/dress_change.plist");
    EXPECT_EQ(particle->getLocalZOrder(), 4);
    EXPECT_FLOAT_EQ(particle->getPositionX(), content.getMidX());
    EXPECT_FLOAT_EQ(particle->getPositionY(), content.getMidY());
    // The helper does not return the sound's id, so it is read from the shared sound table under
    // the same key.
    EXPECT_TRUE(WJUtils::isEffectPlaying(Common::sound.getFreeConParam("Game:009")->soundId));

    // No effect from a missing file, but the sound still rings.
    size_t children = parent->getChildren().size();
    // The null result is the caller's sign that nothing was added, so it must be checked before
    // use.
    EXPECT_EQ(NBUtils::playPartilce("no/such.plist", parent, "Game:010", 0, true, false, ve::Vec2(5, 5)),
              nullptr);
    EXPECT_EQ(parent->getChildren().size(), children);
    EXPECT_TRUE(WJUtils::isEffectPlaying(Common::sound.getFreeConParam("Game:010")->soundId));
}

TEST_F(NBUtilsTest, TheFinishCallbackComesEvenWhenTheSoundCannotPlay) {
    int calls = 0, id = 0;
    // Starts with a value the callback never delivers, so the empty name at the end proves that
    // the callback wrote it.
    std::string file = "x";
    NBUtils::setFinishCallBackWithSound("Game:011", [&](int i, const std::string& f) {
        ++calls;
        id = i;
        file = f;
    });
    int playing = Common::sound.getFreeConParam("Game:011")->soundId;
    ASSERT_NE(playing, -1);
    // Just short of the sound's length and then just past it: the callback must come at the end of
    // playback, not at its start.
    driver.advance(ve::AudioEngine::getDuration("sound/Game_011.mp3") - 0.1);
    EXPECT_EQ(calls, 0);
    driver.advance(0.2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(id, playing);
    EXPECT_NE(file.find("Game_011.mp3"), std::string::npos);

    NBUtils::setFinishCallBackWithSound("No:such", [&](int i, const std::string& f) {
        ++calls;
        id = i;
        file = f;
    });
    // Even without a sound the callback does not run inside the call but in a later frame, so code
    // after the call runs first. Whatever the callback captures by reference has to live that
    // long.
    EXPECT_EQ(calls, 1);
    frame();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(id, -1);
    EXPECT_EQ(file, "");
}

// Scales multiply per axis, 2 * 0.5 and 3 * 0.5, and rotations add, 10 - 25 = -15. The outer node
// is in no scene, so the walk up the parents simply ends there.
TEST_F(NBUtilsTest, WorldScalesMultiplyAndRotationsAdd) {
    ve::Node* outer = ve::Node::create();
    outer->setScaleX(2);
    outer->setScaleY(3);
    outer->setRotation(10);
    ve::Node* inner = ve::Node::create();
    inner->setScale(0.5f);
    inner->setRotation(-25);
    outer->addChild(inner);
    EXPECT_FLOAT_EQ(NBUtils::getNodeToWorldScaleX(inner), 1.0f);
    EXPECT_FLOAT_EQ(NBUtils::getNodeToWorldScaleY(inner), 1.5f);
    EXPECT_EQ(NBUtils::getNodeToWorldScale(inner), ve::Vec2(1.0f, 1.5f));
    EXPECT_FLOAT_EQ(NBUtils::getNodeToWorldRotation(inner), -15);
    EXPECT_TRUE(NBUtils::isFileExists("button/home.png"));
    EXPECT_FALSE(NBUtils::isFileExists("button/none.png"));
    EXPECT_FALSE(NBUtils::isFileExists(""));
}

} // namespace
} // namespace mt
