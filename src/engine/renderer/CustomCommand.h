// A function run by the renderer at the command's place in the drawing order: GL work of
// its own (a blend equation, a scissor box, a debug draw). Batches queued before it are
// drawn before it runs.
#pragma once

#include <functional>

#include "engine/base/Mat4.h"
#include "engine/renderer/RenderCommand.h"

namespace ve {

class CustomCommand : public RenderCommand {
public:
    CustomCommand() : RenderCommand(Type::Custom) {}

    void init(float globalZOrder, const Mat4& transform = Mat4(), uint32_t flags = 0) {
        m_globalZOrder = globalZOrder;
        m_transform = transform;
        m_flags = flags;
    }
    void init(float globalZOrder, std::function<void()> function) {
        init(globalZOrder);
        func = std::move(function);
    }

    const Mat4& getTransform() const { return m_transform; }
    uint32_t getFlags() const { return m_flags; }

    void execute() const {
        if (func) func();
    }

    std::function<void()> func;

private:
    Mat4 m_transform;
    uint32_t m_flags = 0;
};

} // namespace ve
