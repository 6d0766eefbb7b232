// Node lookups and geometry.
#include <gtest/gtest.h>

#include "engine/io/FileUtils.h"
#include "engine/platform/Director.h"
#include "engine/scene/FadeTransition.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "support/TestSupport.h"
#include "wj/base/WJLayer.h"
#include "wj/base/WJSprite.h"
#include "wj/utils/WJUtils.h"

namespace {

// Builds small node trees and checks lookups, accumulated scale and rotation, anchor changes,
// boxes in world coordinates, particle placement and scene switches. Only the scene test runs the
// main loop, because a scene change takes effect there; the others read results straight from the
// parent chain. The particle tests set the resource root themselves, since the fixture does not.
// Results that pass through rotations or world transforms are compared within 1e-3.
class WJUtilsNodeTest : public vt::EngineTest {
protected:
    // Returns the new node and not the parent, so calls can be nested to build a whole branch in
    // one line.
    static ve::Node* child(ve::Node* parent, int tag = ve::Node::INVALID_TAG, const std::string& name = "") {
        ve::Node* node = ve::Node::create();
        node->setTag(tag);
        node->setName(name);
        parent->addChild(node);
        return node;
    }

    static void expectPointNear(const ve::Vec2& a, const ve::Vec2& b) {
        EXPECT_NEAR(a.x, b.x, 1e-3);
        EXPECT_NEAR(a.y, b.y, 1e-3);
    }
    static void expectRectNear(const ve::Rect& a, const ve::Rect& b) {
        expectPointNear(a.origin, b.origin);
        EXPECT_NEAR(a.size.width, b.size.width, 1e-3);
        EXPECT_NEAR(a.size.height, b.size.height, 1e-3);
    }
};

TEST_F(WJUtilsNodeTest, VisibleOnlyWhenEveryAncestorIs) {
    ve::Node* root = ve::Node::create();
    ve::Node* middle = child(root);
    ve::Node* leaf = child(middle);
    EXPECT_TRUE(WJUtils::isVisibleInParent(leaf));
    middle->setVisible(false);
    EXPECT_FALSE(WJUtils::isVisibleInParent(leaf));
    // Hiding a node affects what is below it, not its ancestors.
    EXPECT_TRUE(WJUtils::isVisibleInParent(root));
    EXPECT_FALSE(WJUtils::isVisibleInParent(nullptr));
}

TEST_F(WJUtilsNodeTest, LookupsPreferDirectChildrenThenSearchDepthFirst) {
    ve::Node* root = ve::Node::create();
    ve::Node* first = child(root, 1, "panel");
    ve::Node* deep = child(child(first, 2, "inner"), 7, "item_deep");
    child(child(root, 3, "other"), 7, "item_late");
    ve::Node* direct = child(root, 9, "itemDirect");
    // Added last and below the first child, where a plain depth-first search would reach it before
    // "itemDirect". That is what tells the two search orders apart.
    ve::Node* nested = child(first, 9, "item_nested");

    EXPECT_EQ(WJUtils::findChildByTag(root, 9), direct); // direct child before a nested one
    EXPECT_EQ(WJUtils::findChildByTag(root, 7), deep);   // depth first, children in order
    EXPECT_EQ(WJUtils::findChildByTag(root, 42), nullptr);
    EXPECT_EQ(WJUtils::findChildByNameStartWith(root, "item"), direct);
    // Each level looks at its own children before going deeper.
    EXPECT_EQ(WJUtils::findChildByNameStartWith(root, "item_"), nested);
    EXPECT_EQ(WJUtils::findChildByNameStartWith(root, "item_d"), deep);
    EXPECT_EQ(WJUtils::findChildByNameStartWith(root, "nothing"), nullptr);
    EXPECT_EQ(WJUtils::findChildByTag(nullptr, 1), nullptr);
}

TEST_F(WJUtilsNodeTest, WorldScaleAndRotationAccumulate) {
    ve::Node* root = ve::Node::create();
    root->setScale(2.0f, 3.0f);
    root->setRotationSkewX(10.0f);
    ve::Node* leaf = child(root);
    leaf->setScale(0.5f, 2.0f);
    leaf->setRotationSkewX(20.0f);
    leaf->setRotationSkewY(-5.0f);
    // The node's own values count as well: 2 x 0.5 = 1 and 3 x 2 = 6.
    EXPECT_EQ(WJUtils::getNodeToWorldScale(leaf), ve::Vec2(1.0f, 6.0f));
    // The single-value form follows the X angle, 10 + 20 = 30. The Y angles are added separately,
    // 0 + -5.
    EXPECT_FLOAT_EQ(WJUtils::getNodeToWorldRotation(leaf), 30.0f);
    EXPECT_EQ(WJUtils::getNodeToWorldRotationXY(leaf), ve::Vec2(30.0f, -5.0f));
}

TEST_F(WJUtilsNodeTest, AnchorChangesKeepTheNodeInPlace) {
    ve::Node* root = ve::Node::create();
    root->setPosition(40, 30);
    root->setScale(1.5f);
    ve::Node* node = child(root);
    node->setContentSize(ve::Size(100, 50));
    node->setAnchorPoint(ve::Vec2(0, 0));
    node->setPosition(10, 10);
    node->setScale(2.0f);

    WJUtils::setNodeAnchorPoint(node, ve::Vec2(0.5f, 0.5f));
    // The anchor moves by half the scaled size: 10 + 0.5 x 100 x 2 = 110 and 10 + 0.5 x 50 x 2 =
    // 60. The parent's scale of 1.5 plays no part, as the position is in the parent's coordinates.
    EXPECT_EQ(node->getPosition(), ve::Vec2(110, 60));
    EXPECT_EQ(node->getAnchorPoint(), ve::Vec2(0.5f, 0.5f));

    // Rotated: the simple form would move it, the second keeps every corner where it was.
    node->setRotation(30.0f);
    // Different X and Y angles skew the node, so a correction that knows only scale, or a single
    // rotation, would not be enough.
    node->setRotationSkewY(10.0f);
    ve::Rect before = WJUtils::calculateAABBInWorld(node);
    // One corner is followed as well as the box, because a box can stay the same while the corners
    // inside it change places.
    ve::Vec2 corner = node->convertToWorldSpace(ve::Vec2(100, 50));
    WJUtils::setNodeAnchorPoint2(node, ve::Vec2(1.0f, 0.0f));
    EXPECT_EQ(node->getAnchorPoint(), ve::Vec2(1.0f, 0.0f));
    expectRectNear(WJUtils::calculateAABBInWorld(node), before);
    expectPointNear(node->convertToWorldSpace(ve::Vec2(100, 50)), corner);

    ve::Node* layer = child(root);
    layer->setContentSize(ve::Size(10, 10));
    // Such a node's position does not depend on its anchor, so the anchor has to change without
    // any correction to the position.
    layer->setIgnoreAnchorPointForPosition(true);
    layer->setPosition(5, 5);
    WJUtils::setNodeAnchorPoint2(layer, ve::Vec2(0.5f, 0.5f));
    EXPECT_EQ(layer->getPosition(), ve::Vec2(5, 5));
    EXPECT_EQ(layer->getAnchorPoint(), ve::Vec2(0.5f, 0.5f));
}

TEST_F(WJUtilsNodeTest, BoxesInWorldCoordinates) {
    ve::Node* root = ve::Node::create();
    root->setPosition(100, 100);
    root->setScale(2.0f);
    ve::Node* a = child(root);
    a->setContentSize(ve::Size(10, 20));
    a->setPosition(5, 5);
    ve::Node* b = child(root);
    b->setContentSize(ve::Size(10, 10));
    b->setPosition(-20, 0);

    EXPECT_EQ(WJUtils::calculateAABBInWorld(root), root->getBoundingBox()); // no parent: its own box
    // 100 + 5 x 2 = 110 on both axes, and the size doubles to 20 x 40.
    expectRectNear(WJUtils::calculateAABBInWorld(a), ve::Rect(110, 110, 20, 40));
    expectRectNear(WJUtils::calculateAABBInWorld(b), ve::Rect(60, 100, 20, 20));
    // The list of nodes ends with nullptr. The union runs from x = 60 to 130 and from y = 100 to
    // 150, hence 70 x 50.
    expectRectNear(WJUtils::combineAABBInWorld(a, b, nullptr), ve::Rect(60, 100, 70, 50));
    // A given rectangle is joined in the same way: from the origin to the far corner of a at (130,
    // 150).
    expectRectNear(WJUtils::combineAABBInWorld(ve::Rect(0, 0, 1, 1), a), ve::Rect(0, 0, 130, 150));
}

TEST_F(WJUtilsNodeTest, PlaysAParticleFileInItsParent) {
    ve::FileUtils::getInstance()->setResourceRoot(vt::fixturePath("wj/utils/"));
    ve::Node* parent = ve::Node::create();
    parent->setContentSize(ve::Size(200, 100));

    ve::ParticleSystem* centered =
        WJUtils::playParticle("spark.plist", parent, 5, true, true, ve::Vec2(1, 1), 2.0f, 30.0f);
    ASSERT_NE(centered, nullptr);
    EXPECT_EQ(centered->getParent(), parent);
    EXPECT_EQ(centered->getLocalZOrder(), 5);
    EXPECT_EQ(parent->getChildByName("spark.plist"), centered);
    // Centring wins over the position passed in: half of 200 x 100 is (100, 50), not (1, 1).
    EXPECT_EQ(centered->getPosition(), ve::Vec2(100, 50));
    EXPECT_TRUE(centered->isAutoRemoveOnFinish());
    EXPECT_EQ(centered->getScale(), 2.0f);
    EXPECT_EQ(centered->getRotation(), 30.0f);

    ve::ParticleSystem* placed =
        WJUtils::playParticle("spark.plist", parent, 0, false, false, ve::Vec2(7, 8));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->getPosition(), ve::Vec2(7, 8));
    EXPECT_FALSE(placed->isAutoRemoveOnFinish());

