// Renderer benchmarks on the headless surface (1363 × 768), each reporting a ratio measured
// in one run:
//   - 100 and 1000 sprites of one texture through the renderer ÷ the same quads drawn by a
//     plain GL loop in one draw call (the best the driver can do), timed up to the last GL
//     call (the CPU's submission) and up to the end of glFinish (the whole frame); the same
//     with a tenth of the sprites moving every frame (the grid is then visited, not handed
//     on from last frame: the cost of a scene that does not stand still);
//   - 1000 sprites of alternating textures ÷ the same sprites of one texture;
//   - the CPU time of building a frame's commands (the visit) ÷ the whole frame.
// Every timed frame ends with glFinish, so the driver's work of one frame never spills into
// the next.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <chrono>
#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/HeadlessContext.h"
#include "engine/renderer/ProgramCache.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/ShaderProgram.h"
#include "engine/renderer/Texture.h"
#include "engine/scene/NodeDrawing.h"
#include "engine/scene/Sprite.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 1363;
constexpr int kHeight = 768;
constexpr int kSprites = 1000;

ve::HeadlessContext* context() {
    static std::unique_ptr<ve::HeadlessContext> ctx = [] {
        auto c = std::make_unique<ve::HeadlessContext>();
        if (!c->create(kWidth, kHeight)) return std::unique_ptr<ve::HeadlessContext>();
        ve::Renderer::installForContext();
        ve::Renderer* r = ve::Renderer::getInstance();
        r->loadMatrix(ve::MatrixStack::Projection, ve::Renderer::projectionFor(kWidth, kHeight));
        r->pushTargetViewport(ve::GLBox{0, 0, kWidth, kHeight});
        return c;
    }();
    return ctx.get();
}

ve::Texture* makeTexture(uint8_t shade) {
    std::vector<uint8_t> rgba(32 * 32 * 4, shade);
    auto* texture = new ve::Texture();
    texture->initWithData(rgba.data(), 32, 32, true);
    texture->upload();
    return texture; // kept for the whole run
}

// A grid of sprites over the surface, children of one root.
ve::Node* makeScene(ve::Texture* a, ve::Texture* b, int count = kSprites) {
    ve::Node* root = ve::Node::create();
    root->retain();
    for (int i = 0; i < count; ++i) {
        ve::Sprite* s = ve::Sprite::createWithTexture(i % 2 && b ? b : a);
        s->setPosition(float(20 + (i % 40) * 33), float(20 + (i / 40) * 29));
        s->setRotation(float(i % 7));
        root->addChild(s);
    }
    ve::AutoreleasePool::getInstance()->clear();
    return root;
}

// Seconds of one frame: up to the end of the last GL call, and up to the end of glFinish.
struct FrameTimes {
    double submitted = 0, finished = 0;
    FrameTimes& operator+=(const FrameTimes& other) {
        submitted += other.submitted;
        finished += other.finished;
        return *this;
    }
};

FrameTimes drawThroughRenderer(ve::Node* root, double* visitSeconds = nullptr) {
    ve::Renderer* r = ve::Renderer::getInstance();
    auto start = Clock::now();
    glClear(GL_COLOR_BUFFER_BIT);
    auto cleared = Clock::now();
    ve::visitNode(r, root);
    auto visited = Clock::now();
    r->render();
    auto submitted = Clock::now();
    glFinish();
    auto end = Clock::now();
    if (visitSeconds) *visitSeconds = vb::seconds(visited - cleared);
    return FrameTimes{vb::seconds(submitted - start), vb::seconds(end - start)};
}

// The limit: the same quads, already in world space, in one buffer and one draw call.
struct RawQuads {
    GLuint vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    ve::ShaderProgram* program = nullptr;
    GLuint texture = 0;

    RawQuads(ve::Node* root, ve::Texture* tex) {
        std::vector<ve::V3F_C4B_T2F> vertices;
        for (ve::Node* child : root->getChildren()) {
            auto* sprite = static_cast<ve::Sprite*>(child);
            ve::Mat4 m = sprite->getNodeToParentTransform();
            const ve::V3F_C4B_T2F* q = &sprite->getQuad().tl;
            for (int i = 0; i < 4; ++i) {
                ve::V3F_C4B_T2F v = q[i];
                ve::Vec3 p = m.transformPoint(ve::Vec3(v.position.x, v.position.y, 0));
                v.position = {p.x, p.y, p.z};
                vertices.push_back(v);
            }
        }
        const auto quads = static_cast<GLsizei>(vertices.size() / 4);
        const uint16_t* indices = ve::QuadCommand::sharedIndices(size_t(quads));
        indexCount = quads * 6;
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
        // Uploaded every frame, as the renderer does.
        m_vertices = vertices;
        m_indices.assign(indices, indices + indexCount);
        program = ve::ProgramCache::getInstance()->getProgram("PositionTextureColor_noMVP");
        texture = tex->getName();
    }

