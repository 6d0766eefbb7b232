// The scene menus: the selection scene's popup menu, the dressing and show scenes' button
// rows, and the information dialog the rate button opens.
#include "engine/base/Log.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "scenes/GameNumber.h"
#include "scenes/PBase.h"
#include "sound/Common.h"
#include "ui/KZModalDialog.h"
#include "ui/KZPopupMenu.h"
#include "wj/base/WJButton.h"
#include "wj/base/WJSprite.h"
#include "wj/layout/WJLayerJson.h"
#include "wj/utils/WJUtils.h"

namespace {

constexpr const char* kTag = "WJUtils";
constexpr float kCornerInset = 60;
constexpr float kResetStep = 100;
constexpr float kCameraStep = 110;

// Takes null, so the result of each add call can be passed straight in, even when a button could
// not be made.
void styleMenuButton(WJButton* button) {
    if (!button) return;
    button->setClickAniType(2);
    button->noClickMoveEffect();
}

} // namespace

void PBase::initPopupMenu() {
    if (m_popupMenu) return;
    // The click goes through the virtual onPopupMenuClick, so a scene can override it and still
    // pass the tags it doesn't handle to this class.
    m_popupMenu =
        KZPopupMenu::create([this](ve::Node* node, WJTouchEvent* event) { onPopupMenuClick(node, event); });
    if (!m_popupMenu) return;
    m_popupMenu->setAutoCloseMenu(true);
    // The inset is measured from the visible area, not the window: with the origin at (0, 0) and a
    // visible height of 768, the button sits at (60, 708).
    m_popupMenu->setMainButton("button/menu.png", m_visibleOrigin.x + kCornerInset,
                               getVisibleTop() - kCornerInset, kTagMenuMain, 1.0f, nullptr, "", 100, 0);
    styleMenuButton(m_popupMenu->getMainButton());
    styleMenuButton(m_popupMenu->addHorizontalButton("button/home.png", kTagMenuHome, 1.0f));
    styleMenuButton(m_popupMenu->addVerticalButton("button/music_on.png", kTagMenuMusic, 1.0f));
    styleMenuButton(m_popupMenu->addVerticalButton("button/camera.png", kTagMenuCamera, 1.0f));
    styleMenuButton(m_popupMenu->addVerticalButton("button/rate.png", kTagMenuRate, 1.0f));
    if (WJUtils::isMoreGameEnabled())
        styleMenuButton(m_popupMenu->addFixedVerticalButton("button/moregame.png", kTagMenuMoreGames, 1.0f));
    m_popupMenu->setMusicButtonFile("button/music_on.png", "button/music_off.png");
    m_popupMenu->musicButtonStatus();
    m_popupMenu->saveCurrentPosition();
    // As a child of the top layer the menu moves down with it when a banner appears at the top
    // edge.
    m_topLayer->addChild(m_popupMenu, kInterfaceZOrder);
}

void PBase::onPopupMenuClick(ve::Node* node, WJTouchEvent*) {
    if (!node) return;
    // Buttons are told apart by tag alone. The music button's tag has no case and falls to the
    // default, so a tap on it does nothing in this method.
    switch (node->getTag()) {
    case kTagMenuMain:
        Common::sound.play("Common:button");
        break;
    case kTagMenuHome:
        leaveTo(GameNumberP001Welcome, "Common:button");
        break;
    case kTagMenuCamera:
        // The dressing and show scenes' camera buttons use the same "camera" key and interval for
        // this check.
        if (WJUtils::canClick("camera", 2000)) showSnapshot(nullptr);
        break;
    case kTagMenuRate:
        showInfoDialog();
        break;
    case kTagMenuMoreGames:
        // The strings behind both c_str() pointers are only sure to last until this call returns.
        WJUtils::showMoreGameDialog(Common::getGoogleSetting("THIS_APP_ID").c_str(),
                                    Common::getGoogleSetting("MORE_GAMES_URL").c_str());
        break;
    default:
        break;
    }
}

