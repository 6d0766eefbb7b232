// The show scene played with real touches on the content pack: each prince, mirrored,
// replaced and sent away; decorations on and off; objects up to the limit with the notice,
// dragged, mirrored and thrown away; effects and music; the final voice (and a voice that
// cannot play) with the back key held off; and the scene stored when it is left and shown
// again by the next run.
#include <cmath>
#include <string>

#include "DressStage.h"
#include "engine/audio/AudioEngine.h"
#include "engine/events/KeyCode.h"
#include "engine/scene/ParticleSystem.h"
#include "model/PrincessRecords.h"
#include "model/PrincessSaves.h"
#include "model/SavedText.h"
#include "scenes/P002.h"
#include "wj/skeleton/WJSkeletonAnimation.h"
#include "wj/utils/WJUtils.h"

namespace {

class ShowScene : public st::DressStage {
protected:
    static ve::Node* sub(P004* scene, const std::string& name) {
        return scene->getSceneJson()->getSubNode(name);
    }
    static ve::ParticleSystem* effect(P004* scene, const std::string& name) {
        return scene->getSceneJson()->getSubParticle(name);
    }
    // A point on the prince's body (his feet are at his position).
    static ve::Vec2 onPrince(ve::Node* prince) {
        return prince->getParent()->convertToWorldSpace(prince->getPosition() + ve::Vec2(0, 250));
    }
    // Leaves with the back key and waits until the scene has gone.
    void leave() {
        ve::Director::getInstance()->queueKey(ve::KeyCode::Back);
        wait(2.5);
    }
};

TEST_F(ShowScene, EachPrinceComesMirrorsTakesThePlaceOfTheLastAndGoes) {
    P004* scene = show(1);
    ASSERT_NE(scene, nullptr);
    SelectUILayer* panel = scene->getPanel();
    EXPECT_TRUE(played("Game:003"));
    openCategory(panel, P004::ShowPrince);
    EXPECT_EQ(scene->getCurrentPrince(), -1);

    choose(panel, 0);
    WJSkeletonAnimation* first = scene->getPrinceNode();
    ASSERT_NE(first, nullptr);
    first->retain();
    EXPECT_EQ(scene->getCurrentPrince(), 0);
    EXPECT_EQ(first->getLocalZOrder(), scene->getModelLevel() - 1); // behind the princess
    EXPECT_EQ(first->getPosition(), ve::Vec2(1363 * 0.5f - 200, 768 * 0.5f - 300));
    EXPECT_FLOAT_EQ(first->getScaleX(), 0.85f);
    EXPECT_FLOAT_EQ(first->getScaleY(), 0.85f);
    EXPECT_EQ(first->getAnimationName(0), "aniIdle");
    EXPECT_TRUE(highlighted(panel, 0));

    // A tap mirrors him, a drag moves him.
    tap(onPrince(first));
    EXPECT_FLOAT_EQ(first->getScaleX(), -0.85f);
    const ve::Vec2 before = first->getPosition();
    drag(onPrince(first), onPrince(first) + ve::Vec2(120, 0));
    EXPECT_NEAR(first->getPositionX() - before.x, 120, 2);
    // Touching the scene closed the panel's frame; it opens again on the princes.
    wait(0.6);
    EXPECT_FALSE(panel->isShowSelectUILayer());
    openCategory(panel, P004::ShowPrince);

    // The next prince stands where he stood, facing the same way.
    choose(panel, 1);
    WJSkeletonAnimation* second = scene->getPrinceNode();
    ASSERT_NE(second, nullptr);
    second->retain();
    EXPECT_NE(second, first);
    EXPECT_EQ(first->getParent(), nullptr);
    first->release();
    EXPECT_EQ(second->getPosition(), ve::Vec2(before.x + 120, before.y));
    EXPECT_FLOAT_EQ(second->getScaleX(), -0.85f);
    EXPECT_EQ(scene->getCurrentPrince(), 1);
    EXPECT_TRUE(highlighted(panel, 1));

    // His own item again sends him away, and the scene forgets him.
    choose(panel, 1);
    EXPECT_EQ(scene->getCurrentPrince(), -1);
    EXPECT_EQ(scene->getPrinceNode(), nullptr);
    EXPECT_EQ(second->getParent(), nullptr);
    second->release();
    EXPECT_FALSE(highlighted(panel, 1));

    // So the third comes to the first place, facing right.
    choose(panel, 2);
    WJSkeletonAnimation* third = scene->getPrinceNode();
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->getPosition(), ve::Vec2(1363 * 0.5f - 200, 768 * 0.5f - 300));
    EXPECT_FLOAT_EQ(third->getScaleX(), 0.85f);
    const ve::Vec2 at = third->getPosition();
    const int z = third->getLocalZOrder();

