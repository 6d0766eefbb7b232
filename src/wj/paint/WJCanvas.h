// WJCanvas: a finger-painting surface. Its picture is a render texture that a pen paints
// into while the player draws: strokes may be shown and thrown away (discard), redrawn
// smoothed through their key points when the finger lifts (smooth), or drawn with a
// two-picture pen; an undo list keeps snapshots taken before each stroke.
//
// Children: the picture (z 0, centred), the stroke in progress (z 10, hidden between
// strokes), the two renders of a two-picture pen (z 98, 99) and the pen (z 100).
#pragma once

#include <functional>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/RefList.h"
#include "engine/base/Retained.h"
#include "engine/io/Image.h"
#include "wj/base/WJLayer.h"

namespace ve {
class RenderTexture;
class Sprite;
class Touch;
} // namespace ve

class WJPen;

enum CanvasUndoType {
    kCanvasUndoCleared = 0,
    kCanvasUndoPushed = 1,
    kCanvasUndoUndone = 2,
    kCanvasUndoPushedAfterDrop = 3,
};

class WJCanvas : public WJLayer {
public:
    using TouchCallback = std::function<void(WJCanvas* canvas, ve::Touch* touch)>;
    using UndoCallback = std::function<void(WJCanvas* canvas, CanvasUndoType type)>;

    // On (the default): a drawing pass is queued with the renderer and the queue is
    // rendered when the pass ends. Off: every stamp is drawn into the picture as it is
    // placed.
    static bool s_useRenderQueueMode;
    static void setUseRenderQueueMode(bool on) { s_useRenderQueueMode = on; }
    static bool isUseRenderQueueMode() { return s_useRenderQueueMode; }

    // Null without a GL context or for a size of 0.
    static WJCanvas* create(int width, int height);
    ~WJCanvas() override;
    virtual bool initWithSize(int width, int height);

    // Keeps the picture, centred, when the size changes.
    void setCanvasSize(int width, int height);
    ve::Size getCanvasSize() const { return ve::Size(float(m_width), float(m_height)); }

    void setPen(WJPen* pen);
    WJPen* getPen() const { return m_pen; }

    // --- drawing by program ---
    void beginDraw();
    void endDraw();
    void beginDrawWithClear(float r, float g, float b, float a);
    void drawPoint(const ve::Vec2& point);
    void drawLine(const ve::Vec2& from, const ve::Vec2& to);
    void drawBezier(const ve::Vec2& p0, const ve::Vec2& c1, const ve::Vec2& c2, const ve::Vec2& p3);
    void drawSmoothLine(const std::vector<ve::Vec2>& points, float k);
    // Places the node at the position and draws it into the picture at once.
    void drawSprite(ve::Node* sprite, const ve::Vec2& position);
    void beginContinuousLine(bool fromTouch);
    void endContinuousLine(bool fromTouch);

    void clear(float r, float g, float b, float a);
    void setRandomCanvasColors(const std::vector<ve::Color3B>& colors) { m_randomColors = colors; }
    void clearWithRandomColor();

    // --- the picture ---
    ve::Image* getCanvasImageNew();
    bool readCanvasImage(ve::Image* image);
    ve::RenderTexture* getRender() const { return m_mainRender; }
    ve::Sprite* getCanvasSprite() const;
    void cloneTo(WJCanvas* other);
    WJBase* clone(bool withTouch = true, bool copyPlainChildren = true) override;

    // --- undo ---
    void setEnableUndo(bool on, int maximum = 10, const ve::RefList<ve::Image>* images = nullptr);
    bool isEnableUndo() const { return m_undoEnabled; }
    bool isUndoAble() const { return m_undoEnabled && !m_undoImages.empty(); }
    bool undo();
    void pushUndo();
    void clearUndo(bool notify);
    int getUndoSize() const { return int(m_undoImages.size()); }
    void setOnUndoChanged(const UndoCallback& callback) { m_onUndoChanged = callback; }

