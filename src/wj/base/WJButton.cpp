/*
 * Implements a sprite button with an optional centered text label, a looping idle animation, click
 * feedback and a click sound. Click type 1 plays a bounce on each accepted click, while type 2
 * squashes the button under the finger and springs back when the finger leaves or lifts. The touch
 * handlers add this feedback and then pass the event on to WJSpriteImageView, except for clicks
 * dropped during a bounce. Animations are found and stopped by tag, and the scaling ones work from
 * the scale saved in onEnterTransitionFinished.
 */
#include "wj/base/WJButton.h"

#include <vector>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/ProcessReset.h"
#include "engine/scene/Label.h"
#include "wj/utils/WJUtils.h"

// For both types, 0 means no animation, as it matches none of the values that start one.
WJButton::ClickAniType WJButton::s_defaultClickAniType = 0;
WJButton::NormalAniType WJButton::s_defaultNormalAniType = 0;
std::string WJButton::s_defaultClickSoundName;

namespace {

// The defaults go back to none between tests; registered again when next changed.
ve::ProcessResetOnce g_defaultsReset([] {
    WJButton::s_defaultClickAniType = 0;
    WJButton::s_defaultNormalAniType = 0;
    WJButton::s_defaultClickSoundName.clear();
});

} // namespace

// Reaches only buttons constructed afterwards, because the constructor copies the defaults into
// members.
void WJButton::setDefaultClickAniType(ClickAniType type) {
    g_defaultsReset.arm();
    s_defaultClickAniType = type;
}

void WJButton::setDefaultNormalAniType(NormalAniType type) {
    g_defaultsReset.arm();
    s_defaultNormalAniType = type;
}

void WJButton::setDefaultClickSoundName(const std::string& name) {
    g_defaultsReset.arm();
    s_defaultClickSoundName = name;
}

WJButton::WJButton()
    : m_clickAniType(s_defaultClickAniType), m_normalAniType(s_defaultNormalAniType),
      m_clickSoundName(s_defaultClickSoundName) {
    m_keepContentSize = true;
}

WJButton* WJButton::create() {
    auto* button = new WJButton();
    return ve::created(button, button->init());
}

WJButton* WJButton::create(const std::string& file) {
    auto* button = new WJButton();
    return ve::created(button, button->initWithFile(file, true));
}

// --- title ---

void WJButton::placeTitle() {
    if (m_title) m_title->setPosition(m_contentSize.width / 2, m_contentSize.height / 2);
}

// Creates the label on first use, so font, size and color can be set before any text. The centered
// anchor lets placeTitle use the middle of the content area directly.
ve::Label* WJButton::ensureTitle() {
    if (m_title) return m_title;
    m_title = ve::Label::create();
    m_title->setAnchorPoint(ve::Vec2(0.5f, 0.5f));
    getProtectedNode()->addChild(m_title, 1);
    placeTitle();
    return m_title;
}

void WJButton::setTitle(const std::string& text) {
    ve::Label* title = ensureTitle();
    title->setString(text);
    title->setVisible(!text.empty());
}

// Builds the title only when there is none; an existing one keeps its text, font and color. The
// size loses its fraction, so 18.9 becomes 18.
void WJButton::setTitle(const std::string& text, const std::string& fontFile, float fontSize,
                        const ve::Color3B& color) {
    if (m_title) return;
    m_title = ve::Label::createWithTrueType(text, fontFile, static_cast<int>(fontSize));
    if (!m_title) return;
    m_title->setAnchorPoint(ve::Vec2(0.5f, 0.5f));
    m_title->setTextColor(ve::Color4B(color, 255));
    getProtectedNode()->addChild(m_title, 1);
    placeTitle();
}

void WJButton::setTitleSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                  const ve::Color3B& color) {
    if (m_title) return;
    m_title = ve::Label::createWithSystemFont(text, fontName, fontSize);
    if (!m_title) return;
    m_title->setAnchorPoint(ve::Vec2(0.5f, 0.5f));
    m_title->setTextColor(ve::Color4B(color, 255));
    getProtectedNode()->addChild(m_title, 1);
    placeTitle();
}

