// The photograph view: the interface steps aside, the scene is captured with the game's
// icon stamped in its corner, and the picture is offered for sharing, e-mail and the album.
// When the view cannot be shown the interface comes back at once.
#include "config/MessageTemplate.h"
#include "engine/base/Log.h"
#include "engine/renderer/Texture.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/ColorLayer.h"
#include "scenes/PBase.h"
#include "scenes/ScreenScale.h"
#include "sound/Common.h"
#include "ui/KZPopupMenu.h"
#include "ui/KZSnapshotLayerJson.h"
#include "wj/base/WJSprite.h"
#include "wj/layout/WJLayerJson.h"
#include "wj/utils/WJUtils.h"

namespace {

// Groups this unit's VE_LOGD messages under one tag.
constexpr const char* kTag = "WJUtils";
constexpr const char* kAppIcon = "appIcon.png";
// Distance of the icon from the right and bottom edges. It is added as it stands, while the icon
// itself is scaled by TO_SCALE_HEIGHT.
constexpr float kIconInset = 20;

// A key without a row gives an empty string, so the button's label is set to blank text.
std::string message(const std::string& key) {
    MessageTemplate* row = MessageTemplate::Tem(key);
    return row ? row->text : "";
}

// Every "%s" of the text replaced in one left-to-right pass, so an address that itself holds
// "%s" is put in once and never searched again.
std::string fillPlaceholders(const std::string& text, const std::string& value) {
    // With the text "a%sb%s" and the value "X", the first match is at 1 and the search resumes at
    // 3. The second is at 4 and leaves `from` at 6, the end of the text, so the last append adds
    // nothing and the result is "aXbX".
    std::string out;
    size_t from = 0;
    for (size_t at = text.find("%s"); at != std::string::npos; at = text.find("%s", from)) {
        out.append(text, from, at - from);
        out += value;
        from = at + 2;
    }
    out.append(text, from, std::string::npos);
    return out;
}

} // namespace

// The popup menu and the banner may be absent, but m_topLayer is used unchecked and must exist by
// the time a photograph is taken.
void PBase::setInterfaceHidden(bool hidden) {
    if (m_popupMenu) m_popupMenu->setVisible(!hidden);
    if (m_banner) m_banner->setVisible(!hidden);
    m_topLayer->setVisible(!hidden);
}

// Must run before the capture, or the interface would be in the picture. onSnapshotClosed is its
// counterpart.
void PBase::onSnapshotBefore() {
    setInterfaceHidden(true);
    WJUtils::hideAds();
    refreshAdBanner(0);
}

void PBase::showSnapshot(const char* overlayFile) {
    onSnapshotBefore();
    Common::sound.play("Common:camera");

    WJSprite* overlay = nullptr;
    if (overlayFile && *overlayFile) {
        overlay = WJSprite::create(overlayFile, true);
        if (overlay && overlay->getContentSize().width > 0) {
            // One factor serves both axes, so the overlay spans the visible width and keeps its
            // proportions: a 2048 wide picture on a 1024 wide view is scaled by 0.5. The width
            // test above keeps the division away from zero.
            overlay->setScale(m_visibleSize.width / overlay->getContentSize().width);
            overlay->setAnchorPoint(ve::Vec2(0, 0));
            overlay->setPosition(m_visibleOrigin);
            addChild(overlay, kSnapshotZOrder);
        } else {
            // A sprite without width was never added to the scene. Forgetting it makes the cleanup
            // below skip it.
            overlay = nullptr;
        }
    }
    WJSprite* icon = WJSprite::create(kAppIcon, true);
    if (icon) {
        icon->setScale(TO_SCALE_HEIGHT);
        icon->setAnchorPoint(ve::Vec2(1, 0));
        icon->setPosition(getVisibleRight() - kIconInset, m_visibleOrigin.y + kIconInset);
        addChild(icon, kSnapshotZOrder);
    }

    // The overlay and the icon have to be children of the scene at this moment, and they are taken
    // off again only after the capture.
    ve::Texture* capture = WJUtils::captureScreen(this, true);
    KZSnapshotLayerJson* view =
        capture ? KZSnapshotLayerJson::snapShow(kSnapshotLayout, capture, nullptr, 0) : nullptr;
    if (view) {
        view->setOnButtonClick([this](ve::Node* node, WJTouchEvent* event) { onSnapshotClick(node, event); });
        view->setButtonLabelString("text1", message("snapshot:share"));
        view->setButtonLabelString("text2", message("snapshot:email"));
        view->setButtonLabelString("text3", message("snapshot:photos"));
        // Set only when the view exists, so onSnapshotClosed can tell a photograph that was shown
        // from one that failed.
        m_snapshotView = view;
    }

    if (icon) icon->removeFromParent();
    if (overlay) {
        // The texture is fetched first, because leaving the parent may destroy the sprite.
        // Dropping it from the cache keeps the overlay picture from staying there after the
        // capture.
        ve::Texture* texture = overlay->getTexture();
        overlay->removeFromParent();
        if (texture) ve::TextureCache::getInstance()->removeTexture(texture);
    }
    onSnapshotAfter();

    if (!view) {
        VE_LOGD(kTag, "%s: %s", "showSnapshot", "the photograph cannot be shown; the interface comes back");
        onSnapshotClosed();
    }
}