    // --- finger drawing ---
    using WJBase::setCustomizeTouchRect;
    // Where a stroke may start, in the canvas's space.
    void setCustomizeTouchRect(const ve::Rect& rect) { m_touchRect = rect; }
    const ve::Rect& getTouchRect() const { return m_touchRect; }
    void setTouchDrawOffset(const ve::Vec2& offset, bool inNodeSpace = true);
    void setTouchDrawFlipY(bool on) { m_flipY = on; }
    void setTouchDrawOutside(bool on) { m_drawOutside = on; }
    void setTouchDrawEnabled(bool enabled, bool discard = false, bool smooth = false, bool pointOnly = false);
    bool isTouchDrawEnabled() const { return m_touchDrawEnabled; }
    bool isTouchDrawing() const { return m_drawing; }
    const std::vector<ve::Vec2>& getTouchDrawPoints() const { return m_rawPoints; }
    const std::vector<ve::Vec2>& getTouchDrawSmoothPoints() const { return m_smoothPoints; }
    void setOnTouchDrawBegan(const TouchCallback& callback) { m_onTouchDrawBegan = callback; }
    void setOnTouchDrawBeganAfter(const TouchCallback& callback) { m_onTouchDrawBeganAfter = callback; }
    void setOnTouchDrawing(const TouchCallback& callback) { m_onTouchDrawing = callback; }
    void setOnTouchDrawEnd(const TouchCallback& callback) { m_onTouchDrawEnd = callback; }

    // The key points of a stroke: the first and last point, and between them the
    // sharpest corner of every run that turned more than 5 degrees after 10 points.
    static std::vector<ve::Vec2> keyPointsOf(const std::vector<ve::Vec2>& points);

    // A stroke starts only where the touch rectangle (unless drawing outside) and the
    // framework's touch rules allow: the hit area is the touch rectangle (and the
    // framework's own touch rectangle when one is set), or anywhere when drawing outside.
    bool containsTouchLocation(ve::Touch* touch) override;
    bool touchBegan(ve::Touch* touch, ve::Event* event) override;
    void touchMoved(ve::Touch* touch, ve::Event* event) override;
    void touchEnded(ve::Touch* touch, ve::Event* event) override;
    void onEnter() override;
    void onExit() override;

protected:
    WJCanvas() = default;
    ve::RenderTexture* makeRender(int zOrder, bool visible);
    ve::Vec2 touchPoint(ve::Touch* touch) const;
    ve::RenderTexture* passTarget() const;
    // Draws the node (visited through the renderer) into the render and renders now.
    void drawInto(ve::RenderTexture* render, ve::Node* node);
    void renderQueue();
    void endStroke(ve::Touch* touch);
    void notifyUndo(CanvasUndoType type);

    int m_width = 0;
    int m_height = 0;
    // Children, kept by the canvas too.
    ve::Retained<ve::RenderTexture> m_mainRender;
    ve::Retained<ve::RenderTexture> m_tempRender;
    ve::Retained<ve::RenderTexture> m_penRenders[2];
    ve::Retained<WJPen> m_pen;
    ve::RenderTexture* m_passTarget = nullptr; // one of the renders above, during a pass
    int m_passDepth = 0;
    bool m_passQueued = true; // the mode the pass started in
    bool m_strokeFromTouch = false;

    ve::Rect m_touchRect;
    ve::Vec2 m_touchOffset;
    bool m_offsetInNodeSpace = true;
    bool m_flipY = false;
    bool m_drawOutside = false;
    bool m_touchDrawEnabled = false;
    bool m_discard = false;
    bool m_smooth = false;
    bool m_pointOnly = false;
    bool m_drawing = false;
    int m_touchId = -1;
    ve::Vec2 m_lastPoint;
    std::vector<ve::Vec2> m_rawPoints;
    std::vector<ve::Vec2> m_smoothPoints;

    bool m_undoEnabled = false;
    int m_undoMaximum = 0;
    ve::RefList<ve::Image> m_undoImages;
    std::vector<ve::Color3B> m_randomColors;

    TouchCallback m_onTouchDrawBegan;
    TouchCallback m_onTouchDrawBeganAfter;
    TouchCallback m_onTouchDrawing;
    TouchCallback m_onTouchDrawEnd;
    UndoCallback m_onUndoChanged;
};
