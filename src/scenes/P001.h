// P001: the welcome scene. The title layout's flower opens, the logo grows out of it, and
// only then the play button appears; play leads to the princess selection scene. The corner
// toolbar offers the parents' page, the information dialog and the music switch, the host
// its more-games button, and the back key asks whether to leave the game.
#pragma once

#include <string>

#include "scenes/PBase.h"

class KZToolbar;
class WJSkeletonAnimation;
class WJSprite;

class P001 : public PBase {
public:
    static constexpr const char* kLayout = "game/json/welcome.json";
    static constexpr int kTagForParents = 131;
    static constexpr int kTagInfo = 126;
    static constexpr int kTagMusic = 3102;
    static constexpr float kTitleDelay = 0.2f;
    static constexpr float kLogoGrowSeconds = 0.3f;
    static constexpr float kPlayDelay = 0.2f;
    static constexpr float kPlayChangeDelay = 0.1f;

    static ve::Layer* createSceneNode(void* param);
    static void asyncLoadSceneResource();

    int getGameNumber() const override { return 1; }

    void initToolbar();
    void onToolbarClick(ve::Node* node, WJTouchEvent* event);
    void playButtonOnClick(ve::Node* node, WJTouchEvent* event);
    void setFlowerAndLogoVisble(bool visible);

    KZToolbar* getToolbar() const { return m_toolbar; }
    WJSprite* getPlayButton() const { return m_play; }
    WJSkeletonAnimation* getFlower() const { return m_flower; }
    WJSkeletonAnimation* getLogo() const { return m_logo; }
    // Seconds the flower opens for before the logo grows (0 without its animation).
    float getFlowerActionSeconds() const;

    void onEnterTransitionFinished() override;
    void onExit() override;

protected:
    P001() = default;
    bool init(void* param) override;

private:
    KZToolbar* m_toolbar = nullptr;          // a child
    WJSprite* m_play = nullptr;              // in the layout
    WJSkeletonAnimation* m_flower = nullptr; // in the layout
    WJSkeletonAnimation* m_logo = nullptr;   // in the layout
    float m_logoScale = 1;
};
