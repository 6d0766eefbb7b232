// Subtrees that did not change since last frame hand the renderer last frame's quads instead of
// being visited: what is drawn must be exactly what a tree with no history draws, through every
// kind of change, and the quads must really come from the recording when nothing changed.
#include <GLES2/gl2.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/renderer/DrawCallLog.h"
#include "engine/renderer/ProgramCache.h"
#include "engine/renderer/ProgramState.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/NodeDrawing.h"
#include "engine/scene/Sprite.h"
#include "support/GLTestSupport.h"

using namespace ve;

namespace {

// A node of a class of its own that overrides draw: it hides a later sibling as it draws.
class Hider : public Node {
public:
    // The target is kept as a plain pointer with no reference taken, so it must stay alive for as
    // long as this node can be drawn.
    static Hider* create(Node* target) {
        auto* hider = new Hider();
        hider->m_target = target;
        return created(hider, hider->init());
    }
    // Changes the tree in the middle of a visit and queues nothing. The effect reaches the same
    // frame only if this node is drawn before its target.
    void draw(Renderer*, const Mat4&, uint32_t) override { m_target->setVisible(false); }

private:
    Node* m_target = nullptr;
};

// Another one that queues a world quad of its own, which it changes without telling anyone.
class QuadOfItsOwn : public Node {
public:
    static QuadOfItsOwn* create(unsigned int textureName) {
        auto* node = new QuadOfItsOwn();
        node->m_textureName = textureName;
        return created(node, node->init());
    }
    // The command is set up again at each draw and given the address of the member quad. The
    // matrix argument is ignored because the corners are already in world space, so moving this
    // node does not move its quad.
    void draw(Renderer* renderer, const Mat4&, uint32_t) override {
        m_command.initInWorldSpace(0, m_textureName,
                                   ProgramState::getOrCreateShared("PositionTextureColor_noMVP"),
                                   BlendFunc::ALPHA_PREMULTIPLIED, &quad, 1);
        renderer->addWorldQuadCommand(&m_command);
    }
    // Writes the corners of a 10 × 10 square whose bottom-left is (x, y). No node setter is
    // called, so nothing marks the tree as changed; a replay around this node would show the old
    // place.
    void placeAt(float x, float y) {
        quad.bl.position = {x, y, 0};
        quad.br.position = {x + 10, y, 0};
        quad.tl.position = {x, y + 10, 0};
        quad.tr.position = {x + 10, y + 10, 0};
    }
    V3F_C4B_T2F_Quad quad;

private:
    QuadCommand m_command;
    unsigned int m_textureName = 0;
};

// root ─ a (node: a0 a1 a2), b (sprite: b0 b1), c (node: c0, a colour layer, c1)
struct Tree {
    // These pointers hold no references: the nodes live through their parents, and whoever calls
    // build must retain the root. A pointer may outlast its node once a step has removed that
    // node, so later steps must not use it.
    Node* root = nullptr;
    Node* a = nullptr;
    Sprite* a0 = nullptr;
    Sprite* a1 = nullptr;
    Sprite* a2 = nullptr;
    Sprite* b = nullptr;
    Sprite* b0 = nullptr;
    Sprite* b1 = nullptr;
    Node* c = nullptr;
    Sprite* c0 = nullptr;
    ColorLayer* layer = nullptr;
    Sprite* c1 = nullptr;
    QuadOfItsOwn* own = nullptr;
};

class RetainedQuadsGLTest : public vt::GLTest {
protected:
    void SetUp() override {
        // The base set-up comes first because making textures needs its GL context.
        vt::GLTest::SetUp();
        red = vt::makeTexture(16, 16, [](int, int) { return Color4B(255, 0, 0, 255); });
        green = vt::makeTexture(16, 16, [](int x, int) { return Color4B(0, uint8_t(x * 16), 0, 255); });
        blue = vt::makeTexture(
            16, 16, [](int, int y) { return Color4B(0, 0, uint8_t(y * 16), 200); }, false);
        // One set of textures serves the kept tree and the trees built for comparison. Draws are
        // compared by texture too, so a separate set per tree would make equal pictures look
        // different.
        for (Texture* t : {red, green, blue}) t->retain();
    }
    void TearDown() override {
        for (Texture* t : {red, green, blue}) t->release();
        vt::GLTest::TearDown();
    }

