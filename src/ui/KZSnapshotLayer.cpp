/*
 * Shows a picture inside a frame stretched to its proportions, with a close button and a row of
 * buttons. init() leaves the layer hidden and disabled. The snapShow() forms get a texture and
 * pass it to show(), which sizes the frame first, then places the close button, picture and row
 * from the frame's box. The controls then come on through setControlVisibleEnabled(), at once or
 * after the flash. Buttons are added before show(), since that is where the row is laid out.
 */
#include "ui/KZSnapshotLayer.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/base/RefCounted.h"
#include "engine/platform/Director.h"
#include "engine/renderer/Texture.h"
#include "ui/KZToolbar.h"
#include "wj/base/WJButton.h"
#include "wj/base/WJSprite.h"
#include "wj/utils/WJUtils.h"

KZSnapshotLayer* KZSnapshotLayer::create(const WJTouchCallback& callback) {
    auto* layer = new KZSnapshotLayer();
    return ve::created(layer, layer->init(callback));
}

bool KZSnapshotLayer::init(const WJTouchCallback& callback) {
    if (!WJLayer::init()) return false;
    m_callback = callback;
    ve::Director* director = ve::Director::getInstance();
    ve::Size window = director->getWinSize();
    // The photograph takes every touch on the screen while it shows.
    setClickAble(true);
    noClickMoveEffect();
    setTouchSwallowsTouches(true);
    setCustomizeTouchRect(ve::Rect(0, 0, window.width, window.height), false);
    setVisible(false);
    setEnabled(false, true);

    m_frame = WJSprite::create(kFrameFile);
    if (!m_frame || m_frame->getContentSize().width <= 0 || m_frame->getContentSize().height <= 0) {
        VE_LOGD("WJUtils", "%s: no frame picture %s", "KZSnapshotLayer", kFrameFile);
        return false;
    }
    addChild(m_frame, 0);
    ve::Size visible = director->getVisibleSize();
    // show() uses one of these two: the height scale in a landscape window, the width scale
    // otherwise. A frame 512 high on a visible height of 768 gives 1.5.
    m_scaleToWidth = visible.width / m_frame->getContentSize().width;
    m_scaleToHeight = visible.height / m_frame->getContentSize().height;
    // The back key has no touch to report, so hide(true) gives the callback the close button with
    // a null event.
    if (KZToolbar* backKey = KZToolbar::createBackKey([this] { hide(true); })) addChild(backKey, -1);
    return true;
}

void KZSnapshotLayer::onEnter() {
    WJLayer::onEnter();
    // First entry only. The visibility each button has now is what setControlVisibleEnabled()
    // later restores, so a button meant to stay hidden must be hidden before this.
    if (!m_saveVisibleOnEnter) return;
    m_saveVisibleOnEnter = false;
    for (WJButton* button : m_buttons) button->saveCurrentVisible();
}

WJButton* KZSnapshotLayer::addButton(const std::string& file, int tag, float scale, float x, float y,
                                     const char* selectedSuffix, const std::string& selectedFile,
                                     int touchPriority) {
    WJButton* button = WJButton::create(file);
    if (!button) {
        VE_LOGD("WJUtils", "%s: no picture %s", "KZSnapshotLayer", file.c_str());
        return nullptr;
    }
    button->setGlobalZOrder(getGlobalZOrder());
    button->setTag(tag);
    button->setScale(scale);
    button->setSelectedSpriteSuffix(selectedSuffix, selectedFile, false);
    button->setTouchPriority(touchPriority);
    button->setTouchSwallowsTouches(true);
    button->setOnClick([this](ve::Node* node, WJTouchEvent* event) { onButtonClick(node, event); });
    // The picture swap is the feedback.
    if (selectedSuffix && !selectedFile.empty()) button->noClickMoveEffect();
    button->setEnabled(false, true);
    // The close button stays out of m_buttons, so it takes no place in the row and its saved
    // visibility is not consulted.
    if (tag == kTagClose)
        m_closeButton = button;
    else
        m_buttons.push_back(button);
    // This place holds only until show(), which positions the close button and the row itself.
    if (x != 0 || y != 0) button->setPosition(x, y);
    addChild(button, 2);
    return button;
}

