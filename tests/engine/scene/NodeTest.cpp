// The scene-graph node: transforms, child order, life cycle, cascading colour and
// opacity, the visit, and per-node timers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/IntervalActions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/events/Touch.h"
#include "engine/platform/Director.h"
#include "engine/platform/FrameDriver.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/TestSupport.h"

namespace {

using ve::Node;
using ve::Vec2;

// Points to the log of the running test. It is null between tests, and probes then record nothing.
std::vector<std::string>* g_log = nullptr;

// Records its life cycle and draws as "draw <name>".
class Probe : public Node {
public:
    // The pool holds the first reference, so a caller has to add the probe to a parent or retain
    // it before the pool is cleared.
    static Probe* create(const std::string& name) {
        auto* p = new Probe();
        p->setName(name);
        p->autorelease();
        return p;
    }
    // Recorded before the base call, which passes the event on to the children, so a parent
    // appears ahead of them in the log.
    void onEnter() override {
        record("enter");
        Node::onEnter();
    }
    void onEnterTransitionFinished() override {
        record("finished");
        Node::onEnterTransitionFinished();
    }
    void onExitTransitionStarted() override {
        record("exit started");
        Node::onExitTransitionStarted();
    }
    // Here the base call comes first: the children leave and log themselves before their parent
    // does. Swapping the two lines would reverse the order that LifeCycleOrder expects.
    void onExit() override {
        Node::onExit();
        record("exit");
    }
    // Recorded ahead of the base call, so clean-up reads from the parent down.
    void cleanup() override {
        record("cleanup");
        Node::cleanup();
    }
    // Ignores the renderer, which lets the tests visit a tree with a null one.
    void draw(ve::Renderer*, const ve::Mat4&, uint32_t) override { record("draw"); }

private:
    void record(const char* what) {
        if (g_log) g_log->push_back(std::string(what) + " " + getName());
    }
};

class NodeTest : public vt::EngineTest {
protected:
    NodeTest() { g_log = &log; }
    // Runs before the log member is destroyed, so a probe that dies later finds null instead of a
    // dead vector.
    ~NodeTest() override { g_log = nullptr; }
    std::vector<std::string> log;
};

TEST_F(NodeTest, TransformCases) {
    // A point in node space and the place it must land in the parent. For "scale about anchor" the
    // anchor point is (50, 25); local (100, 50) is (50, 25) away from it, scaled to (100, 75), and
    // adding the position gives (300, 175).
    struct Case {
        const char* name;
        Vec2 position, anchor;
        bool ignoreAnchor;
        // Two equal skews make a clockwise rotation. In "rotate about anchor" the local point is
        // (50, 0) from the anchor, turns to (0, -50), and lands at (50, -25).
        float scaleX, scaleY, skewX, skewY;
        Vec2 local, inParent;
    };
    // Content 100 x 50 for all.
    const Case cases[] = {
        {"plain", {0, 0}, {0, 0}, false, 1, 1, 0, 0, {10, 5}, {10, 5}},
        {"anchor centred", {200, 100}, {0.5f, 0.5f}, false, 1, 1, 0, 0, {0, 0}, {150, 75}},
        {"ignore anchor", {200, 100}, {0.5f, 0.5f}, true, 1, 1, 0, 0, {0, 0}, {200, 100}},
        {"scale about anchor", {200, 100}, {0.5f, 0.5f}, false, 2, 3, 0, 0, {100, 50}, {300, 175}},
        {"rotate 90 clockwise", {0, 0}, {0, 0}, false, 1, 1, 90, 90, {10, 0}, {0, -10}},
        {"rotate about anchor", {50, 25}, {0.5f, 0.5f}, false, 1, 1, 90, 90, {100, 25}, {50, -25}},
        {"skew x only turns y axis", {0, 0}, {0, 0}, false, 1, 1, 90, 0, {0, 10}, {10, 0}},
        {"skew y only turns x axis", {0, 0}, {0, 0}, false, 1, 1, 0, 90, {10, 0}, {0, -10}},
        {"mirrored about the anchor", {0, 0}, {1, 0}, false, -1, 1, 0, 0, {0, 0}, {100, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = Node::create();
        n->setContentSize(ve::Size(100, 50));
        n->setPosition(c.position);
        n->setAnchorPoint(c.anchor);
        // When the anchor is ignored, the position places the node's lower-left corner, so local
        // (0, 0) lands on (200, 100) instead of (150, 75).
        n->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        n->setScale(c.scaleX, c.scaleY);
        n->setRotationSkewX(c.skewX);
        n->setRotationSkewY(c.skewY);
        // The matrix, the affine form and the inverse have to agree. The inverse is fed the
        // computed point, not the table's, so it is tested as a true round trip.
        Vec2 p = n->getNodeToParentTransform().transformPoint(c.local);
        EXPECT_TRUE(p.fuzzyEquals(c.inParent, 1e-3f)) << p.x << "," << p.y;
        EXPECT_TRUE(n->getNodeToParentAffine().applyToPoint(c.local).fuzzyEquals(c.inParent, 1e-3f));
        EXPECT_TRUE(n->getParentToNodeTransform().transformPoint(p).fuzzyEquals(c.local, 1e-3f));
    }
}

TEST_F(NodeTest, NestedSpacesRoundTrip) {
    Node* root = Node::create();
    root->setPosition(100, 50);
    root->setScale(2);
    Node* mid = Node::create();
    mid->setContentSize(ve::Size(40, 40));
    mid->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    mid->setPosition(10, 10);
    // A rotation in the middle of the chain, between two scales, makes the result depend on the
    // order in which the transforms are combined.
    mid->setRotation(30);
    Node* leaf = Node::create();
    leaf->setContentSize(ve::Size(10, 20));
    leaf->setAnchorPoint(Vec2(0.5f, 0.5f));
    leaf->setPosition(5, 5);
    leaf->setScale(0.5f, 2);
    root->addChild(mid);
    mid->addChild(leaf);

    const Vec2 points[] = {{0, 0}, {3, 7}, {-20, 12.5f}};
    for (const Vec2& p : points) {
        Vec2 world = leaf->convertToWorldSpace(p);
        EXPECT_TRUE(leaf->convertToNodeSpace(world).fuzzyEquals(p, 1e-3f));
        // Innermost first: leaf to mid, mid to root, root to world. The root has no parent, so its
        // parent space is the world.
        Vec2 viaParents = root->getNodeToParentTransform().transformPoint(
            mid->getNodeToParentTransform().transformPoint(leaf->getNodeToParentTransform().transformPoint(p)));
        EXPECT_TRUE(world.fuzzyEquals(viaParents, 1e-3f));
        EXPECT_TRUE(leaf->getNodeToWorldAffine().applyToPoint(p).fuzzyEquals(world, 1e-3f));
        EXPECT_TRUE(leaf->convertToNodeSpaceAR(leaf->convertToWorldSpaceAR(p)).fuzzyEquals(p, 1e-3f));
    }
    // The anchor-relative forms measure from the anchor point.
    EXPECT_TRUE(leaf->convertToWorldSpaceAR(Vec2::ZERO).fuzzyEquals(leaf->convertToWorldSpace(Vec2(5, 10)), 1e-4f));
    // The touch is placed at the world position of local (2, 3). Measured from the leaf's anchor
    // point (5, 10), the same touch is at (-3, -7).
    ve::Touch touch(0, leaf->convertToWorldSpace(Vec2(2, 3)));
    EXPECT_TRUE(leaf->convertTouchToNodeSpace(&touch).fuzzyEquals(Vec2(2, 3), 1e-3f));
    EXPECT_TRUE(leaf->convertTouchToNodeSpaceAR(&touch).fuzzyEquals(Vec2(-3, -7), 1e-3f));
    // Bounding box in the parent: 10 x 20 scaled by (0.5, 2), centred on (5, 5).
    ve::Rect box = leaf->getBoundingBox();
    // The scaled size is 5 × 40, so the corner is (5 - 2.5, 5 - 20) = (2.5, -15).
    EXPECT_TRUE(box.origin.fuzzyEquals(Vec2(2.5f, -15), 1e-4f));
    EXPECT_TRUE(box.size.fuzzyEquals(ve::Size(5, 40), 1e-4f));
}

TEST_F(NodeTest, ChildrenSortByZThenArrival) {
    Node* parent = Node::create();
    const int zs[] = {0, -1, 2, 0, -1, 1};
    // Name and tag both equal the index of arrival, so the strings below show the order directly.
    for (int i = 0; i < 6; ++i) parent->addChild(Probe::create(std::to_string(i)), zs[i], i);
    // Sorts explicitly, as no visit takes place here, then joins the names from back to front.
    auto names = [&] {
        parent->sortAllChildren();
        std::string s;
        for (Node* c : parent->getChildren()) s += c->getName();
        return s;
    };
    // z = -1 holds 1 and 4, z = 0 holds 0 and 3, then come 5 at z = 1 and 2 at z = 2; equal z
    // keeps the order of arrival.
    EXPECT_EQ(names(), "140352");
    // Reordering to the same z still counts as a new arrival, so 0 moves behind 3.
    parent->reorderChild(parent->getChildByTag(0), 0); // the latest arrival among z = 0
    EXPECT_EQ(names(), "143052");
    parent->getChildByName("2")->setLocalZOrder(-5);
    EXPECT_EQ(names(), "214305");
    EXPECT_EQ(parent->getChildByTag(4)->getName(), "4");
    EXPECT_EQ(parent->getChildByName("nope"), nullptr);

    // The visit: negative z first, then the node itself, then the rest.
    Probe* root = Probe::create("root");
    root->addChild(Probe::create("a"), 1);
    root->addChild(Probe::create("b"), -1);
    Probe* hidden = Probe::create("hidden");
    // Hiding a node leaves out its whole subtree: neither "hidden" nor "under hidden" may be
    // logged.
    hidden->setVisible(false);
    hidden->addChild(Probe::create("under hidden"));
    root->addChild(hidden, 0);
    root->addChild(Probe::create("c"), 0);
    root->visit(nullptr, ve::Mat4::IDENTITY, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"draw b", "draw root", "draw c", "draw a"}));
    std::vector<Node*> order;
    // The full order is b, root, hidden, under hidden, c, a. Unlike the drawing visit, it lists
    // the hidden pair.
    root->collectVisitOrder(order);
    ASSERT_EQ(order.size(), 6u); // invisible nodes take part in the order
    EXPECT_EQ(order[0]->getName(), "b");
    EXPECT_EQ(order[5]->getName(), "a");
}

// A probe whose first draw changes the tree, as a node's draw or a callback run by it may;
// it logs its end as "gone <name>".
class ChangingProbe : public Probe {
public:
    static ChangingProbe* create(const std::string& name) {
        auto* p = new ChangingProbe();
        p->setName(name);
        p->autorelease();
        return p;
    }
    // The end of a node shows in the log, so a test can tell when the last reference went, not
    // merely that the node left the tree.
    ~ChangingProbe() override {
        if (g_log) g_log->push_back("gone " + getName());
    }
    // Logs the draw before it runs the change, so whatever the change causes comes later in the
    // log.
    void draw(ve::Renderer* renderer, const ve::Mat4& transform, uint32_t flags) override {
        Probe::draw(renderer, transform, flags);
        if (!change) return;
        // The callback is moved to a local so that it runs in one draw only and does not live in a
        // member of a node it may remove. Nothing touches the probe after the call.
        auto once = std::move(change);
        change = nullptr;
        once();
    }
    std::function<void()> change;
};

// The visit goes through the children it began with, in their order, each alive until it is
// drawn; the tree as changed is what the next visit draws.
TEST_F(NodeTest, ATreeChangedDuringItsVisitIsDrawnAsItWasUntilTheNextVisit) {
    struct Tree {
        // Plain pointers that own nothing. A change may end some of these nodes, so after the
        // first visit the test goes on through the root alone.
        ChangingProbe *root, *a, *b, *b1, *c;
    };
    struct Case {
        const char* name;
        const char* changer; // "b" or its child "b1"
        std::function<void(Tree&)> change;
        // What each of the two visits must log. A removed node ends when the visit of its former
        // parent finishes: in the last case b1 goes as soon as b is done, before c is drawn, while
        // a lasts until the root is done.
        std::vector<std::string> first, second;
    } cases[] = {
        {"a child removes itself", "b", [](Tree& t) { t.b->removeFromParent(); },
         {"draw root", "draw a", "draw b", "draw b1", "draw c", "gone b", "gone b1"},
         {"draw root", "draw a", "draw c"}},
        {"a child removes the sibling after it", "b", [](Tree& t) { t.root->removeChild(t.c); },
         {"draw root", "draw a", "draw b", "draw b1", "draw c", "gone c"},
         {"draw root", "draw a", "draw b", "draw b1"}},
        {"a child adds a sibling", "b", [](Tree& t) { t.root->addChild(ChangingProbe::create("new")); },
         {"draw root", "draw a", "draw b", "draw b1", "draw c"},
         {"draw root", "draw a", "draw b", "draw b1", "draw c", "draw new"}},
        {"a child moves a sibling behind its parent and sorts", "b",
         [](Tree& t) {
             // Both the z and the stored order change in the middle of the visit, yet c must still
             // be drawn last this time; the next visit draws it before the root.
             t.c->setLocalZOrder(-1);
             t.root->sortAllChildren();
         },
         {"draw root", "draw a", "draw b", "draw b1", "draw c"},
         {"draw c", "draw root", "draw a", "draw b", "draw b1"}},
        {"a child removes every child of its parent", "b", [](Tree& t) { t.root->removeAllChildren(); },
         {"draw root", "draw a", "draw b", "draw b1", "draw c", "gone a", "gone b", "gone b1", "gone c"},
         {"draw root"}},
        {"a grandchild removes its parent", "b1", [](Tree& t) { t.b->removeFromParent(); },
         {"draw root", "draw a", "draw b", "draw b1", "draw c", "gone b", "gone b1"},
         {"draw root", "draw a", "draw c"}},
        {"a grandchild removes itself and a sibling of its parent", "b1",
         [](Tree& t) {
             t.b1->removeFromParent();
             t.root->removeChild(t.a);
         },
         {"draw root", "draw a", "draw b", "draw b1", "gone b1", "draw c", "gone a"},
         {"draw root", "draw b", "draw c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tree t{ChangingProbe::create("root"), ChangingProbe::create("a"), ChangingProbe::create("b"),
               ChangingProbe::create("b1"), ChangingProbe::create("c")};
        // The root has no parent to hold it, so the test keeps its own reference across the
        // clearing of the pool.
        t.root->retain();
        t.root->addChild(t.a);
        t.root->addChild(t.b);
        t.b->addChild(t.b1);
        t.root->addChild(t.c);
        ve::AutoreleasePool::getInstance()->clear(); // the tree holds the only references
        (std::string(c.changer) == "b" ? t.b : t.b1)->change = [&] { c.change(t); };
        // Draws and ends, in order (the clean-ups of removed children are another test's).
        auto visit = [&] {
            // Starting from an empty log also drops the entries made when the tree of the previous
            // case was released.
            log.clear();
            t.root->visit(nullptr, ve::Mat4::IDENTITY, 0);
            std::vector<std::string> seen;
            for (const std::string& entry : log)
                if (entry.rfind("cleanup", 0) != 0) seen.push_back(entry);
            return seen;
        };
        EXPECT_EQ(visit(), c.first);
        // Releases what the change created: "new" must then live by its parent's reference alone.
        ve::AutoreleasePool::getInstance()->clear();
        EXPECT_EQ(visit(), c.second);
        // Balances the retain() above and ends the tree.
        t.root->release();
    }
}

TEST_F(NodeTest, VisitComputesModelView) {
    Node* root = Node::create();
    root->setPosition(10, 20);
    Node* child = Node::create();
    child->setPosition(1, 2);
    root->addChild(child);
    // The translations add up: 100 + 10 + 1 = 111 across and 0 + 20 + 2 = 22 up. Flags of 0
    // announce no change from above, and a first visit must compute the matrices all the same.
    root->visit(nullptr, ve::Mat4::translation(100, 0), 0);
    EXPECT_EQ(child->getModelViewTransform().transformPoint(Vec2(0, 0)), Vec2(111, 22));
}

// A node that visits its children only while open, as a culling container would: its own
// model-view can move in frames its children miss.
class Gate : public Node {
public:
    static Gate* create() { return ve::created(new Gate()); }
    // While closed, the gate still brings its own model-view up to date but visits no child, so
    // the children miss that change.
    void visit(ve::Renderer* renderer, const ve::Mat4& parentTransform, uint32_t parentFlags) override {
        if (open) {
            Node::visit(renderer, parentTransform, parentFlags);
            return;
        }
        processParentFlags(parentTransform, parentFlags);
    }
    bool open = true;
};

TEST_F(NodeTest, ChildModelViewFollowsItsParentAcrossFramesItMissed) {
    struct Case {
        const char* name;
        // Runs between two identical visits of the root, so a different origin can come only from
        // what it did.
        std::function<void(Node* root, Gate* gate, Node* child)> between;
        Vec2 origin; // where the child's origin lands after the next visit of the root
    } cases[] = {
        {"nothing changed", [](Node*, Gate*, Node*) {}, Vec2(111, 22)},
        {"the parent moved in a frame the child missed",
         [](Node* root, Gate* gate, Node*) {
             // The move is taken in while the gate is closed. By the next visit the gate itself is
             // unchanged, so a child that looked only at its parent's change flags would stay at
             // (111, 22) instead of reaching (100 + 50 + 1, 0 + 0 + 2).
             gate->open = false;
             gate->setPosition(50, 0);
             root->visit(nullptr, ve::Mat4::translation(100, 0), 0);
             gate->open = true;
         },
         Vec2(151, 2)},
        {"the child was visited under another matrix",
         [](Node*, Gate*, Node* child) { child->visit(nullptr, ve::Mat4::translation(-500, 0), 0); },
         Vec2(111, 22)},
        {"the parent moved away and back while the child missed it",
         [](Node* root, Gate* gate, Node*) {
             // Away and back in two closed frames: the gate ends on the matrix the child last saw,
             // and the child must come out where it began.
             gate->open = false;
             gate->setPosition(70, 70);
             root->visit(nullptr, ve::Mat4::translation(100, 0), 0);
             gate->setPosition(10, 20);
             root->visit(nullptr, ve::Mat4::translation(100, 0), 0);
             gate->open = true;
         },
         Vec2(111, 22)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* root = Node::create();
        Gate* gate = Gate::create();
        gate->setPosition(10, 20);
        Node* child = Node::create();
        child->setPosition(1, 2);
        gate->addChild(child);
        root->addChild(gate);
        // Gives every node a first model-view, which puts the child at (111, 22).
        root->visit(nullptr, ve::Mat4::translation(100, 0), 0);
        c.between(root, gate, child);
        root->visit(nullptr, ve::Mat4::translation(100, 0), 0);
        EXPECT_EQ(child->getModelViewTransform().transformPoint(Vec2(0, 0)), c.origin);
    }
}

TEST_F(NodeTest, LifeCycleOrder) {
    ve::Scene* scene = ve::Scene::create();
    Probe* parent = Probe::create("parent");
    parent->addChild(Probe::create("child"));
    scene->addChild(parent);
    // The events are sent by hand, without a Director, which keeps other sources out of the log.
    scene->onEnter();
    scene->onEnterTransitionFinished();
    EXPECT_EQ(log, (std::vector<std::string>{"enter parent", "enter child", "finished parent", "finished child"}));
    EXPECT_TRUE(parent->getChildByName("child")->isRunning());

    log.clear();
    // The scene's transition has already finished, so the newcomer receives both events at once.
    parent->addChild(Probe::create("late")); // a running parent makes it enter
    EXPECT_EQ(log, (std::vector<std::string>{"enter late", "finished late"}));

    log.clear();
    // Holds the parent while it belongs to no scene; the release() comes after it has been added
    // again.
    parent->retain();
    // Without clean-up no "cleanup" entry may appear. The start of the exit travels from the
    // parent down, the exit itself from the children up.
    parent->removeFromParentAndCleanup(false);
    EXPECT_EQ(log, (std::vector<std::string>{"exit started parent", "exit started child", "exit started late",
                                             "exit child", "exit late", "exit parent"}));
    EXPECT_FALSE(parent->isRunning());
    log.clear();
    scene->addChild(parent);
    parent->release();
    // This removal cleans up by default, after the exit events, so the last child's clean-up is
    // the last entry.
    parent->removeFromParent();
    EXPECT_EQ(log.back(), "cleanup late");
    EXPECT_EQ(parent->getParent(), nullptr);
    // Balances the onEnter() sent by hand.
    scene->onExit();
}

TEST_F(NodeTest, CascadingColourAndOpacity) {
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    // A node's shown opacity is its own scaled by what its parent shows, provided that the parent
    // cascades: 200 × 128 / 255 gives 100. The grandchild keeps its own 255, so it shows exactly
    // what reaches it.
    struct Case {
        bool parentCascades, childCascades;
        uint8_t parentOpacity, childOpacity;
        uint8_t childShown, grandchildShown;
    };
    const Case cases[] = {
        {false, false, 128, 200, 200, 255},
        {true, false, 128, 200, 100, 255},
        {true, true, 128, 200, 100, 100},
        {false, true, 128, 255, 255, 255},
        {true, true, 0, 255, 0, 0},
    };
    // The same three nodes serve every case, so each also checks that switching a cascade on or
    // off replaces the values shown before.
    for (const Case& c : cases) {
        parent->setCascadeOpacityEnabled(c.parentCascades);
        child->setCascadeOpacityEnabled(c.childCascades);
        parent->setOpacity(c.parentOpacity);
        child->setOpacity(c.childOpacity);
        EXPECT_EQ(child->getDisplayedOpacity(), c.childShown);
        EXPECT_EQ(grandchild->getDisplayedOpacity(), c.grandchildShown);
        // Cascading changes the displayed value and leaves the node's own one alone.
        EXPECT_EQ(child->getOpacity(), c.childOpacity);
    }
    parent->setCascadeColorEnabled(true);
    parent->setColor(ve::Color3B(255, 128, 0));
    child->setColor(ve::Color3B(128, 255, 255));
    // Worked out per channel: 128 × 255 / 255 = 128, 255 × 128 / 255 = 128, 255 × 0 = 0. The
    // grandchild stays white because the child does not cascade its colour.
    EXPECT_EQ(child->getDisplayedColor(), ve::Color3B(128, 128, 0));
    EXPECT_EQ(grandchild->getDisplayedColor(), ve::Color3B::WHITE);
    // Turning the cascade off brings back the child's own colour, which has to have been kept.
    parent->setCascadeColorEnabled(false);
    EXPECT_EQ(child->getDisplayedColor(), ve::Color3B(128, 255, 255));
    // A child added to a cascading parent takes its values at once.
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(51);
    Node* late = Node::create();
    parent->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 51);
}

TEST_F(NodeTest, TimersAndActionsTickOnlyWhileRunning) {
    ve::FrameDriver driver;
    ve::Scene* scene = ve::Scene::create();
    ve::Director::getInstance()->runWithScene(scene);
    driver.step(0.1f);
    Node* node = Node::create();
    node->retain(); // the frames drain the pool, and the scene lets go of it at the end
    int ticks = 0, once = 0;
    // Scheduled on a node outside the running scene: the timers and the action are registered but
    // wait until the node enters.
    node->schedule([&](float) { ++ticks; }, "tick");
    node->scheduleOnce([&](float) { ++once; }, 0.15f, "once");
    node->runAction(ve::MoveBy::create(1, Vec2(10, 0)));
    driver.stepFrames(3);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(node->getPositionX(), 0);
    scene->addChild(node);
    // Two steps make 0.2 s. The one-shot timer passes its 0.15 s in the second, and the move
    // covers 10 × 0.2 = 2.
    driver.step(0.1f);
    driver.step(0.1f);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(once, 1);
    EXPECT_NEAR(node->getPositionX(), 2, 1e-4);
    node->pause();
    // Time spent paused is lost, not made up: after resuming, one step of 0.1 s brings the node to
    // 3, not to 8.
    driver.step(0.5f);
    EXPECT_EQ(ticks, 2);
    node->resume();
    driver.step(0.1f);
    EXPECT_EQ(ticks, 3);
    EXPECT_NEAR(node->getPositionX(), 3, 1e-4);
    EXPECT_TRUE(node->isScheduled("tick"));
    // A one-shot timer is no longer scheduled once it has fired.
    EXPECT_FALSE(node->isScheduled("once"));
    node->removeFromParent(); // clean-up stops both
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    node->release();
}

TEST_F(NodeTest, UserObjectIsRetained) {
    Node* node = Node::create();
    Node* payload = Node::create();
    // The user object counts as a reference: one from create() and one from the node, until it is
    // replaced by null. User data is a bare pointer value that nothing follows, so 42 will do.
    node->setUserObject(payload);
    node->setUserData(reinterpret_cast<void*>(42));
    EXPECT_EQ(payload->getReferenceCount(), 2u);
    node->setUserObject(nullptr);
    EXPECT_EQ(payload->getReferenceCount(), 1u);
    EXPECT_EQ(reinterpret_cast<intptr_t>(node->getUserData()), 42);
}

TEST_F(NodeTest, ScenesAndLayersPlaceTheirCorner) {
    // Must come before the layer is created, since the layer takes its size from the Director at
    // that point.
    ve::Director::getInstance()->setFrameSize(800, 600);
    ve::Layer* layer = ve::Layer::create();
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(layer->getContentSize(), ve::Size(800, 600));
    layer->setPosition(10, 10);
    // With the anchor ignored, the position is the lower-left corner of the box, whatever the size
    // of the layer.
    EXPECT_EQ(layer->getBoundingBox().origin, Vec2(10, 10));
    layer->addChild(Node::create());
    EXPECT_EQ(layer->getChildrenCount(), 1u);
    layer->removeAllChildren();
    EXPECT_EQ(layer->getChildrenCount(), 0u);
}

} // namespace
