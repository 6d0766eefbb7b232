// P003: the dressing scene. Two pages: make-up (the panel in its make-up style, the princess
// in close-up) and dress-up (the panel in its dress-up style, the princess zoomed by the
// category). "next" leads from make-up to dress-up and from dress-up to the show scene,
// "last" back to make-up. Now and then a prince beside her says something (a speech
// bubble and the matching voice) and she reacts. The reset button offers to give her the
// first look again. Leaving the scene stores her look.
//
// The princess is the one chosen on the selection page (g_selectPrincess). In the model
// test mode there is no panel and no "next", and leaving stores nothing.
#pragma once

#include <string>

#include "scenes/PBase.h"
#include "ui/HostQuestion.h"

class ModelLayer;
class SelectUILayer;

class P003 : public PBase {
public:
    // Tag of the reset question sent to the host.
    static constexpr int kResetDialogTag = 5656;
    static constexpr int kPanelZOrder = 1000;
    static constexpr int kModelZOrder = 100;
    static constexpr int kButtonZOrder = 1001;
    static constexpr int kPrinceCount = 3;
    static constexpr int kPrinceTalkCount = 8;

    // The registry's two functions.
    static ve::Layer* createSceneNode(void* param);
    static void asyncLoadSceneResource();
    // Autoreleased; null when the layout or the princess cannot be built.
    static P003* create(void* param);
    // The dressing layout of princess 1, 3 or 4 (any other number: princess 1's).
    static std::string layoutFile(int princess);

    int getGameNumber() const override;
    void onEnter() override;
    void onEnterTransitionFinished() override;
    void onExit() override;
    void onSnapshotBefore() override;
    void onSnapshotClosed() override;
    void resetButtonOnClick() override;

    // --- for tests ---
    SelectUILayer* getPanel() const { return m_panel; }
    ModelLayer* getModel() const { return m_model; }
    int getPrincess() const { return m_princess; }
    bool isDressUpPage() const { return m_dressUpPage; }
    int getTalkCounter() const { return m_talkCounter; }
    int getReactionCounter() const { return m_reactionCounter; }
    // The prince who spoke last (1 to 3) and what he said (1 to 8); 0 before anyone spoke.
    int getLastTalkingPrince() const { return m_lastPrince; }
    int getLastTalk() const { return m_lastTalk; }
    bool isResetDialogOpen() const { return m_resetQuestion.isOpen(); }

protected:
    P003() = default;
    bool init(void* param) override;

private:
    void initWithSelectUILayer();
    bool initWithModel();
    void initWithNextAndLastButton();
    void initPrinceLikeThing();
    void stopChangeParticles();

    void onItemClick(ve::Node* node);
    void highlightWornItem();
    void sizeByCategory();
    void bannerByCategory();
    void princeTalkCount();
    void princeTalk(int prince);
    void princessReactionCount();

    void onNextClick();
    void onLastClick();
    void onResetAnswer(const char* data);

    ve::Node* sub(const std::string& name) const;

    SelectUILayer* m_panel = nullptr; // a child of the layout
    ModelLayer* m_model = nullptr;    // a child of the layout
    int m_princess = 1;
    bool m_dressUpPage = false;
    int m_talkCounter = 0;
    int m_reactionCounter = 0;
    int m_lastPrince = 0;
    int m_lastTalk = 0;
    HostQuestion m_resetQuestion;
};
