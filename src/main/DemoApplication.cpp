/*
 * Starts a small hand-built scene in place of a full game and keeps the frame loop in step with
 * the application's visibility. Launch sets the design resolution, then builds the scene, which
 * lays itself out from the visible area the director reports. From there input drives it: a touch
 * adds a mark to the scene and rewrites the counter, and releasing the back key ends the
 * director's run. The script is plain text with coordinates in the same design space.
 */
#include "main/DemoApplication.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/platform/Director.h"
#include "engine/platform/FrameLoop.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/GradientLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"

namespace vm {

namespace {

const char* kCounterName = "counter";

} // namespace

bool DemoApplication::didFinishLaunching() {
    ve::Director* director = ve::Director::getInstance();
    // Must come before createDemoScene(), which reads the visible origin and size that follow from
    // this resolution. NoBorder fills the screen and may crop the design area, so the layout
    // starts from the visible rectangle and not from 0,0.
    director->setDesignResolutionSize(kDesignWidth, kDesignHeight, ve::ResolutionPolicy::NoBorder);
    director->setAnimationInterval(1.0 / 60.0);
    director->runWithScene(createDemoScene());
    VE_LOGD("WJUtils", "%s: %s", "didFinishLaunching", "-- demo scene --");
    return true;
}

void DemoApplication::didEnterBackground() {
    ++m_backgrounds;
    // The loop can be absent, so the pause is skipped then, while the count above still goes up.
    if (ve::FrameLoop* loop = ve::FrameLoop::getInstance()) loop->stopAnimation();
}

void DemoApplication::willEnterForeground() {
    ++m_foregrounds;
    if (ve::FrameLoop* loop = ve::FrameLoop::getInstance()) loop->startAnimation();
}

ve::Scene* DemoApplication::createDemoScene() {
    ve::Director* director = ve::Director::getInstance();
    const ve::Vec2 origin = director->getVisibleOrigin();
    const ve::Size visible = director->getVisibleSize();
    const ve::Vec2 centre(origin.x + visible.width / 2, origin.y + visible.height / 2);

    ve::Scene* scene = ve::Scene::create();
    scene->addChild(
        ve::GradientLayer::create(ve::Color4B(255, 200, 225, 255), ve::Color4B(190, 170, 255, 255)));

    ve::Label* title = ve::Label::createWithTrueType("Velmora Dream", VELMORA_SYSTEM_FONT, 96);
    if (title) {
        title->setTextColor(ve::Color4B(255, 255, 255, 255));
        title->setOutline(ve::Color4B(200, 60, 140, 255), 4);
        title->setShadow(ve::Color4B(80, 20, 60, 160), ve::Size(5, -5), 3);
        title->setPosition(centre + ve::Vec2(0, 170));
        scene->addChild(title, 1);
    }
    ve::Label* subtitle = ve::Label::createWithSystemFont(
        "Three princesses, their gowns and jewels, and the wedding of their dreams.", "", 30.5f,
        ve::Size(700, 0), ve::TextHAlign::Center);
    if (subtitle) {
        subtitle->setTextColor(ve::Color4B(90, 40, 110, 255));
        subtitle->setPosition(centre + ve::Vec2(0, 40));
        scene->addChild(subtitle, 1);
    }

    ve::ColorLayer* button = ve::ColorLayer::create(ve::Color4B(200, 60, 140, 255), 320, 90);
    // The offset of -160 is half the width of 320, which centres the block, since a layer is
    // placed by its lower left corner.
    button->setPosition(centre + ve::Vec2(-160, -200));
    scene->addChild(button, 1);
    ve::Label* counter = ve::Label::createWithSystemFont("Tap anywhere", "", 34, ve::Size(320, 90),
                                                         ve::TextHAlign::Center, ve::TextVAlign::Center);
    if (counter) {
        counter->setName(kCounterName);
        // With its anchor at the corner and no position set, the label's 320 by 90 box covers the
        // button exactly.
        counter->setAnchorPoint(ve::Vec2(0, 0));
        button->addChild(counter);
    }

    // Every touch leaves a small square where it began and counts on the button.
    auto* listener = ve::TouchListener::create();
    // Shared, because the handler keeps counting long after this function has returned.
    auto taps = std::make_shared<int>(0);
    listener->onTouchBegan = [scene, counter, taps](ve::Touch* touch, ve::Event*) {
        ++*taps;
        ve::ColorLayer* mark = ve::ColorLayer::create(ve::Color4B(255, 255, 255, 230), 24, 24);
        // Half of 24 is taken off each side, so the square is centred on the touch.
        mark->setPosition(touch->getLocation() - ve::Vec2(12, 12));
        scene->addChild(mark, 2);
        if (counter) counter->setString("Touches: " + std::to_string(*taps));
        return true;
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);

    auto* keys = ve::KeyListener::create();
    keys->onKeyReleased = [](ve::KeyCode key, ve::Event*) {
        if (key == ve::KeyCode::Back) ve::Director::getInstance()->end();
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
    return scene;
}

// The two taps leave two marks, so the second picture shows "Touches: 2".
std::string DemoApplication::builtInScript() {
    return "# the demo scene: look, touch, look again\n"
           "wait 0.25\n"
           "shot demo\n"
           "tap 500 300\n"
           "tap 860 300\n"
           "wait 0.25\n"
           "shot demo-touched\n";
}

} // namespace vm
