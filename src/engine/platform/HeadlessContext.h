// An OpenGL ES 2 context without a display: EGL on Mesa's surfaceless platform with a
// pbuffer surface (RGBA8, depth 24, stencil 8). Used by the headless view and by GL tests.
#pragma once

#include <string>

namespace ve {

class HeadlessContext {
public:
    HeadlessContext() = default;
    ~HeadlessContext();
    HeadlessContext(const HeadlessContext&) = delete;
    HeadlessContext& operator=(const HeadlessContext&) = delete;

    // Makes the context and its pbuffer current. On failure returns false and error()
    // says which step failed; nothing is left half-made.
    bool create(int width, int height);
    void destroy();
    bool isValid() const { return m_context != nullptr; }
    bool makeCurrent();
    bool swapBuffers();

    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    const std::string& error() const { return m_error; }

private:
    bool fail(const char* step);

    void* m_display = nullptr;
    void* m_surface = nullptr;
    void* m_context = nullptr;
    int m_width = 0;
    int m_height = 0;
    std::string m_error;
};

} // namespace ve
