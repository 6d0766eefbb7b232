// Show scenes captured into the princesses' records, stored, read back by the next process
// and put back into a scene; the behaviour of free objects; stored scenes that are damaged.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ModelTestStage.h"
#include "engine/base/ProcessReset.h"
#include "model/ModelLayer.h"
#include "model/PrincessRecords.h"
#include "model/PrincessSaves.h"
#include "wj/base/WJSprite.h"
#include "wj/skeleton/WJSkeletonAnimation.h"

namespace {

// Full paths, because a stored object record begins with the path itself and the expected texts
// below are built from these strings.
const char* const kObject1 = "game/04_show/02_object/object/object001.png";
const char* const kObject3 = "game/04_show/02_object/object/object003.png";

// Decorations are named from 1, padded to three digits: 1 gives "decoration001" and 10 gives
// "decoration010". The stored flags follow the same order, so the first flag belongs to number 1.
std::string decoration(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "decoration%03i", i);
    return name;
}

// The scene base's part that the saves call back into.
class Saves : public PrincessSaves {
public:
    // Adds 10 for a fading stop and 1 for a plain one, so a single number tells both how often and
    // how it was called: 10 is one fading stop, 11 would be one of each.
    void stopFingerPromptAni(bool fade) override { fingerStops += fade ? 10 : 1; }
    int fingerStops = 0;
};

class PrincessSavesTest : public ModelStageTest {
protected:
    // The flag is a global that a drag sets to false, so each test sets it again instead of
    // depending on the test before it.
    PrincessSavesTest() { g_isFirstCreateShowObject = true; }

    // Puts an object on stage as a user's object would be: in the layout, in the saves' list and
    // with its touch handling set. The list matters as much as the parent, since storing goes
    // through the list and a thrown-away object is taken out of it.
    WJSprite* addObject(Saves& saves, WJLayerJson* layout, const char* picture, float tag, float x, float y,
                        float scaleX, int z) {
        WJSprite* sprite = WJSprite::create(picture);
        // An ASSERT cannot be used here, because it returns without a value and this method has to
        // return the sprite.
        EXPECT_NE(sprite, nullptr);
        sprite->setPosition(x, y);
        sprite->setScaleX(scaleX);
        sprite->setUserTag(tag);
        layout->addChild(sprite, z);
        // The order in the list is the order of the records in the stored text.
        saves.getObjectList().pushBack(sprite);
        saves.setObjectEvent(sprite);
        return sprite;
    }
};

TEST_F(PrincessSavesTest, AFirstRunWithNoKeysLeavesEveryRecordInItsStartState) {
    // The result says whether this call did the loading. restart() begins a new process, after
    // which it is true again.
    EXPECT_TRUE(PrincessSaves::loadAllPrincessesOnce());
    EXPECT_FALSE(PrincessSaves::loadAllPrincessesOnce()); // once per process
    for (int princess : {1, 3, 4}) {
        PrincessRecords* records = PrincessRecords::forPrincess(princess);
        ASSERT_NE(records, nullptr);
        for (bool flag : records->decorations) EXPECT_FALSE(flag);
        for (const auto& object : records->objects) EXPECT_FALSE(object.present);
        EXPECT_FALSE(records->prince.present);
        EXPECT_FALSE(records->princess.present);

        // A new object for each princess, so the empty list and the missing prince are not left
        // over from the round before.
        Saves saves;
        WJLayerJson* layout = showLayout();
        saves.showShowSceneAllThing(princess, layout, true);
        for (int i = 1; i <= 10; ++i) EXPECT_FALSE(layout->getSubNode(decoration(i))->isVisible()) << i;
        EXPECT_TRUE(saves.getObjectList().empty());
        EXPECT_EQ(saves.getCurrentPrince(), -1);
        EXPECT_EQ(saves.getPrinceNode(), nullptr);
    }
    // The number 2 lies between valid ones but has no records either. Callers get null for it and
    // have to check.
    for (int other : {0, 2, 5, -1}) EXPECT_EQ(PrincessRecords::forPrincess(other), nullptr);

    // No look stored: the model shows the first look of the initial-state table.
    for (int princess : {1, 3, 4}) {
        const int* look = ModelLayer::savedLookOf(princess);
        // -1 in each place means that nothing is stored, and the model then falls back on its
        // initial-state table.
        for (int i = 0; i < 15; ++i) EXPECT_EQ(look[i], -1) << princess << " " << i;
        WJLayerJson* layout = showLayout();
        ModelLayer* model = ModelLayer::create(layout, false, princess);
        ASSERT_NE(model, nullptr);
        for (int i = 0; i < 15; ++i)
            EXPECT_EQ(model->getModelStateInt(i),
                      model->getInitModelMakeAndDressUpStateNo(g_modelCategoryNames[i]))
                << princess << " " << i;
    }
}

