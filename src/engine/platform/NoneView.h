// A view without any surface: frames run (scheduler, actions, input, scene changes) but
// nothing is drawn. Logic tests and machines without any graphics use it.
#pragma once

#include "engine/platform/View.h"

namespace ve {

class NoneView : public View {
public:
    explicit NoneView(const Size& frameSize) : m_frameSize(frameSize) {}

    Size getFrameSize() const override { return m_frameSize; }
    void setFrameSize(const Size& size) { m_frameSize = size; }
    bool canDraw() const override { return false; }
    void swapBuffers() override {}
    void pollEvents() override {}

private:
    Size m_frameSize;
};

} // namespace ve
