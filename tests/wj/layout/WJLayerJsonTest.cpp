// Layout creation (version dispatch, unreadable files) and the name registry with its
// lookups, editing operations and click wiring.
#include <gtest/gtest.h>

#include "LayoutTestSupport.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Label.h"
#include "wj/base/WJButton.h"
#include "wj/base/WJSprite.h"
#include "wj/base/WJSpriteImageView.h"
#include "wj/layout/WJLayerJson.h"
#include "wj/layout/WJLayerJson2x.h"

namespace {

// Googletest builds a new fixture for each test, so entries that one test removes or replaces in a
// layout are not carried into the next.
class WJLayerJsonTest : public vtl::LayoutTest {
protected:
    // Puts the created layout on the stage as well. A failed create comes back as null without
    // touching the scene, so callers assert the result before using it.
    WJLayerJson* load(const std::string& name) {
        WJLayerJson* layout = WJLayerJson::create(name);
        if (layout) scene->addChild(layout);
        return layout;
    }
};

TEST_F(WJLayerJsonTest, UnreadableFilesGiveNoLayout) {
    // Each file is paired with a fragment its log message must contain, so the two kinds of
    // failure stay distinguishable although both return null.
    struct Case {
        const char* file;
        const char* logged;
    } cases[] = {
        {"absent.json", "missing"}, {"truncated.json", "parse error"}};
    for (const Case& c : cases) {
        // Without clearing, a message left by an earlier case could satisfy the check of a later
        // one.
        logs.clear();
        EXPECT_EQ(WJLayerJson::create(c.file), nullptr) << c.file;
        EXPECT_TRUE(logs.contains(c.logged)) << c.file;
    }
    EXPECT_EQ(WJLayerJson2x::create("absent.json"), nullptr);
}

TEST_F(WJLayerJsonTest, RegistryKeepsFileOrderAndDuplicates) {
    WJLayerJson* layout = load("registry.json");
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->getJsonFileName(), "registry.json");
    // The unknown kind and its child are skipped; the root is not registered.
    const char* expected[] = {"dup", "btn", "dup", "panel", "view", "title"};
    // The count is asserted before the loop because the loop reads index 0 to 5 and compares the
    // names found there as C strings.
    ASSERT_EQ(layout->getSubNodeCount(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_STREQ(layout->getSubKeyByIndex(i), expected[i]);

    // A lookup by name stops at the first match: "dup" gives index 0 with tag 1. The second "dup",
    // at index 2 with tag 2, is reached here by index.
    EXPECT_EQ(layout->getSubNodeIndexByKey("dup"), 0);
    EXPECT_EQ(layout->getSubNode("dup")->getTag(), 1);
    EXPECT_EQ(layout->getSubNodeByIndex(2)->getTag(), 2);
    // Names are compared with case, and a name that is not found gives index -1 rather than 0,
    // which is a valid entry.
    EXPECT_EQ(layout->getSubNodeIndexByKey("DUP"), -1);
    EXPECT_EQ(layout->getSubNode("lost"), nullptr);
    EXPECT_EQ(layout->getSubNode("Scene"), nullptr);
    // The reverse lookup goes by the node itself, so the second "dup" finds its name too. The
    // layout is not an entry of its own registry and gives null.
    EXPECT_STREQ(layout->getSubKeyByNode(layout->getSubNodeByIndex(2)), "dup");
    EXPECT_EQ(layout->getSubKeyByNode(layout), nullptr);

    // Bounds: nothing is read outside the lists.
    EXPECT_EQ(layout->getSubNodeByIndex(-1), nullptr);
    // With six entries the last valid index is 5, so 6 is the first one past the end.
    EXPECT_EQ(layout->getSubNodeByIndex(6), nullptr);
    EXPECT_EQ(layout->getSubKeyByIndex(-1), nullptr);
    EXPECT_EQ(layout->getSubKeyByIndex(6), nullptr);

    // The view sits in the panel, which sits in the layout.
    EXPECT_EQ(layout->getSubNode("view")->getParent(), layout->getSubNode("panel"));
    // The registry is flat while the scene graph is nested: "panel" and "view" are both entries,
    // although one is the other's parent.
    EXPECT_EQ(layout->getSubNode("panel")->getParent(), layout);
}

TEST_F(WJLayerJsonTest, TypedLookupsFollowTheClassTree) {
    WJLayerJson* layout = load("registry.json");
    ASSERT_NE(layout, nullptr);
    EXPECT_NE(layout->getSubSprite("btn"), nullptr); // a button is a sprite
    EXPECT_NE(layout->getSubImageView("btn"), nullptr);
    EXPECT_NE(layout->getSubButton("btn"), nullptr);
    // A typed lookup gives null when the name exists but its node is of another class, so callers
    // can't tell a wrong type from a missing name by the result.
    EXPECT_EQ(layout->getSubButton("dup"), nullptr);
    EXPECT_EQ(layout->getSubImageView("dup"), nullptr);
    EXPECT_NE(layout->getSubImageView("view"), nullptr);
    EXPECT_NE(layout->getSubLayer("panel"), nullptr);
    EXPECT_EQ(layout->getSubSprite("panel"), nullptr);
    EXPECT_NE(layout->getSubLabel("title"), nullptr);
    EXPECT_EQ(layout->getSubLabel("title")->getString(), "Hello");
    EXPECT_EQ(layout->getSubBase("title"), nullptr); // a label has no touch behaviour
    // The base lookup must give the same pointer as converting the found node by hand.
    EXPECT_EQ(layout->getSubBase("dup"), WJBase::convertToWJBase(layout->getSubNode("dup")));
    EXPECT_EQ(layout->getSubSkeleton("dup"), nullptr);
    EXPECT_EQ(layout->getSubScrollLayer("panel"), nullptr);
    EXPECT_EQ(layout->getSubParticle("dup"), nullptr);
    EXPECT_EQ(layout->getSubLayerJson("panel"), nullptr);
    EXPECT_EQ(layout->getSubTMXTiledMap("dup"), nullptr);
    EXPECT_EQ(layout->getSubSprite("nobody"), nullptr);
}

TEST_F(WJLayerJsonTest, AddSetRemoveAndReplace) {
    WJLayerJson* layout = load("registry.json");
    ASSERT_NE(layout, nullptr);
    ve::Node* outside = ve::Node::create();
    // Adding appends even when the name is taken: the count goes from 6 to 7 and the new entry
    // lands at index 6, behind both older "dup" entries, so the lookup by name still gives tag 1.
    layout->addSubNode("dup", outside);
    EXPECT_EQ(layout->getSubNodeCount(), 7);
    EXPECT_EQ(layout->getSubNode("dup")->getTag(), 1);
    EXPECT_EQ(outside->getParent(), nullptr); // the scene graph is not touched

    ve::Node* other = ve::Node::create();
    // Setting a known name swaps the node in its entry, while an unknown name is appended. With
    // the seven entries from before, "fresh" gets index 7, which also shows that setting "btn"
    // added nothing.
    layout->setSubNode("btn", other);
    EXPECT_EQ(layout->getSubNode("btn"), other);
    layout->setSubNode("fresh", other);
    EXPECT_EQ(layout->getSubNodeIndexByKey("fresh"), 7);
    // One node may stand under two names: "btn" now refers to the node of the second "dup", and
    // both entries stay.
    layout->setSubNode("btn", layout->getSubNodeByIndex(2));

    // Removing the middle entry keeps names and nodes paired and in order.
    ve::Node* panel = layout->getSubNode("panel");
    // Both pointers are taken before the removal, since "panel" can't be looked up by name
    // afterwards.
    ve::Node* view = layout->getSubNode("view");
    // Removing, unlike adding, does change the scene graph: the panel leaves its parent. Only its
    // own entry goes (8 - 1 = 7), and the child "view" keeps its entry.
    layout->removeSubNode("panel");
    EXPECT_EQ(panel->getParent(), nullptr);
    const char* expected[] = {"dup", "btn", "dup", "view", "title", "dup", "fresh"};
    ASSERT_EQ(layout->getSubNodeCount(), 7);
    for (int i = 0; i < 7; ++i) EXPECT_STREQ(layout->getSubKeyByIndex(i), expected[i]);
    EXPECT_EQ(layout->getSubNode("view"), view); // still safe to reach: the registry holds it
    layout->removeSubNode("nobody");
    EXPECT_EQ(layout->getSubNodeCount(), 7);
}

TEST_F(WJLayerJsonTest, ReplaceTakesTheOldNodesPlace) {
    WJLayerJson* layout = load("registry.json");
    ASSERT_NE(layout, nullptr);
    ve::Node* old = layout->getSubNode("dup");
    // These values differ from what a new sprite starts with, so finding them on the replacement
    // shows that they were copied.
    old->setPosition(ve::Vec2(12, 34));
    old->setScale(1.5f);
    old->setRotation(45);
    old->setOpacity(100);
    old->setColor(ve::Color3B(1, 2, 3));
    old->setLocalZOrder(77);
    WJSprite* fresh = WJSprite::create();
    // With true as the last argument the replacement takes over the placement and look of the old
    // node, besides its name, its entry and its parent.
    layout->replaceSubNode("dup", fresh, true);

    EXPECT_EQ(layout->getSubNode("dup"), fresh);
    EXPECT_EQ(old->getParent(), nullptr);
    EXPECT_EQ(fresh->getParent(), layout);
    EXPECT_EQ(fresh->getName(), "dup");
    EXPECT_EQ(fresh->getTag(), 1);
    EXPECT_EQ(fresh->getLocalZOrder(), 77);
    EXPECT_EQ(fresh->getPosition(), ve::Vec2(12, 34));
    EXPECT_FLOAT_EQ(fresh->getScale(), 1.5f);
    EXPECT_FLOAT_EQ(fresh->getRotation(), 45);
    EXPECT_EQ(fresh->getOpacity(), 100);
    EXPECT_EQ(fresh->getColor(), ve::Color3B(1, 2, 3));

    WJSprite* plain = WJSprite::create();
    // With false the position is not copied and stays at the origin, but the name is still handed
    // over.
    layout->replaceSubNode("btn", plain, false);
    EXPECT_EQ(plain->getPosition(), ve::Vec2(0, 0));
    EXPECT_EQ(plain->getName(), "btn");
    // Replacing needs an existing entry: an unknown name adds nothing, where setSubNode would
    // append.
    layout->replaceSubNode("nobody", WJSprite::create(), true);
    EXPECT_EQ(layout->getSubNodeCount(), 6);
}

TEST_F(WJLayerJsonTest, SetSubNodeOnClickWiresTheFrameworkPart) {
    WJLayerJson* layout = load("registry.json");
    ASSERT_NE(layout, nullptr);
    int clicks = 0;
    WJTouchCallback onClick = [&clicks](ve::Node*, WJTouchEvent*) { ++clicks; };

    // After the callback come the click feedback (0 off, 1 on, 2 unchanged), the touch priority
    // and whether touches are swallowed.
    WJBase* kept = layout->setSubNodeOnClick("dup", onClick, 0, 0, true);
    ASSERT_NE(kept, nullptr);
    EXPECT_FALSE(kept->getClickEffect());
    // The settings are applied independently: feedback stays off from the first call while
    // swallowing changes from true to false. Both show through the pointer kept from that call,
    // since the node is the same.
    layout->setSubNodeOnClick("dup", onClick, 2, 0, false); // 2 keeps the feedback
    EXPECT_FALSE(kept->getClickEffect());
    EXPECT_FALSE(kept->getTouchSwallowsTouches());
    layout->setSubNodeOnClick("dup", onClick, 1, 0, true);
    EXPECT_TRUE(kept->getClickEffect());
    EXPECT_TRUE(kept->getTouchSwallowsTouches());

    // The handler was set three times on this node but counts one click, so setting it replaces
    // the earlier one instead of adding to it.
    kept->doEventClick(layout->getSubNode("dup"), nullptr);
    EXPECT_EQ(clicks, 1);
    // A label has no framework part to wire, so the result is null and callers must check it
    // before chaining calls on it.
    EXPECT_EQ(layout->setSubNodeOnClick("title", onClick), nullptr);
    // Off stage (no listener yet) a fixed priority is taken.
    WJLayerJson* offStage = WJLayerJson::create("registry.json");
    ASSERT_NE(offStage, nullptr);
    EXPECT_EQ(offStage->setSubNodeOnClick("btn", onClick, 1, 5, true)->getTouchPriority(), 5);
    // On stage the listener it already has takes it as well.
    WJBase* onStage = layout->setSubNodeOnClick("btn", onClick, 1, 7, true);
    ASSERT_NE(onStage->getOneByOneListener(), nullptr);
    // The priority is held in two places, the node's own setting and the live listener, and they
    // must agree once the node is on stage.
    EXPECT_EQ(onStage->getTouchPriority(), 7);
    EXPECT_EQ(onStage->getOneByOneListener()->getFixedPriority(), 7);
    EXPECT_TRUE(onStage->getOneByOneListener()->isSwallowTouches());
    EXPECT_EQ(layout->setSubNodeOnClick("nobody", onClick), nullptr);
}

TEST_F(WJLayerJsonTest, SameFileTwiceGivesIndependentLayouts) {
    WJLayerJson* a = load("registry.json");
    WJLayerJson* b = load("registry.json");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a->getSubNode("btn"), b->getSubNode("btn"));
    // Each layout has its own nodes and registry, so a removal in one leaves the other at six
    // entries.
    a->removeSubNode("btn");
    EXPECT_EQ(a->getSubNodeCount(), 5);
    EXPECT_EQ(b->getSubNodeCount(), 6);

    // Reading again clears the children and the registry first.
    bool cached = false;
    // The read reports through its second argument whether the document came from a cache. It is
    // false here even though two layouts were already created from this file.
    auto document = WJLayerJson::readJsonFromFile("registry.json", cached);
    ASSERT_TRUE(document);
    EXPECT_FALSE(cached);
    // The layout reports the name passed here, not the name of the file the document was read
    // from. The document stays owned by the local variable during the call.
    ASSERT_TRUE(b->initFromJson(document.get(), "again.json"));
    // Six and not twelve, because the old entries are cleared before the new ones are registered.
    EXPECT_EQ(b->getSubNodeCount(), 6);
    // One fewer than the registry holds: "view" is a child of "panel", so only five of the six
    // nodes are direct children.
    EXPECT_EQ(b->getChildrenCount(), 5u);
    EXPECT_EQ(b->getJsonFileName(), "again.json");
}

} // namespace
