// A view without a window: an EGL pbuffer of a fixed size (1363 × 768 unless asked
// otherwise) with an OpenGL ES 2 context. Frames are drawn exactly as in a window; nothing
// is shown, and the shell reads pictures back from it. Input comes from the autoplay
// script, so pollEvents() has nothing to collect.
#pragma once

#include <memory>
#include <string>

#include "engine/platform/HeadlessContext.h"
#include "engine/platform/View.h"

namespace ve {

class Image;

class HeadlessView : public View {
public:
    static constexpr int kDefaultWidth = 1363;
    static constexpr int kDefaultHeight = 768;

    // Null (and the reason in *error) when EGL cannot give a context.
    static std::unique_ptr<HeadlessView> create(int width = kDefaultWidth, int height = kDefaultHeight,
                                                std::string* error = nullptr);

    Size getFrameSize() const override;
    bool canDraw() const override { return m_context.isValid(); }
    void swapBuffers() override;
    void pollEvents() override {}

    // The frame last drawn (the default framebuffer) as a new autoreleased image, rows top
    // first; null without a context.
    Image* readFrame();

private:
    HeadlessView() = default;
    HeadlessContext m_context;
};

} // namespace ve
