// PBase: the root layer every game scene derives from. It gives each scene the same frame:
// the screen geometry taken when the scene is made, two interface layers that slide out of
// the advertisement banner's way, the scene's menu (the back key, the popup menu or a row of
// buttons, by scene number), the scene's background music, the photograph view with its
// share, e-mail and album choices, the information dialog and the pointing finger that shows
// the player where to touch. Keeping a princess's look and show scene comes from
// PrincessSaves.
//
// A scene derives, names its number (getGameNumber) and builds its play in its own init
// after PBase::init. A layout the scene needs but cannot build fails that init: the scene
// change then never shows the scene.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Rect.h"
#include "engine/base/Retained.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "model/PrincessSaves.h"
#include "ui/KZSnapshotLayerJson.h"
#include "wj/base/WJLayer.h"

namespace ve {
class ColorLayer;
class Sprite;
} // namespace ve

class KZModalDialog;
class KZPopupMenu;
class WJLayerJson;
class WJSprite;

class PBase : public WJLayer, public PrincessSaves {
public:
    // z-orders
    static constexpr int kInterfaceZOrder = 1000;
    static constexpr int kBannerZOrder = 8000;
    static constexpr int kSnapshotZOrder = 9000;
    // tags of the popup menu's buttons
    static constexpr int kTagMenuMain = 3101;
    static constexpr int kTagMenuMusic = 3102;
    static constexpr int kTagMenuHome = 3105;
    static constexpr int kTagMenuCamera = 109;
    static constexpr int kTagMenuRate = 111;
    static constexpr int kTagMenuMoreGames = 125;
    static constexpr int kTagInfoClose = 3103;
    // action tags
    static constexpr int kBannerRefreshActionTag = 2547;
    static constexpr int kBannerSlideActionTag = 2548;
    // The bridge action the back key of the welcome scene sends: the host asks whether to leave.
    static constexpr int kLeaveGameAction = 16;
    static constexpr int kSendEmailAction = 2;
    static constexpr int kAppDescriptionAction = 18;
    // Seconds between a tap that changes the scene and the change itself, so the click is
    // heard and seen first.
    static constexpr float kSceneChangeDelay = 0.2f;
    static constexpr const char* kSnapshotLayout = "game/json/snapshot.json";
    static constexpr const char* kInfoDialogLayout = "game/json/infoDialog.json";
    static constexpr const char* kFingerPicture = "game/05_ui/finger.png";
    static constexpr const char* kAlbumName = "Velmora";

    ~PBase() override;

    // --- what each scene says about itself ---
    virtual int getGameNumber() const = 0;
    std::string getGameName() const;
    void* getSceneParam() const { return m_sceneParam; }

    // --- the frame ---
    // Creates the scene's layout once, centred in the window; false when it cannot be built.
    // A second call changes nothing and answers whether there is a layout.
    virtual bool initSceneJson(const std::string& file);
    virtual void initPopupMenu();
    virtual void initAdsBanner();
    virtual void startGame() {}
    virtual void pauseGame() {}
    virtual void resumeGame() {}
    virtual void showGameAds();
    virtual void onPopupMenuClick(ve::Node* node, WJTouchEvent* event);
    // overlayFile may be null.
    virtual void showSnapshot(const char* overlayFile);
    virtual void onSnapshotClick(ve::Node* node, WJTouchEvent* event);
    virtual void onSnapshotBefore();
    virtual void onSnapshotAfter() {}
    virtual void onSnapshotClosed();
    virtual void showInfoDialog();
    virtual void playGameBgMusic();
    virtual void resetButtonOnClick() {}

    // The dressing and the show scene's menus, and leaving either for the selection scene.
    void initDressSceneMenu();
    void initShowSceneMenu();
    void leaveToSelectScene();

    // The banner's place follows whether the host really shows one; the slides take
    // `duration` seconds.
    void refreshAdBanner(float duration);

    // --- the finger prompt ---
    void playFingerPromptAni(const ve::Vec2& position);
    void stopFingerPromptAni(bool fade) override;

    // --- for scenes and tests ---
    static std::string getBackgroundMusicKey(int gameNumber);
    WJLayer* getTopLayer() const { return m_topLayer; }
    WJLayer* getBottomLayer() const { return m_bottomLayer; }
    WJLayerJson* getSceneJson() const { return m_sceneJson; }
    KZPopupMenu* getPopupMenu() const { return m_popupMenu; }
    ve::ColorLayer* getBanner() const { return m_banner; }
    bool isBannerShown() const { return m_bannerShown; }
    WJSprite* getFinger() const { return m_finger; }
    KZSnapshotLayerJson* getSnapshotView() const { return m_snapshotView; }
    const ve::Size& getWinSize() const { return m_winSize; }
    const ve::Size& getVisibleSize() const { return m_visibleSize; }
    const ve::Vec2& getVisibleOrigin() const { return m_visibleOrigin; }
    const ve::Rect& getVisibleRect() const { return m_visibleRect; }
    float getVisibleTop() const { return m_visibleOrigin.y + m_visibleSize.height; }
    float getVisibleRight() const { return m_visibleOrigin.x + m_visibleSize.width; }

    void onEnterTransitionFinished() override;
    void onExit() override;

protected:
    PBase() = default;
    using WJLayer::init;
    // The frame, in its order; scenes call it first from their own init.
    virtual bool init(void* param);

    // Runs fn once after `seconds`, as an action on the scene.
    void runAfter(float seconds, const std::function<void()>& fn);
    // Disables every touch of the scene at once, then goes to the scene after the short
    // delay: a second tap (or the back key) during the delay does nothing.
    void leaveTo(int gameNumber, const char* soundKey);
    // For a scene that leaves in its own time (after a last voice): from now on leaveTo,
    // the return button and the back key do nothing. False when it was leaving already.
    bool markLeaving();

private:
    void onInfoDialogClick(KZModalDialog* dialog, WJLayerJson* layout, ve::Node* node);
    void shareSnapshot();
    void emailSnapshot();
    void saveSnapshotToAlbum();
    // The banner's hidden and shown positions and the interface layer on its side.
    bool isBannerAtTop() const;
    ve::Vec2 bannerHiddenPosition(bool top) const;
    ve::Vec2 bannerShownPosition(bool top) const;
    void slide(ve::Node* node, const ve::Vec2& to, float duration);
    void setInterfaceHidden(bool hidden);

    void* m_sceneParam = nullptr;
    ve::Size m_winSize;
    ve::Size m_visibleSize;
    ve::Vec2 m_visibleOrigin;
    ve::Rect m_visibleRect;
    WJLayer* m_topLayer = nullptr;      // a child
    WJLayer* m_bottomLayer = nullptr;   // a child
    WJLayerJson* m_sceneJson = nullptr; // a child
    KZPopupMenu* m_popupMenu = nullptr; // a child of the top layer
    ve::ColorLayer* m_banner = nullptr; // a child
    bool m_bannerShown = false;
    float m_bannerHeight = 0;
    WJSprite* m_finger = nullptr;                     // a child
    ve::Retained<KZSnapshotLayerJson> m_snapshotView; // while the photograph view is up
    bool m_leaving = false;
};