void KZSnapshotLayer::onButtonClick(ve::Node* node, WJTouchEvent* event) {
    // No notify here: the callback is called just below with the real event and would otherwise
    // hear the press twice.
    if (node->getTag() == kTagClose) hide(false);
    if (m_callback) m_callback(node, event);
}

// The picture stays a child until the next show() replaces it. A callback reached through notify
// must accept a null event.
void KZSnapshotLayer::hide(bool notify) {
    setVisible(false);
    setControlVisibleEnabled(false);
    if (notify && m_closeButton && m_callback) m_callback(m_closeButton, nullptr);
}

void KZSnapshotLayer::setControlVisibleEnabled(bool on) {
    setEnabled(on, true);
    if (m_closeButton) {
        m_closeButton->setEnabled(on, true);
        m_closeButton->setVisible(on);
    }
    for (WJButton* button : m_buttons) {
        button->setEnabled(on, true);
        button->setVisible(on && button->getSavedVisible());
    }
    m_frame->setVisible(on);
    if (m_picture) m_picture->setVisible(on);
}

bool KZSnapshotLayer::snapShow(ve::Node* node, const ve::Rect& rect, bool frameSize, bool cameraEffect) {
    return show(WJUtils::captureScreen(node, rect, frameSize), cameraEffect);
}

bool KZSnapshotLayer::snapShow(ve::Node* node, bool frameSize, bool cameraEffect) {
    return snapShow(node, ve::Rect(), frameSize, cameraEffect);
}

bool KZSnapshotLayer::snapShow(const std::string& pictureFile, bool cameraEffect) {
    return show(WJUtils::captureScreenFromFile(pictureFile), cameraEffect);
}