TEST_F(PrincessSavesTest, ALookComesBackInTheNextProcess) {
    const int look[15] = {0, 2, 1, 0, 3, 4, -1, 2, -1, -1, -1, 5, -1, 0, -1};
    std::copy(look, look + 15, ModelLayer::s_stateWithModel004);
    Saves saves;
    saves.savedPrincessMakeAndDressToUserDefault(4);
    // Numbers are written with at least two characters, so 2 becomes "02" while -1 stays as it is,
    // and a "!" follows each of them, the last one included.
    EXPECT_EQ(stored("princessDressStateKey004"), "00!02!01!00!03!04!-1!02!-1!-1!-1!05!-1!00!-1!");
    EXPECT_EQ(stored("princessDressStateKey001"), "<absent>");
    restart();
    // Shows that the restart really cleared the static array, so the values compared below can
    // only have come from the store.
    EXPECT_EQ(ModelLayer::s_stateWithModel004[1], -1);
    EXPECT_TRUE(PrincessSaves::loadAllPrincessesOnce());
    EXPECT_EQ(std::vector<int>(ModelLayer::s_stateWithModel004, ModelLayer::s_stateWithModel004 + 15),
              std::vector<int>(look, look + 15));
    EXPECT_EQ(ModelLayer::s_stateWithModel001[1], -1); // nothing stored for her
    ModelLayer* model = ModelLayer::create(showLayout("game/json/show_04.json"), false, 4);
    ASSERT_NE(model, nullptr);
    for (int i : {0, 1, 2, 5, 7, 11, 13}) EXPECT_EQ(model->getModelStateInt(i), look[i]) << i;
}

TEST_F(PrincessSavesTest, AResetLookIsStoredWithTheResetValuesWhenTheSceneIsLeft) {
    const int worn[15] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, -1, 1, 1};
    std::copy(worn, worn + 15, ModelLayer::s_stateWithModel001);
    WJLayerJson* layout = showLayout("game/json/game.json");
    ModelLayer* model = ModelLayer::create(layout, false, 1);
    ASSERT_NE(model, nullptr);
    layout->addChild(model);
    // The model starts out with the worn tiara; without this, the reset below would have nothing
    // to prove.
    EXPECT_EQ(model->getModelStateInt(ModelStateTiara), 1);
    model->resetAllModelState(1, true);
    // Leaving the dressing scene: the look into her array, the array into the store.
    model->savedMakeAndDressVariables(ModelLayer::s_stateWithModel001);
    // The order of the steps matters. The reset changes the model, the call above copies the model
    // into the static array, and the store is written from that array. Writing before copying
    // would store the worn look again.
    Saves saves;
    saves.savedPrincessMakeAndDressToUserDefault(1);
    int first[15];
    for (int i = 0; i < 15; ++i) first[i] = model->getInitModelMakeAndDressUpStateNo(g_modelCategoryNames[i]);
    int storedLook[15];
    ASSERT_TRUE(SavedText::readLook(stored("princessDressStateKey001"), storedLook));
    EXPECT_EQ(std::vector<int>(storedLook, storedLook + 15), std::vector<int>(first, first + 15));
    // Guards the comparison above: if the table's first tiara happened to be number 1, equality
    // would not show that the reset had any effect.
    EXPECT_NE(storedLook[ModelStateTiara], 1);
}