    Sprite* sprite(Texture* texture, float x, float y) {
        Sprite* s = Sprite::createWithTexture(texture);
        s->setPosition(x, y);
        return s;
    }
    // Must give the same tree at each call, in child order as well as in positions, since the test
    // compares a kept tree with new ones built here. It queues one quad each for a, b and c's
    // sprites: three under a, three for b with its children, two under c, besides the layer.
    Tree build() {
        Tree t;
        t.root = Node::create();
        t.a = Node::create();
        t.a->setPosition(10, 20);
        t.a0 = sprite(red, 5, 5);
        t.a1 = sprite(green, 30, 5);
        t.a2 = sprite(red, 55, 5);
        t.b = sprite(green, 120, 60);
        t.b0 = sprite(blue, 4, 4);
        t.b1 = sprite(red, 20, 4);
        t.c = Node::create();
        t.c->setPosition(0, 150);
        t.c0 = sprite(blue, 10, 10);
        t.layer = ColorLayer::create(Color4B(9, 99, 199, 255), 20, 20);
        t.c1 = sprite(green, 40, 10);
        for (Sprite* s : {t.a0, t.a1, t.a2}) t.a->addChild(s);
        t.b->addChild(t.b0);
        t.b->addChild(t.b1);
        t.c->addChild(t.c0);
        t.c->addChild(t.layer);
        t.c->addChild(t.c1);
        for (Node* n : {t.a, static_cast<Node*>(t.b), t.c}) t.root->addChild(n);
        return t;
    }

    // One frame of the tree: what the renderer sent to GL, and how many quads it replayed.
    DrawCallLog frame(Node* root, uint64_t* replayed = nullptr) {
        DrawCallLog log;
        // The log is a local object, so it is detached again before returning; the renderer would
        // otherwise hold a pointer to a dead one.
        renderer()->setDrawCallLog(&log);
        // The renderer's count keeps growing, so one frame's share is the difference between the
        // values before and after it.
        const uint64_t before = renderer()->getReplayedQuadCount();
        visitNode(renderer(), root);
        renderNow();
        if (replayed) *replayed = renderer()->getReplayedQuadCount() - before;
        renderer()->setDrawCallLog(nullptr);
        return log;
    }

    // Compares flush by flush and draw by draw. The ASSERT on each size comes before the indexing
    // and the memcmp that rely on it; a failed one leaves only this function, and the calling test
    // goes on.
    static void expectSameDraws(const DrawCallLog& kept, const DrawCallLog& fresh) {
        EXPECT_EQ(kept.customCommands, fresh.customCommands);
        EXPECT_EQ(kept.groupCommands, fresh.groupCommands);
        ASSERT_EQ(kept.flushes.size(), fresh.flushes.size());
        for (size_t f = 0; f < fresh.flushes.size(); ++f) {
            const DrawCallLog::Flush &k = kept.flushes[f], &n = fresh.flushes[f];
            ASSERT_EQ(k.vertices.size(), n.vertices.size()) << "flush " << f;
            // Compares bytes, not values within a tolerance: a replayed vertex must equal the
            // visited one bit for bit, so that even 0.0 and -0.0 would count as different.
            EXPECT_EQ(
                std::memcmp(k.vertices.data(), n.vertices.data(), n.vertices.size() * sizeof(V3F_C4B_T2F)), 0)
                << "vertices of flush " << f;
            EXPECT_EQ(k.indices, n.indices) << "flush " << f;
            ASSERT_EQ(k.draws.size(), n.draws.size()) << "flush " << f;
            for (size_t d = 0; d < n.draws.size(); ++d) {
                const DrawCallLog::Draw &x = k.draws[d], &y = n.draws[d];
                // Programs are compared, not program states, since a tree may carry a state object
                // of its own. The index ranges also show that quads were merged into the same
                // batches.
                EXPECT_TRUE(x.program == y.program && x.texture == y.texture && x.blendSrc == y.blendSrc &&
                            x.blendDst == y.blendDst && x.indexStart == y.indexStart &&
                            x.indexCount == y.indexCount && x.ownValues == y.ownValues)
                    << "draw " << d << " of flush " << f;
            }
        }
    }

