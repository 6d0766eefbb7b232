/*
 * Builds a modal dialog from a layout file and puts a photograph into its "pic" layer, stretching
 * "mainLayer" so the photograph keeps its proportions. snapShow() creates the dialog, adds it to a
 * parent and shows it. The layout's own animations then drive it: "aniFlash", then the mask
 * together with "aniShow", and "aniClose" at the end. The button methods read m_layout, so they
 * need a dialog whose init() succeeded.
 */
#include "ui/KZSnapshotLayerJson.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/RefCounted.h"
#include "engine/platform/Director.h"
#include "engine/renderer/Texture.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "wj/base/WJSprite.h"
#include "wj/layout/WJActionTimeline.h"
#include "wj/layout/WJLayerJson.h"
#include "wj/utils/WJUtils.h"

namespace {

void failure(const std::string& why) {
    VE_LOGD("WJUtils", "%s: %s", "KZSnapshotLayerJson", why.c_str());
}

} // namespace

KZSnapshotLayerJson* KZSnapshotLayerJson::create(const std::string& layoutFile, ve::Texture* texture) {
    auto* dialog = new KZSnapshotLayerJson();
    return ve::created(dialog, dialog->init(layoutFile, texture));
}

KZSnapshotLayerJson* KZSnapshotLayerJson::snapShow(const std::string& layoutFile, ve::Texture* texture,
                                                   ve::Node* parent, int zOrder) {
    KZSnapshotLayerJson* dialog = create(layoutFile, texture);
    if (!dialog) return nullptr;
    // Without a parent the dialog goes into the running scene.
    if (!parent) parent = ve::Director::getInstance()->getRunningScene();
    if (!parent) {
        failure("no scene to show the photograph in");
        return nullptr;
    }
    parent->addChild(dialog, zOrder);
    dialog->show(kKZModalDialogAnimationEase);
    // doShowAnimation() ignores its argument, so the layout's animations play whatever kind is
    // named here.
    return dialog;
}

KZSnapshotLayerJson* KZSnapshotLayerJson::snapShow(const std::string& layoutFile,
                                                   const std::string& pictureFile, ve::Node* parent,
                                                   int zOrder) {
    return snapShow(layoutFile, WJUtils::captureScreenFromFile(pictureFile), parent, zOrder);
}

bool KZSnapshotLayerJson::init(const std::string& layoutFile, ve::Texture* texture) {
    // The picture area is divided by the picture's size.
    if (!texture || texture->getContentSize().width <= 0 || texture->getContentSize().height <= 0) {
        failure("no picture to show");
        return false;
    }
    WJLayerJson* layout = WJLayerJson::create(layoutFile);
    if (!layout) {
        failure("cannot build " + layoutFile);
        return false;
    }
    WJLayer* pic = layout->getSubLayer("pic");
    ve::Node* mainLayer = layout->getSubNode("mainLayer");
    if (!pic || !mainLayer) {
        failure(layoutFile + " has no \"pic\" layer or no \"mainLayer\"");
        return false;
    }
    const ve::Size& area = pic->getContentSize();
    if (area.width <= 0 || area.height <= 0) {
        failure(layoutFile + " has an empty \"pic\" layer");
        return false;
    }
    ve::Size window = ve::Director::getInstance()->getWinSize();
    // With the anchor in the middle and not ignored, the position below centres the layout in the
    // window.
    layout->setAnchorPoint(ve::Vec2(0.5f, 0.5f));
    layout->setIgnoreAnchorPointForPosition(false);
    layout->setPosition(window.width / 2, window.height / 2);

    // The photograph fills the picture area exactly, drawn over whatever is below it.
    pic->getProtectedNode()->removeAllChildren();
    m_picture = WJSprite::createWithTexture(texture);
    m_picture->setAnchorPoint(ve::Vec2::ZERO);
    // Without blending the photograph's pixels replace what is below, even where the capture has
    // alpha below full.
    m_picture->setBlendFunc(ve::BlendFunc::DISABLE);
    m_picture->setOpacityModifyRGB(true);
    const ve::Size& size = m_picture->getContentSize();
    // The two scales may differ and distort the photograph; the stretch of "mainLayer" below
    // cancels that.
    float pictureScaleX = area.width / size.width;
    float pictureScaleY = area.height / size.height;
    m_picture->setScale(pictureScaleX, pictureScaleY);
    pic->addChild(m_picture);

    // The frame stretches along the longer side of the area so the photograph keeps its
    // proportions; what sits on the frame is scaled back by as much.
    float sx = mainLayer->getScaleX();
    // Both scales are kept from before the stretch, to work out how far the buttons must be scaled
    // back.
    float sy = mainLayer->getScaleY();
    // An area of 400 x 300 with an 800 x 400 picture gives scales 0.5 and 0.75, so X becomes 1.5
    // and the area shows as 600 x 300, again 2:1. A square area takes the Y branch.
    if (area.width > area.height)
        mainLayer->setScaleX(pictureScaleY / pictureScaleX);
    else
        mainLayer->setScaleY(pictureScaleX / pictureScaleY);
    // In that example a "mainLayer" that started at 1 gives rx = 0.667 and ry = 1.
    float rx = sx / mainLayer->getScaleX();
    float ry = sy / mainLayer->getScaleY();
    // Must be set before forEachButton(), which walks m_layout.
    m_layout = layout;
    if (ve::Node* close = layout->getSubNode("close")) {
        close->setScale(close->getScaleX() * rx, close->getScaleY() * ry);
        close->setTag(kTagClose);
        // The click only closes the dialog; the button callback hears of it later, in
        // doEventClosed().
        if (WJBase* base = WJBase::convertToWJBase(close))
            base->setOnClick([this](ve::Node*, WJTouchEvent*) { this->close(-1); });
    }
    forEachButton(
        [rx, ry](ve::Node* button) { button->setScale(button->getScaleX() * rx, button->getScaleY() * ry); });

    // A frame larger than the screen is shrunk to fit.
    if (WJBase* bg = layout->getSubBase("bg")) {
        // Measured after the stretch, so the wider or taller frame counts. The factor goes to both
        // axes and keeps the proportions: 1280 on a visible width of 1024 gives 0.8.
        ve::Rect r = bg->getContentRectInWorld();
        ve::Size v = ve::Director::getInstance()->getVisibleSize();
        float f = 1.0f;
        if (r.size.width > v.width)
            f = v.width / r.size.width;
        else if (r.size.height > v.height)
            f = v.height / r.size.height;
        mainLayer->setScale(mainLayer->getScaleX() * f, mainLayer->getScaleY() * f);
    }
    return KZModalDialog::init(layout, true);
}

