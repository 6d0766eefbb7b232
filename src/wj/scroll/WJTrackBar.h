// WJTrackBar: the dots under a paged list, one per page, the current one drawn with its
// own picture. It is placed by its centre.
#pragma once

#include <string>

#include "wj/base/WJLayer.h"

class WJSprite;

class WJTrackBar : public WJLayer {
public:
    static WJTrackBar* create();
    bool init() override;

    // Dots of `normalFile`, the current one of `selectedFile`, `space` points apart.
    void setSpriteFile(const std::string& normalFile, const std::string& selectedFile, float scale = 1.0f,
                       float space = 0);
    // n > 0 only. Selects dot 1 afterwards; the list sets the real page right after.
    void setCount(int n);
    int getCount() const { return m_count; }
    // 0 <= index < count only.
    void setSelectIndex(int index);
    int getSelectedIndex() const { return m_selectedIndex; }

protected:
    WJTrackBar() = default;
    void rebuild();

    int m_selectedIndex = -1;
    int m_count = 0;
    std::string m_normalFile;
    std::string m_selectedFile;
    float m_dotScale = 1.0f;
    float m_dotSpace = 0;
    WJSprite* m_selectedDot = nullptr; // a child
};
