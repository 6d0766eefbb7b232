// P002: the princess selection scene. Each princess has a page of her own showing her model
// in her saved look and her saved show scene; the three pages sit side by side on a strip
// (princess 1, a border, princess 4, a border, princess 3) that the player drags and that
// snaps to a page when the finger lifts. The scene opens at the far end and pans to the first
// page; the enter button takes the princess shown to the dressing scene. After five quiet
// seconds the pages of the princesses not entered yet show a hint.
#pragma once

#include "engine/base/Rect.h"
#include "scenes/PBase.h"

class ModelLayer;
class WJLayerJson;

class P002 : public PBase {
public:
    static constexpr const char* kLayout1 = "game/json/main01.json";
    static constexpr const char* kLayout3 = "game/json/main03.json";
    static constexpr const char* kLayout4 = "game/json/main04.json";
    static constexpr const char* kBorderPicture = "game/05_ui/sceneBorder.png";
    static constexpr int kPage1ZOrder = 10;
    static constexpr int kHintActionTag = 7658;
    static constexpr int kSceneEnableActionTag = 7659;
    static constexpr int kSlideActionTag = 7660;
    static constexpr float kSlideSeconds = 0.6666667f;
    static constexpr float kPanSeconds = 2.0f;
    static constexpr float kHintDelay = 5.0f;
    static constexpr float kEnterDelay = 1.5f;
    // Drag directions of the last drag.
    enum { kDragNone = 0, kDragRight = 1, kDragLeft = 2 };

    static ve::Layer* createSceneNode(void* param);
    static void asyncLoadSceneResource();

    int getGameNumber() const override { return 2; }

    // The page of princess 1, 3 or 4; null otherwise.
    WJLayerJson* getLayerJsonWithInt(int princess) const;
    // Her model on her page; null when it could not be made.
    ModelLayer* getModelWithInt(int princess) const;
    // The strip's x that shows the princess's page.
    float stripXOf(int princess) const;

    void showSelectSceneJson(int princess);
    void playSceneSlidingAni(int princess, bool withArrival);
    void playSceneSlidingAniFromWelcome(float delay, const std::function<void()>& callback);
    // With a duration above 0 the opposite value follows that much later, unless another call
    // comes first.
    void setSceneEnable(bool enabled, float duration);
    void refreshModelState(WJLayerJson* layout, int princess);
    void createModelOnClick(WJLayerJson* layout);
    void setEnterNewParticle(bool on, WJLayerJson* layout);
    void setModelClickParticleVisible(WJLayerJson* layout, bool on);
    void playEnterParticleAndSound();
    void setVisibleWithTips(int princess, bool on);
    void startCheckTouchTime();
    void stopCheckTouchTime();
    void setSnapshotVisible(bool visible);

    bool touchLayerOnTouchAble(ve::Node* node, WJTouchEvent* event);
    bool touchLayerOnWillMoveTo(ve::Node* node, WJTouchEvent* event);
    void touchLayerOnTouchEnded(ve::Node* node, WJTouchEvent* event);
    void enterButtonOnClick(ve::Node* node, WJTouchEvent* event);

    WJLayer* getStrip() const { return m_strip; }
    float getBorderWidth() const { return m_borderWidth; }
    int getCurrentPrincess() const { return m_currentPrincess; }
    int getDragDirection() const { return m_dragDirection; }
    bool isEnterPressed() const { return m_enterPressed; }

    void onEnterTransitionFinished() override;
    void onExit() override;
    void onSnapshotBefore() override;
    void onSnapshotClosed() override;

protected:
    P002() = default;
    bool init(void* param) override;

private:
    // The page layout, anchored at its bottom left, at x in the strip; null when missing.
    WJLayerJson* addPage(const char* file, float x, int zOrder);
    void addBorder(float x, int zOrder);
    int pageIndex(int princess) const;
    void playVoiceOf(int princess);

    WJLayer* m_strip = nullptr;   // a child
    WJLayerJson* m_pages[3] = {}; // in the strip: princesses 1, 3, 4
    ModelLayer* m_models[3] = {}; // on their pages
    float m_borderWidth = 0;
    int m_currentPrincess = 1;
    int m_dragDirection = kDragNone;
    bool m_enterPressed = false;
    ve::Rect m_clipRect1;
    ve::Rect m_clipRect4;
};
