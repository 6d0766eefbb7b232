// WJButton: an image view with an optional title, a click sound, click animations (a
// scale bounce, or a press squash that follows the finger on and off the button) and an
// idle animation that runs from the moment its scene has finished entering.
#pragma once

#include <string>

#include "engine/base/Color.h"
#include "wj/base/WJSpriteImageView.h"

namespace ve {
class Label;
class Sequence;
} // namespace ve

class WJButton : public WJSpriteImageView {
public:
    // 0 none, 1 scale bounce on click, 2 press squash while the finger is on the button.
    using ClickAniType = int;
    // 0 none, 1 a triple bounce every 5 s, 2 breathe, 3 wobble.
    using NormalAniType = int;

    static constexpr int kTagClickBounce = 6387;
    static constexpr int kTagNormalAni = 6388;
    static constexpr int kTagJump = 6389;
    static constexpr int kTagPress = 6390;
    static constexpr int kTagRelease = 6391;

    static ClickAniType s_defaultClickAniType;
    static NormalAniType s_defaultNormalAniType;
    static std::string s_defaultClickSoundName;
    static void setDefaultClickAniType(ClickAniType type);
    static void setDefaultNormalAniType(NormalAniType type);
    static void setDefaultClickSoundName(const std::string& name);

    static WJButton* create();
    static WJButton* create(const std::string& file);

    // --- title ---
    // Shown only when the text is not empty.
    void setTitle(const std::string& text);
    // These two make the label (TrueType file or system font) only when none exists yet.
    void setTitle(const std::string& text, const std::string& fontFile, float fontSize,
                  const ve::Color3B& color);
    void setTitleSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                            const ve::Color3B& color);
    void setTitleFont(const std::string& fontFile);
    void setTitleColor(const ve::Color3B& color);
    void setTitleFontSize(float size);
    ve::Label* getTitleControl() const { return m_title; }

    // --- animations and sound ---
    void setClickAniType(ClickAniType type);
    ClickAniType getClickAniType() const { return m_clickAniType; }
    void setNormalAniType(NormalAniType type);
    NormalAniType getNormalAniType() const { return m_normalAniType; }
    void setClickSoundName(const std::string& name) { m_clickSoundName = name; }
    const std::string& getClickSoundName() const { return m_clickSoundName; }
    // False (nothing done) while a bounce is running.
    bool playClickAniScale();
    void playNormalAni();
    void playJumpAni();
    bool isPressed() const { return m_pressed; }

    bool doEventTouchAble(ve::Node* node, WJTouchEvent* event) override;
    void doEventClick(ve::Node* node, WJTouchEvent* event) override;
    bool doEventWillMoveTo(ve::Node* node, WJTouchEvent* event) override;
    void doEventTouchEnded(ve::Node* node, WJTouchEvent* event) override;
    void onEnterTransitionFinished() override;

protected:
    WJButton();
    ve::Label* ensureTitle();
    void placeTitle();
    void playPress();
    // A sequence of scale-to steps, each (duration, factor of the saved scale).
    ve::Sequence* scaleSteps(std::initializer_list<std::pair<float, float>> steps);

    ve::Label* m_title = nullptr; // held by the protected node
    ClickAniType m_clickAniType = 0;
    NormalAniType m_normalAniType = 0;
    std::string m_clickSoundName;
    bool m_pressed = false;
};
