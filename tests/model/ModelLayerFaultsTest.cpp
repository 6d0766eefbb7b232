// Stored looks, tables and skeletons are outside input: an item without a table row or a
// picture, a look with impossible values, a missing initial-state row, a missing skeleton or a
// princess the game does not have never crash the model and never leave it showing something
// its look does not say.
#include <climits>

#include "ModelTestSupport.h"
#include "wj/base/WJButton.h"

namespace mt {
namespace {

using ModelLayerFaultsTest = ModelTest;

TEST_F(ModelLayerFaultsTest, AnItemWithoutATableRowChangesNothing) {
    ModelLayer* model = dressingModel(kPackPrincesses[0]);
    ASSERT_TRUE(model);
    ASSERT_TRUE(model->changeModelDressShort(4, true));
    WJSkeletonAnimation* body = model->getModelSkeleton();
    std::string dress = shownPicture(body, "dressShort");
    int hair = model->getModelStateInt(ModelStateHair);
    std::string hairSkin = model->getModelHairFront()->getSkeleton()->getSkin()->getName();

    // Normal has 15 hairstyles and 15 dresses of each length.
    for (int item : {-1, 15, 997, 998, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(item);
        EXPECT_FALSE(model->changeModelHair(item, true));
        EXPECT_FALSE(model->changeModelDressLong(item, true));
        EXPECT_FALSE(model->changeModelDressShort(item, true));
        EXPECT_FALSE(model->changeModelNecklace(item == -1 ? 40 : item, true));
        EXPECT_FALSE(model->changeModelEyeShadow(item, true));
        EXPECT_EQ(model->getModelStateInt(ModelStateHair), hair);
        EXPECT_EQ(model->getModelStateInt(ModelStateDressShort), 4);
        EXPECT_EQ(model->getModelStateInt(ModelStateDressLong), -1);
        EXPECT_EQ(shownPicture(body, "dressShort"), dress);
        EXPECT_EQ(model->getModelHairFront()->getSkeleton()->getSkin()->getName(), hairSkin);
    }
    EXPECT_TRUE(logs.contains("no hair 01_princessNormal:Hair016"));
    EXPECT_TRUE(logs.contains("no dress 01_princessNormal:DressLong016"));
    EXPECT_FALSE(model->changeModelPart(15, 0, true));
    EXPECT_EQ(model->getModelStateInt(15), -1);
}

TEST_F(ModelLayerFaultsTest, AStoredLookWithImpossibleItemsIsShownAsNothingWorn) {
    int* saved = ModelLayer::savedLookOf(4);
    const int look[kModelStateCount] = {3, 2, 999, -5, 1, 40, 12, 11, 2, INT_MAX, 3, 15, 200, 2, -1};
    std::copy(look, look + kModelStateCount, saved);
    ModelLayer* model = dressingModel(kPackPrincesses[2]);
    ASSERT_TRUE(model);
    const int shown[kModelStateCount] = {3, 2, -1, -1, 1, -1, -1, -1, 2, -1, 3, -1, -1, 2, -1};
    for (int s = 0; s < kModelStateCount; ++s)
        EXPECT_EQ(model->getModelStateInt(s), shown[s]) << g_modelCategoryNames[s];
    // The slots show their empty setup pictures (or nothing), never an item.
    for (const char* slot : {"necklace", "dressLong", "dressShort"})
        EXPECT_EQ(shownPicture(model->getModelSkeleton(), slot).find("03_dressup"), std::string::npos)
            << slot;
    EXPECT_TRUE(logs.contains("hair 40 cannot be shown"));
}

TEST_F(ModelLayerFaultsTest, AMissingInitialStateRowMeansNothingWorn) {
    // A table that knows only the normal princess's eyes shadows the pack's (the test's own
    // folder is searched first).
    temp.write("configXml/InitModelState.xml",
               "<?xml version=\"1.0\"?>\n<XML_TABLE>\n"
               "  <InitModelState Key=\"princessNormal:eye\" StateNo=\"3\"/>\n</XML_TABLE>\n");
    ModelLayer* model = dressingModel(kPackPrincesses[0]);
    ASSERT_TRUE(model);
    for (int s = 0; s < kModelStateCount; ++s)
        EXPECT_EQ(model->getModelStateInt(s), s == ModelStateEye ? 2 : -1) << g_modelCategoryNames[s];
    EXPECT_TRUE(logs.contains("no initial state princessNormal:hair"));
}

TEST_F(ModelLayerFaultsTest, NoBodySkeletonNoModel) {
    // Princess 2 has a folder but no skeletons, and the show layout has no dressing model.
    WJLayerJson* json = layout("game/json/show.json");
    ASSERT_TRUE(json);
    EXPECT_EQ(ModelLayer::create(json, true, 2), nullptr);
    EXPECT_EQ(ModelLayer::create(json, false, 0), nullptr);
    // Without a layout the princess stands in the middle.
    ModelLayer* model = ModelLayer::create(nullptr, false, 1);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->getModelSkeleton()->getPosition(), ve::Vec2(1363 * 0.5f, 90));
    EXPECT_FLOAT_EQ(model->getModelSkeleton()->getScaleX(), 0.5f);
    model->playChangeParticle(ModelStateBouquet); // no layout, no particles
}

TEST_F(ModelLayerFaultsTest, WithoutHairSkeletonsEveryOperationStillWorks) {
    WJLayerJson* json = layout("game/json/game.json");
    ASSERT_TRUE(json);
    json->removeSubNode("modelHairFront");
    json->removeSubNode("modelHairBack");
    ModelLayer* model = ModelLayer::create(json, false, 1);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->getModelHairFront(), nullptr);
    EXPECT_EQ(model->getModelHairBack(), nullptr);
    EXPECT_TRUE(model->changeModelHair(2, true));
    EXPECT_TRUE(model->changeModelTiara(2, true));
    EXPECT_TRUE(model->changeModelVeil(2, true));
    EXPECT_FALSE(model->changeModelVeil(2, true));
    model->playModelAni("aniHappy01", false);
    model->initModelAllThing();
    EXPECT_EQ(model->getModelStateInt(ModelStateTiara), 2);
}

TEST_F(ModelLayerFaultsTest, APrincessTheGameDoesNotHaveStartsFromTheInitialLook) {
    ModelLayer* normal = dressingModel(kPackPrincesses[0]);
    ASSERT_TRUE(normal);
    for (int princess : {2, 7, -3}) {
        SCOPED_TRACE(princess);
        WJLayerJson* json = layout("game/json/game.json");
        ModelLayer* model = ModelLayer::create(json, false, princess);
        ASSERT_TRUE(model);
        EXPECT_FALSE(model->changeModelNecklace(1, true));
        model->resetAllModelState(princess, true);
        model->refreshModelAllMakeAndDressUp(princess);
    }
    for (int princess : {1, 3, 4}) EXPECT_EQ(ModelLayer::savedLookOf(princess)[ModelStateEye], -1);
    EXPECT_EQ(ModelLayer::savedLookOf(2), nullptr);
}

TEST_F(ModelLayerFaultsTest, TestModeKeepsARealLookAndStepsThroughAnimationsAndSkins) {
    g_isTestModelAni = true;
    WJLayerJson* json = layout("game/json/game_03.json");
    ASSERT_TRUE(json);
    WJSkeletonAnimation* big = json->getSubSkeleton("bigModel");
    WJSkeletonAnimation* small = json->getSubSkeleton("smallModel");
    float bigX = big->getPositionX(), smallX = small->getPositionX();
    ModelLayer* model = ModelLayer::create(json, false, 3);
    ASSERT_TRUE(model);
    json->addChild(model);
    EXPECT_FLOAT_EQ(big->getPositionX(), bigX - 100);
    EXPECT_FLOAT_EQ(small->getPositionX(), smallX + 100);
    // What a scene saves from this model is a look, never the unset one.
    int look[kModelStateCount];
    model->savedMakeAndDressVariables(look);
    EXPECT_NE(look[ModelStateEye], -1);

    // The two buttons above everything, the animation one on top.
    std::vector<WJButton*> buttons;
    for (ve::Node* child : json->getChildren())
        if (child->getLocalZOrder() == 1000) buttons.push_back(dynamic_cast<WJButton*>(child));
    ASSERT_EQ(buttons.size(), 2u);
    WJButton* animations = buttons[0];
    WJButton* skins = buttons[1];
    ASSERT_TRUE(animations && skins);
    EXPECT_EQ(animations->getTag(), 5);
    EXPECT_EQ(skins->getTag(), 1);
    EXPECT_FLOAT_EQ(animations->getPositionY() - skins->getPositionY(), 120);
    const char* expected[] = {"aniHappy01", "aniHappy02",   "aniHappy03",
                              "aniIdle",    "aniSurprised", "aniHappy01"};
    for (const char* name : expected) {
        animations->doEventClick(animations, nullptr);
        EXPECT_EQ(big->getPlayingAnimationName(0), name);
        EXPECT_EQ(small->getPlayingAnimationName(0), name);
    }
    WJSkeletonAnimation* hair = json->getSubSkeleton("modelHairFront");
    for (const char* skin : {"hair001", "hair002", "hair003"}) {
        skins->doEventClick(skins, nullptr);
        EXPECT_EQ(hair->getSkeleton()->getSkin()->getName(), skin);
    }
}

} // namespace
} // namespace mt