TEST_F(PrincessSavesTest, AShowSceneComesBackInTheNextProcess) {
    {
        // The first process has a block of its own, so its saves are destroyed before the restart
        // and nothing can pass to the second process except through the store.
        Saves saves;
        WJLayerJson* layout = showLayout("game/json/show_03.json");
        layout->getSubNode("decoration001")->setVisible(true);
        layout->getSubNode("decoration004")->setVisible(true);
        addObject(saves, layout, kObject3, 2, 512.5f, 300, -1, 5); // mirrored
        addObject(saves, layout, kObject1, 0, 100.25f, 200, 1, 6);
        WJSkeletonAnimation* prince = WJSkeletonAnimation::createWithFile(
            "game/skeleton/prince02/prince02.json", "game/skeleton/prince02/prince02.atlas");
        ASSERT_NE(prince, nullptr);
        prince->setPosition(300, 200);
        prince->setScale(0.85f);
        // Must come after setScale, which sets both axes and would undo the mirroring.
        prince->setScaleX(-0.85f);
        prince->setUserTag(1);
        layout->addChild(prince, 4);
        ModelLayer* model = ModelLayer::create(layout, true, 3);
        ASSERT_NE(model, nullptr);
        model->setUserTag(3);
        layout->addChild(model, 7);
        // The princess's record is gathered from two nodes: position and scale x come from the
        // skeleton, tag and z-order from the model around it.
        model->getModelSkeleton()->setPosition(640, 90);
        model->getModelSkeleton()->setScaleX(-0.55f);

        // Saving takes two steps: the scene is first captured into the records in memory, then the
        // records are written to the store. The second call alone would write whatever the records
        // held before.
        saves.savedShowSceneAllThing(3, layout, saves.getObjectList(), prince, model);
        saves.savedShowSceneAllThingToUserDefault(3);
        EXPECT_EQ(stored("showSceneDecorationKey003"), "01!00!00!01!00!00!00!00!00!00!");
        // The fields are picture, tag, present flag, x, y, scale x and z-order. Each is closed by
        // "!" and the record by "$". Floats have six decimals, so 512.5 becomes 512.500000.
        EXPECT_EQ(stored("showSceneObjectKey003"),
                  std::string(kObject3) + "!2.000000!1!512.500000!300.000000!-1.000000!5!$" + kObject1 +
                      "!0.000000!1!100.250000!200.000000!1.000000!6!$");
        // The prince has no picture field to fill, so his text begins with "!" and the tag alone
        // says which prince he is.
        EXPECT_EQ(stored("showScenePrinceKey003"), "!1.000000!1!300.000000!200.000000!-0.850000!4!");
        EXPECT_EQ(stored("showScenePrincessKey003"), "!3.000000!1!640.000000!90.000000!-0.550000!7!");
        EXPECT_EQ(stored("showSceneObjectKey001"), "<absent>"); // only her keys
    }
    restart();
    // This fills the records only; the nodes are made by showShowSceneAllThing below, so the two
    // calls must come in this order.
    PrincessSaves::setAllThingFromUserDefault(3);
    Saves saves;
    WJLayerJson* layout = showLayout("game/json/show_03.json");
    saves.showShowSceneAllThing(3, layout, true);
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(layout->getSubNode(decoration(i))->isVisible(), i == 1 || i == 4) << i;

    ASSERT_EQ(saves.getObjectList().size(), 2u);
    WJSprite* first = saves.getObjectList().at(0);
    EXPECT_EQ(first->getSpriteFileName(), kObject3);
    EXPECT_EQ(first->getParent(), layout);
    EXPECT_EQ(first->getPosition(), ve::Vec2(512.5f, 300));
    EXPECT_EQ(first->getScaleX(), -1.0f); // still mirrored
    EXPECT_EQ(first->getUserTag(), 2.0f);
    EXPECT_EQ(first->getLocalZOrder(), 5);
    // The last argument of showShowSceneAllThing was true, so the restored objects can be dragged.
    EXPECT_TRUE(first->isMoveAble());
    EXPECT_EQ(saves.getObjectList().at(1)->getSpriteFileName(), kObject1);

    WJSkeletonAnimation* prince = saves.getPrinceNode();
    ASSERT_NE(prince, nullptr);
    EXPECT_EQ(saves.getCurrentPrince(), 1);
    WJSkeletonAnimation* second = WJSkeletonAnimation::createWithFile(
        "game/skeleton/prince02/prince02.json", "game/skeleton/prince02/prince02.atlas");
    // The prince carries no file name to compare, so a second skeleton is made from the same
    // files: equal shared data means that both came from that pair.
    EXPECT_EQ(prince->getSharedSkeletonData(), second->getSharedSkeletonData()); // the second prince
    EXPECT_EQ(prince->getParent(), layout);
    EXPECT_FLOAT_EQ(prince->getScaleX(), -0.85f);
    EXPECT_FLOAT_EQ(prince->getScaleY(), 0.85f); // the absolute value of the scale x
    EXPECT_EQ(prince->getPosition(), ve::Vec2(300, 200));
    EXPECT_EQ(prince->getLocalZOrder(), 4);

    ModelLayer* model = ModelLayer::create(layout, true, 3);
    ASSERT_NE(model, nullptr);
    // Added at 10 on purpose: the refresh below has to move the model to the stored z-order 7.
    layout->addChild(model, 10);
    saves.refrushPrincessModelState(3, model, true);
    WJSkeletonAnimation* body = model->getModelSkeleton();
    EXPECT_EQ(model->getUserTag(), 3.0f);
    EXPECT_EQ(model->getLocalZOrder(), 7);
    EXPECT_EQ(body->getPosition(), ve::Vec2(640, 90));
    EXPECT_FLOAT_EQ(body->getScaleX(), -0.55f);
    EXPECT_FLOAT_EQ(body->getScaleY(), 0.55f);
}

