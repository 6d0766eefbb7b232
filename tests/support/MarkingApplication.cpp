/*
 * Builds one scene at launch and hangs both listeners on it before running it, so input needs no
 * other state than the scene and the touch counter. The counter and the marks grow together, one
 * per touch.
 */
#include "support/MarkingApplication.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/platform/Director.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/GradientLayer.h"
#include "engine/scene/Scene.h"

namespace vt {

const ve::Color4B MarkingApplication::kTop(255, 200, 225, 255);
const ve::Color4B MarkingApplication::kBottom(190, 170, 255, 255);
const ve::Color4B MarkingApplication::kMark(252, 252, 254, 255);

bool MarkingApplication::didFinishLaunching() {
    ve::Director* director = ve::Director::getInstance();
    director->setDesignResolutionSize(kDesignWidth, kDesignHeight, ve::ResolutionPolicy::NoBorder);
    ve::Scene* scene = ve::Scene::create();
    scene->addChild(ve::GradientLayer::create(kTop, kBottom));

    auto* touches = ve::TouchListener::create();
    // The scene is captured as a plain pointer, so this handler must not outlive it; registering
    // it with the scene below ties the two.
    touches->onTouchBegan = [this, scene](ve::Touch* touch, ve::Event*) {
        ++m_touches;
        ve::ColorLayer* mark = ve::ColorLayer::create(kMark, 24, 24);
        // Half the mark's size is taken off to centre it: a touch at (100, 50) puts it at (88,
        // 38).
        mark->setPosition(touch->getLocation() - ve::Vec2(12, 12));
        scene->addChild(mark, 2);
        return true;
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, scene);
    auto* keys = ve::KeyListener::create();
    keys->onKeyReleased = [](ve::KeyCode key, ve::Event*) {
        if (key == ve::KeyCode::Back) ve::Director::getInstance()->end();
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
    director->runWithScene(scene);
    return true;
}

} // namespace vt
