/*
 * Collects draw commands while the scene is visited, then sorts them and merges them into as few
 * GL draws as their order allows. Commands go to the queue on top of the group stack; single
 * world-space quads are copied into staging storage as runs instead. render() walks queue 0, where
 * append and appendStaged gather geometry into batches of one material and flush uploads and draws
 * them. Whatever draws by itself or switches the target must flush first. endQueues then swaps the
 * staging storage, so the next frame can replay quads recorded in this one.
 */
#include "engine/renderer/Renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/base/ProcessReset.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/DrawCallLog.h"
#include "engine/renderer/GLContext.h"
#include "engine/renderer/GLTextureGpu.h"
#include "engine/renderer/GroupCommand.h"
#include "engine/renderer/ProgramCache.h"
#include "engine/renderer/ProgramState.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/ShaderProgram.h"
#include "engine/renderer/Texture.h"
#include "engine/renderer/TrianglesCommand.h"
#include "engine/renderer/VertexTransform.h"

namespace ve {

namespace {
Renderer* g_renderer = nullptr;
constexpr size_t kMaxVertices = 65536;
// Numbers of the staging storage's generations, unique across renderers (0 is never one), so
// that a recording can never be taken for one of another renderer.
uint64_t g_nextStagedGeneration = 0;

// Grows storage that is reused frame after frame; only new capacity is ever initialised.
template <typename T> T* grow(std::vector<T>& storage, size_t& used, size_t count) {
    // At least doubles, so repeated small additions stay cheap: with 100 elements, 90 used and 20
    // wanted, the size becomes 200. The returned pointer holds only until the next call for the
    // same storage, which may move it.
    if (storage.size() < used + count) storage.resize(std::max(used + count, storage.size() * 2));
    T* at = storage.data() + used;
    used += count;
    return at;
}
} // namespace

Renderer* Renderer::getInstance() {
    if (!g_renderer) {
        g_renderer = new Renderer();
        onProcessReset([] {
            delete g_renderer;
            g_renderer = nullptr;
        });
    }
    return g_renderer;
}

bool Renderer::hasInstance() {
    return g_renderer != nullptr;
}

// GL may give a deleted program's number to a new one. If the state record still held the old
// number, it would take the new program for the one in use and skip the switch.
void Renderer::forgetProgram(GLuint program) {
    if (!g_renderer || g_renderer->m_state.getProgram() != program) return;
    g_renderer->m_state.useProgram(0);
}

void Renderer::installForContext() {
    static bool hooked = false;
    if (!hooked) {
        // The flag outlives a process reset, so the hook is added once and has to find the
        // renderer itself when it runs.
        hooked = true;
        // Programs die with their context; the next request makes them again.
        GLContext::addLostHook([] {
            // Asked first so that losing a context does not create a renderer merely to clean it.
            if (Renderer::hasInstance()) {
                Renderer::getInstance()->m_queues.resize(1);
                Renderer::getInstance()->forgetRecordedQuads();
            }
            ProgramCache::getInstance()->removeAll();
            ProgramState::dropShared();
        });
    }
    Texture::setGpu(GLTextureGpu::getInstance());
    // Texture names and programs recorded before were of no context or of another one.
    getInstance()->forgetRecordedQuads();
    getInstance()->ensureBuffers();
}

void Renderer::drawFrame(const FrameGeometry& frame, const std::function<void()>& queueCommands) {
    // A frame started from inside a render is dropped whole; queueCommands is not even called.
    if (m_rendering) return;
    if (!GLContext::isCurrent()) {
        // Nothing can be drawn, but the nodes still prepare their drawing; the queue is
        // dropped by render().
        queueCommands();
        render();
        return;
    }
    ensureBuffers();
    resetCounters();
    const Rect& viewport = frame.viewport;
    m_state.bindFramebuffer(0);
    // glClear obeys the scissor box, so a scissor left on would keep part of the frame from being
    // cleared.
    m_state.setScissorEnabled(false);
    // Everything outside the design area (letterbox bars) is black too.
    m_state.setViewport(GLBox{0, 0, int(frame.frameSize.width), int(frame.frameSize.height)});
    clear(Color4F(0, 0, 0, 1));
    // Back to a single entry, which also discards what unbalanced pushes left behind. The matrix
    // stacks below are reset in the same way.
    m_targetViewports.resize(1);
    m_targetViewports[0] =
        GLBox{int(std::lround(viewport.origin.x)), int(std::lround(viewport.origin.y)),
              int(std::lround(viewport.size.width)), int(std::lround(viewport.size.height))};
    m_state.setViewport(m_targetViewports[0]);
    m_projection.resize(1);
    m_projection[0] = projectionFor(frame.designSize.width, frame.designSize.height);
    m_modelView.resize(1);
    m_modelView[0] = Mat4::IDENTITY;
    queueCommands();
    render();
}

void Renderer::drawNow(const std::function<void()>& queueCommands) {
    if (!queueCommands) return;
    // Outside a render this draws all of the main queue, including commands queued before the
    // call, and ends the queues.
    if (!m_rendering) {
        queueCommands();
        render();
        return;
    }
    // Inside a render: what is batched so far goes first, then the commands' own queue.
    flush();
    // A queue of its own is walked at once. The queue being rendered was already taken out by
    // processQueue, so commands added to it now would not be drawn at this point.
    int queue = createRenderQueue();
    pushGroup(queue);
    queueCommands();
    popGroup();
    processQueue(queue);
    // Draws the last batches before returning, so the caller finds the result in the target.
    flush();
}

// Starts every stack with one entry, because the code reads back() without checking and the pops
// leave the last one in place. Generation numbers are incremented before use, so the first is 1
// and 0 stays free to mean nothing recorded.
Renderer::Renderer()
    : m_stagedGeneration(++g_nextStagedGeneration), m_quadIndices(QuadCommand::sharedIndices(0)) {
    m_queues.emplace_back();
    m_groupStack.push_back(0);
    m_modelView.emplace_back();
    m_projection.emplace_back();
    m_targetViewports.push_back(GLBox{});
    if (GLContext::isCurrent()) {
        m_generation = GLContext::generation();
        m_state.invalidate();
        m_targetViewports.back() = m_state.getViewport();
    }
}

Renderer::~Renderer() {
    // Buffer names are deleted only while their own context lives; in a newer one the same numbers
    // could belong to other buffers.
    if (GLContext::isAlive(m_generation)) {
        if (m_vertexBuffer) glDeleteBuffers(1, &m_vertexBuffer);
        if (m_indexBuffer) glDeleteBuffers(1, &m_indexBuffer);
    }
}

void Renderer::ensureBuffers() {
    if (m_generation != GLContext::generation()) {
        // A new context: names of the old one mean nothing here.
        m_generation = GLContext::generation();
        // Zero makes the check below create new buffers. The state record is invalidated with
        // them, since it describes bindings of the old context.
        m_vertexBuffer = m_indexBuffer = 0;
        m_state.invalidate();
    }
    if (m_vertexBuffer) return;
    glGenBuffers(1, &m_vertexBuffer);
    glGenBuffers(1, &m_indexBuffer);
}

void Renderer::addCommand(RenderCommand* command, int queueId) {
    // Closes the open run, so that a quad queued later cannot join it and be drawn before this
    // command. The raised count makes endQuadRecording reject any recording in progress, since a
    // recording can hold nothing but quads. Both happen for a null command too.
    m_openRun = nullptr;
    ++m_recordingVoids;
    if (!command) return;
    if (queueId < 0 || queueId >= static_cast<int>(m_queues.size())) {
        VE_LOGW("Renderer", "command for unknown queue %d dropped", queueId);
        return;
    }
    m_queues[queueId].push_back(command);
}

void Renderer::StagedQuads::take(const TrianglesCommand& command, size_t first) {
    static_cast<TrianglesCommand&>(*this) = command;
    // Set after the copy, which brought the type of the original command along.
    m_type = Type::StagedQuads;
    // The quads are read from the staging storage only; the command's may be gone by then.
    m_triangles = Triangles{};
    firstVertex = first;
    quads = 1;
}

void Renderer::StagedQuads::take(const StagedQuads& run, size_t first) {
    static_cast<TrianglesCommand&>(*this) = run;
    firstVertex = first;
    // Starts empty: replayQuads adds the number of quads it copies, whereas the form above takes
    // over exactly one.
    quads = 0;
}

bool Renderer::StagedQuads::materialHolds() const {
    // What Sprite::draw checks before it queues last frame's command again; the texture and
    // the program state are kept alive by the nodes that queued them, which would have marked
    // their recordings changed before letting them go.
    if (!m_state || programName(m_state) != m_materialProgram ||
        m_state->hasOwnValues() != m_materialOwnValues)
        return false;
    return m_sourceTexture ? m_sourceTexture->getName() == m_textureName : m_textureName == 0;
}

Renderer::StagedQuads* Renderer::newRun() {
    // Runs are held by pointer, so those already queued stay where they are when the vector grows.
    // Objects of earlier frames are used again, which is why take has to set every field.
    if (m_runsUsed == m_runs.size()) m_runs.push_back(std::make_unique<StagedQuads>());
    return m_runs[m_runsUsed++].get();
}

QuadRecording Renderer::endQuadRecording(const RecordingStart& start) const {
    QuadRecording recording;
    // An empty recording, generation 0, is returned when something other than staged quads was
    // queued since the start or the generation changed. The caller then has nothing to replay and
    // must visit the subtree.
    if (start.voids != m_recordingVoids || start.generation != m_stagedGeneration || !canRecordQuads())
        return recording;
    recording.generation = start.generation;
    recording.firstVertex = static_cast<uint32_t>(start.firstVertex);
    // The range is whatever was staged since the start: from vertex 40 to a count of 52 gives 12
    // vertices, or three quads.
    recording.vertexCount = static_cast<uint32_t>(m_stagedCount - start.firstVertex);
    recording.firstRun = static_cast<uint32_t>(start.firstRun);
    recording.runCount = static_cast<uint32_t>(m_runsUsed - start.firstRun);
    return recording;
}

bool Renderer::replayQuads(QuadRecording& recording) {
    // Only the generation just before this one can be replayed, as the storage of older ones has
    // been handed on for reuse.
    if (recording.generation == 0 || recording.generation != m_previousGeneration || !canRecordQuads())
        return false;
    const size_t firstRun = recording.firstRun, endRun = firstRun + recording.runCount;
    const size_t firstVertex = recording.firstVertex, endVertex = firstVertex + recording.vertexCount;
    if (endRun > m_previousRunsUsed || endVertex > m_previousStagedCount) return false;
    // All runs are checked before any quad is copied, so a false result leaves nothing half queued
    // and the caller can draw the subtree in the usual way.
    for (size_t r = firstRun; r < endRun; ++r)
        if (!m_previousRuns[r]->materialHolds()) return false;
    const RecordingStart start = beginQuadRecording();
    std::vector<RenderCommand*>& queue = m_queues[0];
    for (size_t r = firstRun; r < endRun; ++r) {
        // Each run began inside the recording (beginQuadRecording); the last may have gone on
        // with quads queued after it.
        const StagedQuads& from = *m_previousRuns[r];
        // Cuts off quads that joined the last run after the recording ended. A run of 10 quads
        // from vertex 100 ends at 140; if the recording ends at 120, 20 vertices, five quads, are
        // copied.
        const size_t end = std::min(from.firstVertex + from.quads * 4, endVertex);
        if (end <= from.firstVertex) continue;
        const size_t count = end - from.firstVertex;
        // Joining the open run where possible keeps neighbouring subtrees of one material together
        // in a single queue entry.
        if (!joinsOpenRun(&from)) {
            StagedQuads* run = newRun();
            run->take(from, m_stagedCount);
            queue.push_back(run);
            m_openRun = run;
        }
        // The source is the previous generation's vector, a different one from m_staged, so
        // growing the target cannot move the data being read.
        std::memcpy(grow(m_staged, m_stagedCount, count), m_previousStaged.data() + from.firstVertex,
                    count * sizeof(V3F_C4B_T2F));
        m_openRun->quads += count / 4;
    }
    m_replayedQuads += recording.vertexCount / 4;
    // The caller's recording now describes the copy in this generation, so the following frame can
    // replay it in turn.
    recording = endQuadRecording(start);
    return true;
}

void Renderer::forgetRecordedQuads() {
    // Recordings of this generation so far carry the old number and match nothing any more.
    m_stagedGeneration = ++g_nextStagedGeneration;
    // With 0 here no recording of the generation before matches either. Quads staged so far stay
    // queued and are still drawn.
    m_previousGeneration = 0;
}

void Renderer::openRun(TrianglesCommand* command) {
    if (joinsOpenRun(command)) {
        // Only the staging storage was full.
        std::memcpy(grow(m_staged, m_stagedCount, 4), command->getTriangles().vertices, 4 * sizeof(V3F_C4B_T2F));
        ++m_openRun->quads;
        return;
    }
    const int queue = m_groupStack.back();
    // Anything but a single world-space quad takes the ordinary path, as does a quad for an
    // unknown queue, which addCommand reports and drops.
    if (!command || !command->isOneWorldQuad() || queue < 0 || queue >= static_cast<int>(m_queues.size())) {
        addCommand(command);
        return;
    }
    StagedQuads* run = newRun();
    // The start is read before grow moves the counter: with 40 vertices staged the run begins at
    // 40 and the count becomes 44.
    run->take(*command, m_stagedCount);
    std::memcpy(grow(m_staged, m_stagedCount, 4), command->getTriangles().vertices, 4 * sizeof(V3F_C4B_T2F));
    m_queues[static_cast<size_t>(queue)].push_back(run);
    m_openRun = run;
}

void Renderer::removeCommand(RenderCommand* command) {
    m_openRun = nullptr;
    ++m_recordingVoids;
    // Looks for the command's own pointer in every queue. A quad already copied into a run is not
    // found this way, because the queue holds the run instead.
    for (auto& queue : m_queues) queue.erase(std::remove(queue.begin(), queue.end(), command), queue.end());
}

int Renderer::createRenderQueue() {
    m_queues.emplace_back();
    // The id is the queue's index, so the first one made in a frame is 1. It stays valid until
    // endQueues cuts the list back to the main queue.
    return static_cast<int>(m_queues.size()) - 1;
}

void Renderer::pushGroup(int queueId) {
    // Quads queued from here on belong to another queue and must not join a run of the one before.
    m_openRun = nullptr;
    ++m_recordingVoids;
    m_groupStack.push_back(queueId);
}

void Renderer::popGroup() {
    m_openRun = nullptr;
    ++m_recordingVoids;
    // The bottom entry, the main queue, stays even when pops outnumber pushes.
    if (m_groupStack.size() > 1) m_groupStack.pop_back();
}

size_t Renderer::getQueuedCommandCount() const {
    size_t count = 0;
    // A run counts as its quads, so 12 sprites merged into one run still count as 12 commands.
    for (auto& queue : m_queues)
        for (const RenderCommand* command : queue)
            count += command->getType() == RenderCommand::Type::StagedQuads
                         ? static_cast<const StagedQuads*>(command)->quads
                         : 1;
    return count;
}

void Renderer::endQueues() {
    for (auto& queue : m_queues) queue.clear();
    m_queues.resize(1);
    // Groups left open by a caller that forgot end() cannot outlive their queues.
    m_groupStack.resize(1);
    // The run it points to is about to move to the previous generation, which must not receive new
    // quads.
    m_openRun = nullptr;
    // This generation becomes the previous one, and the one before makes room for the next.
    m_staged.swap(m_previousStaged);
    m_runs.swap(m_previousRuns);
    m_previousStagedCount = m_stagedCount;
    m_previousRunsUsed = m_runsUsed;
    m_previousGeneration = m_stagedGeneration;
    m_stagedGeneration = ++g_nextStagedGeneration;
    // Only the counters go back; the swapped-in vectors keep their size, and grow and newRun write
    // over the old contents.
    m_stagedCount = 0;
    m_runsUsed = 0;
}

void Renderer::render() {
    if (m_rendering) {
        VE_LOGW("Renderer", "render() called while rendering; ignored");
        return;
    }
    if (!GLContext::isCurrent()) {
        // Nothing can be drawn (the none view): drop the frame's commands.
        endQueues();
        ++m_renderCount;
        return;
    }
    ensureBuffers();
    // Set for the whole walk, so that drawNow called from a custom command takes its nested path
    // and a nested render() is refused.
    m_rendering = true;
    processQueue(0);
    flush();
    m_rendering = false;
    ++m_renderCount;
    // Comes after the last flush because the batches still point at the queued commands and runs
    // until then.
    endQueues();
}

void Renderer::processQueue(int queueId) {
    if (queueId < 0 || queueId >= static_cast<int>(m_queues.size())) return;
    // Copy: a group's `before` may queue nothing here, but a custom command could add
    // commands for the next frame to the main queue while we walk it.
    std::vector<RenderCommand*> commands;
    // Taking the queue out also guards against createRenderQueue being called during the walk,
    // which may move all the queues. They are looked up by index again afterwards.
    commands.swap(m_queues[queueId]);
    // Equal z-orders compare as not less, and the stable sort keeps them as added: 0, 5, 0 becomes
    // the two zeros in their first order, then 5.
    auto byZ = [](const RenderCommand* a, const RenderCommand* b) {
        return a->getGlobalZOrder() < b->getGlobalZOrder();
    };
    // Most frames draw everything at one global z: nothing to sort, and no buffer to make.
    if (!std::is_sorted(commands.begin(), commands.end(), byZ))
        std::stable_sort(commands.begin(), commands.end(), byZ);
    for (RenderCommand* command : commands) {
        switch (command->getType()) {
        case RenderCommand::Type::Triangles:
            append(static_cast<TrianglesCommand*>(command));
            break;
        case RenderCommand::Type::StagedQuads:
            appendStaged(static_cast<const StagedQuads*>(command));
            break;
        case RenderCommand::Type::Custom:
            // Custom code issues GL calls at once, so everything batched earlier must be drawn
            // first to end up beneath it.
            flush();
            if (m_drawCallLog) ++m_drawCallLog->customCommands;
            static_cast<CustomCommand*>(command)->execute();
            break;
        case RenderCommand::Type::Group:
            // The batches collected so far belong to the current target and have to be drawn
            // before the group's `before` switches it.
            flush();
            if (m_drawCallLog) ++m_drawCallLog->groupCommands;
            processGroup(static_cast<GroupCommand*>(command));
            break;
        }
    }
    // Hand the storage back so next frame's queue does not grow from nothing again.
    if (m_queues[queueId].empty()) {
        // Clearing keeps the capacity, which the swap then gives back to the queue.
        commands.clear();
        m_queues[queueId].swap(commands);
    }
}

void Renderer::processGroup(GroupCommand* group) {
    if (group->before) group->before();
    processQueue(group->getRenderQueueID());
    // Draws the group's remaining batches while its target is still bound; after `after` they
    // would land in the outer one.
    flush();
    if (group->after) group->after();
}

void Renderer::append(TrianglesCommand* command) {
    const auto& tri = command->getTriangles();
    // Most commands are one quad in world space joining the batch before (a crowd of sprites):
    // the same result as below, without the checks that cannot fail for it.
    if (tri.vertexCount == 4 && tri.indexCount == 6 && tri.indices == m_quadIndices && tri.vertices &&
        command->isInWorldSpace() && !m_batches.empty() && m_batches.back().material == command->getMaterialID() &&
        m_vertexCount + 4 <= std::min(kMaxVertices, m_vertices.size()) && m_indexCount + 6 <= m_indices.size() &&
        command->getProgramState()) {
        // The condition has made sure that both vectors already have room, so this path writes
        // without growing them.
        std::memcpy(m_vertices.data() + m_vertexCount, tri.vertices, 4 * sizeof(V3F_C4B_T2F));
        // Shifts the pattern to the place of the quad in the batch buffer: with 8 vertices before
        // it the indices are 8, 9, 10, 11, 10, 9.
        QuadCommand::writeIndices(static_cast<uint16_t>(m_vertexCount), 1, m_indices.data() + m_indexCount);
        m_vertexCount += 4;
        m_indexCount += 6;
        Batch& batch = m_batches.back();
        batch.indexCount += 6;
        batch.vertexCount += 4;
        return;
    }
    if (!tri.vertices || !tri.indices || tri.vertexCount == 0 || tri.indexCount == 0) return;
    if (!command->getProgramState()) return;
    if (tri.vertexCount > kMaxVertices) {
        VE_LOGW("Renderer", "triangles command with %u vertices dropped", tri.vertexCount);
        return;
    }
    // All batches of one flush share a vertex buffer addressed by 16-bit indices. With 65530
    // vertices held, a command of 8 would pass 65536, so the buffer is drawn and started anew.
    if (m_vertexCount + tri.vertexCount > kMaxVertices) flush();

    // Read after the possible flush, which sets the count back to 0. At least one vertex still
    // fits, so the value is at most 65535.
    const auto base = static_cast<uint16_t>(m_vertexCount);
    // Only the last batch is compared, which keeps the drawing order: materials A, B, A make three
    // batches, not two.
    if (m_batches.empty() || m_batches.back().material != command->getMaterialID()) {
        Batch batch;
        // flush reads the program state, texture name and blending from this command, so it must
        // stay alive until then.
        batch.first = command;
        batch.material = command->getMaterialID();
        batch.indexStart = static_cast<unsigned int>(m_indexCount);
        m_batches.push_back(batch);
    }
    V3F_C4B_T2F* vertices = grow(m_vertices, m_vertexCount, tri.vertexCount);
    if (command->isInWorldSpace())
        std::copy_n(tri.vertices, tri.vertexCount, vertices);
    else
        transformVertices(command->getModelView(), tri.vertices, tri.vertexCount, vertices);
    uint16_t* indices = grow(m_indices, m_indexCount, tri.indexCount);
    if (tri.indices == m_quadIndices && tri.indexCount % 6 == 0) {
        // Quads (sprites, labels, particles): the shared table's pattern, nothing to read.
        QuadCommand::writeIndices(base, tri.indexCount / 6, indices);
    } else {
        const uint16_t* from = tri.indices;
        // Moves each index to where the command's vertices were put: with a base of 100, index 3
        // becomes 103.
        for (unsigned int i = 0; i < tri.indexCount; ++i) indices[i] = static_cast<uint16_t>(base + from[i]);
    }
    m_batches.back().indexCount += tri.indexCount;
    m_batches.back().vertexCount += tri.vertexCount;
}

void Renderer::appendStaged(const StagedQuads* run) {
    // As the run's quads would be appended one by one: into the batch before when the
    // material is its, with a flush where the next quad would pass the 16-bit index limit.
    const V3F_C4B_T2F* from = m_staged.data() + run->firstVertex;
    size_t remaining = run->quads;
    while (remaining > 0) {
        // Makes sure at least one quad fits, so the count taken below is never 0 and the loop
        // moves on. A flush also empties the batches, and the next check opens a new one for the
        // same run.
        if (m_vertexCount + 4 > kMaxVertices) flush();
        if (m_batches.empty() || m_batches.back().material != run->getMaterialID()) {
            Batch batch;
            batch.first = const_cast<StagedQuads*>(run);
            batch.material = run->getMaterialID();
            batch.indexStart = static_cast<unsigned int>(m_indexCount);
            m_batches.push_back(batch);
        }
        // Takes as many quads as the buffer still holds. With 65530 vertices used, 6 are left,
        // which is one quad; the rest of the run follows after a flush.
        const size_t quads = std::min(remaining, (kMaxVertices - m_vertexCount) / 4);
        const auto base = static_cast<uint16_t>(m_vertexCount);
        std::memcpy(grow(m_vertices, m_vertexCount, quads * 4), from, quads * 4 * sizeof(V3F_C4B_T2F));
        uint16_t* indices = grow(m_indices, m_indexCount, quads * 6);
        if (base == 0)
            std::memcpy(indices, m_quadIndices, quads * 6 * sizeof(uint16_t)); // the table itself
        else
            QuadCommand::writeIndices(base, quads, indices);
        Batch& batch = m_batches.back();
        batch.indexCount += static_cast<unsigned int>(quads * 6);
        batch.vertexCount += static_cast<unsigned int>(quads * 4);
        from += quads * 4;
        remaining -= quads;
    }
}

void Renderer::flush() {
    if (m_batches.empty()) return;
    m_state.bindArrayBuffer(m_vertexBuffer);
    // Sends the vertices of all batches at once; each draw below then picks its own part through
    // its index range.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vertexCount * sizeof(V3F_C4B_T2F)),
                 m_vertices.data(), GL_STREAM_DRAW);
    m_state.bindElementBuffer(m_indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_indexCount * sizeof(uint16_t)),
                 m_indices.data(), GL_STREAM_DRAW);
    m_state.enableVertexAttributes((1u << ShaderProgram::kPosition) | (1u << ShaderProgram::kColor) |
                                   (1u << ShaderProgram::kTexCoord));
    const auto stride = static_cast<GLsizei>(sizeof(V3F_C4B_T2F));
    // With an array buffer bound, the last argument is an offset into that buffer, so the binding
    // above has to come first.
    glVertexAttribPointer(ShaderProgram::kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(V3F_C4B_T2F, position)));
    // GL_TRUE scales the colour bytes to the range 0 to 1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(ShaderProgram::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(V3F_C4B_T2F, color)));
    glVertexAttribPointer(ShaderProgram::kTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(V3F_C4B_T2F, texCoord)));

    const Mat4& projection = getProjection();
    DrawCallLog::Flush* logged = m_drawCallLog ? logFlush() : nullptr;
    for (const Batch& batch : m_batches) {
        TrianglesCommand* command = batch.first;
        // The vertices are in world space already.
        command->getProgramState()->apply(projection, Mat4::IDENTITY);
        // Follows apply because the state's own values may bind textures too; the batch's texture
        // has to be the last on unit 0.
        m_state.bindTexture(0, command->getTextureName());
        m_state.setBlendFunc(command->getBlendFunc().src, command->getBlendFunc().dst);
        // The offset is in bytes: a batch starting at index 12 begins at byte 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(batch.indexStart * sizeof(uint16_t)));
        if (logged) logDraw(*logged, batch, projection);
        ++m_drawnBatches;
        m_drawnVertices += batch.vertexCount;
    }
    m_batches.clear();
    m_vertexCount = 0;
    m_indexCount = 0;
}

