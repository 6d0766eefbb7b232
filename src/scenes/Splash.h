// Splash: the first scene. A black screen that builds the welcome scene directly (no loading
// screen, no preload) on its first frame and shows it once the splash has been up for 3
// seconds, or at once when building took longer. Until a welcome scene is registered the
// splash simply stays.
#pragma once

#include <cstdint>

#include "engine/base/Retained.h"
#include "engine/host/HostActions.h"
#include "engine/scene/Layer.h"

namespace ve {
class Scene;
}

class Splash : public ve::Layer {
public:
    static constexpr int64_t kMinimumShowMs = 3000;
    // The bridge action that tells the host the splash is over.
    static constexpr int kSplashFinishedAction = ve::HostAction::kSplashFinished;

    // A scene holding one splash layer.
    static ve::Scene* createScene();
    static Splash* create();
    ~Splash() override;

    int64_t getCreationTime() const { return m_createdAt; }
    // The welcome scene built and waiting for its turn, or null.
    ve::Scene* getWelcomeScene() const { return m_welcome; }

    void onEnterTransitionFinished() override;

private:
    Splash() = default;
    bool init() override;
    void buildWelcomeScene();
    void showWelcomeScene();

    int64_t m_createdAt = 0;
    ve::Retained<ve::Scene> m_welcome; // until shown
};
