/*
 * Builds an OpenGL ES 2 context on an EGL display that needs no window system, and takes it down
 * again. create() works in order through display, config, pbuffer, context and making it current,
 * storing each handle as soon as it exists. Any EGL step that fails goes through fail(), which
 * records the reason and calls destroy() to release whatever was stored so far. The context handle
 * doubles as the validity flag: makeCurrent() and swapBuffers() return false while it is null.
 */
#include "engine/platform/HeadlessContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/renderer/GLContext.h"

namespace ve {

namespace {

EGLDisplay surfacelessDisplay() {
    // Asking without a display returns the client extensions, which can be read before any display
    // is initialised; null means that this EGL cannot list them.
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!extensions || !std::strstr(extensions, "EGL_MESA_platform_surfaceless")) return EGL_NO_DISPLAY;
    // The entry point belongs to an extension, so it is looked up at run time instead of being
    // linked.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return EGL_NO_DISPLAY;
    return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

} // namespace

HeadlessContext::~HeadlessContext() {
    destroy();
}

// Returns false every time, so that create() can end with `return fail(...)`. The error code is
// read before destroy(), whose own EGL calls would replace it; destroy() leaves m_error alone, so
// the message outlives the cleanup.
bool HeadlessContext::fail(const char* step) {
    char text[128];
    std::snprintf(text, sizeof text, "%s failed (EGL error 0x%04x)", step,
                  static_cast<unsigned>(eglGetError()));
    m_error = text;
    VE_LOGW("HeadlessContext", "%s", text);
    destroy();
    return false;
}

bool HeadlessContext::create(int width, int height) {
    // Calling create() again replaces the earlier context, and an earlier error message does not
    // linger.
    destroy();
    m_error.clear();
    if (width <= 0 || height <= 0) {
        m_error = "invalid surface size";
        return false;
    }
    EGLDisplay display = surfacelessDisplay();
    if (display == EGL_NO_DISPLAY) return fail("eglGetPlatformDisplayEXT(surfaceless)");
    // Stored before initialising, so that destroy() has a display to work with when a later step
    // fails.
    m_display = display;
    if (!eglInitialize(display, nullptr, nullptr)) return fail("eglInitialize");
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail("eglBindAPI");

    // EGL treats the colour, depth and stencil sizes as minimums, so the config chosen may have
    // more bits than asked for.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES2_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_DEPTH_SIZE,
                                       24,
                                       EGL_STENCIL_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig() can succeed and still match nothing, so the count is checked as well.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1)
        return fail("eglChooseConfig(RGBA8, 24/8)");

    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    if (surface == EGL_NO_SURFACE) return fail("eglCreatePbufferSurface");
    m_surface = surface;

    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) return fail("eglCreateContext(ES 2)");
    m_context = context;
    m_width = width;
    m_height = height;
    // makeCurrent() reads the members, so the handles must be stored before this call.
    if (!makeCurrent()) return fail("eglMakeCurrent");
    GLContext::markCreated();
    return true;
}

bool HeadlessContext::makeCurrent() {
    if (!m_context) return false;
    return eglMakeCurrent(m_display, m_surface, m_surface, m_context) == EGL_TRUE;
}

bool HeadlessContext::swapBuffers() {
    if (!m_context) return false;
    // A pbuffer has no screen to wait for, so a swap never holds the frame loop back and the
    // driver would queue frame after frame (in memory, without bound). Each frame is finished
    // here instead, which also keeps headless frame rates honest.
    glFinish();
    return eglSwapBuffers(m_display, m_surface) == EGL_TRUE;
}

// May be called repeatedly and on a half-built context: each handle is tested before use and all
// are cleared at the end, so a second call does nothing.
void HeadlessContext::destroy() {
    if (m_context) GLContext::markDestroyed();
    if (m_display) {
        // The context is released from this thread first, because EGL puts off destroying a
        // context or surface that is still current.
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (m_context) eglDestroyContext(m_display, m_context);
        if (m_surface) eglDestroySurface(m_display, m_surface);
        // The display is shared by the process (EGL hands out the same one); terminating
        // it would pull the rug from other contexts, so it stays initialised.
    }
    m_context = nullptr;
    m_surface = nullptr;
    m_display = nullptr;
    m_width = 0;
    m_height = 0;
}

} // namespace ve
