// GL tests: a fixture that gives each test a current OpenGL ES 2 context on a headless
// EGL pbuffer (shared by the process, made once) and a fresh renderer whose world space
// is the surface's pixels (origin bottom left), plus pixel read-back helpers. Without
// EGL the test is skipped with a message saying why.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "support/TestSupport.h"

namespace ve {
class Renderer;
class Texture;
} // namespace ve

namespace vt {

class GLTest : public EngineTest {
public:
    static constexpr int kWidth = 256;
    static constexpr int kHeight = 256;

    // Why the context could not be made ("" when it can).
    static std::string unavailableReason();

protected:
    void SetUp() override;
    void TearDown() override;

    ve::Renderer* renderer() const { return m_renderer; }
    // Clears the surface to a colour (default transparent black).
    void clearSurface(const ve::Color4F& color = ve::Color4F(0, 0, 0, 0));
    // Runs the renderer's queue now.
    void renderNow();

    // One pixel of the bound target, in GL coordinates (origin bottom left).
    ve::Color4B pixel(int x, int y) const;
    // RGBA8 rows top first.
    std::vector<uint8_t> readRect(int x, int y, int width, int height) const;

private:
    ve::Renderer* m_renderer = nullptr;
};

// An autoreleased texture of the given pixels (rows from the top).
ve::Texture* makeTexture(int width, int height, const std::function<ve::Color4B(int x, int y)>& pixelAt,
                         bool premultiplied = true);
// Four opaque quadrants, as the picture is seen: top-left red, top-right green,
// bottom-left blue, bottom-right white.
ve::Texture* makeQuadrantTexture(int size);

// Each channel within tolerance.
::testing::AssertionResult colorNear(const ve::Color4B& actual, const ve::Color4B& expected,
                                     int tolerance = 2);
std::string describe(const ve::Color4B& color);

} // namespace vt
