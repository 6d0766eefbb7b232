/*
 * Lays out a row of page dots and marks the current one by hiding its normal dot and putting the
 * selected picture in its place. Both setters end in rebuild, which drops all children and the
 * selection; setCount then selects again, while after setSpriteFile nothing is selected until
 * setSelectIndex is called. Each normal dot carries its index as its tag, which is how a selection
 * finds it.
 */
#include "wj/scroll/WJTrackBar.h"

#include "wj/base/WJSprite.h"

namespace {

// Outside the dot tags 0 to count - 1, so a lookup by index cannot return the selected picture.
constexpr int kSelectedDotTag = -1;

} // namespace

WJTrackBar* WJTrackBar::create() {
    auto* bar = new WJTrackBar();
    return ve::created(bar, bar->init());
}

bool WJTrackBar::init() {
    if (!WJLayer::init()) return false;
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(ve::Vec2(0.5f, 0.5f));
    return true;
}

void WJTrackBar::setSpriteFile(const std::string& normalFile, const std::string& selectedFile, float scale,
                               float space) {
    m_normalFile = normalFile;
    m_selectedFile = selectedFile;
    m_dotScale = scale;
    m_dotSpace = space;
    rebuild();
}

void WJTrackBar::setCount(int n) {
    if (n <= 0) return;
    m_count = n;
    rebuild();
    setSelectIndex(1);
}

void WJTrackBar::rebuild() {
    removeAllChildrenWithCleanup(true);
    // The old dot went with the children, so the pointer must not outlive them.
    m_selectedDot = nullptr;
    m_selectedIndex = -1;
    if (m_count <= 0 || m_normalFile.empty()) return;

    float w = 0;
    float h = 0;
    if (WJSprite* selected = WJSprite::create(m_selectedFile, true)) {
        selected->setScale(m_dotScale);
        selected->setAnchorPoint(ve::Vec2::ZERO);
        selected->setVisible(false);
        addChild(selected, 1, kSelectedDotTag);
        m_selectedDot = selected;
        w = selected->getContentSize().width * m_dotScale;
        h = selected->getContentSize().height;
    }
    // Three dots 10 wide with a space of 5 give 3 * 10 + 2 * 5 = 40, with dots at 0, 15 and 30.
    setContentSize(
        ve::Size(w * static_cast<float>(m_count) + static_cast<float>(m_count - 1) * m_dotSpace, h));
    for (int i = 0; i < m_count; ++i) {
        WJSprite* dot = WJSprite::create(m_normalFile, true);
        if (!dot) continue;
        dot->setScale(m_dotScale);
        dot->setAnchorPoint(ve::Vec2::ZERO);
        dot->setPosition(static_cast<float>(i) * (w + m_dotSpace), 0);
        addChild(dot, 0, i);
    }
}

void WJTrackBar::setSelectIndex(int index) {
    if (index < 0 || index >= m_count) return;
    // Showing the old dot first also makes selecting the same index again harmless: it is shown,
    // then hidden below.
    if (m_selectedIndex >= 0) {
        if (ve::Node* previous = getChildByTag(m_selectedIndex)) previous->setVisible(true);
    }
    ve::Node* dot = getChildByTag(index);
    if (m_selectedDot) {
        if (dot) m_selectedDot->setPosition(dot->getPosition());
        m_selectedDot->setVisible(true);
    }
    if (dot) dot->setVisible(false);
    m_selectedIndex = index;
}