    Texture* red = nullptr;
    Texture* green = nullptr;
    Texture* blue = nullptr;
};

// One tree kept frame after frame and, for each frame, a tree built anew with every change so
// far: the same draws, frame by frame. `replayed` is how many of the kept tree's quads came
// from last frame's recordings: subtrees with no change and the same transform (a, 3 quads;
// b, 3 quads) while c holds a node of another class, which no recording around it survives;
// the whole tree once that is gone.
TEST_F(RetainedQuadsGLTest, AKeptTreeDrawsWhatATreeWithoutHistoryDrawsThroughEveryChange) {
    ProgramState* ownState = nullptr;
    // The changes reach their tree through this pointer, so the same list of steps can run on the
    // kept tree and later on each new one. It must be set before any change is called.
    Tree* at = nullptr; // the tree a change applies to
    struct Step {
        const char* name;
        std::function<void()> change;
        // Counts quads, not nodes. After a leaf under a moves, a is visited and b is replayed with
        // its two children, which gives 3. With a2 hidden and nothing else changed, a gives 2 and
        // b gives 3, so 5.
        uint64_t replayed;
    } steps[] = {
        {"first frame", [] {}, 0},
        {"nothing changed", [] {}, 6},
        {"nothing changed again", [] {}, 6},
        {"a leaf moved", [&] { at->a1->setPosition(31, 6); }, 3},
        {"a middle node moved", [&] { at->a->setPosition(12, 22); }, 3},
        {"the root moved", [&] { at->root->setPosition(3, 4); }, 0},
        {"still after the root moved", [] {}, 6},
        {"a leaf scaled, turned and skewed",
         [&] {
             at->b0->setScale(1.5f, 0.75f);
             at->b0->setRotation(10);
             at->b0->setRotationSkewX(15);
         },
         3},
        {"a middle node's anchor, content size and anchor placement",
         [&] {
             at->a->setContentSize(Size(40, 40));
             at->a->setAnchorPoint(Vec2(0.5f, 0.5f));
             at->a->setIgnoreAnchorPointForPosition(true);
         },
         3},
        {"a leaf tinted", [&] { at->b0->setColor(Color3B(10, 200, 30)); }, 3},
        {"a leaf's opacity", [&] { at->a2->setOpacity(100); }, 3},
        {"a middle sprite's opacity cascading",
         [&] {
             // Cascading is switched on before the opacity is set, so a change made on b alone
             // must show in b0 and b1 too. The 3 expected quads are those of a.
             at->b->setCascadeOpacityEnabled(true);
             at->b->setOpacity(128);
         },
         3},
        {"the root's colour cascading",
         [&] {
             // A colour cascading from the root touches each sprite below it, so no recording can
             // be used and the count is 0.
             at->root->setCascadeColorEnabled(true);
             at->root->setColor(Color3B(200, 100, 50));
         },
         0},
        {"the cascade off again", [&] { at->root->setCascadeColorEnabled(false); }, 0},
        {"opacity no longer changes a leaf's colour", [&] { at->a2->setOpacityModifyRGB(false); }, 3},
        {"a leaf hidden", [&] { at->a2->setVisible(false); }, 3},
        {"still with it hidden", [] {}, 5},
        {"the leaf shown again", [&] { at->a2->setVisible(true); }, 3},
        {"a middle node hidden", [&] { at->b->setVisible(false); }, 3},
        {"still with it hidden", [] {}, 3},
        {"the middle node shown again", [&] { at->b->setVisible(true); }, 3},
        {"a leaf reordered in local z", [&] { at->a0->setLocalZOrder(5); }, 3},
        {"a middle node's child behind it", [&] { at->b1->setLocalZOrder(-1); }, 3},
        {"a middle node in another global z", [&] { at->b->setGlobalZOrder(1); }, 3},
        {"a leaf in another global z", [&] { at->a1->setGlobalZOrder(-1); }, 3},
        {"a leaf's texture", [&] { at->a0->setTexture(blue); }, 3},
        {"a leaf's texture rectangle, flips and offset",
         [&] {
             at->b0->setTextureRect(Rect(2, 2, 8, 12));
             at->b0->setFlippedX(true);
             at->b1->setFlippedY(true);
             at->b1->setOffsetPosition(Vec2(3, -2));
         },
         3},
        {"a leaf's blend function", [&] { at->a2->setBlendFunc(BlendFunc::ADDITIVE); }, 3},
        {"a leaf's own program state",
         [&] {
             // The state is new but its program is the one the shared state uses. The step after
             // this one sets a uniform directly on the state, a change that no node hears of, and
             // a must still be visited again.
             ownState =
                 ProgramState::create(ProgramCache::getInstance()->getProgram("PositionTextureColor_noMVP"));
             at->a1->setProgramState(ownState);
         },
         3},
        {"that program state gets values of its own, with no node told",
         [&] { at->a1->getProgramState()->setUniformFloat("u_unused", 1.0f); }, 3},
        {"a sprite added", [&] { at->a->addChild(sprite(green, 80, 30)); }, 3},
        {"a sprite removed", [&] { at->b1->removeFromParent(); }, 4},
        {"the node of another class removed", [&] { at->layer->removeFromParent(); }, 6},
        {"nothing changed: all of it replayed", [] {}, 8},
        {"nothing changed again", [] {}, 8},
        {"a leaf moved from one middle node to another",
         [&] {
             // The parent's reference goes away on removal, so one is held until the new parent
             // has taken its own. The frame before was replayed as a whole, and here even the
             // unchanged b is expected to be visited again.
             at->c0->retain();
             at->c0->removeFromParent();
             at->a->addChild(at->c0);
             at->c0->release();
         },
         0},
        {"the middle node emptied", [&] { at->c->removeAllChildren(); }, 7},
        {"a render between frames", [&] { renderer()->render(); }, 0},
        {"a middle node drawn alone under another matrix before the frame",
         [&] {
             // Draws a 40 units to the right, outside the usual frame, and then restores the
             // matrix. Whatever this draw leaves recorded has the wrong corners for the next
             // frame, so a count of 0 is required.
             renderer()->pushMatrix(MatrixStack::ModelView);
             renderer()->multiplyMatrix(MatrixStack::ModelView, Mat4::translation(40, 0, 0));
             drawNodeNow(renderer(), at->a);
             renderer()->popMatrix(MatrixStack::ModelView);
         },
         0},
        {"a subtree of sprites left out of the tree, then back",
         [&] {
             // Taking b out and putting it back changes nothing in its own sprites, but its two
             // quads must be visited again. The 5 replayed quads are those of a, which by now
             // holds the added sprite and c0.
             at->b->retain();
             at->b->removeFromParent();
             at->root->addChild(at->b);
             at->b->release();
         },
         5},
        {"a node of another class that hides a later sibling as it draws",
         [&] {
             Hider* hider = Hider::create(at->a2);
             // A z of -10 makes the node draw ahead of a2, so that a2 is already hidden when the
             // same visit reaches it. From here on a is visited every frame, and the 2 expected
             // quads are b and b0.
             hider->setLocalZOrder(-10);
             at->a->addChild(hider);
         },
         2},
        {"still with it", [] {}, 2},
        {"a node of another class that queues a world quad of its own",
         [&] {
             // With this node under b and the hiding one under a, each branch that still has
             // sprites holds a node of another class, so nothing can be replayed until it is
             // removed.
             at->own = QuadOfItsOwn::create(0);
             at->own->placeAt(200, 200);
             at->b->addChild(at->own);
         },
         0},
        {"its quad moved, nobody told", [&] { at->own->placeAt(210, 190); }, 0},
        {"that node removed", [&] { at->own->removeFromParent(); }, 0},
        {"the matrix above the tree moved",
         [&] { renderer()->loadMatrix(MatrixStack::ModelView, Mat4::translation(7, 0, 0)); }, 0},
        {"the matrix back", [&] { renderer()->loadMatrix(MatrixStack::ModelView, Mat4::IDENTITY); }, 0},
        {"still", [] {}, 2},
    };

    // The kept tree, frame after frame.
    Tree kept = build();
    kept.root->retain();
    std::vector<DrawCallLog> keptFrames;
    // The steps build on one another and are not undone. The logs are kept and compared later,
    // because building and drawing other trees between these frames would disturb the history
    // under test.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        at = &kept;
        step.change();
        uint64_t replayed = 0;
        keptFrames.push_back(frame(kept.root, &replayed));
        EXPECT_EQ(replayed, step.replayed);
    }
    kept.root->release();
    renderer()->loadMatrix(MatrixStack::ModelView, Mat4::IDENTITY);

