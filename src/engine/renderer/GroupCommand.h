// Draws a queue of its own at its place in the order: the contents of a render texture.
// `before` and `after` run around that queue (binding and unbinding the target).
#pragma once

#include <functional>

#include "engine/renderer/RenderCommand.h"

namespace ve {

class GroupCommand : public RenderCommand {
public:
    GroupCommand() : RenderCommand(Type::Group) {}

    // Takes a fresh queue from the renderer for this frame's contents.
    void init(float globalZOrder);

    int getRenderQueueID() const { return m_queueId; }

    std::function<void()> before;
    std::function<void()> after;

private:
    int m_queueId = -1;
};

} // namespace ve
