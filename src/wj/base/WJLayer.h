// WJLayer: a layer with the framework's touch behaviour. It is hit wherever one of its
// framework children is (the union of their rectangles; its own box when it has none), it
// can clip its drawing to a rectangle through the renderer's scissor state, and it owns a
// protected node drawn between its negative-z children and the others. The base of the
// layout layers, scroll layers and dialogs.
#pragma once

#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/GLState.h"
#include "engine/scene/Layer.h"
#include "wj/base/WJBase.h"
#include "wj/base/WJProtectedNodeOwner.h"


class WJLayer : public WJProtectedNodeOwner<ve::Layer>, public WJBase {
public:
    static WJLayer* create();
    ~WJLayer() override;

    int getWJInstanceType() const override { return kWJLayer; }

    // --- clipping ---
    // Clips drawing to rect, in the layer's own space or in its parent's.
    void setClipArea(const ve::Rect& rect, bool inParentSpace = false);
    void setClipEnabled(bool enabled) { m_clipEnabled = enabled; }
    bool isClipAreaEnabled() const { return m_clipEnabled; }
    const ve::Rect& getClipArea() const { return m_clipRect; }
    bool isClipInParentSpace() const { return m_clipInParentSpace; }
    // The scissor box of the last clipped draw outside a capture, in frame pixels.
    const ve::GLBox& getLastClipBox() const { return m_lastClipBox; }

    // --- rectangles ---
    // A hook that may preset the bounds of the union; nothing here.
    virtual void initContentRectInWorldEdge(float& minX, float& minY, float& maxX, float& maxY);
    ve::Rect getContentRectInNode() override;
    ve::Rect getContentRectInWorld() override;
    virtual ve::Rect getSelfRectInNode();
    virtual ve::Rect getSelfRectInWorld();
    ve::Size getContentScaleSize() override;

    // --- pictures of the framework children ---
    void loadSpriteTexture(bool async) override;
    void unloadSpriteTexture() override;
    void loadSpriteTextureAddSuffix(const char* suffix, const std::string& fileName, bool async) override;
    void loadSpriteTextureRemoveSuffix(const char* suffix, bool async) override;

    WJBase* clone(bool withTouch = true, bool copyPlainChildren = true) override;

    // --- engine node hooks (the touch behaviour first, then WJProtectedNodeOwner) ---
    void visit(ve::Renderer* renderer, const ve::Mat4& parentTransform, uint32_t parentFlags) override;
    void onEnter() override;
    void onExit() override;

protected:
    WJLayer();
    void beginClip(ve::Renderer* renderer);
    void endClip(ve::Renderer* renderer);
    // The clip rectangle in frame pixels.
    ve::GLBox clipBoxOnScreen() const;

    bool m_clipEnabled = false;
    ve::Rect m_clipRect;
    bool m_clipInParentSpace = false;
    bool m_previousScissorEnabled = false;
    ve::GLBox m_previousScissorBox;
    ve::GLBox m_lastClipBox;
    ve::CustomCommand m_beforeClipCommand;
    ve::CustomCommand m_afterClipCommand;
};