    EXPECT_EQ(WJUtils::playParticle("missing.plist", parent, 0, true, true), nullptr);
    EXPECT_EQ(WJUtils::playParticle("spark.plist", nullptr, 0, true, true), nullptr);
    // Neither failed call left a child behind, so only the two particles from above are there.
    EXPECT_EQ(parent->getChildrenCount(), 2u);
}

TEST_F(WJUtilsNodeTest, CentresAParticleOnAFrameworkParentsContent) {
    ve::FileUtils::getInstance()->setResourceRoot(vt::fixturePath("wj/utils/"));
    // The layer's content is its one framework child, well to the right of its own box.
    WJLayer* layer = WJLayer::create();
    layer->setContentSize(ve::Size(200, 100));
    WJSprite* sprite = WJSprite::create();
    sprite->setContentSize(ve::Size(40, 20));
    sprite->setAnchorPoint(ve::Vec2(0.5f, 0.5f));
    // The sprite's box spans 280..320 by 60..80, with its middle at (300, 70). Half of the layer's
    // own size would give (100, 50) instead.
    sprite->setPosition(300, 70);
    layer->addChild(sprite);

    ve::ParticleSystem* particle = WJUtils::playParticle("spark.plist", layer, 0, false, true);
    ASSERT_NE(particle, nullptr);
    expectPointNear(particle->getPosition(), ve::Vec2(300, 70));
}

