// Bézier path files: sampling along the curves.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/base/ProcessReset.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "support/TestSupport.h"
#include "wj/utils/WJUtils.h"

namespace {

// Takes Bézier curves through the forms the game uses: sampled points, points read from a plist,
// control-point configurations and actions run on a node. The fixture points the resource root at
// wj/utils/ before each test, so bare names such as path.plist resolve. The plist tests share
// path.plist, whose second curve has a broken index on purpose, so each reader shows how it copes.
// Only the action test needs a running scene and the main loop.
class WJUtilsBezierTest : public vt::EngineTest {
protected:
    void SetUp() override { ve::FileUtils::getInstance()->setResourceRoot(vt::fixturePath("wj/utils/")); }
};

TEST_F(WJUtilsBezierTest, SamplesAStraightCurveAtItsLengthOverSpacing) {
    // The vector starts with one odd point, so a function that cleared its output would be caught.
    std::vector<ve::Vec2> out = {ve::Vec2(-1, -1)};
    WJUtils::getPointVector(out, {0, 0}, {0, 0}, {100, 0}, {100, 0}, 10.0f, 50);
    // A length of 100 at spacing 10 gives 10 points, and the one already there makes 11.
    ASSERT_EQ(out.size(), 11u); // appended to what was there
    EXPECT_EQ(out[1], ve::Vec2(0, 0));
    for (size_t i = 2; i < out.size(); ++i) {
        EXPECT_GT(out[i].x, out[i - 1].x);
        EXPECT_LT(out[i].x, 100.0f); // the end point is left for the next segment
        EXPECT_EQ(out[i].y, 0.0f);
    }

    std::vector<ve::Vec2> limits;
    WJUtils::getPointVector(limits, {0, 0}, {0, 0}, {5, 0}, {5, 0}, 0.0f, 0); // spacing 1, 2 samples
    // A spacing of 0 is raised to 1 and 0 samples to 2, so a length of 5 gives 5 / 1 = 5 points.
    EXPECT_EQ(limits.size(), 5u);
    std::vector<ve::Vec2> shorter;
    WJUtils::getPointVector(shorter, {0, 0}, {0, 0}, {5, 0}, {5, 0}, 10.0f, 10);
    // 5 / 10 leaves no whole step, so not even the start point is added.
    EXPECT_TRUE(shorter.empty());
}

TEST_F(WJUtilsBezierTest, ReadsPointsPerCurve) {
    std::vector<std::vector<ve::Vec2>> line = WJUtils::readBezierPonitsFromPlist("line.plist", 20.0f, 10);
    ASSERT_EQ(line.size(), 1u);
    EXPECT_EQ(line[0].size(), 5u);

    std::vector<std::vector<ve::Vec2>> curves = WJUtils::readBezierPonitsFromPlist("path.plist", 5.0f, 20);
    ASSERT_EQ(curves.size(), 2u);
    ASSERT_FALSE(curves[0].empty());
    EXPECT_EQ(curves[0].front(), ve::Vec2(0, 0));
    // At spacing 5 a straight run of 100 gives 20 points, so two would give 40; the bend in each
    // segment has to add more.
    EXPECT_GT(curves[0].size(), 40u); // two segments of more than 100 points' length each
    // The second curve names a point the file lacks: that index is skipped, 2 -> 0 remains.
    ASSERT_FALSE(curves[1].empty());
    EXPECT_EQ(curves[1].front(), ve::Vec2(200, 0));
    EXPECT_TRUE(logs.contains("names point 7"));

    EXPECT_TRUE(WJUtils::readBezierPonitsFromPlist("missing.plist", 5.0f, 20).empty());
}

TEST_F(WJUtilsBezierTest, ReadsCurvesAsBezierConfigurations) {
    std::vector<std::vector<ve::BezierConfig>> curves = WJUtils::preReadBezierPlist("path.plist");
    ASSERT_EQ(curves.size(), 2u);
    // There is one configuration per point, not per segment: three points make two segments. Each
    // holds the handles on both sides of its own point, so a segment needs controlPoint2 of its
    // start and controlPoint1 of its end.
    ASSERT_EQ(curves[0].size(), 3u);
    EXPECT_EQ(curves[0][1].endPosition, ve::Vec2(100, 0));
    EXPECT_EQ(curves[0][1].controlPoint1, ve::Vec2(90, 20));   // incoming
    EXPECT_EQ(curves[0][1].controlPoint2, ve::Vec2(110, -20)); // outgoing
    ASSERT_EQ(curves[1].size(), 2u);                           // point 7 does not exist
    EXPECT_EQ(curves[1][0].endPosition, ve::Vec2(200, 0));
    EXPECT_EQ(curves[1][1].endPosition, ve::Vec2(0, 0));
    EXPECT_TRUE(WJUtils::preReadBezierPlist("missing.plist").empty());
}

TEST_F(WJUtilsBezierTest, ActionsFollowEachCurve) {
    struct Case {
        bool closed;
        // Closing does not add a move: the second one goes back to (0, 0) instead of on to (200,
        // 0), which is why both cases expect three actions.
        ve::Vec2 end; // where the first curve leaves the node
    };
    for (const Case& c : std::vector<Case>{{false, ve::Vec2(200, 0)}, {true, ve::Vec2(0, 0)}}) {
        ve::Scene* scene = ve::Scene::create();
        ve::Director::getInstance()->runWithScene(scene);
        ve::Director::getInstance()->mainLoop(0.0f);
        // Auto-released: used before the frame ends.
        std::vector<std::vector<ve::FiniteTimeAction*>> curves =
            WJUtils::readBezierActionPlist("path.plist", 0.5f, c.closed);
        ASSERT_EQ(curves.size(), 2u);
        ASSERT_EQ(curves[0].size(), 3u); // a place and two moves
        EXPECT_NE(dynamic_cast<ve::Place*>(curves[0][0]), nullptr);
        EXPECT_NE(dynamic_cast<ve::BezierTo*>(curves[0][2]), nullptr);
        EXPECT_FLOAT_EQ(curves[0][2]->getDuration(), 0.5f);
        ve::Node* walker = ve::Node::create();
        // The start lies off the curve, so the walk is right only if the place action runs first.
        walker->setPosition(-50, -50);
        scene->addChild(walker);
        walker->runAction(ve::Sequence::create(curves[0]));
        float closest = 1e9f; // the walk passes through the middle point
        // Each move lasts 0.5 s, or 10 frames of 0.05 s. The middle point is therefore reached on
        // a frame boundary where it can be measured, and 40 frames leave ample time after the 20
        // needed.
        for (int frame = 0; frame < 40; ++frame) {
            ve::Director::getInstance()->mainLoop(0.05f);
            closest = std::min(closest, walker->getPosition().distance(ve::Vec2(100, 0)));
        }
        EXPECT_LT(closest, 1e-3) << c.closed;
        EXPECT_NEAR(walker->getPosition().x, c.end.x, 1e-3) << c.closed;
        EXPECT_NEAR(walker->getPosition().y, c.end.y, 1e-3) << c.closed;
        ve::resetProcessState();
        // Set again for the next round, because the process state has just been reset.
        ve::FileUtils::getInstance()->setResourceRoot(vt::fixturePath("wj/utils/"));
    }
}

} // namespace