DrawCallLog::Flush* Renderer::logFlush() {
    m_drawCallLog->flushes.emplace_back();
    // The reference and the pointer returned hold until another flush is added to the log, which
    // is long enough for the loop that uses them.
    DrawCallLog::Flush& f = m_drawCallLog->flushes.back();
    f.framebuffer = m_state.getFramebuffer();
    f.viewport = m_state.getViewport();
    // Copied, because the batch buffers are overwritten by the next flush.
    f.vertices.assign(m_vertices.begin(), m_vertices.begin() + long(m_vertexCount));
    f.indices.assign(m_indices.begin(), m_indices.begin() + long(m_indexCount));
    return &f;
}

void Renderer::logDraw(DrawCallLog::Flush& flush, const Batch& batch, const Mat4& projection) {
    DrawCallLog::Draw d;
    ProgramState* state = batch.first->getProgramState();
    d.program = state->getProgram()->getProgram();
    std::copy_n(projection.m, 16, d.projection);
    d.texture = batch.first->getTextureName();
    // Blending and scissor come from the state record, so this has to run after flush has set them
    // for the batch and before the next batch changes them.
    d.blendSrc = m_state.getBlendSrc();
    d.blendDst = m_state.getBlendDst();
    d.blendEquation = m_state.getBlendEquation();
    d.scissor = m_state.isScissorEnabled();
    d.scissorBox = m_state.getScissorBox();
    d.indexStart = batch.indexStart;
    d.indexCount = batch.indexCount;
    d.ownValues = state->hasOwnValues();
    flush.draws.push_back(d);
}