void WJButton::setTitleFont(const std::string& fontFile) {
    ve::Label* title = ensureTitle();
    // The whole config is read and written back with one field changed, so the font size is kept.
    ve::TrueTypeConfig config = title->getTrueTypeConfig();
    config.fontFilePath = fontFile;
    title->setTrueTypeConfig(config);
}

void WJButton::setTitleColor(const ve::Color3B& color) {
    ensureTitle()->setTextColor(ve::Color4B(color, 255));
}

void WJButton::setTitleFontSize(float size) {
    ve::Label* title = ensureTitle();
    ve::TrueTypeConfig config = title->getTrueTypeConfig();
    config.fontSize = static_cast<int>(size);
    title->setTrueTypeConfig(config);
}

// --- animations ---

ve::Sequence* WJButton::scaleSteps(std::initializer_list<std::pair<float, float>> steps) {
    // Each pair is a duration and a factor on the saved scale: with a saved scale of 2, {0.1f,
    // 1.2f} reaches 2.4 in 0.1 seconds. A factor of 1 lands on the saved scale again, so repeated
    // runs do not drift.
    std::vector<ve::FiniteTimeAction*> actions;
    for (const auto& step : steps)
        actions.push_back(
            ve::ScaleTo::create(step.first, m_savedScaleX * step.second, m_savedScaleY * step.second));
    return ve::Sequence::create(actions);
}

void WJButton::setClickAniType(ClickAniType type) {
    m_clickAniType = type;
    // Before the button is running, only the type is stored; onEnterTransitionFinished makes the
    // same call later.
    if (type == 2 && m_running) setMoveAble(true);
}

void WJButton::setNormalAniType(NormalAniType type) {
    m_normalAniType = type;
    if (m_running) playNormalAni();
}

void WJButton::playNormalAni() {
    stopActionByTag(kTagNormalAni);
    float sx = m_savedScaleX;
    float sy = m_savedScaleY;
    ve::ActionInterval* round = nullptr;
    switch (m_normalAniType) {
    case 1:
        // A 5 second pause and six steps of 0.1 seconds make the pulse repeat every 5.6 seconds.
        round = ve::Sequence::create(
            ve::Delay::create(5.0f),
            scaleSteps({{0.1f, 1.2f}, {0.1f, 1}, {0.1f, 1.15f}, {0.1f, 1}, {0.1f, 1.1f}, {0.1f, 1}}));
        break;
    case 2:
        round = ve::Sequence::create(ve::ScaleTo::create(1, 0.8f * sx, 0.8f * sy),
                                     ve::ScaleTo::create(1, sx, sy));
        break;
    case 3:
        round = ve::Sequence::create(ve::ScaleTo::create(1, 0.95f * sx, sy),
                                     ve::ScaleTo::create(1, sx, 0.95f * sy));
        break;
    default:
        return;
    }
    ve::Action* idle = ve::RepeatForever::create(round);
    idle->setTag(kTagNormalAni);
    runAction(idle);
}

bool WJButton::playClickAniScale() {
    // A bounce lasts 0.6 seconds and is not restarted; the false result makes doEventClick drop
    // the click, with its sound and handler.
    if (getActionByTag(kTagClickBounce)) return false;
    stopActionByTag(kTagNormalAni);
    stopActionByTag(kTagJump);
    ve::Action* bounce = ve::Sequence::create(
        scaleSteps({{0.1f, 1.2f}, {0.1f, 1}, {0.1f, 1.15f}, {0.1f, 1}, {0.1f, 1.1f}, {0.1f, 1}}),
        ve::Call::create([this] { playNormalAni(); }));
    bounce->setTag(kTagClickBounce);
    runAction(bounce);
    return true;
}