void PBase::initDressSceneMenu() {
    // The back key is a child of the scene, not of the top layer. It and the return button both
    // end in leaveTo, whose latch lets only the first of them act.
    if (KZToolbar* backKey = KZToolbar::createBackKey([this] { leaveToSelectScene(); })) addChild(backKey);
    // The corner the row is laid out from: if it is (60, 708), reset lands at (160, 708) and the
    // camera at (60, 598). A button whose picture is missing is left out without moving the
    // others.
    const ve::Vec2 at(m_visibleOrigin.x + kCornerInset, getVisibleTop() - kCornerInset);
    if (WJSprite* back = WJSprite::create("button/return.png", true)) {
        back->setPosition(at);
        back->setOnClick([this](ve::Node*, WJTouchEvent*) { leaveToSelectScene(); });
        m_topLayer->addChild(back, kInterfaceZOrder);
    }
    if (WJSprite* reset = WJSprite::create("button/reset.png", true)) {
        reset->setPosition(at.x + kResetStep, at.y);
        reset->setOnClick([this](ve::Node*, WJTouchEvent*) {
            // The base resetButtonOnClick is empty; what is reset is up to the scene that
            // overrides it.
            if (WJUtils::canClick("reset", 2000)) resetButtonOnClick();
        });
        m_topLayer->addChild(reset, kInterfaceZOrder);
    }
    if (WJSprite* camera = WJSprite::create("button/camera.png", true)) {
        camera->setPosition(at.x, at.y - kCameraStep);
        camera->setOnClick([this](ve::Node*, WJTouchEvent*) {
            if (WJUtils::canClick("camera", 2000)) showSnapshot(nullptr);
        });
        m_topLayer->addChild(camera, kInterfaceZOrder);
    }
}

void PBase::initShowSceneMenu() {
    // There is no return button in this scene, so the back key is the one way out this menu
    // offers, and it does nothing once the scene has called markLeaving. The camera takes the
    // corner that the return button has in the dressing scene.
    if (KZToolbar* backKey = KZToolbar::createBackKey([this] { leaveToSelectScene(); })) addChild(backKey);
    if (WJSprite* camera = WJSprite::create("button/camera.png", true)) {
        camera->setPosition(m_visibleOrigin.x + kCornerInset, getVisibleTop() - kCornerInset);
        camera->setOnClick([this](ve::Node*, WJTouchEvent*) {
            if (WJUtils::canClick("camera", 2000)) showSnapshot(nullptr);
        });
        m_topLayer->addChild(camera, kInterfaceZOrder);
    }
}

// --- the information dialog ---

void PBase::showInfoDialog() {
    Common::sound.play("Common:popup");
    WJLayerJson* layout = WJLayerJson::create(kInfoDialogLayout);
    if (!layout) {
        VE_LOGD(kTag, "%s: %s %s", "showInfoDialog", "cannot build", kInfoDialogLayout);
        return;
    }
    layout->setIgnoreAnchorPointForPosition(false);
    layout->setAnchorPoint(ve::Vec2(0.5f, 0.5f));
    layout->setPosition(m_winSize.width / 2, m_winSize.height / 2);
    KZModalDialog* dialog = KZModalDialog::create(layout, true);
    if (!dialog) return;
    if (ve::Node* close = layout->getSubNode("close")) close->setTag(kTagInfoClose);
    // The layout lives inside the dialog, so the callback never outlives either.
    auto onClick = [this, dialog, layout](ve::Node* node, WJTouchEvent*) {
        onInfoDialogClick(dialog, layout, node);
    };
    // These names must match both the layout's nodes and the branches of onInfoDialogClick; a name
    // missing from either gives a button that does nothing.
    for (const char* name : {"close", "like_us", "contact_us", "rate_us"})
        layout->setSubNodeOnClick(name, onClick);
    // The dialog goes on the running scene when there is one, otherwise on this layer, where 9000
    // puts it above the banner at 8000 and the interface at 1000. The cast gives both choices one
    // pointer type.
    ve::Scene* scene = ve::Director::getInstance()->getRunningScene();
    (scene ? static_cast<ve::Node*>(scene) : this)->addChild(dialog, kSnapshotZOrder);
    dialog->show(kKZModalDialogAnimationPop);
}

void PBase::onInfoDialogClick(KZModalDialog* dialog, WJLayerJson* layout, ve::Node* node) {
    // The lookup can answer null, and a std::string must not be built from null; the empty name
    // then matches no branch and the tap is ignored.
    const char* key = layout->getSubKeyByNode(node);
    const std::string name = key ? key : "";
    if (name == "close") {
        Common::sound.play("Common:close");
        // The other three branches don't close the dialog themselves.
        dialog->close(-1);
    } else if (name == "like_us") {
        Common::sound.play("Common:button");
        WJUtils::openURL(Common::getGoogleSetting("SOCIAL_PAGE_URL").c_str());
    } else if (name == "contact_us") {
        Common::sound.play("Common:button");
        // The feedback setting and the host's answer to the description action are joined into one
        // string, which is the whole argument of the e-mail action.
        const std::string mail =
            Common::getGoogleSetting("EMAIL_FEEDBACK") + WJUtils::callaction_retstr(kAppDescriptionAction, "");
        WJUtils::callaction_void(kSendEmailAction, mail);
    } else if (name == "rate_us") {
        Common::sound.play("Common:button");
        WJUtils::promptForRating(nullptr, "", Common::getGoogleSetting("THIS_APP_STORE_URL").c_str(), false);
    }
}