TEST_F(PrincessSavesTest, AnEmptiedObjectListIsStoredAsAnEmptyText) {
    // Whole numbers are readable in the float fields too, so a text need not have the six decimals
    // the writer produces.
    ve::KeyValueStore::getInstance()->setStringForKey("showSceneObjectKey004",
                                                      std::string(kObject1) + "!0!1!10!20!1!3!$");
    PrincessSaves::setAllThingFromUserDefault(4);
    {
        Saves saves;
        WJLayerJson* layout = showLayout("game/json/show_04.json");
        saves.showShowSceneAllThing(4, layout, true);
        ASSERT_EQ(saves.getObjectList().size(), 1u);
        saves.removeObjectFromVector(saves.getObjectList().at(0));
        EXPECT_TRUE(saves.getObjectList().empty());
        // No prince and no princess are on stage; null is accepted for both.
        saves.savedShowSceneAllThing(4, layout, saves.getObjectList(), nullptr, nullptr);
        saves.savedShowSceneAllThingToUserDefault(4);
    }
    // An empty text, not an absent key: the write has to replace the old record, or the removed
    // object would return in the next process.
    EXPECT_EQ(stored("showSceneObjectKey004"), "");
    restart();
    PrincessSaves::setAllThingFromUserDefault(4);
    Saves saves;
    saves.showShowSceneAllThing(4, showLayout("game/json/show_04.json"), false);
    EXPECT_TRUE(saves.getObjectList().empty());
}

