// KZSnapshotLayer: the photograph shown in code rather than from a layout: the frame picture
// "snapshotBg.png" fitted to the photograph's proportions, the photograph inside it, a close
// button (tag 3104) at the frame's corner and a row of buttons under the photograph, with a
// camera flash ("snapshotEffect.png") before the controls come on.
#pragma once

#include <string>
#include <vector>

#include "wj/base/WJLayer.h"

namespace ve {
class Texture;
}

class WJButton;
class WJSprite;

class KZSnapshotLayer : public WJLayer {
public:
    static constexpr int kTagClose = 3104;
    static constexpr int kFlashZOrder = 10010;
    static constexpr const char* kFrameFile = "snapshotBg.png";
    static constexpr const char* kFlashFile = "snapshotEffect.png";

    // Null when the frame picture is missing.
    static KZSnapshotLayer* create(const WJTouchCallback& callback);

    // Tag 3104 makes the close button, any other a button of the row. Placed at (x, y)
    // unless both are 0. Null (nothing added) when the picture is missing.
    WJButton* addButton(const std::string& file, int tag, float scale = 1.0f, float x = 0, float y = 0,
                        const char* selectedSuffix = nullptr, const std::string& selectedFile = "",
                        int touchPriority = 0);

    // Each shows a new capture; false (nothing shown) when the capture gives no picture.
    bool snapShow(ve::Node* node, const ve::Rect& rect, bool frameSize, bool cameraEffect);
    bool snapShow(ve::Node* node, bool frameSize, bool cameraEffect);
    bool snapShow(const std::string& pictureFile, bool cameraEffect);
    // False (nothing shown) for a null or empty texture.
    bool show(ve::Texture* texture, bool cameraEffect);
    // With notify, the callback hears a press of the close button.
    void hide(bool notify);
    void playCameraEffect();
    void setControlVisibleEnabled(bool on);

    void setScaleToWidth(float scale) { m_scaleToWidth = scale; }
    void setScaleToHeight(float scale) { m_scaleToHeight = scale; }
    WJSprite* getSnapshotSprite() const { return m_picture; }
    WJSprite* getFrameSprite() const { return m_frame; }
    WJButton* getCloseButton() const { return m_closeButton; }
    void setOnButtonClick(const WJTouchCallback& fn) { m_callback = fn; }

    virtual bool init(const WJTouchCallback& callback);
    void onEnter() override;

protected:
    KZSnapshotLayer() = default;
    using WJLayer::init;
    void onButtonClick(ve::Node* node, WJTouchEvent* event);
    void onCameraEffectEnded();

    WJTouchCallback m_callback;
    float m_scaleToWidth = 1.0f;
    float m_scaleToHeight = 1.0f;
    bool m_saveVisibleOnEnter = true;
    WJSprite* m_picture = nullptr;     // a child of the layer
    WJSprite* m_flash = nullptr;       // a child of the layer
    WJSprite* m_frame = nullptr;       // a child of the layer
    WJButton* m_closeButton = nullptr; // a child of the layer
    std::vector<WJButton*> m_buttons;  // children of the layer, in order
};
