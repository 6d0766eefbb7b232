// The renderer: owns all GL state and draws what the scene's visit queued. Commands are
// sorted by global z-order (stable, so submission order holds within one value), quads
// and triangles that share texture, program state and blend function become one draw
// call, custom commands run their function in place, and group commands draw their own
// queue (the contents of a render texture) at their place.
//
// Coordinates: the projection on top of the projection stack maps world space (design
// points on screen, pixels inside a render texture) to clip space. Batched vertices are
// moved into world space on the CPU before they are drawn.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/BlendFunc.h"
#include "engine/base/Color.h"
#include "engine/base/Mat4.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/renderer/DrawCallLog.h"
#include "engine/renderer/FrameGeometry.h"
#include "engine/renderer/GLState.h"
#include "engine/renderer/QuadRecording.h"
#include "engine/renderer/TrianglesCommand.h"
#include "engine/renderer/Vertex.h"

namespace ve {

// What a run of points makes when drawn at once (the library's numbers).
enum class Primitive : unsigned int {
    Points = 0,
    Lines = 1,
    LineLoop = 2,
    LineStrip = 3,
    Triangles = 4,
    TriangleStrip = 5,
    TriangleFan = 6,
};

class GroupCommand;
class RenderCommand;
class ShaderProgram;

enum class MatrixStack { ModelView, Projection };

class Renderer {
public:
    static Renderer* getInstance();
    static bool hasInstance();
    // A program is going away: forget it in the state cache.
    static void forgetProgram(unsigned int program);
    // Installs texture uploads with the textures and makes the buffers (called when a GL
    // context is ready; views do it through GLContext).
    static void installForContext();

    GLState& getState() { return m_state; }

    // Queues a command on the current queue (the innermost open group, else the main one).
    // Here: every drawn node calls it once a frame.
    void addCommand(RenderCommand* command) {
        const int queue = m_groupStack.back();
        m_openRun = nullptr;
        ++m_recordingVoids;
        if (command && queue >= 0 && queue < static_cast<int>(m_queues.size()))
            m_queues[static_cast<size_t>(queue)].push_back(command);
        else
            addCommand(command, queue);
    }
    void addCommand(RenderCommand* command, int queueId);
    // Queues a command of one quad in world space (a sprite's) as addCommand does, except
    // that its vertices are copied now instead of read when the queue is drawn: quads
    // queued one after the other with one material and global z are kept as one run in the
    // queue, which the batching copies at once (and which removeCommand cannot take out:
    // the queue no longer refers to the command). Any other command goes to addCommand.
    void addWorldQuadCommand(TrianglesCommand* command) {
        if (joinsOpenRun(command) && m_stagedCount + 4 <= m_staged.size()) {
            std::memcpy(m_staged.data() + m_stagedCount, command->getTriangles().vertices, 4 * sizeof(V3F_C4B_T2F));
            m_stagedCount += 4;
            ++m_openRun->quads;
            return;
        }
        openRun(command);
    }

    // Retained quads. The staging storage (where addWorldQuadCommand copies quads) starts a new
    // generation whenever the queues are emptied, and the previous generation is kept until the
    // next one starts. A node records where its subtree's quads went (begin and end around its
    // visit); in the next generation, if nothing in the subtree changed and it sits under the
    // same transform, it hands the renderer that recording instead of being visited, and the
    // quads are queued again, in their order, with their materials and through the same
    // joining as addWorldQuadCommand, so batches and draw order are those of a visit.
    // Recording and replay happen only in the frame's main queue; a recording is void when
    // anything but world quads was queued, or a group opened or closed, meanwhile.
    struct RecordingStart {
        uint64_t generation = 0;
        size_t firstVertex = 0;
        size_t firstRun = 0;
        uint64_t voids = 0;
    };
    bool canRecordQuads() const { return m_groupStack.size() == 1 && m_groupStack.back() == 0; }
    // Quads queued from now on start a run of their own (which draws as if they had joined
    // the one before: runs of one material merge into one batch).
    RecordingStart beginQuadRecording() {
        m_openRun = nullptr;
        return RecordingStart{m_stagedGeneration, m_stagedCount, m_runsUsed, m_recordingVoids};
    }
    // What was queued since `start`; an empty recording (generation 0) when it is void.
    QuadRecording endQuadRecording(const RecordingStart& start) const;
    // Queues a recording of the previous generation again and records it anew; false (and
    // nothing queued) when it cannot be used: of another generation, outside the main queue,
    // or a texture name or program state that no longer draws what it drew.
    bool replayQuads(QuadRecording& recording);
    // Anything but world quads was queued (a node that may draw otherwise is visited).
    void voidQuadRecordings() { ++m_recordingVoids; }
    // Quads queued again from recordings, since the renderer was made.
    uint64_t getReplayedQuadCount() const { return m_replayedQuads; }

