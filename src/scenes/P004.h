// P004: the show scene. The dressed princess stands in a wedding scene the player
// decorates through the panel's show style: decorations on and off, free objects dropped
// in (at most 20) and dragged, mirrored or thrown off the screen, a prince chosen, mirrored
// and dragged, particle effects and music. The scene comes back as the princess's records
// left it and is stored when it is left. "next" ends the sequence with the final voice and
// goes back to the princess selection.
#pragma once

#include <string>

#include "scenes/PBase.h"
#include "ui/HostQuestion.h"

namespace ve {
class ParticleSystem;
}
class ModelLayer;
class SelectUILayer;

class P004 : public PBase {
public:
    static constexpr int kPanelZOrder = 1000;
    static constexpr int kButtonZOrder = 1001;
    // Tag of the notice that the scene holds all the objects it can.
    static constexpr int kFullDialogTag = 5656;
    static constexpr int kObjectLimit = 20;
    static constexpr int kDecorationCount = 10;
    static constexpr int kParticleCount = 10;
    static constexpr int kDoneParticleCount = 3;
    static constexpr float kPrinceScale = 0.85f;

    // Show-style categories of the panel.
    enum ShowCategory { ShowDecoration = 0, ShowObject = 1, ShowMusic = 2, ShowPrince = 3, ShowParticle = 4 };

    static ve::Layer* createSceneNode(void* param);
    static void asyncLoadSceneResource();
    // Autoreleased; null when the layout or the princess cannot be built.
    static P004* create(void* param);
    static std::string layoutFile(int princess);

    int getGameNumber() const override;
    // The layout, then the princess's stored show scene in it (movable).
    bool initSceneJson(const std::string& file) override;
    void onEnterTransitionFinished() override;
    void onExit() override;
    void onSnapshotBefore() override;
    void onSnapshotClosed() override;

    // --- what the panel's items do; each answers whether its item is now on ---
    // Shows or hides decoration i + 1.
    bool changeShowSceneDecoration(int i);
    // Adds object i + 1 somewhere in the object area; false when it was refused (the scene
    // is full, or the picture is missing).
    bool changeShowSceneObject(int i);
    // Music track i + 1 as the background music; not kept.
    bool changeShowSceneMusic(int i);
    // Prince i + 1 takes the current prince's place and facing; choosing the current prince
    // again sends him away. A prince that cannot be made changes nothing.
    bool changeShowScenePrince(int i);
    // Effect i + 1 on or off; -1 stops every effect. Not kept.
    bool changeShowSceneParticle(int i);
    void setDoneParticleVisible(bool visible);

    // --- for tests ---
    SelectUILayer* getPanel() const { return m_panel; }
    ModelLayer* getModel() const { return m_model; }
    int getPrincess() const { return m_princess; }
    bool isFullDialogOpen() const { return m_fullQuestion.isOpen(); }
    // True from the "next" click on: the final voice plays and the scene is on its way out.
    bool isDone() const { return m_done; }
    // The local z-order of the princess's level ("modleLevel").
    int getModelLevel() const { return m_modelLevel; }

protected:
    P004() = default;
    bool init(void* param) override;

private:
    void initWithSelectUILayer();
    bool initWithModel();
    void initWithNextButton();
    void onItemClick(ve::Node* node);
    void onDoneClick();
    void showFullDialog();
    ve::ParticleSystem* particle(const std::string& name) const;
    ve::Node* sub(const std::string& name) const;

    SelectUILayer* m_panel = nullptr; // a child of the layout
    ModelLayer* m_model = nullptr;    // a child of the layout
    int m_princess = 1;
    int m_modelLevel = 0;
    bool m_done = false;
    HostQuestion m_fullQuestion;
};