    leave();
    EXPECT_EQ(running<P004>(), nullptr);
    ShowSceneFreedomThingStruct prince;
    ASSERT_TRUE(SavedText::readThing(stored("showScenePrinceKey001"), prince));
    EXPECT_TRUE(prince.present);
    EXPECT_EQ(prince.tag, 2.0f);
    EXPECT_EQ(prince.x, at.x);
    EXPECT_EQ(prince.y, at.y);
    EXPECT_FLOAT_EQ(prince.scaleX, 0.85f);
    EXPECT_EQ(prince.zOrder, z);
}

TEST_F(ShowScene, APrinceThatCannotBeMadeChangesNothing) {
    // Prince 3's skeleton is broken in a folder searched before the pack.
    temp.write("front/game/skeleton/prince03/prince03.json", "{ not a skeleton");
    ve::FileUtils::getInstance()->addSearchPath(temp.file("front"), true);
    P004* scene = show(1);
    ASSERT_NE(scene, nullptr);
    SelectUILayer* panel = scene->getPanel();
    openCategory(panel, P004::ShowPrince);
    choose(panel, 0);
    WJSkeletonAnimation* prince = scene->getPrinceNode();
    ASSERT_NE(prince, nullptr);
    choose(panel, 2);
    EXPECT_EQ(scene->getPrinceNode(), prince);
    EXPECT_EQ(prince->getParent(), scene->getSceneJson());
    EXPECT_EQ(scene->getCurrentPrince(), 0);
    EXPECT_TRUE(highlighted(panel, 0));
    EXPECT_TRUE(
        logs.contains("changeShowScenePrince: no prince skeleton game/skeleton/prince03/prince03.json"));
}

TEST_F(ShowScene, DecorationsGoOnAndOffAndAreStored) {
    P004* scene = show(3);
    ASSERT_NE(scene, nullptr);
    SelectUILayer* panel = scene->getPanel();
    ASSERT_EQ(panel->getCategory(), P004::ShowDecoration);
    for (int n = 1; n <= 10; ++n) EXPECT_FALSE(sub(scene, modelText("decoration%03i", n))->isVisible()) << n;
    choose(panel, 0);
    EXPECT_TRUE(sub(scene, "decoration001")->isVisible());
    EXPECT_TRUE(highlighted(panel, 0));
    EXPECT_TRUE(played("Game:018"));
    choose(panel, 3);
    EXPECT_TRUE(sub(scene, "decoration004")->isVisible());
    choose(panel, 0);
    EXPECT_FALSE(sub(scene, "decoration001")->isVisible());
    EXPECT_FALSE(highlighted(panel, 0));
    leave();
    EXPECT_EQ(stored("showSceneDecorationKey003"), "00!00!00!01!00!00!00!00!00!00!");

    // The next run shows them on her selection page and in her show scene.
    restart();
    P002* select = enter<P002>(GameNumberP002Select);
    ASSERT_NE(select, nullptr);
    EXPECT_TRUE(select->getLayerJsonWithInt(3)->getSubNode("decoration004")->isVisible());
    EXPECT_FALSE(select->getLayerJsonWithInt(3)->getSubNode("decoration001")->isVisible());
    scene = show(3);
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(sub(scene, "decoration004")->isVisible());
    EXPECT_FALSE(sub(scene, "decoration001")->isVisible());
}