    // A new queue for a group command; queues live until the next render().
    int createRenderQueue();
    // Commands added between push and pop go to the group's queue.
    void pushGroup(int queueId);
    void popGroup();
    int getCurrentQueue() const { return m_groupStack.back(); }
    // Takes a queued command out again (its owner is going away before the queue is drawn).
    void removeCommand(RenderCommand* command);
    size_t getQueuedCommandCount() const;

    // Draws everything queued, now, and empties the queues. Called at the end of every
    // frame and by anything that needs pixels at once (screen capture).
    void render();
    bool isRendering() const { return m_rendering; }
    // How many times render() has finished; commands queued before a change are drawn.
    uint64_t getRenderCount() const { return m_renderCount; }

    // Clears colour, depth and stencil of the bound target.
    void clear(const Color4F& color);

    // Draws a frame to the screen: clears, sets the frame's viewport and the design-size
    // projection, lets queueCommands queue the frame (the scene's visit) and renders.
    // Drawing counters restart per frame. Without a current context the commands are
    // still queued, then dropped.
    void drawFrame(const FrameGeometry& frame, const std::function<void()>& queueCommands);
    // Lets queueCommands queue into a queue of its own and draws that queue at once: a
    // custom command (a debug draw's texts) can draw nodes at its own place in the order.
    // Outside a render it renders everything queued, these commands last.
    void drawNow(const std::function<void()>& queueCommands);

    void pushMatrix(MatrixStack stack);
    void popMatrix(MatrixStack stack);
    void loadMatrix(MatrixStack stack, const Mat4& matrix);
    void multiplyMatrix(MatrixStack stack, const Mat4& matrix);
    const Mat4& getMatrix(MatrixStack stack) const;
    const Mat4& getProjection() const { return getMatrix(MatrixStack::Projection); }
    // An orthographic projection of a w × h world with the origin at the bottom left.
    static Mat4 projectionFor(float width, float height);

    // The viewport of the current target (the director's viewport on screen, the whole
    // texture in a render texture). resetViewport() puts it back after a custom command
    // changed it.
    void pushTargetViewport(const GLBox& viewport);
    void popTargetViewport();
    GLBox getTargetViewport() const { return m_targetViewports.back(); }
    void resetViewport();

    // Scissor in pixels of the current target (frame pixels on screen).
    bool isScissorEnabled() const { return m_state.isScissorEnabled(); }
    GLBox getScissorBox() const { return m_state.getScissorBox(); }
    void setScissorEnabled(bool on) { m_state.setScissorEnabled(on); }
    void setScissorInFramePixels(int x, int y, int width, int height);

    // Statistics since resetCounters() (drawFrame resets them at the start of a frame).
    unsigned int getDrawnBatches() const { return m_drawnBatches; }
    unsigned int getDrawnVertices() const { return m_drawnVertices; }
    void addDrawnBatches(unsigned int count) { m_drawnBatches += count; }
    void addDrawnVertices(unsigned int count) { m_drawnVertices += count; }
    void resetCounters();

    // Immediate drawing for custom commands (debug drawing, canvases): 2D points in the
    // space of the model-view on top of the stack, with the uniform-colour or the
    // vertex-colour program (straight alpha colours, blended with `blend`). Each call
    // counts as one draw call of `count` vertices.
    void drawUniformColor(Primitive mode, const Vec2* points, unsigned int count, const Color4F& color,
                          float pointSize = 1.0f,
                          const BlendFunc& blend = BlendFunc::ALPHA_NON_PREMULTIPLIED);
    void drawVertexColors(Primitive mode, const Vec2* points, const Color4F* colors, unsigned int count,
                          float pointSize = 1.0f,
                          const BlendFunc& blend = BlendFunc::ALPHA_NON_PREMULTIPLIED);