TEST_F(PrincessSavesTest, AStoredObjectWhosePictureIsGoneIsLeftOutAndNotStoredAgain) {
    const std::string kept = std::string(kObject3) + "!2.000000!1!512.500000!300.000000!-1.000000!5!$";
    // Four records, of which one names an existing picture. A path leading out of the folder and
    // an absolute path are treated like the picture that is gone: each is left out with the same
    // message, and the records after it are still read.
    ve::KeyValueStore::getInstance()->setStringForKey(
        "showSceneObjectKey001", "game/04_show/02_object/object/object099.png!98!1!1!1!1!1!$" + kept +
                                     "../../../etc/passwd!0!1!1!1!1!1!$/etc/passwd!0!1!1!1!1!1!$");
    PrincessSaves::setAllThingFromUserDefault(1);
    Saves saves;
    WJLayerJson* layout = showLayout();
    saves.showShowSceneAllThing(1, layout, true);
    ASSERT_EQ(saves.getObjectList().size(), 1u);
    EXPECT_EQ(saves.getObjectList().at(0)->getSpriteFileName(), kObject3);
    EXPECT_EQ(logs.count("object picture missing"), 3u);

    // Storing starts from the list of objects on stage, so what was left out while showing
    // disappears from the store now.
    saves.savedShowSceneAllThing(1, layout, saves.getObjectList(), nullptr, nullptr);
    saves.savedShowSceneAllThingToUserDefault(1);
    EXPECT_EQ(stored("showSceneObjectKey001"), kept);
}

TEST_F(PrincessSavesTest, AtMostTwentyObjectsAreKeptHoweverLongTheSceneListIs) {
    // The selection scene's list collects the objects of all three pages.
    Saves saves;
    WJLayerJson* layout = showLayout();
    // Tag and x follow the index, so each record can be recognised in the text: number 19 has tag
    // 19 and x 190.
    for (int i = 0; i < 25; ++i)
        addObject(saves, layout, kObject1, static_cast<float>(i), 10.0f * i, 20, 1, 5);
    saves.savedShowSceneAllThing(1, layout, saves.getObjectList(), nullptr, nullptr);
    saves.savedShowSceneAllThingToUserDefault(1);
    std::string text = stored("showSceneObjectKey001");
    EXPECT_EQ(std::count(text.begin(), text.end(), '$'), 20);
    // The cut keeps the front of the list: number 19 is the twentieth and last one written, number
    // 20 is dropped.
    EXPECT_NE(text.find("!19.000000!1!190.000000!"), std::string::npos);
    EXPECT_EQ(text.find("!20.000000!1!200.000000!"), std::string::npos);

    // A stored text of 25 records shows the first 20.
    std::string longer = text;
    // The five extra records use the other picture. If the reader kept the end of the text and not
    // its beginning, the twentieth object would show the wrong file name.
    for (int i = 0; i < 5; ++i) longer += std::string(kObject3) + "!2!1!5!5!1!1!$";
    ve::KeyValueStore::getInstance()->setStringForKey("showSceneObjectKey003", longer);
    PrincessSaves::setAllThingFromUserDefault(3);
    Saves next;
    next.showShowSceneAllThing(3, showLayout(), false);
    ASSERT_EQ(next.getObjectList().size(), 20u);
    EXPECT_EQ(next.getObjectList().at(19)->getSpriteFileName(), kObject1);
}

TEST_F(PrincessSavesTest, APrinceTagThatNamesNoPrinceLeavesNoPrince) {
    // The pack has princes 0 to 2, so 3 is the first index past the end and -1 the one before the
    // start. The last three cannot be turned into an index at all: converting NaN, infinity or 1e9
    // times a large factor aside, the range has to be tested while the tag is still a float.
    const float tags[] = {-1.0f, 3.0f, 50.0f, 99.0f, 1e9f, NAN, INFINITY};
    for (float tag : tags) {
        ShowSceneFreedomThingStruct record;
        // The record counts as present, so the tag alone is the reason why no prince appears.
        record.present = true;
        record.tag = tag;
        Saves saves;
        saves.showShowScenePrince(record, showLayout(), true);
        EXPECT_EQ(saves.getPrinceNode(), nullptr) << tag;
        EXPECT_EQ(saves.getCurrentPrince(), -1) << tag;
    }
    EXPECT_EQ(logs.count("showShowScenePrince"), 7u);
    // Every prince of the pack comes back, the index truncated like the stored float.
    for (int index = 0; index < 3; ++index) {
        ShowSceneFreedomThingStruct record;
        record.present = true;
        // Truncated, not rounded: 1.5 must give prince 1, and 2.5 must give 2 and not the missing
        // 3.
        record.tag = index + 0.5f;
        Saves saves;
        saves.showShowScenePrince(record, showLayout(), false);
        ASSERT_NE(saves.getPrinceNode(), nullptr) << index;
        EXPECT_EQ(saves.getCurrentPrince(), index);
        EXPECT_FALSE(saves.getPrinceNode()->isMoveAble());
    }
}