void PBase::onSnapshotClick(ve::Node* node, WJTouchEvent*) {
    if (!node) return;
    // The key from the view's layout is preferred. The node's own name serves when there is no
    // view or the layout has no key for the node.
    const char* key = m_snapshotView ? m_snapshotView->getLayerJson()->getSubKeyByNode(node) : nullptr;
    const std::string name = key ? key : node->getName();
    if (name == "button1") {
        Common::sound.play("Common:button");
        shareSnapshot();
    } else if (name == "button2") {
        Common::sound.play("Common:button");
        emailSnapshot();
    } else if (name == "button3") {
        // The click sound is left to saveSnapshotToAlbum, so that a refused click stays silent.
        saveSnapshotToAlbum();
    } else if (name == "close") {
        Common::sound.play("Common:close");
        onSnapshotClosed();
    }
}

void PBase::shareSnapshot() {
    const std::string path = WJUtils::saveLastScreenShot(true, false);
    if (path.empty()) {
        VE_LOGD(kTag, "%s: %s", "onSnapshotClick", "the photograph could not be saved; nothing shared");
        return;
    }
    WJUtils::sharePhoto(path.c_str(), "", Common::getGoogleSetting("SHARE_TARGET_ID").c_str());
}

void PBase::emailSnapshot() {
    // The placeholders are filled before the path is appended, so a "%s" in the path is left
    // alone.
    std::string mail =
        fillPlaceholders(Common::getGoogleSetting("EMAIL_SHARE"), Common::getGoogleSetting("THIS_APP_STORE_URL_LONG"));
    const std::string path = WJUtils::saveLastScreenShot(true, false);
    if (path.empty())
        VE_LOGD(kTag, "%s: %s", "onSnapshotClick",
                "the photograph could not be saved; the mail goes without it");
    // The text's last field is empty: the picture's path fills it.
    mail += path;
    WJUtils::callaction_void(kSendEmailAction, mail);
}

void PBase::saveSnapshotToAlbum() {
    if (!WJUtils::canClick("photos", 2000)) return;
    Common::sound.play("Common:button");
    WJUtils::saveLastScreenShotToSystemAlbum(kAlbumName, true, false);
}

void PBase::onSnapshotClosed() {
    // Read before the pointer is cleared, since the interstitial at the end depends on it.
    const bool wasShown = m_snapshotView != nullptr;
    m_snapshotView = nullptr;
    setInterfaceHidden(false);
    showGameAds();
    // The interstitial follows a photograph the player has seen, never a failed one.
    if (wasShown) Common::showChartBoost(0, true, false);
}
