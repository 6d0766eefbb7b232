// KZSnapshotLayerJson: the photograph dialog built from a layout. The picture fills the
// layout's picture area ("pic"), the layer holding the frame and the buttons ("mainLayer")
// stretches so the photograph keeps its own proportions (the close sprite and the action
// buttons, nodes named "button...", are scaled back so they do not stretch), and the
// layout's animations play the flash ("aniFlash"), the entrance ("aniShow") and the exit
// ("aniClose"). Every way of closing reports a press of "close" to the button callback.
#pragma once

#include <functional>
#include <string>

#include "ui/KZModalDialog.h"

namespace ve {
class Texture;
}

class WJLayerJson;
class WJSprite;

class KZSnapshotLayerJson : public KZModalDialog {
public:
    static constexpr int kTagClose = 3104;

    // Null when the layout cannot be built, lacks "pic" or "mainLayer", or the texture is
    // null or empty.
    static KZSnapshotLayerJson* create(const std::string& layoutFile, ve::Texture* texture);
    // Creates the dialog, adds it to `parent` (null: the running scene) and shows it.
    static KZSnapshotLayerJson* snapShow(const std::string& layoutFile, ve::Texture* texture,
                                         ve::Node* parent, int zOrder);
    // The picture file becomes the last screenshot first.
    static KZSnapshotLayerJson* snapShow(const std::string& layoutFile, const std::string& pictureFile,
                                         ve::Node* parent, int zOrder);

    virtual bool init(const std::string& layoutFile, ve::Texture* texture);

    void setOnButtonClick(const WJTouchCallback& fn);
    // The layout label named `labelKey` shows `text`.
    void setButtonLabelString(const std::string& labelKey, const std::string& text);
    WJLayerJson* getLayerJson() const { return m_layout; }
    WJSprite* getPictureSprite() const { return m_picture; }

    void doEventClosed() override;
    void doCloseHide() override;
    void doShowAnimation(int type) override;
    void doCloseAnimation(int type) override;
    void doShowMaskLayer() override;
    void doHideMaskLayer() override;

protected:
    KZSnapshotLayerJson() = default;
    using KZModalDialog::init;
    // Plays the named layout animation and runs `then` at its last frame; at once when the
    // layout has no such animation.
    void playThen(const std::string& name, const std::function<void()>& then);
    // Calls fn with each node of the layout whose name begins with "button".
    void forEachButton(const std::function<void(ve::Node*)>& fn) const;

    WJLayerJson* m_layout = nullptr; // the content of the dialog
    WJSprite* m_picture = nullptr;   // a child of "pic"
    WJTouchCallback m_onButtonClick;
};
