#include "engine/scene/Scene.h"

#include "engine/platform/Director.h"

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
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

} // namespace ve