void WJButton::playJumpAni() {
    stopActionByTag(kTagNormalAni);
    // The moves add up to 5 - 5 - 5 + 5 = 0, so a hop ends where it began. Three hops of 1.2
    // seconds and the pause make a round of 6.6 seconds.
    ve::FiniteTimeAction* hop = ve::Sequence::create(
        ve::MoveBy::create(0.3f, ve::Vec2(0, 5)), ve::MoveBy::create(0.3f, ve::Vec2(0, -5)),
        ve::MoveBy::create(0.3f, ve::Vec2(0, -5)), ve::MoveBy::create(0.3f, ve::Vec2(0, 5)));
    ve::Action* jump =
        ve::RepeatForever::create(ve::Sequence::create(ve::Repeat::create(hop, 3), ve::Delay::create(3.0f)));
    jump->setTag(kTagJump);
    runAction(jump);
}

void WJButton::playPress() {
    ve::Action* squash = ve::ScaleTo::create(0.1f, 1.1f * m_savedScaleX, 0.8f * m_savedScaleY);
    squash->setTag(kTagPress);
    runAction(squash);
}

void WJButton::onEnterTransitionFinished() {
    WJSpriteImageView::onEnterTransitionFinished();
    // Must precede playNormalAni, whose steps are computed from the saved scale. The scale at this
    // moment becomes the button's resting scale.
    saveCurrentScale();
    playNormalAni();
    if (m_clickAniType == 2) setMoveAble(true);
}

// --- touch ---

bool WJButton::doEventTouchAble(ve::Node* node, WJTouchEvent* event) {
    if (m_clickAniType == 2) {
        // The idle and release animations drive the same scale as the press, so both are stopped
        // before the squash starts.
        stopActionByTag(kTagNormalAni);
        stopActionByTag(kTagRelease);
        m_pressed = true;
        playPress();
    }
    return WJSpriteImageView::doEventTouchAble(node, event);
}

void WJButton::doEventClick(ve::Node* node, WJTouchEvent* event) {
    if (m_clickAniType == 1 && !playClickAniScale()) return;
    if (!m_clickSoundName.empty()) WJUtils::playEffect(m_clickSoundName, false, 1.0f);
    WJSpriteImageView::doEventClick(node, event);
}

bool WJButton::doEventWillMoveTo(ve::Node* node, WJTouchEvent* event) {
    if (m_clickAniType != 2) return WJSpriteImageView::doEventWillMoveTo(node, event);
    // A null touch counts as outside. The m_pressed flag makes each crossing of the edge start one
    // animation instead of one per move event.
    bool inside = event->touch && containsTouchLocation(event->touch);
    if (!inside && m_pressed) {
        m_pressed = false;
        stopActionByTag(kTagRelease);
        ve::Action* pop =
            scaleSteps({{0.1f, 1.2f}, {0.1f, 1}, {0.1f, 1.12f}, {0.1f, 1}, {0.1f, 1.05f}, {0.1f, 1}});
        pop->setTag(kTagRelease);
        runAction(pop);
    } else if (inside && !m_pressed) {
        m_pressed = true;
        stopActionByTag(kTagRelease);
        playPress();
    }
    WJSpriteImageView::doEventWillMoveTo(node, event);
    // A press button never follows the finger.
    return false;
}

void WJButton::doEventTouchEnded(ve::Node* node, WJTouchEvent* event) {
    // If the finger left before lifting, m_pressed is already false and the pop has been started,
    // so no second release animation is added.
    if (m_clickAniType == 2 && m_pressed) {
        m_pressed = false;
        stopActionByTag(kTagRelease);
        ve::Action* release = ve::Sequence::create(
            scaleSteps({{0.07f, 1.2f}, {0.1f, 1}, {0.08f, 1.1f}, {0.1f, 1}, {0.09f, 1.05f}, {0.1f, 1}}),
            ve::Call::create([this] { playNormalAni(); }));
        release->setTag(kTagRelease);
        runAction(release);
    }
    WJSpriteImageView::doEventTouchEnded(node, event);
}
