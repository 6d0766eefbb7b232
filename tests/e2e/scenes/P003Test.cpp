// The dressing scene played with real touches on the content pack: every category of both
// pages, take-offs, the prince's comments and the princess's reactions, the reset question
// answered both ways (and answered late, after the scene has gone), next and last, the
// model test mode, and the look stored when the scene is left.
#include <set>
#include <string>

#include "DressStage.h"
#include "config/PrincessTalk.h"
#include "engine/host/ScriptedHost.h"
#include "engine/scene/Label.h"
#include "model/PrincessSaves.h"
#include "model/SavedText.h"
#include "scenes/GameFlags.h"

namespace {

class DressScene : public st::DressStage {
protected:
    static ve::Node* sub(P003* scene, const std::string& name) {
        return scene->getSceneJson()->getSubNode(name);
    }
    static std::string lookText(ModelLayer* model) {
        int look[kModelStateCount];
        model->savedMakeAndDressVariables(look);
        return SavedText::writeLook(look);
    }
    static int initial(ModelLayer* model, int sequence) {
        return model->getInitModelMakeAndDressUpStateNo(g_modelCategoryNames[sequence]);
    }
};

// Dress-up categories seen in close-up: tiara, earrings, necklace, bracelet.
bool closeUp(int category) {
    return category == 0 || category == 2 || category == 3 || category == 4;
}
// Parts a second tap on the worn item takes off.
bool comesOff(int sequence) {
    return sequence == ModelStateTiara || sequence == ModelStateVeil || sequence == ModelStateEarings ||
           sequence == ModelStateNecklace || sequence == ModelStateBracelet || sequence == ModelStateBouquet;
}

TEST_F(DressScene, EveryCategoryOfBothPagesDressesHer) {
    P003* scene = dress(1);
    ASSERT_NE(scene, nullptr);
    SelectUILayer* panel = scene->getPanel();
    ModelLayer* model = scene->getModel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getUIStyle(), UIStyleMakeUp);
    EXPECT_EQ(panel->getCategory(), 0);
    EXPECT_EQ(model->getModelSizeState(), ModelSizeBig);
    EXPECT_TRUE(played("Game:001"));

    for (int c = 0; c < 6; ++c) {
        openCategory(panel, c);
        for (int k : {2, 1}) {
            choose(panel, k);
            EXPECT_EQ(model->getModelStateInt(c), k) << "make-up category " << c;
            EXPECT_TRUE(highlighted(panel, k)) << "make-up category " << c;
        }
    }

    tap(nextButton());
    wait(1.6);
    ASSERT_TRUE(scene->isDressUpPage());
    ASSERT_EQ(panel->getUIStyle(), UIStyleDressUp);
    for (int c = 0; c < 9; ++c) {
        const int sequence = c + ModelStateTiara;
        openCategory(panel, c);
        EXPECT_EQ(model->getModelSizeState(), closeUp(c) ? ModelSizeBig : ModelSizeSmall) << c;
        for (int k : {2, 1}) {
            choose(panel, k);
            EXPECT_EQ(model->getModelStateInt(sequence), k) << "dress-up category " << c;
            EXPECT_TRUE(highlighted(panel, k)) << "dress-up category " << c;
        }
        if (comesOff(sequence)) {
            choose(panel, 1);
            EXPECT_EQ(model->getModelStateInt(sequence), -1) << "dress-up category " << c;
            EXPECT_FALSE(highlighted(panel, 1)) << "dress-up category " << c;
            choose(panel, 1);
        }
    }
    // The short dress chosen last took the long one off.
    EXPECT_EQ(model->getModelStateInt(ModelStateDressShort), 1);
    EXPECT_EQ(model->getModelStateInt(ModelStateDressLong), -1);
    // Nothing is stored while she is dressed: the look goes into the store when she leaves.
    EXPECT_EQ(stored("princessDressStateKey001"), "<absent>");
}