    // For each frame a tree without history, with every change up to that frame.
    for (size_t s = 0; s < std::size(steps); ++s) {
        SCOPED_TRACE(steps[s].name);
        Tree fresh = build();
        fresh.root->retain();
        at = &fresh;
        // All changes up to this frame are applied with no frame drawn between them. The result
        // must depend only on the tree's final state, and the count below confirms that the new
        // tree replayed nothing.
        for (size_t c = 0; c <= s; ++c) steps[c].change();
        uint64_t replayed = 0;
        DrawCallLog log = frame(fresh.root, &replayed);
        EXPECT_EQ(replayed, 0u);
        expectSameDraws(keptFrames[s], log);
        fresh.root->release();
        // A run that ends at the step moving the matrix would otherwise hand its shift of 7 to the
        // next tree.
        renderer()->loadMatrix(MatrixStack::ModelView, Mat4::IDENTITY);
    }
}

} // namespace

namespace {

// More quads than 16-bit indices reach, in runs of two materials: the replayed frame is the
// visited one, flush by flush.
TEST_F(RetainedQuadsGLTest, AReplayPastTheSixteenBitIndexLimitFlushesWhereTheVisitDid) {
    // Each half has 9000 quads, or 36000 vertices, and fits in 16-bit indices by itself. Together
    // they have 72000, beyond the 65536 such indices can address, so the frame must be cut into
    // two flushes.
    Node* root = Node::create();
    root->retain();
    for (int half = 0; half < 2; ++half) {
        Node* middle = Node::create();
        for (int i = 0; i < 9000; ++i)
            middle->addChild(sprite((i / 1000) % 2 ? green : red, float(i % 200), float(i / 200)));
        root->addChild(middle);
    }
    // The first frame has nothing recorded and visits all the sprites; the second must take all
    // 18000 from recordings. The first one's log then serves as the reference, including the place
    // where the flush was cut.
    uint64_t replayed = 0;
    DrawCallLog visited = frame(root, &replayed);
    EXPECT_EQ(replayed, 0u);
    DrawCallLog replayedFrame = frame(root, &replayed);
    EXPECT_EQ(replayed, 18000u);
    EXPECT_EQ(visited.flushes.size(), 2u);
    expectSameDraws(replayedFrame, visited);
    root->release();
}

} // namespace
