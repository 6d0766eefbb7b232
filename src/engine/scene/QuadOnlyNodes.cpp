#include "engine/scene/QuadOnlyNodes.h"

#include <typeinfo>

#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace ve {

bool queuesOnlyWorldQuads(const Node& node) {
    // Each of these keeps everything its visit and draw read behind setters that mark the
    // node's drawing changed; layers and scenes are plain nodes placed by their corner.
    const std::type_info& type = typeid(node);
    return type == typeid(Node) || type == typeid(Sprite) || type == typeid(Layer) || type == typeid(Scene);
}

} // namespace ve