TEST_F(DressScene, ThePrinceTalksEveryThirdChoiceAndThePrincessReactsEveryFifth) {
    P003* scene = dress(3);
    ASSERT_NE(scene, nullptr);
    SelectUILayer* panel = scene->getPanel();
    choose(panel, 1);
    choose(panel, 2);
    EXPECT_EQ(scene->getLastTalk(), 0);
    EXPECT_EQ(scene->getTalkCounter(), 2);
    choose(panel, 3);
    const int prince = scene->getLastTalkingPrince();
    const int talk = scene->getLastTalk();
    ASSERT_GE(prince, 1);
    ASSERT_LE(prince, 3);
    ASSERT_GE(talk, 1);
    ASSERT_LE(talk, 8);
    EXPECT_EQ(scene->getTalkCounter(), 0);
    // The bubble says the line the voice speaks.
    auto* text = dynamic_cast<ve::Label*>(sub(scene, modelText("talkText%03i", prince)));
    ASSERT_NE(text, nullptr);
    PrincessTalk* line = PrincessTalk::Tem(modelText("PrinceTalk%03i", talk));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(text->getString(), line->text);
    EXPECT_TRUE(played(modelText("Game:004_%01i", talk)));
    ve::Node* bubble = sub(scene, modelText("princeTalk%03i", prince));
    EXPECT_TRUE(bubble->isVisible());
    EXPECT_EQ(bubble->getOpacity(), 255);
    wait(3.4);
    EXPECT_FALSE(bubble->isVisible());

    EXPECT_FALSE(played("Game:016"));
    choose(panel, 4);
    EXPECT_EQ(scene->getReactionCounter(), 4);
    choose(panel, 5);
    EXPECT_EQ(scene->getReactionCounter(), 0);
    EXPECT_TRUE(played("Game:016"));
    const std::set<std::string> happy = {"aniAction", "aniHappy01", "aniHappy02", "aniHappy03"};
    EXPECT_EQ(happy.count(scene->getModel()->getModelSkeleton()->getAnimationName(0)), 1u)
        << scene->getModel()->getModelSkeleton()->getAnimationName(0);
    // Two taps within half a second count once.
    choose(panel, 6);
    const int counter = scene->getTalkCounter();
    tapNode(panel->getSecondScrollItemSprite(6));
    tapNode(panel->getSecondScrollItemSprite(6));
    EXPECT_EQ(scene->getTalkCounter(), counter + 1);
    EXPECT_EQ(scene->getModel()->getModelStateInt(ModelStateEyeBrow), 6);
}

TEST_F(DressScene, TheResetQuestionAnsweredBothWaysThenTheLookIsStoredOnLeaving) {
    P003* scene = dress(1);
    ASSERT_NE(scene, nullptr);
    SelectUILayer* panel = scene->getPanel();
    ModelLayer* model = scene->getModel();
    choose(panel, 3);
    ASSERT_EQ(model->getModelStateInt(ModelStateEyeBrow), 3);
    const std::string chosen = lookText(model);

    desktop()->queueDialogAnswer(2); // "No"
    tap(resetButton());
    wait(0.2);
    EXPECT_TRUE(logs.contains("action 27 showMessage3Button"));
    EXPECT_TRUE(played("Common:button02"));
    EXPECT_FALSE(played("Game:011"));
    EXPECT_EQ(lookText(model), chosen);
    EXPECT_FALSE(scene->isResetDialogOpen());

    wait(2.1);                       // the reset button's own guard
    desktop()->queueDialogAnswer(1); // "Yes"
    tap(resetButton());
    wait(0.2);
    EXPECT_TRUE(played("Game:011"));
    const int first = initial(model, ModelStateEyeBrow);
    EXPECT_EQ(model->getModelStateInt(ModelStateEyeBrow), first);
    EXPECT_EQ(model->getModelStateInt(ModelStateHair), initial(model, ModelStateHair));
    EXPECT_TRUE(highlighted(panel, first));
    EXPECT_EQ(stored("princessDressStateKey001"), "<absent>");

    // A later answer to some other question that starts with "1" is no reset.
    choose(panel, 4);
    ve::HostChannel::answer(1, "1", 3);
    wait(0.2);
    EXPECT_EQ(model->getModelStateInt(ModelStateEyeBrow), 4);

    const std::string left = lookText(model);
    tap(returnButton());
    wait(2.0);
    EXPECT_EQ(running<P003>(), nullptr);
    EXPECT_EQ(stored("princessDressStateKey001"), left);

    // The next run reads it back.
    restart();
    ASSERT_TRUE(PrincessSaves::loadAllPrincessesOnce());
    EXPECT_EQ(SavedText::writeLook(ModelLayer::s_stateWithModel001), left);
}

