/*
 * Checks that a parallax node places each child at the node's position times the child's ratio
 * plus its offset. The node holds the children at those places by updateChildPositions(), which
 * the tests call by hand after every move because nothing is visited. A static draw offset, shared
 * by all parallax nodes, cancels a shift of the whole scene.
 */
#include <gtest/gtest.h>

#include "engine/scene/ParallaxNode.h"
#include "support/TestSupport.h"

namespace {

class ParallaxNodeTest : public vt::EngineTest {};

TEST_F(ParallaxNodeTest, ChildrenMoveAtTheirRatio) {
    auto* root = ve::Node::create();
    auto* parallax = ve::ParallaxNode::create();
    root->addChild(parallax);
    auto* far = ve::Node::create();
    auto* near = ve::Node::create();
    parallax->addChild(far, 0, ve::Vec2(0.5f, 0.0f), ve::Vec2(10, 20));
    parallax->addChild(near, 1, ve::Vec2(1.0f, 1.0f), ve::Vec2(0, 0));
    parallax->setPosition(100, 40);
    parallax->updateChildPositions();
    // In the world: far at 100 × 0.5 + 10 = 60 across, 0 × 40 + 20 = 20 up; near moves fully.
    EXPECT_FLOAT_EQ(far->convertToWorldSpace(ve::Vec2()).x, 60);
    EXPECT_FLOAT_EQ(far->convertToWorldSpace(ve::Vec2()).y, 20);
    EXPECT_FLOAT_EQ(near->convertToWorldSpace(ve::Vec2()).x, 100);
    EXPECT_FLOAT_EQ(near->convertToWorldSpace(ve::Vec2()).y, 40);
}

TEST_F(ParallaxNodeTest, DrawOffsetKeepsChildrenFixedWhenTheSceneIsShifted) {
    auto* root = ve::Node::create();
    auto* parallax = ve::ParallaxNode::create();
    root->addChild(parallax);
    auto* far = ve::Node::create();
    parallax->addChild(far, 0, ve::Vec2(0.5f, 0.5f), ve::Vec2());
    parallax->setPosition(100, 100);
    parallax->updateChildPositions();
    const ve::Vec2 before = far->convertToWorldSpace(ve::Vec2());

    // A capture moves the root by (-30, -10) and cancels that for the parallax maths.
    root->setPosition(-30, -10);
    // The node now stands at 70 in the world; adding 30 restores 100 for the ratio, giving 50, and
    // the root's shift then puts the child at 20.
    ve::ParallaxNode::setDrawOffset(ve::Vec2(30, 10));
    parallax->updateChildPositions();
    const ve::Vec2 during = far->convertToWorldSpace(ve::Vec2());
    EXPECT_FLOAT_EQ(during.x, before.x - 30);   // moved exactly with everything else
    EXPECT_FLOAT_EQ(during.y, before.y - 10);

    root->setPosition(0, 0);
    // The offset is static and would carry over into other tests.
    ve::ParallaxNode::setDrawOffset(ve::Vec2());
    parallax->updateChildPositions();
    EXPECT_FLOAT_EQ(far->convertToWorldSpace(ve::Vec2()).x, before.x);
    parallax->removeChild(far);
    EXPECT_EQ(parallax->getChildrenCount(), 0u);
}

} // namespace
