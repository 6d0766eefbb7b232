/*
 * Sizes a scene from the stage once, in init(); nothing here follows a later change of window
 * size.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Stage.h"

namespace ve {

Scene* Scene::create() {
    auto* scene = new Scene();
    return created(scene, scene->init());
}

Scene::Scene() {
    m_ignoreAnchorPointForPosition = true;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

bool Scene::init() {
    setContentSize(Stage::getWinSize());
    return true;
}

} // namespace ve