TEST_F(WJUtilsNodeTest, ShowSceneReplacesTheRunningSceneWithOrWithoutAFade) {
    ve::Director* director = ve::Director::getInstance();
    ve::Scene* first = ve::Scene::create();
    WJUtils::showScene(first, 0.0f); // nothing running yet: it becomes the running scene
    // The switch happens in the loop, so the running scene can only be checked after a pass; a
    // step of zero lets no time go by.
    director->mainLoop(0.0f);
    EXPECT_EQ(director->getRunningScene(), first);

    ve::Scene* second = ve::Scene::create();
    WJUtils::showScene(second, 0.5f);
    director->mainLoop(0.0f);
    auto* fade = dynamic_cast<ve::FadeTransition*>(director->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.5f);
    EXPECT_EQ(fade->getInScene(), second);
    // 12 steps of 0.05 s make 0.6 s, a little more than the fade. Once it is over, the new scene
    // itself runs in place of the transition.
    for (int i = 0; i < 12; ++i) director->mainLoop(0.05f);
    EXPECT_EQ(director->getRunningScene(), second);

    ve::Scene* third = ve::Scene::create();
    // The form without a duration takes a ready-made transition and runs it as it is.
    WJUtils::showScene(ve::FadeTransition::create(0.2f, third));
    director->mainLoop(0.0f);
    EXPECT_NE(dynamic_cast<ve::FadeTransition*>(director->getRunningScene()), nullptr);
    WJUtils::showScene(nullptr, 1.0f); // ignored
    WJUtils::showScene(nullptr);
    // Scenes are replaced and not stacked, so after all these calls there is still just one.
    EXPECT_EQ(director->getSceneStackSize(), 1u);
}

} // namespace