void Renderer::clear(const Color4F& color) {
    if (!GLContext::isCurrent()) return;
    glClearColor(color.r, color.g, color.b, color.a);
    glClearDepthf(1.0f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void Renderer::pushMatrix(MatrixStack stack) {
    auto& s = stack == MatrixStack::ModelView ? m_modelView : m_projection;
    // Copies the top matrix, so later multiplications build on the outer one and a pop brings that
    // back unchanged.
    s.push_back(s.back());
}

void Renderer::popMatrix(MatrixStack stack) {
    auto& s = stack == MatrixStack::ModelView ? m_modelView : m_projection;
    if (s.size() > 1) s.pop_back();
}

void Renderer::loadMatrix(MatrixStack stack, const Mat4& matrix) {
    auto& s = stack == MatrixStack::ModelView ? m_modelView : m_projection;
    s.back() = matrix;
}

void Renderer::multiplyMatrix(MatrixStack stack, const Mat4& matrix) {
    auto& s = stack == MatrixStack::ModelView ? m_modelView : m_projection;
    s.back() = s.back() * matrix;
}

const Mat4& Renderer::getMatrix(MatrixStack stack) const {
    return stack == MatrixStack::ModelView ? m_modelView.back() : m_projection.back();
}

Mat4 Renderer::projectionFor(float width, float height) {
    // The origin is at the bottom left and one unit is one design point: for 800 × 600, the point
    // (400, 300) falls in the centre.
    return Mat4::orthographic(0.0f, width, 0.0f, height, -1024.0f, 1024.0f);
}

void Renderer::pushTargetViewport(const GLBox& viewport) {
    m_targetViewports.push_back(viewport);
    m_state.setViewport(viewport);
}

void Renderer::popTargetViewport() {
    if (m_targetViewports.size() > 1) m_targetViewports.pop_back();
    // Applies the viewport that is now on top, so leaving a render target brings back that of the
    // target outside it.
    m_state.setViewport(m_targetViewports.back());
}

void Renderer::resetViewport() {
    m_state.setViewport(m_targetViewports.back());
}

void Renderer::setScissorInFramePixels(int x, int y, int width, int height) {
    // Passed on unchanged, so x and y count from the bottom left as GL expects. This sets only the
    // box; switching the scissor test on is a separate step.
    m_state.setScissorBox(GLBox{x, y, width, height});
}

void Renderer::resetCounters() {
    m_drawnBatches = 0;
    m_drawnVertices = 0;
}

ShaderProgram* Renderer::prepareImmediate(const char* programName, unsigned int count, float pointSize,
                                          const BlendFunc& blend) {
    if (count == 0 || !GLContext::isCurrent()) return nullptr;
    ShaderProgram* program = ProgramCache::getInstance()->getProgram(programName);
    if (!program) return nullptr;
    ensureBuffers();
    // Batches queued before must not land after this draw.
    flush();
    // Program, uniforms and blending are set after the flush, which changes them for its own
    // batches.
    program->use();
    program->setBuiltinUniforms(getProjection().m, getMatrix(MatrixStack::ModelView).m);
    program->setUniformFloat(program->getUniformLocation("u_pointSize"), pointSize);
    m_state.setBlendFunc(blend.src, blend.dst);
    // Client-side arrays: no buffer bound.
    m_state.bindArrayBuffer(0);
    m_state.bindElementBuffer(0);
    return program;
}

void Renderer::drawUniformColor(Primitive mode, const Vec2* points, unsigned int count, const Color4F& color,
                                float pointSize, const BlendFunc& blend) {
    if (!points) return;
    ShaderProgram* program = prepareImmediate("PositionUColor", count, pointSize, blend);
    if (!program) return;
    program->setUniformVec4(program->getUniformLocation("u_color"), color.r, color.g, color.b, color.a);
    m_state.enableVertexAttributes(1u << ShaderProgram::kPosition);
    // GL reads the points directly from the caller's memory during glDrawArrays, so they need to
    // live only until this method returns. The shader's missing z and w are filled in as 0 and 1.
    glVertexAttribPointer(ShaderProgram::kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vec2), points);
    glDrawArrays(static_cast<GLenum>(mode), 0, static_cast<GLsizei>(count));
    ++m_drawnBatches;
    m_drawnVertices += count;
}

void Renderer::drawVertexColors(Primitive mode, const Vec2* points, const Color4F* colors, unsigned int count,
                                float pointSize, const BlendFunc& blend) {
    if (!points || !colors) return;
    ShaderProgram* program = prepareImmediate("PositionColor", count, pointSize, blend);
    if (!program) return;
    m_state.enableVertexAttributes((1u << ShaderProgram::kPosition) | (1u << ShaderProgram::kColor));
    glVertexAttribPointer(ShaderProgram::kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vec2), points);
    // Float colours go through as they are, with no scaling. Both arrays must hold at least
    // `count` entries.
    glVertexAttribPointer(ShaderProgram::kColor, 4, GL_FLOAT, GL_FALSE, sizeof(Color4F), colors);
    glDrawArrays(static_cast<GLenum>(mode), 0, static_cast<GLsizei>(count));
    ++m_drawnBatches;
    m_drawnVertices += count;
}

std::vector<uint8_t> Renderer::readPixels(int x, int y, int width, int height) {
    std::vector<uint8_t> pixels;
    if (width <= 0 || height <= 0 || !GLContext::isCurrent()) return pixels;
    // Batches still waiting belong in the picture and have to be drawn before it is read.
    flush();
    pixels.resize(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL reads bottom row first; callers want rows top first.
    size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> line(row);
    // Swaps rows from the outside in through one spare line. With a height of 5, rows 0 and 4
    // change places, then 1 and 3, and row 2 stays.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        std::copy_n(&pixels[top * row], row, line.data());
        std::copy_n(&pixels[bottom * row], row, &pixels[top * row]);
        std::copy_n(line.data(), row, &pixels[bottom * row]);
    }
    return pixels;
}

} // namespace ve
