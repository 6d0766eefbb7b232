// The renderer on a real GL context: ordering, batching, custom and group commands,
// scissor bookkeeping, programs and program states.
#include <GLES2/gl2.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/GroupCommand.h"
#include "engine/renderer/ProgramCache.h"
#include "engine/renderer/ProgramState.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/ShaderProgram.h"
#include "support/GLTestSupport.h"

using namespace ve;

namespace {

// Builds an axis-aligned quad at z 0 from its lower-left corner: quadAt(20, 0, 10, 10, c) spans x
// 20 to 30 and y 0 to 10. One colour goes to all four corners, so a probed pixel needs no
// interpolation worked out.
V3F_C4B_T2F_Quad quadAt(float x, float y, float w, float h, Color4B color) {
    V3F_C4B_T2F_Quad q;
    q.bl.position = {x, y, 0};
    q.br.position = {x + w, y, 0};
    q.tl.position = {x, y + h, 0};
    q.tr.position = {x + w, y + h, 0};
    q.tl.color = q.bl.color = q.tr.color = q.br.color = color;
    return q;
}

class RendererGLTest : public vt::GLTest {
protected:
    // Quads that ask for this state share one program state, which lets them merge into a batch. A
    // test that needs separate batches changes the blend function or makes its own states instead.
    ProgramState* colorState() { return ProgramState::getOrCreateShared("PositionColor"); }
};

// The entries go in out of order, with two pairs of equal z (-1 and 0), so the test fails both
// when z is ignored and when the sort does not keep the order of equal keys.
TEST_F(RendererGLTest, CustomCommandsRunInGlobalZOrderThenSubmissionOrder) {
    std::vector<std::string> order;
    struct Entry {
        float z;
        const char* name;
    } entries[] = {{5, "z5"}, {-1, "z-1"}, {0, "z0-first"}, {0, "z0-second"}, {3, "z3"}, {-1, "z-1-second"}};
    // Sized once before the loop: the renderer is handed pointers to the elements, and a vector
    // that grew between addCommand and renderNow would leave them dangling.
    std::vector<CustomCommand> commands(std::size(entries));
    for (size_t i = 0; i < commands.size(); ++i) {
        std::string name = entries[i].name;
        // The name is captured by value because the string ends with this pass of the loop, while
        // the callback runs later, inside renderNow.
        commands[i].init(entries[i].z, [&order, name] { order.push_back(name); });
        renderer()->addCommand(&commands[i]);
    }
    renderNow();
    EXPECT_EQ(order, (std::vector<std::string>{"z-1", "z-1-second", "z0-first", "z0-second", "z3", "z5"}));
    // Rendering also empties the queue, so the next frame starts from nothing.
    EXPECT_EQ(renderer()->getQueuedCommandCount(), 0u);
}

// A batch lasts while neighbouring commands agree in material. With the blend alternating, no two
// neighbours agree, so 100 quads take 100 draws. A custom command after quad 49 cuts the run into
// 50 and 50, hence 2.
TEST_F(RendererGLTest, ConsecutiveQuadsOfOneMaterialShareADrawCall) {
    struct Case {
        const char* name;
        bool alternateBlend;
        bool customInMiddle;
        unsigned expectedBatches;
    } cases[] = {{"same material", false, false, 1},
                 {"alternating blend", true, false, 100},
                 {"custom command in the middle", false, true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A grid of 10 columns with a 20-unit step: quad 37 sits at (140, 60). The commands get
        // pointers into this vector, so it is filled completely before the first init.
        std::vector<V3F_C4B_T2F_Quad> quads;
        for (int i = 0; i < 100; ++i)
            quads.push_back(quadAt(float(i % 10) * 20, float(i / 10) * 20, 10, 10, Color4B::RED));
        std::vector<QuadCommand> commands(100);
        CustomCommand middle;
        // The empty callback draws nothing. Its place in the queue alone has to end the batch
        // before it.
        middle.init(0, [] {});
        for (int i = 0; i < 100; ++i) {
            BlendFunc blend =
                (c.alternateBlend && i % 2) ? BlendFunc::ADDITIVE : BlendFunc::ALPHA_PREMULTIPLIED;
            commands[i].init(0, GLuint(0), colorState(), blend, &quads[i], 1, Mat4());
            renderer()->addCommand(&commands[i]);
            if (c.customInMiddle && i == 49) renderer()->addCommand(&middle);
        }
        // Reset just before rendering, so the counts belong to this case only.
        renderer()->resetCounters();
        renderNow();
        EXPECT_EQ(renderer()->getDrawnBatches(), c.expectedBatches);
        // Batching changes the number of draws but not the geometry: 100 quads of 4 vertices give
        // 400 in each case.
        EXPECT_EQ(renderer()->getDrawnVertices(), 400u);
    }
}

// Quads copied when queued (addWorldQuadCommand) draw exactly what the same commands queued
// with addCommand draw: the same flushes, vertices, indices and draw calls, around custom
// commands, groups, other z orders and commands in node space.
TEST_F(RendererGLTest, QuadsCopiedWhenQueuedDrawAsTheirCommandsQueuedPlainlyDo) {
    // One letter a command: q a quad in world space, a an additive one, h one at global z 1,
    // l one at z -1, n a quad in node space, s a quad without program state, c a custom
    // command, ( and ) a group around what is between; a digit repeats the next letter
    // that many thousand times.
    struct Case {
        const char* name;
        const char* queue;
        // A change of material starts a new draw inside the same flush, so "qqqaaaqqaq" needs one.
        // Custom commands and group borders force the pending quads out: "qqcqqcqq" has three runs
        // and three flushes. "9q9q" is 18000 quads, or 72000 vertices; 16-bit indices reach 65536,
        // so it takes two.
        size_t flushes;
    } cases[] = {
        {"one material", "qqqqqqqq", 1},
        {"materials in runs", "qqqaaaqqaq", 1},
        {"global z out of order", "qqhhlqqhqlq", 1},
        {"custom commands between", "qqcqqcqq", 3},
        {"a group between", "qq(qaq)qq", 3},
        {"node space and no program state between", "qqnqqsqanq", 1},
        {"more quads than 16-bit indices reach", "9q9q", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string queue;
        for (const char* k = c.queue; *k; ++k) {
            // Expands the shorthand: for "9q" it appends 9000 letters q, then steps over the digit
            // here and over the letter in the loop header.
            if (*k >= '1' && *k <= '9') {
                queue.append(size_t(*k - '0') * 1000, k[1]);
                ++k;
            } else {
                queue += *k;
            }
        }
        std::vector<V3F_C4B_T2F_Quad> quads;
        // Positions repeat after 256 quads, but the colour carries the index in red and green:
        // quad 300 gets red 44 and green 1. With at most 18000 quads no two share a colour, so a
        // swapped or lost quad shows in the vertex comparison.
        for (size_t i = 0; i < queue.size(); ++i)
            quads.push_back(quadAt(float(i % 16) * 16, float(i / 16 % 16) * 16, 12, 12,
                                   Color4B(uint8_t(i), uint8_t(i >> 8), 200, 255)));
        // One slot per letter in each vector, used or not, so index i means the same command
        // everywhere and the addresses handed to the renderer stay valid. Both runs initialise the
        // same objects again.
        std::vector<QuadCommand> commands(queue.size());
        std::vector<CustomCommand> customs(queue.size());
        std::vector<GroupCommand> groups(queue.size());
        // Queues the whole string once, renders it and returns the queue length with the log. The
        // two runs differ only in how quads are added; custom and group commands take the same
        // path in both.
        auto run = [&](bool copied, std::vector<size_t>& customOrder) {
            DrawCallLog log;
            renderer()->setDrawCallLog(&log);
            for (size_t i = 0; i < queue.size(); ++i) {
                const char k = queue[i];
                if (k == 'c') {
                    customs[i].init(0, [&customOrder, i] { customOrder.push_back(i); });
                    renderer()->addCommand(&customs[i]);
                    continue;
                }
                if (k == '(') {
                    groups[i].init(0);
                    renderer()->addCommand(&groups[i]);
                    // The group's own command goes into the current queue first and marks its
                    // place there. After the push, commands land in the group's queue until the
                    // matching ')' pops it.
                    renderer()->pushGroup(groups[i].getRenderQueueID());
                    continue;
                }
                if (k == ')') {
                    renderer()->popGroup();
                    continue;
                }
                const float z = k == 'h' ? 1.0f : k == 'l' ? -1.0f : 0.0f;
                const BlendFunc blend = k == 'a' ? BlendFunc::ADDITIVE : BlendFunc::ALPHA_PREMULTIPLIED;
                ProgramState* state = k == 's' ? nullptr : colorState();
                // Node-space quads, and the stateless ones from 's', also go through
                // addWorldQuadCommand in the copied run, so that call has to cope with commands
                // that are not plain world-space quads and still give the same draws.
                if (k == 'n')
                    commands[i].init(z, GLuint(0), state, blend, &quads[i], 1, Mat4::translation(3, 5));
                else
                    commands[i].initInWorldSpace(z, GLuint(0), state, blend, &quads[i], 1);
                if (copied)
                    renderer()->addWorldQuadCommand(&commands[i]);
                else
                    renderer()->addCommand(&commands[i]);
            }
            // Read before renderNow, which leaves the queue empty.
            const size_t queued = renderer()->getQueuedCommandCount();
            renderNow();
            // The log is a local of this lambda, so the renderer must let go of it before the
            // lambda returns.
            renderer()->setDrawCallLog(nullptr);
            EXPECT_EQ(renderer()->getQueuedCommandCount(), 0u);
            return std::make_pair(queued, log);
        };
        std::vector<size_t> plainOrder, copiedOrder;
        auto [plainQueued, plain] = run(false, plainOrder);
        auto [copiedQueued, copied] = run(true, copiedOrder);
        EXPECT_EQ(copiedQueued, plainQueued);
        EXPECT_EQ(copiedOrder, plainOrder);
        EXPECT_EQ(copied.customCommands, plain.customCommands);
        EXPECT_EQ(copied.groupCommands, plain.groupCommands);
        // The sizes are asserted rather than expected because the loops below index both logs with
        // the same counter.
        ASSERT_EQ(plain.flushes.size(), c.flushes);
        ASSERT_EQ(copied.flushes.size(), plain.flushes.size());
        for (size_t f = 0; f < plain.flushes.size(); ++f) {
            SCOPED_TRACE(f);
            const DrawCallLog::Flush &a = plain.flushes[f], &b = copied.flushes[f];
            ASSERT_EQ(b.vertices.size(), a.vertices.size());
            // Compared byte for byte, so positions, colours and texture coordinates must match
            // without any rounding tolerance between the two paths.
            EXPECT_EQ(std::memcmp(b.vertices.data(), a.vertices.data(), a.vertices.size() * sizeof(V3F_C4B_T2F)), 0);
            EXPECT_EQ(b.indices, a.indices);
            ASSERT_EQ(b.draws.size(), a.draws.size());
            for (size_t d = 0; d < a.draws.size(); ++d) {
                EXPECT_EQ(b.draws[d].indexStart, a.draws[d].indexStart);
                EXPECT_EQ(b.draws[d].indexCount, a.draws[d].indexCount);
                EXPECT_EQ(b.draws[d].blendSrc, a.draws[d].blendSrc);
                EXPECT_EQ(b.draws[d].blendDst, a.draws[d].blendDst);
                EXPECT_EQ(b.draws[d].program, a.draws[d].program);
                EXPECT_EQ(b.draws[d].texture, a.draws[d].texture);
            }
        }
    }
}

// The log holds what was drawn: one flush's vertices in world space, one entry per draw call
// with its texture and blend function, custom commands counted.
TEST_F(RendererGLTest, TheDrawCallLogHoldsEveryBatchedDrawWithItsState) {
    DrawCallLog log;
    renderer()->setDrawCallLog(&log);
    std::vector<V3F_C4B_T2F_Quad> quads = {quadAt(0, 0, 10, 10, Color4B::RED),
                                           quadAt(20, 0, 10, 10, Color4B::RED),
                                           quadAt(40, 0, 10, 10, Color4B::RED)};
    std::vector<QuadCommand> commands(3);
    // The first two commands differ only in model-view and the third only in blend. The first two
    // still share a draw, because the vertices are already moved to world space when they are
    // batched.
    commands[0].init(0, GLuint(0), colorState(), BlendFunc::ALPHA_PREMULTIPLIED, &quads[0], 1,
                     Mat4::translation(100, 0));
    commands[1].init(0, GLuint(0), colorState(), BlendFunc::ALPHA_PREMULTIPLIED, &quads[1], 1, Mat4());
    commands[2].init(0, GLuint(0), colorState(), BlendFunc::ADDITIVE, &quads[2], 1, Mat4());
    CustomCommand custom;
    custom.init(0, [] {});
    for (QuadCommand& c : commands) renderer()->addCommand(&c);
    renderer()->addCommand(&custom);
    renderNow();
    renderer()->setDrawCallLog(nullptr);
    ASSERT_EQ(log.flushes.size(), 1u);
    const DrawCallLog::Flush& flush = log.flushes[0];
    // Three quads of 4 vertices make 12, and two triangles each make 18 indices. The draws split
    // these as 12 indices for the first two quads, then 6 starting at index 12.
    EXPECT_EQ(flush.vertices.size(), 12u);
    EXPECT_EQ(flush.indices.size(), 18u);
    EXPECT_FLOAT_EQ(flush.vertices[0].position.x, 100.0f); // moved by its model-view
    ASSERT_EQ(log.drawCount(), 2u);
    EXPECT_EQ(flush.draws[0].indexCount, 12u);
    EXPECT_EQ(flush.draws[1].indexStart, 12u);
    EXPECT_EQ(flush.draws[1].blendSrc, BlendFunc::ADDITIVE.src);
    EXPECT_EQ(flush.draws[1].blendDst, BlendFunc::ADDITIVE.dst);
    EXPECT_EQ(flush.draws[0].program, colorState()->getProgram()->getProgram());
    EXPECT_EQ(log.customCommands, 1u);
    // Nothing is logged once the log is gone.
    commands[0].init(0, GLuint(0), colorState(), BlendFunc::ALPHA_PREMULTIPLIED, &quads[0], 1, Mat4());
    renderer()->addCommand(&commands[0]);
    renderNow();
    EXPECT_EQ(log.flushes.size(), 1u);
}

TEST_F(RendererGLTest, QuadLandsWhereItsModelViewPutsIt) {
    V3F_C4B_T2F_Quad quad = quadAt(0, 0, 20, 10, Color4B(0, 255, 0, 255));
    QuadCommand command;
    // With blending disabled the quad's colour replaces what is on the surface, so the probes can
    // expect it unchanged.
    command.init(0, GLuint(0), colorState(), BlendFunc::DISABLE, &quad, 1, Mat4::translation(100, 50));
    renderer()->addCommand(&command);
    renderNow();
    // The moved quad covers x 100 to 120 and y 50 to 60. The first two probes lie just inside
    // opposite corners; the other three lie just past the right, left and top edges.
    EXPECT_TRUE(vt::colorNear(pixel(101, 51), Color4B(0, 255, 0, 255)));
    EXPECT_TRUE(vt::colorNear(pixel(119, 59), Color4B(0, 255, 0, 255)));
    EXPECT_TRUE(vt::colorNear(pixel(121, 51), Color4B(0, 0, 0, 0)));
    EXPECT_TRUE(vt::colorNear(pixel(99, 51), Color4B(0, 0, 0, 0)));
    EXPECT_TRUE(vt::colorNear(pixel(101, 61), Color4B(0, 0, 0, 0)));
}

// What a clipping layer does: save the scissor state, clip, draw, put the state back.
TEST_F(RendererGLTest, ScissorStateIsSavedAndRestoredAroundAClip) {
    struct Case {
        const char* name;
        bool outerOn;
        GLBox outerBox;
    } cases[] = {{"scissor off before", false, GLBox{0, 0, 0, 0}},
                 {"scissor on before", true, GLBox{0, 0, 200, 200}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Wipes the white square of the case before, which would otherwise satisfy the probe at
        // (20, 20) even if nothing were drawn.
        clearSurface();
        renderer()->setScissorEnabled(c.outerOn);
        if (c.outerOn)
            renderer()->setScissorInFramePixels(c.outerBox.x, c.outerBox.y, c.outerBox.width,
                                                c.outerBox.height);

        bool wasOn = false;
        GLBox saved;
        CustomCommand before, after;
        // The state is read when the callback runs, not when it is queued, so it is the state at
        // that point of the frame. All three commands have z 0 and therefore run in the order they
        // were added.
        before.init(0, [&] {
            wasOn = renderer()->isScissorEnabled();
            saved = renderer()->getScissorBox();
            renderer()->setScissorEnabled(true);
            renderer()->setScissorInFramePixels(10, 10, 30, 30);
        });
        // Larger than the clip on purpose: (20, 20) is inside the 30 by 30 box at (10, 10), while
        // (50, 50) is inside the quad but outside the box, so only the scissor can keep it empty.
        V3F_C4B_T2F_Quad quad = quadAt(0, 0, 100, 100, Color4B::WHITE);
        QuadCommand draw;
        draw.init(0, GLuint(0), colorState(), BlendFunc::DISABLE, &quad, 1, Mat4());
        after.init(0, [&] {
            renderer()->resetViewport();
            // If the scissor was on before, it still is, and only the box needs to go back. If it
            // was off, switching it off is enough and the saved box is not used.
            if (wasOn)
                renderer()->setScissorInFramePixels(saved.x, saved.y, saved.width, saved.height);
            else
                renderer()->setScissorEnabled(false);
        });
        renderer()->addCommand(&before);
        renderer()->addCommand(&draw);
        renderer()->addCommand(&after);
        renderNow();

        EXPECT_TRUE(vt::colorNear(pixel(20, 20), Color4B::WHITE));
        EXPECT_TRUE(vt::colorNear(pixel(50, 50), Color4B(0, 0, 0, 0)));
        EXPECT_EQ(wasOn, c.outerOn);
        EXPECT_EQ(renderer()->isScissorEnabled(), c.outerOn);
        // Asks GL as well as the renderer, since the renderer's own record could be right while
        // the real state differs.
        EXPECT_EQ(glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE, c.outerOn);
        if (c.outerOn) {
            GLint box[4];
            glGetIntegerv(GL_SCISSOR_BOX, box);
            EXPECT_EQ((GLBox{box[0], box[1], box[2], box[3]}), c.outerBox);
            EXPECT_EQ(renderer()->getScissorBox(), c.outerBox);
        }
        // The second case ends with the scissor on; this keeps it from clipping whatever is drawn
        // next.
        renderer()->setScissorEnabled(false);
    }
}

TEST_F(RendererGLTest, GroupDrawsItsQueueBetweenItsHooksAtItsPlace) {
    std::vector<std::string> order;
    CustomCommand early, late, inside;
    early.init(-5, [&] { order.push_back("early"); });
    late.init(5, [&] { order.push_back("late"); });
    // A z of 100 is above that of "late", yet this runs earlier: z sorts commands only within
    // their own queue, and the group as a whole stands at its own z of 0.
    inside.init(100, [&] { order.push_back("inside"); });
    GroupCommand group;
    group.init(0);
    group.before = [&] { order.push_back("before"); };
    group.after = [&] { order.push_back("after"); };
    renderer()->addCommand(&late);
    renderer()->addCommand(&group);
    renderer()->pushGroup(group.getRenderQueueID());
    renderer()->addCommand(&inside);
    renderer()->popGroup();
    // Added after popGroup, so it joins the outer queue again, where z -5 brings it to the front
    // although it came last.
    renderer()->addCommand(&early);
    renderNow();
    EXPECT_EQ(order, (std::vector<std::string>{"early", "before", "inside", "after", "late"}));
}

TEST_F(RendererGLTest, BrokenShaderLogsAndGivesNull) {
    // The vertex source is a working one, so the undeclared name in the fragment source is the
    // only reason to fail.
    ShaderProgram* program = ShaderProgram::create(ProgramCache::getVertexSource("PositionColor"),
                                                   "void main() { gl_FragColor = undefinedThing; }");
    EXPECT_EQ(program, nullptr);
    EXPECT_TRUE(logs.contains("does not compile"));
}

TEST_F(RendererGLTest, EveryStandardProgramIsMadeOnceAndUnknownNamesGiveNull) {
    for (const char* name : {"PositionTextureColor", "PositionTextureColor_noMVP", "PositionColor",
                             "PositionUColor", "Label", "LabelOutline"}) {
        SCOPED_TRACE(name);
        ShaderProgram* program = ProgramCache::getInstance()->getProgram(name);
        ASSERT_NE(program, nullptr);
        EXPECT_TRUE(program->isLinked());
        // The second request must return the same pointer, not merely an equal program.
        EXPECT_EQ(ProgramCache::getInstance()->getProgram(name), program);
    }
    EXPECT_EQ(ProgramCache::getInstance()->getProgram("NoSuchProgram"), nullptr);
}

// A program state's own values reach the GPU, and keep it out of other batches.
TEST_F(RendererGLTest, ProgramStateValuesAreAppliedPerCommand) {
    ShaderProgram* program = ProgramCache::getInstance()->getProgram("PositionUColor");
    // Two states of one program with different u_color values. Texture, blend and program agree
    // between the commands, so only the states can account for the two batches expected below.
    ProgramState* blue = ProgramState::create(program);
    ProgramState* yellow = ProgramState::create(program);
    blue->setUniformVec4("u_color", 0, 0, 1, 1);
    yellow->setUniformVec4("u_color", 1, 1, 0, 1);
    V3F_C4B_T2F_Quad left = quadAt(0, 0, 50, 50, Color4B::WHITE),
                     right = quadAt(60, 0, 50, 50, Color4B::WHITE);
    QuadCommand a, b;
    a.init(0, GLuint(0), blue, BlendFunc::DISABLE, &left, 1, Mat4());
    b.init(0, GLuint(0), yellow, BlendFunc::DISABLE, &right, 1, Mat4());
    renderer()->addCommand(&a);
    renderer()->addCommand(&b);
    renderer()->resetCounters();
    renderNow();
    EXPECT_EQ(renderer()->getDrawnBatches(), 2u);
    // The vertices are white, so blue and yellow here can come only from each state's uniform.
    EXPECT_TRUE(vt::colorNear(pixel(25, 25), Color4B(0, 0, 255, 255)));
    EXPECT_TRUE(vt::colorNear(pixel(85, 25), Color4B(255, 255, 0, 255)));
}

TEST_F(RendererGLTest, BlendEquationChangesHowColoursCombine) {
    clearSurface(Color4F(1, 1, 1, 1));
    V3F_C4B_T2F_Quad quad = quadAt(0, 0, 50, 50, Color4B(255, 0, 0, 255));
    QuadCommand draw;
    // Factors of one leave both colours unscaled, so the result depends on the blend equation
    // alone.
    draw.init(0, GLuint(0), colorState(), BlendFunc{BlendFactor::ONE, BlendFactor::ONE}, &quad, 1, Mat4());
    CustomCommand subtract, restore;
    // The equation is switched from custom commands so that it takes effect between draws, not
    // while queuing. The one after the quad also forces the quad out before addition is restored.
    subtract.init(0, [&] { renderer()->getState().setBlendEquation(GL_FUNC_REVERSE_SUBTRACT); });
    restore.init(0, [&] { renderer()->getState().setBlendEquation(GL_FUNC_ADD); });
    renderer()->addCommand(&subtract);
    renderer()->addCommand(&draw);
    renderer()->addCommand(&restore);
    renderNow();
    // destination - source: white - red = cyan, alpha 1 - 1 = 0.
    EXPECT_TRUE(vt::colorNear(pixel(25, 25), Color4B(0, 255, 255, 0)));
    EXPECT_EQ(renderer()->getState().getBlendEquation(), GLenum(GL_FUNC_ADD));
}

// What a debug draw does from its custom command: its own matrix, immediate primitives.
TEST_F(RendererGLTest, ImmediateDrawsUseTheModelViewOnTopAndCountInTheStatistics) {
    CustomCommand debugDraw;
    debugDraw.init(0, [&] {
        renderer()->pushMatrix(MatrixStack::ModelView);
        // Replaces the top of the stack that pushMatrix has just added, so popMatrix brings back
        // the identity checked at the end.
        renderer()->loadMatrix(MatrixStack::ModelView, Mat4::translation(50, 50));
        Vec2 square[4] = {Vec2(0, 0), Vec2(20, 0), Vec2(20, 20), Vec2(0, 20)};
        renderer()->drawUniformColor(Primitive::TriangleFan, square, 4, Color4F(1, 0, 1, 1));
        // Moved by (50, 50), the points land at (150, 50) and (170, 50). The probe at (152, 52) is
        // off the centre and is green only because the point is drawn 6 wide.
        Vec2 points[2] = {Vec2(100, 0), Vec2(120, 0)};
        Color4F colors[2] = {Color4F(0, 1, 0, 1), Color4F(0, 0, 1, 1)};
        // Additive blending over the empty surface adds to zero, so the points keep their own
        // colours.
        renderer()->drawVertexColors(Primitive::Points, points, colors, 2, 6.0f, BlendFunc::ADDITIVE);
        renderer()->popMatrix(MatrixStack::ModelView);
    });
    renderer()->addCommand(&debugDraw);
    renderer()->resetCounters();
    renderNow();
    EXPECT_TRUE(vt::colorNear(pixel(60, 60), Color4B(255, 0, 255, 255)));
    EXPECT_TRUE(vt::colorNear(pixel(45, 60), Color4B(0, 0, 0, 0)));
    EXPECT_TRUE(vt::colorNear(pixel(152, 52), Color4B(0, 255, 0, 255)));
    EXPECT_TRUE(vt::colorNear(pixel(170, 50), Color4B(0, 0, 255, 255)));
    // Each immediate call counts as one batch: the fan with 4 vertices and the points with 2 give
    // 2 batches and 6 vertices.
    EXPECT_EQ(renderer()->getDrawnBatches(), 2u);
    EXPECT_EQ(renderer()->getDrawnVertices(), 6u);
    EXPECT_TRUE(renderer()->getMatrix(MatrixStack::ModelView).isIdentity());
}

} // namespace