// A question the host never answers while the scene is up: its answer, when it comes after
// the scene has gone, reaches nothing and resets nothing.
TEST_F(DressScene, AnAnswerAfterTheSceneHasGoneResetsNothing) {
    ve::HostChannel::select("scripted");
    P003* scene = dress(1);
    ASSERT_NE(scene, nullptr);
    choose(scene->getPanel(), 5);
    const std::string look = lookText(scene->getModel());
    tap(resetButton());
    wait(0.1);
    ASSERT_TRUE(scene->isResetDialogOpen());
    tap(returnButton());
    wait(2.0);
    ASSERT_EQ(running<P003>(), nullptr);
    EXPECT_EQ(stored("princessDressStateKey001"), look);

    ve::ScriptedHost::getInstance()->deliverAnswer(1, "1", 27);
    wait(0.2);
    EXPECT_EQ(SavedText::writeLook(ModelLayer::s_stateWithModel001), look);
    EXPECT_EQ(stored("princessDressStateKey001"), look);
    EXPECT_FALSE(played("Game:011"));
}

TEST_F(DressScene, NextAndLastLeadThroughThePagesToTheShowScene) {
    P003* scene = dress(4);
    ASSERT_NE(scene, nullptr);
    SelectUILayer* panel = scene->getPanel();
    ve::Node* last = sub(scene, "last");
    ve::Node* next = sub(scene, "next");
    EXPECT_FALSE(last->isVisible());
    EXPECT_TRUE(next->isVisible());
    EXPECT_EQ(next->getPosition(), nextButton());
    EXPECT_FALSE(g_isFirstShowMakeUp); // the first visit's category list came back to the start
    EXPECT_TRUE(panel->isFirstScrollInStartPos());

    // Two taps within half a second count once.
    tap(nextButton());
    tap(nextButton());
    EXPECT_TRUE(scene->isDressUpPage());
    EXPECT_TRUE(played("Game:002"));
    EXPECT_TRUE(last->isVisible());
    wait(1.6);
    EXPECT_EQ(panel->getUIStyle(), UIStyleDressUp);
    EXPECT_FALSE(g_isFirstShowDressUp);
    EXPECT_TRUE(panel->isFirstScrollInStartPos());
    EXPECT_NE(running<P003>(), nullptr);

    tap(lastButton());
    wait(1.6);
    EXPECT_FALSE(scene->isDressUpPage());
    EXPECT_EQ(panel->getUIStyle(), UIStyleMakeUp);
    EXPECT_FALSE(last->isVisible());
    EXPECT_EQ(scene->getModel()->getModelSizeState(), ModelSizeBig);

    tap(nextButton());
    wait(1.6);
    openCategory(panel, 5);
    choose(panel, 3);
    const std::string look = lookText(scene->getModel());
    tap(nextButton());
    P004* showScene = waitFor<P004>();
    ASSERT_NE(showScene, nullptr);
    EXPECT_EQ(showScene->getPrincess(), 4);
    EXPECT_EQ(stored("princessDressStateKey004"), look);
    // The show scene wears what she left in.
    EXPECT_EQ(lookText(showScene->getModel()), look);
}

TEST_F(DressScene, TheModelTestModeHasNoPanelNoNextAndStoresNothing) {
    g_isTestModelAni = true;
    P003* scene = dress(1);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getPanel(), nullptr);
    EXPECT_FALSE(sub(scene, "next")->isVisible());
    tap(nextButton());
    wait(0.5);
    EXPECT_FALSE(scene->isDressUpPage());
    tap(returnButton());
    wait(2.0);
    EXPECT_EQ(running<P003>(), nullptr);
    EXPECT_EQ(stored("princessDressStateKey001"), "<absent>");
}

} // namespace