bool KZSnapshotLayer::show(ve::Texture* texture, bool cameraEffect) {
    // The frame is fitted by the picture's proportions.
    if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) {
        VE_LOGD("WJUtils", "%s: %s", "KZSnapshotLayer", "no picture to show");
        return false;
    }
    ve::Director* director = ve::Director::getInstance();
    const ve::Size window = director->getWinSize();
    const ve::Size visible = director->getVisibleSize();
    const float pw = static_cast<float>(texture->getPixelsWide());
    const float ph = static_cast<float>(texture->getPixelsHigh());
    const bool landscape = window.height <= window.width;

    if (m_picture) m_picture->removeFromParent();
    m_picture = WJSprite::createWithTexture(texture);
    addChild(m_picture, 1);
    // Undoes the shrink an earlier show() may have ended with; a frame that fits sets no scale of
    // its own.
    setScale(1.0f);

    const ve::Size frameSize = m_frame->getContentSize();
    float frameScaleX, frameScaleY;
    if (landscape) {
        frameScaleY = m_scaleToHeight;
        // The frame's width follows from its fitted height: 768 high with a 1024 x 768 picture
        // gives 768 * 1024 / 768 - 20 = 1004 units, divided by the frame's own width.
        frameScaleX = (frameSize.height * m_scaleToHeight * pw / ph - 20) / frameSize.width;
    } else {
        frameScaleX = m_scaleToWidth;
        frameScaleY = (frameSize.width * m_scaleToWidth * ph / pw - 15) / frameSize.height;
    }
    m_frame->setScale(frameScaleX, frameScaleY);
    m_frame->setPosition(window.width / 2, window.height / 2);
    // Read after the scale and position are set, because everything below is placed from this box.
    const ve::Rect b = m_frame->getBoundingBox();

    if (m_closeButton) {
        if (landscape) {
            m_closeButton->setAnchorPoint(ve::Vec2(0.5f, 0.5f));
            m_closeButton->setPosition(b.getMaxX() - 66 * frameScaleX, b.getMaxY() - 42 * frameScaleY);
        } else {
            m_closeButton->setAnchorPoint(ve::Vec2(1, 1));
            m_closeButton->setPosition(b.getMaxX() - 5, b.getMaxY());
        }
    }

    // One scale for both axes keeps the picture's proportions. On a visible height of 768 a
    // landscape picture is 595.2 high.
    m_picture->setScale(landscape ? visible.height / ph * 0.775f : visible.width / pw * 0.8f);
    m_picture->setAnchorPoint(ve::Vec2(0.5f, 1));
    const ve::Size box(pw * m_picture->getScaleX(), ph * m_picture->getScaleY());
    // The distance from the frame's top to the picture's top. In landscape, 768 - 595.2 leaves
    // 172.8: 69.12 goes above and 103.68 stays below for the buttons.
    float d = landscape ? (b.size.height - box.height) * 0.4f
                        : (b.size.width - 16 * frameScaleX - box.width) * 0.5f;
    m_picture->setPosition(window.width / 2, b.getMaxY() - d);
    const ve::Rect q = m_picture->getBoundingBox();

    if (!m_buttons.empty()) {
        float y = q.getMinY() - (q.getMinY() - (b.getMinY() + 34 * frameScaleY)) * 0.5f;
        if (m_buttons.size() == 1) {
            WJButton* button = m_buttons.front();
            button->setPosition(q.getMaxX() - button->getContentScaleSize().width / 2 - 20, y);
        } else {
            float widths = 0;
            for (WJButton* button : m_buttons) widths += button->getContentScaleSize().width;
            // Equal gaps between the buttons and at both ends. Three buttons of 100 under a
            // picture 700 wide get gaps of 100 and centres at 150, 350 and 550 from its left edge.
            // Hidden buttons keep their place.
            float gap = (q.size.width - widths) / static_cast<float>(m_buttons.size() + 1);
            float x = (b.size.width - q.size.width) / 2 + b.getMinX();
            for (WJButton* button : m_buttons) {
                float width = button->getContentScaleSize().width;
                button->setPosition(x + gap + width / 2, y);
                x += gap + width;
            }
        }
    }

    // Shrinks the whole layer, so the layout above stays in proportion: a frame 1280 wide on a
    // visible width of 1024 gives 0.8.
    if (b.size.width > visible.width)
        setScale(visible.width / b.size.width);
    else if (b.size.height > visible.height)
        setScale(visible.height / b.size.height);

    setVisible(true);
    if (cameraEffect)
        playCameraEffect();
    else
        setControlVisibleEnabled(true);
    return true;
}

void KZSnapshotLayer::playCameraEffect() {
    ve::Size window = ve::Director::getInstance()->getWinSize();
    // Made at the first flash and kept as a child for later ones.
    if (!m_flash) {
        m_flash = WJSprite::create(kFlashFile);
        if (m_flash) {
            m_flash->setScale(1000);
            addChild(m_flash, kFlashZOrder);
        }
    }
    setControlVisibleEnabled(false);
    if (!m_flash) {
        // No flash picture: the controls come on at once.
        onCameraEffectEnded();
        return;
    }
    m_flash->setPosition(window.width / 2, window.height / 2);
    // A flash still running from an earlier show would otherwise hide this one midway and bring
    // the controls on early.
    m_flash->stopAllActions();
    m_flash->setVisible(true);
    // The previous fade left the opacity at 0.
    m_flash->setOpacity(255);
    // The controls come on 0.55 s after the start: 0.25 s of fading and 0.3 s of pause.
    m_flash->runAction(ve::Sequence::create(ve::FadeOut::create(0.25f), ve::Hide::create(),
                                            ve::Delay::create(0.3f),
                                            ve::Call::create([this] { onCameraEffectEnded(); })));
}

void KZSnapshotLayer::onCameraEffectEnded() {
    setControlVisibleEnabled(true);
}