    // From now on every batched draw call is added to the log too (null: none).
    void setDrawCallLog(DrawCallLog* log) { m_drawCallLog = log; }

    // RGBA8 pixels of a rectangle of the bound target, rows top first.
    std::vector<uint8_t> readPixels(int x, int y, int width, int height);

    ~Renderer();

private:
    // Quads copied when queued (addWorldQuadCommand), drawn as the command they were queued
    // with: its material, texture, program state, blend and global z, and where the quads
    // are in m_staged.
    class StagedQuads : public TrianglesCommand {
    public:
        StagedQuads() : TrianglesCommand(Type::StagedQuads) {}
        void take(const TrianglesCommand& command, size_t first);
        // The same material as another run (of this generation or the last), new quads at first.
        void take(const StagedQuads& run, size_t first);
        // Its texture name and program state still make the material it was queued with.
        bool materialHolds() const;
        size_t firstVertex = 0;
        size_t quads = 0;
    };

    Renderer();
    void ensureBuffers();
    void processQueue(int queueId);
    void processGroup(GroupCommand* group);
    void append(TrianglesCommand* command);
    void appendStaged(const StagedQuads* run);
    bool joinsOpenRun(const TrianglesCommand* command) const {
        const StagedQuads* run = m_openRun;
        if (!run || !command) return false;
        return run->getMaterialID() == command->getMaterialID() &&
               run->getGlobalZOrder() == command->getGlobalZOrder() && command->isOneWorldQuad();
    }
    void openRun(TrianglesCommand* command);
    StagedQuads* newRun();
    // Empties the queues and starts a new generation of the staging storage after a render.
    void endQueues();
    // No recording made so far can be used (the GL context changed).
    void forgetRecordedQuads();
    void flush();
    ShaderProgram* prepareImmediate(const char* programName, unsigned int count, float pointSize,
                                    const BlendFunc& blend);

    struct Batch {
        TrianglesCommand* first = nullptr;
        uint64_t material = 0;
        unsigned int indexStart = 0;
        unsigned int indexCount = 0;
        unsigned int vertexCount = 0;
    };
    DrawCallLog::Flush* logFlush();
    void logDraw(DrawCallLog::Flush& flush, const Batch& batch, const Mat4& projection);

    // The run the next quad may join: the last command queued on the current queue.
    StagedQuads* m_openRun = nullptr;
    std::vector<V3F_C4B_T2F> m_staged;
    size_t m_stagedCount = 0;
    // Runs of this generation are the first m_runsUsed; kept (and their addresses) across frames.
    std::vector<std::unique_ptr<StagedQuads>> m_runs;
    size_t m_runsUsed = 0;
    // The generation before, as it was when it ended (0: none usable).
    std::vector<V3F_C4B_T2F> m_previousStaged;
    size_t m_previousStagedCount = 0;
    std::vector<std::unique_ptr<StagedQuads>> m_previousRuns;
    size_t m_previousRunsUsed = 0;
    uint64_t m_stagedGeneration = 0;
    uint64_t m_previousGeneration = 0;
    // Counts what voids the recordings open at the time.
    uint64_t m_recordingVoids = 0;
    uint64_t m_replayedQuads = 0;

    GLState m_state;
    std::vector<std::vector<RenderCommand*>> m_queues;
    std::vector<int> m_groupStack;
    std::vector<Mat4> m_modelView;
    std::vector<Mat4> m_projection;
    std::vector<GLBox> m_targetViewports;

    // Storage kept across frames; the first m_vertexCount / m_indexCount entries are queued.
    std::vector<V3F_C4B_T2F> m_vertices;
    std::vector<uint16_t> m_indices;
    size_t m_vertexCount = 0;
    size_t m_indexCount = 0;
    std::vector<Batch> m_batches;
    // QuadCommand's shared index table: commands that use it get the pattern written.
    const uint16_t* m_quadIndices = nullptr;
    unsigned int m_vertexBuffer = 0;
    unsigned int m_indexBuffer = 0;
    uint32_t m_generation = 0;

    DrawCallLog* m_drawCallLog = nullptr;
    bool m_rendering = false;
    uint64_t m_renderCount = 0;
    unsigned int m_drawnBatches = 0;
    unsigned int m_drawnVertices = 0;
};

} // namespace ve