TEST_F(PrincessSavesTest, OtherPrincessNumbersDoNothing) {
    Saves saves;
    WJLayerJson* layout = showLayout();
    // Made visible first, so that showing a princess without records would be noticed if it hid
    // the decorations.
    layout->getSubNode("decoration001")->setVisible(true);
    for (int other : {0, 2, 5}) {
        saves.savedShowSceneAllThing(other, layout, saves.getObjectList(), nullptr, nullptr);
        saves.savedShowSceneAllThingToUserDefault(other);
        PrincessSaves::setAllThingFromUserDefault(other);
        saves.showShowSceneAllThing(other, layout, true);
    }
    // Checked with and without a number, since a key put together for an unknown princess could
    // take either form.
    EXPECT_EQ(stored("showSceneDecorationKey"), "<absent>");
    EXPECT_EQ(stored("showSceneDecorationKey002"), "<absent>");
    EXPECT_TRUE(layout->getSubNode("decoration001")->isVisible());
}

TEST_F(PrincessSavesTest, ObjectsAreMirroredByAClickKeptOnScreenAndThrownAwayOffIt) {
    Saves saves;
    WJLayerJson* layout = showLayout();
    WJSprite* object = addObject(saves, layout, kObject1, 0, 600, 400, 1, 5);
    WJSprite* other = addObject(saves, layout, kObject3, 2, 300, 300, 1, 5);
    frame();

    tap(600, 400);
    // A click flips the sign of scale x and leaves the position alone.
    EXPECT_EQ(object->getScaleX(), -1.0f);
    EXPECT_TRUE(g_isFirstCreateShowObject); // a click is no drag
    EXPECT_EQ(saves.fingerStops, 0);

    drag(600, 400, 700, 450);
    EXPECT_EQ(object->getPosition(), ve::Vec2(700, 450));
    // The drag moves the object by the finger's path, 100 right and 50 up, and does not flip it
    // back, so a release after a drag does not count as a click.
    EXPECT_EQ(object->getScaleX(), -1.0f);
    EXPECT_FALSE(g_isFirstCreateShowObject);
    EXPECT_EQ(saves.fingerStops, 10); // stopped once, with fading
    EXPECT_EQ(saves.getObjectList().size(), 2u);

    drag(700, 450, 700, 900); // let go above the screen
    // The object leaves the list at once, while its node stays in the layout for the fall. A scene
    // stored during the fall no longer contains it.
    EXPECT_EQ(saves.getObjectList().size(), 1u);
    EXPECT_EQ(saves.getObjectList().at(0), other);
    // Disabled for the fall, so it cannot be picked up again on the way down.
    EXPECT_FALSE(object->isEnabled());
    ASSERT_EQ(object->getParent(), layout);
    // Once the fall ends the layout lets go of the node. Without this reference it could be
    // destroyed before its last position and rotation are read.
    object->retain();
    driver.advance(0.31);
    EXPECT_EQ(object->getParent(), nullptr); // fallen and gone
    EXPECT_FLOAT_EQ(object->getPositionY(), -200.0f);
    EXPECT_FLOAT_EQ(object->getRotation(), 180.0f);
    object->release();
    // Still 10: the second drag did not stop the finger prompt again, because the first one had
    // already cleared the flag.
    EXPECT_EQ(saves.fingerStops, 10);
}

} // namespace