// Picks nodes by the start of their key in the layout, so a new button needs a key beginning with
// "button". "close" is not among them.
void KZSnapshotLayerJson::forEachButton(const std::function<void(ve::Node*)>& fn) const {
    for (int i = 0; i < m_layout->getSubNodeCount(); ++i) {
        const char* key = m_layout->getSubKeyByIndex(i);
        ve::Node* node = m_layout->getSubNodeByIndex(i);
        if (node && key && WJUtils::startWith(key, "button")) fn(node);
    }
}

// The callback is also stored, because the close button reports through doEventClosed() and not
// through a click handler set here.
void KZSnapshotLayerJson::setOnButtonClick(const WJTouchCallback& fn) {
    m_onButtonClick = fn;
    forEachButton([&fn](ve::Node* node) {
        WJBase* button = WJBase::convertToWJBase(node);
        if (!button) return;
        if (!node->getChildren().empty()) {
            // A label that sticks out of the button is part of the button.
            ve::Rect child = node->getChildren().front()->getBoundingBox();
            const ve::Size& own = node->getContentSize();
            // The union of the button and its first child, in the button's coordinates. A 100 x 40
            // button with a child from -10 to 120 across and 5 to 35 up gets (-10, 0, 130, 40).
            float minX = std::min(child.getMinX(), 0.0f);
            float minY = std::min(child.getMinY(), 0.0f);
            float maxX = std::max(child.getMaxX(), own.width);
            float maxY = std::max(child.getMaxY(), own.height);
            button->setCustomizeTouchRect(ve::Rect(minX, minY, maxX - minX, maxY - minY), true);
        }
        button->setEffectOpacity(128);
        button->setOnClick(fn);
    });
}

void KZSnapshotLayerJson::setButtonLabelString(const std::string& labelKey, const std::string& text) {
    if (ve::Label* label = m_layout->getSubLabel(labelKey)) label->setString(text);
}

// --- the layout's animations in place of the dialog's ---

void KZSnapshotLayerJson::playThen(const std::string& name, const std::function<void()>& then) {
    // Without the animation there is no last frame to wait for.
    if (m_layout->getAnimationDuration(name) <= 0) {
        // Here the follow-up runs before playThen() returns.
        then();
        return;
    }
    // `then` is captured by value, since the last frame comes after this call has returned.
    m_layout->playAnimation(name, true, false, nullptr,
                            [then](WJActionTimeline* timeline) { timeline->setLastFrameCallFunc(then); });
}

// Left empty to hold the mask back: doShowAnimation() calls the base version once "aniFlash" is
// over.
void KZSnapshotLayerJson::doShowMaskLayer() {}

void KZSnapshotLayerJson::doShowAnimation(int) {
    m_layout->setVisible(true);
    playThen("aniFlash", [this] {
        // The duration is set before the mask is started, and comes from the animation that runs
        // alongside it.
        setMaskDuration(m_layout->getAnimationDuration("aniShow"));
        KZModalDialog::doShowMaskLayer();
        playThen("aniShow", [this] { onDialogShown(); });
    });
}

void KZSnapshotLayerJson::doHideMaskLayer() {
    setMaskDuration(m_layout->getAnimationDuration("aniClose"));
    KZModalDialog::doHideMaskLayer();
}

// Reports the close button with a null event once the dialog has closed, so closing without a
// click on it is heard too.
void KZSnapshotLayerJson::doEventClosed() {
    KZModalDialog::doEventClosed();
    ve::Node* close = m_layout->getSubNode("close");
    if (close && m_onButtonClick) m_onButtonClick(close, nullptr);
}

// Hiding is left to the end of doCloseAnimation(), after "aniClose" has played.
void KZSnapshotLayerJson::doCloseHide() {}

void KZSnapshotLayerJson::doCloseAnimation(int) {
    playThen("aniClose", [this] {
        // A dialog that is removed goes 0.1 s later, not from inside its own last-frame call. One
        // that is kept can be shown again, as doShowAnimation() makes the layout visible.
        if (m_removeOnClose) {
            runActionDelayRemoveSelf(0.1f);
            return;
        }
        // Hidden as a whole: a visible dialog would keep swallowing every touch.
        m_layout->setVisible(false);
        setVisible(false);
    });
}