TEST_F(ShowScene, ObjectsUpToTheLimitThenTheNoticeAndThrowingOneAwayMakesRoom) {
    P004* scene = show(1);
    ASSERT_NE(scene, nullptr);
    SelectUILayer* panel = scene->getPanel();
    openCategory(panel, P004::ShowObject);
    ve::RefList<WJSprite>& objects = scene->getObjectList();

    choose(panel, 2);
    ASSERT_EQ(objects.size(), 1u);
    WJSprite* first = objects.back();
    EXPECT_EQ(first->getSpriteFileName(), "game/04_show/02_object/object/object003.png");
    EXPECT_EQ(first->getUserTag(), 2.0f);
    EXPECT_EQ(first->getLocalZOrder(), scene->getModelLevel());
    EXPECT_TRUE(scene->getSceneJson()
                    ->getSubNode("Panel_object")
                    ->getBoundingBox()
                    .containsPoint(first->getPosition()));
    // The finger shows where the first object came.
    ASSERT_NE(scene->getFinger(), nullptr);
    EXPECT_TRUE(scene->getFinger()->isVisible());
    EXPECT_TRUE(highlighted(panel, 2));

    for (int n = 1; n < P004::kObjectLimit; ++n) choose(panel, n % 4);
    ASSERT_EQ(objects.size(), 20u);
    EXPECT_FALSE(logs.contains("action 27"));

    // The twenty-first is refused with the notice; its one button is answered at once.
    choose(panel, 1);
    EXPECT_EQ(objects.size(), 20u);
    EXPECT_TRUE(logs.contains("action 27 showMessage3Button"));
    EXPECT_TRUE(played("Common:button02"));
    EXPECT_FALSE(scene->isFullDialogOpen());

    // Dragged off the screen an object falls away, and there is room again.
    WJSprite* thrown = objects.back();
    thrown->retain();
    const ve::Vec2 from = centreOf(thrown);
    drag(from, ve::Vec2(from.x, -60));
    EXPECT_EQ(objects.size(), 19u);
    EXPECT_FALSE(g_isFirstCreateShowObject); // the first drag put the finger away
    wait(0.5);
    EXPECT_EQ(thrown->getParent(), nullptr);
    thrown->release();
    choose(panel, 3);
    EXPECT_EQ(objects.size(), 20u);

    // Dragged inside it stays where it is let go; a tap mirrors it.
    WJSprite* kept = objects.back();
    const ve::Vec2 start = kept->getPosition();
    drag(centreOf(kept), centreOf(kept) + ve::Vec2(90, 40));
    EXPECT_NEAR(kept->getPositionX() - start.x, 90, 2);
    EXPECT_NEAR(kept->getPositionY() - start.y, 40, 2);
    EXPECT_EQ(objects.size(), 20u);
    tap(centreOf(kept));
    EXPECT_LT(kept->getScaleX(), 0);
    const ve::Vec2 keptAt = kept->getPosition();

    leave();
    ShowSceneFreedomThingStruct records[SavedText::kObjectCount];
    EXPECT_EQ(SavedText::readObjects(stored("showSceneObjectKey001"), records), 20);

    // The next run shows the same twenty on her selection page and in her show scene, the
    // last one mirrored where it was left.
    restart();
    P002* select = enter<P002>(GameNumberP002Select);
    ASSERT_NE(select, nullptr);
    ASSERT_EQ(select->getObjectList().size(), 20u);
    EXPECT_EQ(select->getObjectList().back()->getParent(), select->getLayerJsonWithInt(1));
    EXPECT_EQ(select->getObjectList().back()->getPosition(), keptAt);
    EXPECT_LT(select->getObjectList().back()->getScaleX(), 0);
    scene = show(1);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->getObjectList().size(), 20u);
    WJSprite* back = scene->getObjectList().back();
    EXPECT_EQ(back->getPosition(), keptAt);
    EXPECT_LT(back->getScaleX(), 0);
    EXPECT_TRUE(back->isMoveAble());
}

