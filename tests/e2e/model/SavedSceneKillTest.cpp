// A process stores a princess's look and show scene and is killed with SIGKILL right after
// the flush; the next process, reading the same store on disk, shows both exactly.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "model/ModelLayer.h"
#include "model/ModelTestStage.h"
#include "model/PrincessRecords.h"
#include "model/PrincessSaves.h"
#include "wj/base/WJSprite.h"
#include "wj/skeleton/WJSkeletonAnimation.h"

namespace {

// Forks a child that builds and stores a show scene, waits for its one-byte report through a pipe,
// kills it, and then rebuilds the scene in the parent. The fork gives the child its own copy of
// memory, so nothing it sets, static look included, reaches the parent except through the store on
// disk. The values set in childRun() and those expected in the test are written out twice and must
// be changed together.
const char* const kObject2 = "game/04_show/02_object/object/object002.png";
const char* const kObject7 = "game/04_show/02_object/object/object007.png";
// Every part changed from her first look, long and short dress both worn.
const int kLook[15] = {3, 4, 5, 6, 7, 8, 2, 1, 9, 0, 4, 14, 3, 2, 5};

// childRun() must never return: the forked child would go on as a second copy of the test runner.
// It therefore leaves through _exit(), which skips exit handlers and stream flushing, or waits for
// the signal.
class SavedSceneKillTest : public ModelStageTest {
protected:
    // The child's whole run: build a scene, leave it (capture and store), report, and wait
    // to be killed without any clean-up.
    [[noreturn]] void childRun(int reportFd) {
        PrincessSaves saves;
        WJLayerJson* layout = showLayout("game/json/show_04.json");
        layout->getSubNode("decoration002")->setVisible(true);
        layout->getSubNode("decoration010")->setVisible(true);
        const char* pictures[] = {kObject2, kObject7, kObject2};
        // Gives positions (101.5, 333.25), (301.5, 283.25) and (501.5, 233.25) at z-orders 20, 21
        // and 22. These fractions are exact in a float, so the parent can compare with EXPECT_EQ.
        // The middle object alone is mirrored and tagged 6, and the outer two share a picture, so
        // mixed-up entries would show.
        for (int i = 0; i < 3; ++i) {
            WJSprite* object = WJSprite::create(pictures[i]);
            if (!object) ::_exit(2);
            object->setPosition(101.5f + 200 * i, 333.25f - 50 * i);
            object->setScaleX(i == 1 ? -1.0f : 1.0f);
            object->setUserTag(i == 1 ? 6.0f : 1.0f);
            layout->addChild(object, 20 + i);
            saves.getObjectList().pushBack(object);
        }
        WJSkeletonAnimation* prince = WJSkeletonAnimation::createWithFile(
            "game/skeleton/prince03/prince03.json", "game/skeleton/prince03/prince03.atlas");
        if (!prince) ::_exit(3);
        prince->setPosition(480.5f, 120);
        prince->setScale(-0.85f, 0.85f);
        // This tag is what the parent expects back from getCurrentPrince().
        prince->setUserTag(2);
        layout->addChild(prince, 19);
        ModelLayer* model = ModelLayer::create(layout, true, 4);
        if (!model) ::_exit(5);
        model->setUserTag(4);
        layout->addChild(model, 21);
        // Place and scale go on the skeleton, while the tag and z-order are on the layer around
        // it; the parent checks them on the same two nodes.
        model->getModelSkeleton()->setPosition(700.75f, 60);
        model->getModelSkeleton()->setScale(-0.5f, 0.5f);
        // The dressing scene leaves her in this look...
        std::copy(kLook, kLook + 15, ModelLayer::s_stateWithModel004);
        saves.savedPrincessMakeAndDressToUserDefault(4);
        // ...and the show scene is left.
        saves.savedShowSceneAllThing(4, layout, saves.getObjectList(), prince, model);
        saves.savedShowSceneAllThingToUserDefault(4);
        char done = 'k';
        // Written only after both store calls have returned, so the parent cannot kill the child
        // before they are done.
        if (::write(reportFd, &done, 1) != 1) ::_exit(4);
        // pause() returns after a handled signal, hence the loop; SIGKILL cannot be handled and
        // ends it.
        for (;;) ::pause();
    }
};

TEST_F(SavedSceneKillTest, AShowSceneFlushedBeforeAKillIsShownByTheNextProcess) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        // Does not return, so everything after this block runs in the parent only.
        childRun(fds[1]);
    }
    ::close(fds[1]);
    char done = 0;
    // Blocks until the byte comes. If the child exits early, its write end closes and read()
    // returns 0; that works only because the parent has closed its own copy of that end, without
    // which it would wait forever.
    ASSERT_EQ(::read(fds[0], &done, 1), 1) << "the child stopped before it stored the scene";
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Proves that the child died by the signal and did not get to an orderly exit that might have
    // saved more.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ::close(fds[0]);

    restart();
    EXPECT_TRUE(PrincessSaves::loadAllPrincessesOnce());
    PrincessSaves saves;
    WJLayerJson* layout = showLayout("game/json/show_04.json");
    saves.showShowSceneAllThing(4, layout, true);

    for (int i = 1; i <= 10; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "decoration%03i", i);
        // Only the two decorations the child made visible, 002 and 010, may be showing.
        EXPECT_EQ(layout->getSubNode(name)->isVisible(), i == 2 || i == 10) << name;
    }
    // An ASSERT, since the loop below reads entries 0 to 2.
    ASSERT_EQ(saves.getObjectList().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        WJSprite* object = saves.getObjectList().at(static_cast<size_t>(i));
        EXPECT_EQ(object->getSpriteFileName(), i == 1 ? kObject7 : kObject2);
        EXPECT_EQ(object->getPosition(), ve::Vec2(101.5f + 200 * i, 333.25f - 50 * i));
        EXPECT_EQ(object->getScaleX(), i == 1 ? -1.0f : 1.0f);
        EXPECT_EQ(object->getUserTag(), i == 1 ? 6.0f : 1.0f);
        EXPECT_EQ(object->getLocalZOrder(), 20 + i);
    }
    ASSERT_NE(saves.getPrinceNode(), nullptr);
    EXPECT_EQ(saves.getCurrentPrince(), 2);
    EXPECT_EQ(saves.getPrinceNode()->getPosition(), ve::Vec2(480.5f, 120));
    EXPECT_FLOAT_EQ(saves.getPrinceNode()->getScaleX(), -0.85f);
    EXPECT_FLOAT_EQ(saves.getPrinceNode()->getScaleY(), 0.85f);
    EXPECT_EQ(saves.getPrinceNode()->getLocalZOrder(), 19);

    ModelLayer* model = ModelLayer::create(layout, true, 4);
    ASSERT_NE(model, nullptr);
    layout->addChild(model);
    // The look is checked before the refresh below, so it has to come from creating the model
    // alone.
    for (int i = 0; i < 15; ++i) EXPECT_EQ(model->getModelStateInt(i), kLook[i]) << i;
    saves.refrushPrincessModelState(4, model, true);
    WJSkeletonAnimation* body = model->getModelSkeleton();
    EXPECT_EQ(model->getUserTag(), 4.0f);
    // The model was added without a z-order, so 21 can only have come from the stored scene.
    EXPECT_EQ(model->getLocalZOrder(), 21);
    EXPECT_EQ(body->getPosition(), ve::Vec2(700.75f, 60));
    EXPECT_EQ(body->getScaleX(), -0.5f);
    EXPECT_EQ(body->getScaleY(), 0.5f);
}

} // namespace
