// KZPopupMenu: a toolbar with one main button that folds a row and a column of further
// buttons out of it and back in with a short eased move. The quarter of the window the
// main button stands in decides the directions (right half: the row goes left; top half:
// the column goes down). Fixed buttons stay out, one step per place in their fixed list,
// while the menu is closed. With auto close, a touch anywhere else closes an open menu and
// still reaches what lies below.
//
// The main button shows "<name>_opened.<ext>" while open, so its file name must have no
// other "_" after its last "/".
#pragma once

#include <string>
#include <vector>

#include "ui/KZToolbar.h"

class KZPopupMenu : public KZToolbar {
public:
    // The tag of the fold moves.
    static constexpr int kActionTagFold = 9681;
    static constexpr float kFoldSeconds = 0.2f;

    static KZPopupMenu* create(const WJTouchCallback& callback);

    void setMainButton(const std::string& file, float x, float y, int tag = kTagMainButton,
                       float scale = 1.0f, const char* selectedSuffix = nullptr,
                       const std::string& selectedFile = "", int zOrder = 0, int touchPriority = 0);
    WJButton* getMainButton() const { return getButtonByTag(m_mainButtonTag); }
    void setMainButtonTag(int tag);
    int getMainButtonTag() const { return m_mainButtonTag; }

    // Each returns the new button, or null (nothing added) when its picture is missing.
    WJButton* addHorizontalButton(const std::string& file, int tag, float scale = 1.0f,
                                  const char* selectedSuffix = nullptr, const std::string& selectedFile = "",
                                  int touchPriority = 0);
    WJButton* addVerticalButton(const std::string& file, int tag, float scale = 1.0f,
                                const char* selectedSuffix = nullptr, const std::string& selectedFile = "",
                                int touchPriority = 0);
    WJButton* addFixedHorizontalButton(const std::string& file, int tag, float scale = 1.0f,
                                       const char* selectedSuffix = nullptr,
                                       const std::string& selectedFile = "", int touchPriority = 0);
    WJButton* addFixedVerticalButton(const std::string& file, int tag, float scale = 1.0f,
                                     const char* selectedSuffix = nullptr,
                                     const std::string& selectedFile = "", int touchPriority = 0);
    // The same as addFixedVerticalButton; `ignored` has no effect.
    WJButton* setVerticalMoreGameButton(const std::string& file, int tag, float scale,
                                        const char* selectedSuffix, const std::string& selectedFile,
                                        int ignored, int touchPriority = 0);

    void setHorizontalButtonTags(const std::vector<int>& tags);
    void setVerticalButtonTags(const std::vector<int>& tags);
    const std::vector<int>& getHorizontalButtonTags() const { return m_horizontalTags; }
    const std::vector<int>& getVerticalButtonTags() const { return m_verticalTags; }
    int getHorizontalButtonCount() const { return static_cast<int>(m_horizontalTags.size()); }
    int getVerticalButtonCount() const { return static_cast<int>(m_verticalTags.size()); }
    static int getTagIndex(const std::vector<int>& list, int tag);

    // clickMain: the click callback then hears a click of the main button.
    void openMenu(bool clickMain);
    void closeMenu(bool clickMain, bool instant);
    void toggleMenu(bool clickMain);
    bool isOpened() const { return m_opened; }
    // Closed: removed now; open: the menu closes and the button goes 0.5 s later.
    void removeItem(int tag);
    // The main button's picture for the open or closed state.
    void refreshMainItem();

    int getButtonSpace() const { return m_buttonSpace; }
    void setButtonSpace(int space) { m_buttonSpace = space; }
    void setAutoCloseMenu(bool on) { m_autoClose = on; }
    bool isAutoCloseMenu() const { return m_autoClose; }

    void onMenuButtonClick(ve::Node* node, WJTouchEvent* event) override;
    bool init(const WJTouchCallback& callback) override;
    void onEnter() override;

protected:
    KZPopupMenu() = default;
    // The steps between folded-out buttons, signed by the main button's quarter.
    ve::Vec2 steps() const;
    void _openMenu();
    void _closeMenu(bool animate);
    // Folds one list in; a fixed button stops one step out per place in the fixed list.
    void closeMenu(const std::vector<int>& list, bool horizontal, bool instant);
    WJButton* addListButton(std::vector<int>& list, std::vector<int>* fixed, bool horizontal,
                            const std::string& file, int tag, float scale, const char* selectedSuffix,
                            const std::string& selectedFile, int touchPriority);
    void notifyMainClick();

    int m_mainButtonTag = kTagMainButton;
    float m_mainWidth = 0;
    float m_mainHeight = 0;
    std::vector<int> m_horizontalTags;
    std::vector<int> m_verticalTags;
    std::vector<int> m_fixedHorizontalTags;
    std::vector<int> m_fixedVerticalTags;
    bool m_opened = false;
    int m_buttonSpace = 10;
    bool m_autoClose = false;
};