// A store written by something else may hold more objects than a scene can: the first
// twenty come, the scene says so, and it is full.
TEST_F(ShowScene, AStoredSceneWithTooManyObjectsShowsTheFirstTwenty) {
    ShowSceneFreedomThingStruct thing;
    thing.picture = "game/04_show/02_object/object/object001.png";
    thing.present = true;
    thing.scaleX = 1;
    thing.zOrder = 5;
    std::string text;
    for (int i = 0; i < 25; ++i) {
        thing.x = 200.0f + 20 * i;
        thing.y = 300;
        text += SavedText::writeThing(thing) + "$";
    }
    ve::KeyValueStore::getInstance()->setStringForKey("showSceneObjectKey001", text);
    ve::KeyValueStore::getInstance()->flush();
    restart();
    ASSERT_TRUE(PrincessSaves::loadAllPrincessesOnce());
    EXPECT_TRUE(logs.contains("25 records, the first 20 read"));
    P004* scene = show(1);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->getObjectList().size(), 20u);
    EXPECT_EQ(scene->getObjectList().back()->getPositionX(), 200.0f + 20 * 19);
    openCategory(scene->getPanel(), P004::ShowObject);
    choose(scene->getPanel(), 0);
    EXPECT_EQ(scene->getObjectList().size(), 20u);
    EXPECT_TRUE(logs.contains("action 27 showMessage3Button"));
}

TEST_F(ShowScene, EffectsAndMusic) {
    P004* scene = show(4);
    ASSERT_NE(scene, nullptr);
    SelectUILayer* panel = scene->getPanel();
    for (int n = 1; n <= 10; ++n) EXPECT_FALSE(effect(scene, modelText("Particle_%03i", n))->isActive()) << n;
    openCategory(panel, P004::ShowParticle);
    choose(panel, 6);
    for (const char* name : {"Particle_007", "Particle_007_02", "Particle_007_03", "Particle_007_04"})
        EXPECT_TRUE(effect(scene, name)->isActive()) << name;
    EXPECT_TRUE(played("Game:017"));
    EXPECT_FALSE(played("Game:015"));
    EXPECT_TRUE(highlighted(panel, 6));
    choose(panel, 0);
    EXPECT_TRUE(effect(scene, "Particle_001")->isActive());
    EXPECT_TRUE(played("Game:015"));
    // A second tap stops a running effect silently.
    choose(panel, 6);
    for (const char* name : {"Particle_007", "Particle_007_02", "Particle_007_03", "Particle_007_04"})
        EXPECT_FALSE(effect(scene, name)->isActive()) << name;
    EXPECT_FALSE(highlighted(panel, 6));

    openCategory(panel, P004::ShowMusic);
    const int before = WJUtils::getBackgroundMusicId();
    choose(panel, 1);
    EXPECT_NE(WJUtils::getBackgroundMusicId(), before);
    EXPECT_EQ(ve::AudioEngine::getState(WJUtils::getBackgroundMusicId()), ve::AudioEngine::StatePlaying);
    EXPECT_TRUE(highlighted(panel, 1));
}

TEST_F(ShowScene, DoneWaitsForTheFinalVoiceAndTheBackKeyWaitsWithIt) {
    P004* scene = show(1);
    ASSERT_NE(scene, nullptr);
    openCategory(scene->getPanel(), P004::ShowObject);
    choose(scene->getPanel(), 0);
    tap(nextButton());
    EXPECT_TRUE(scene->isDone());
    EXPECT_TRUE(played("Game:014"));
    EXPECT_TRUE(played("Game:013"));
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(effect(scene, modelText("Particle_done%03i", n))->isActive()) << n;
    // The back key during the voice leaves nothing behind the voice's back.
    wait(0.9);
    ve::Director::getInstance()->queueKey(ve::KeyCode::Back);
    wait(0.5);
    EXPECT_EQ(running<P004>(), scene);
    EXPECT_FALSE(Loading::isInTransition());
    EXPECT_FALSE(logs.contains("a scene change is running"));
    // After the voice the selection scene comes, once; the scene was stored on its way out.
    wait(8);
    EXPECT_EQ(running<P004>(), nullptr);
    EXPECT_FALSE(logs.contains("a scene change is running"));
    EXPECT_NE(stored("showSceneObjectKey001"), "<absent>");
}

TEST_F(ShowScene, DoneGoesOnAtOnceWhenTheFinalVoiceCannotPlay) {
    for (const char* file : {"front/sound/over001.mp3", "front/sound/over002.mp3"})
        temp.write(file, "no sound");
    ve::FileUtils::getInstance()->addSearchPath(temp.file("front"), true);
    P004* scene = show(1);
    ASSERT_NE(scene, nullptr);
    tap(nextButton());
    EXPECT_TRUE(scene->isDone());
    wait(0.3);
    EXPECT_TRUE(Loading::isInTransition());
}

} // namespace
