/*
 * Gives GL tests one context for the process and sets the renderer up again before each test. The
 * context, its generation and the failure reason live in file-level variables, so tests share both
 * a working context and a failed attempt. SetUp obtains the context first and touches the renderer
 * only afterwards. A test then draws, runs the queue and reads pixels back to compare them within
 * a tolerance.
 */
#include "support/GLTestSupport.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <dlfcn.h>

#include <cstdlib>
#include <memory>

#include "engine/platform/Director.h"
#include "engine/platform/HeadlessContext.h"
#include "engine/renderer/GLContext.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture.h"

namespace vt {

namespace {
std::unique_ptr<ve::HeadlessContext> g_context;
uint32_t g_generation = 0;
std::string g_reason;
bool g_tried = false;

// Reuses the context only while it is valid, some context is current and the generation matches
// the one recorded at creation. Otherwise it builds a new one, so a test that made its own context
// does not leave later tests on a stale one.
bool ensureContext() {
    if (g_context && g_context->isValid() && ve::GLContext::isCurrent() &&
        g_generation == ve::GLContext::generation())
        return g_context->makeCurrent();
    // A failed creation leaves no context behind, so later calls stop here and g_reason keeps the
    // first error. A context that existed but went stale passes this check and is made again.
    if (g_tried && !g_context) return false;
    g_tried = true;
    // A test that made a context of its own has ended it: let go of ours before the next.
    g_context.reset();
    auto context = std::make_unique<ve::HeadlessContext>();
    if (!context->create(GLTest::kWidth, GLTest::kHeight)) {
        g_reason = "no headless EGL context (" + context->error() + ")";
        return false;
    }
    g_context = std::move(context);
    // Read after creation, so the number compared on the next call is the one that belongs to this
    // context.
    g_generation = ve::GLContext::generation();
    return true;
}
} // namespace

std::string GLTest::unavailableReason() {
    ensureContext();
    return g_context ? "" : g_reason;
}

void GLTest::SetUp() {
    EngineTest::SetUp();
    // The skip returns from SetUp with m_renderer still null. TearDown runs all the same, so it
    // must not use the renderer.
    if (!ensureContext()) GTEST_SKIP() << "GL test skipped: " << g_reason;
    m_renderer = ve::Renderer::getInstance();
    ve::Renderer::installForContext();
    ve::Director::drawWithRenderer();
    m_renderer->getState().invalidate();
    m_renderer->getState().bindFramebuffer(0);
    m_renderer->getState().setScissorEnabled(false);
    m_renderer->getState().setBlendEquation(GL_FUNC_ADD);
    m_renderer->loadMatrix(ve::MatrixStack::Projection, ve::Renderer::projectionFor(kWidth, kHeight));
    m_renderer->loadMatrix(ve::MatrixStack::ModelView, ve::Mat4());
    m_renderer->pushTargetViewport(ve::GLBox{0, 0, kWidth, kHeight});
    clearSurface();
}

void GLTest::TearDown() {
    EngineTest::TearDown();
}

void GLTest::clearSurface(const ve::Color4F& color) {
    m_renderer->clear(color);
}

void GLTest::renderNow() {
    m_renderer->render();
}

// Reads the framebuffer directly, so draws still waiting in the renderer's queue are not seen;
// call renderNow first. If GL refuses the read, the zeroed array comes back as transparent black.
ve::Color4B GLTest::pixel(int x, int y) const {
    uint8_t rgba[4] = {0, 0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return ve::Color4B(rgba[0], rgba[1], rgba[2], rgba[3]);
}

std::vector<uint8_t> GLTest::readRect(int x, int y, int width, int height) const {
    return m_renderer->readPixels(x, y, width, height);
}

ve::Texture* makeTexture(int width, int height, const std::function<ve::Color4B(int x, int y)>& pixelAt,
                         bool premultiplied) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            ve::Color4B c = pixelAt(x, y);
            // Rows are packed without padding: in a texture 4 wide, pixel (1, 2) starts at byte (2
            // * 4 + 1) * 4 = 36.
            uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    auto* texture = new ve::Texture();
    if (!texture->initWithData(rgba.data(), width, height, premultiplied)) {
        // On failure the new texture is released here and the caller gets null, so a test should
        // check the result before drawing with it.
        texture->release();
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

ve::Texture* makeQuadrantTexture(int size) {
    // An odd size gives the extra column and row to the right and bottom: size 5 has half 2, so
    // columns 0 and 1 are left, 2 to 4 right.
    int half = size / 2;
    return makeTexture(size, size, [half](int x, int y) {
        if (y < half) return x < half ? ve::Color4B(255, 0, 0, 255) : ve::Color4B(0, 255, 0, 255);
        return x < half ? ve::Color4B(0, 0, 255, 255) : ve::Color4B(255, 255, 255, 255);
    });
}

std::string describe(const ve::Color4B& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

::testing::AssertionResult colorNear(const ve::Color4B& actual, const ve::Color4B& expected, int tolerance) {
    auto near = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (near(actual.r, expected.r) && near(actual.g, expected.g) && near(actual.b, expected.b) &&
        near(actual.a, expected.a))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "colour " << describe(actual) << " is not within " << tolerance << " of " << describe(expected);
}

// A leak report is resolved to names at the end of the process, when an unloaded library can no
// longer be named.
void keepGLDriverForLeakReports() {
    if (!kSanitizedBuild) return;
    // Mesa's drivers live in dri/ beside the GL libraries; loading the software driver here,
    // with no handle ever closed, keeps it in the process after the window has let it go.
    Dl_info info;
    if (!dladdr(reinterpret_cast<void*>(&eglGetDisplay), &info) || !info.dli_fname) return;
    std::string folder = info.dli_fname;
    // Keeps the slash: "/usr/lib/libEGL.so" becomes "/usr/lib/". Without a slash, npos + 1 wraps
    // to 0 and the folder becomes empty, leaving a relative path.
    folder.erase(folder.find_last_of('/') + 1);
    dlopen((folder + "dri/swrast_dri.so").c_str(), RTLD_LAZY | RTLD_NODELETE);
}

} // namespace vt
