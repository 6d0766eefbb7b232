/*
 * Launches one feature demo chosen by name, setting the design size before the scene is built and
 * pausing the frame loop while the application is in the background.
 */
#include "main/FeatureDemoApplication.h"

#include "app/GameApplication.h"
#include "engine/base/Log.h"
#include "engine/platform/Director.h"
#include "engine/platform/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "main/FeatureDemos.h"

namespace vm {

bool FeatureDemoApplication::didFinishLaunching() {
    ve::Director* director = ve::Director::getInstance();
    director->setDesignResolutionSize(GameApplication::kDesignWidth, GameApplication::kDesignHeight,
                                      ve::ResolutionPolicy::NoBorder);
    director->setAnimationInterval(1.0 / 60.0);
    ve::Scene* scene = createFeatureDemo(m_demo);
    // An unknown name gives no scene; launch then fails before anything is handed to the director.
    if (!scene) return false;
    director->runWithScene(scene);
    VE_LOGD("WJUtils", "%s: %s %s", "didFinishLaunching", "-- demo --", m_demo.c_str());
    return true;
}

void FeatureDemoApplication::didEnterBackground() {
    if (ve::FrameLoop* loop = ve::FrameLoop::getInstance()) loop->stopAnimation();
}

void FeatureDemoApplication::willEnterForeground() {
    // The loop is looked up anew on each call and may be absent.
    if (ve::FrameLoop* loop = ve::FrameLoop::getInstance()) loop->startAnimation();
}

} // namespace vm
