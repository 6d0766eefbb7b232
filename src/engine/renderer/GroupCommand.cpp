/*
 * Sets the z-order and takes a new renderer queue for the group.
 */
#include "engine/renderer/GroupCommand.h"

#include "engine/renderer/Renderer.h"

namespace ve {

void GroupCommand::init(float globalZOrder) {
    m_globalZOrder = globalZOrder;
    m_queueId = Renderer::getInstance()->createRenderQueue();
}

} // namespace ve