    FrameTimes draw() {
        ve::Renderer* r = ve::Renderer::getInstance();
        ve::GLState& gl = r->getState();
        auto start = Clock::now();
        glClear(GL_COLOR_BUFFER_BIT);
        gl.useProgram(program->getProgram());
        program->setBuiltinUniforms(r->getProjection().m, ve::Mat4::IDENTITY.m);
        gl.bindTexture(0, texture);
        gl.setBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        gl.bindArrayBuffer(vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_vertices.size() * sizeof(ve::V3F_C4B_T2F)),
                     m_vertices.data(), GL_STREAM_DRAW);
        gl.bindElementBuffer(ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m_indices.size() * 2), m_indices.data(),
                     GL_STREAM_DRAW);
        gl.enableVertexAttributes(7);
        GLsizei stride = sizeof(ve::V3F_C4B_T2F);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(12));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(16));
        glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, nullptr);
        auto submitted = Clock::now();
        glFinish();
        return FrameTimes{vb::seconds(submitted - start), vb::seconds(Clock::now() - start)};
    }

private:
    std::vector<ve::V3F_C4B_T2F> m_vertices;
    std::vector<uint16_t> m_indices;
};

void spritesVersusRawQuads(benchmark::State& state, bool aTenthMoving) {
    if (!context()) {
        state.SkipWithError("no headless EGL context");
        return;
    }
    ve::Texture* texture = makeTexture(200);
    ve::Node* root = makeScene(texture, nullptr, int(state.range(0)));
    RawQuads raw(root, texture);
    std::vector<ve::Node*> moving;
    if (aTenthMoving)
        for (size_t i = 0; i < root->getChildrenCount(); i += 10) moving.push_back(root->getChildren().at(i));
    float step = 1;
    // Frame by frame, one of each in turn; medians, so that a frame the loaded machine took
    // the core away from counts for no more than any other.
    std::vector<double> rendererSubmit, rawSubmit, rendererFrame, rawFrame, rendererVisit;
    for (auto _ : state) {
        for (ve::Node* sprite : moving) sprite->setPositionX(sprite->getPositionX() + step);
        step = -step;
        double visit = 0;
        FrameTimes r = drawThroughRenderer(root, &visit);
        rendererVisit.push_back(visit);
        FrameTimes l = raw.draw();
        rendererSubmit.push_back(r.submitted);
        rendererFrame.push_back(r.finished);
        rawSubmit.push_back(l.submitted);
        rawFrame.push_back(l.finished);
    }
    const double rs = vb::median(rendererSubmit), ls = vb::median(rawSubmit);
    const double rf = vb::median(rendererFrame), lf = vb::median(rawFrame);
    state.counters["renderer_submit_us"] = rs * 1e6;
    state.counters["renderer_visit_us"] = vb::median(rendererVisit) * 1e6;
    state.counters["raw_submit_us"] = ls * 1e6;
    state.counters["renderer_frame_us"] = rf * 1e6;
    state.counters["raw_frame_us"] = lf * 1e6;
    state.counters["ratio"] = rs / ls;
    state.counters["frame_ratio"] = rf / lf;
    root->release();
}

void BM_RendererSpritesVersusRawQuads(benchmark::State& state) {
    spritesVersusRawQuads(state, false);
}
BENCHMARK(BM_RendererSpritesVersusRawQuads)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_RendererSpritesATenthMovingVersusRawQuads(benchmark::State& state) {
    spritesVersusRawQuads(state, true);
}
BENCHMARK(BM_RendererSpritesATenthMovingVersusRawQuads)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

void BM_AlternatingTexturesVersusOneTexture(benchmark::State& state) {
    if (!context()) {
        state.SkipWithError("no headless EGL context");
        return;
    }
    ve::Texture* a = makeTexture(120);
    ve::Texture* b = makeTexture(240);
    ve::Node* one = makeScene(a, nullptr);
    ve::Node* alternating = makeScene(a, b);
    double oneSeconds = 0, alternatingSeconds = 0;
    for (auto _ : state) {
        oneSeconds += drawThroughRenderer(one).finished;
        alternatingSeconds += drawThroughRenderer(alternating).finished;
    }
    state.counters["one_texture_ms"] = oneSeconds * 1000 / state.iterations();
    state.counters["alternating_ms"] = alternatingSeconds * 1000 / state.iterations();
    state.counters["ratio"] = alternatingSeconds / oneSeconds;
    one->release();
    alternating->release();
}
BENCHMARK(BM_AlternatingTexturesVersusOneTexture)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_CommandBuildingShareOfTheFrame(benchmark::State& state) {
    if (!context()) {
        state.SkipWithError("no headless EGL context");
        return;
    }
    ve::Node* root = makeScene(makeTexture(180), nullptr);
    double frame = 0, visit = 0;
    for (auto _ : state) {
        double v = 0;
        frame += drawThroughRenderer(root, &v).finished;
        visit += v;
    }
    state.counters["visit_ms"] = visit * 1000 / state.iterations();
    state.counters["frame_ms"] = frame * 1000 / state.iterations();
    state.counters["ratio"] = visit / frame;
    root->release();
}
BENCHMARK(BM_CommandBuildingShareOfTheFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace
