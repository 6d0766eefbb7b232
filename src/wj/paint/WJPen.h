// WJPen: paints by stamping its brush picture along a path, one stamp every `draw step`
// points, into whatever render texture is open (the canvas opens it). Points, lines,
// cubic and quadratic Bézier curves and smoothed polylines; per stamp a random or
// gradually changing colour, a random or path-following rotation and a random size; an
// eraser mode that punches holes.
//
// Drawing happens in passes (beginDraw/endDraw, nested by depth). The first line of a
// pass starts a new path; later lines continue it, carrying the rest of a segment shorter
// than the step into the next, so stamps stay evenly spaced along a polyline. A stroke
// (beginDrawContinuousLine ... endDrawContinuousLine) is one path over many passes.
//
// Stamps are queued with the renderer and drawn when the queue is rendered, so a pass
// needs one stamp sprite per stamp; in immediate mode each stamp is drawn into its render
// as it is placed, and one sprite serves them all.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/BlendFunc.h"
#include "engine/base/Color.h"
#include "engine/base/RefList.h"
#include "engine/base/Retained.h"
#include "engine/scene/Node.h"
#include "engine/scene/RenderTexture.h"
#include "wj/paint/WJPenSprite.h"

class WJPen : public ve::Node {
public:
    // Called with every stamp as it is placed (position, rotation, colour and scale set).
    using StampCallback = std::function<void(WJPen* pen, WJPenSprite* stamp)>;

    static WJPen* create(const std::string& file);
    ~WJPen() override;
    virtual bool initWithFile(const std::string& file);

    const std::string& getPenImageFileName() const { return m_fileName; }

    // --- appearance (applied to every stamp sprite) ---
    void setPenColor(const ve::Color3B& color);
    ve::Color3B getPenColor() const;
    void setPenOpacity(uint8_t opacity);
    uint8_t getPenOpacity() const;
    void setPenRotate(float degrees);
    float getPenRotation() const;
    virtual void setPenSize(float size);
    virtual float getPenSize() const { return m_minSize; }
    // Each stamp gets a random scale in [min, max); equal values act as setPenSize.
    void setRandomPenSize(float minSize, float maxSize);
    float getPenMinSize() const { return m_minSize; }
    float getPenMaxSize() const { return m_maxSize; }
    // The larger of the brush's scaled width and height.
    float getPenTextureSize() const;
    void setPenBlendMode(const ve::BlendFunc& blend);
    ve::BlendFunc getPenBlendMode() const;
    void setPenEraserMode(bool on);
    bool isPenEraserMode() const { return m_eraser; }
    void setAntiAliasTexParameters();

    // --- colour modes ---
    void setPenColorArray(const std::vector<ve::Color3B>& colors) { m_palette = colors; }
    const std::vector<ve::Color3B>& getPenColorArray() const { return m_palette; }
    // A palette entry, or any colour without a palette.
    ve::Color3B getPenRandomColor();
    virtual void randomPenColor();
    void setRandomPenColorEveryPoint(bool on) { m_randomColorPerPoint = on; }
    // Steps below 1 count as 1.
    void setSmoothPenColorEveryPoint(bool on, int steps);
    void randomSmoothPenColor();
    // The next colour of the gradient through the palette (white without a palette).
    ve::Color3B getNextSmoothPenColor();
    void setSmoothPenColor(int index, int step);
    int getSmoothPenColorIndex() const { return m_smoothIndex; }
    int getSmoothPenColorStep() const { return m_smoothStep; }
    virtual void backupPenColor();
    virtual void restorePenColor();

    // --- rotation modes ---
    // Stamps turned by a random angle in (−range, range] degrees.
    void setRandomPenRotate(bool on, float range);
    void setPenAutoRotate(bool on) { m_autoRotate = on; }
    bool isPenAutoRotate() const { return m_autoRotate; }

    // --- drawing ---
    void beginDraw();
    void endDraw();
    // False when nothing was stamped.
    virtual bool drawLine(const ve::Vec2& from, const ve::Vec2& to);
    virtual void drawBezier(const ve::Vec2& p0, const ve::Vec2& c1, const ve::Vec2& c2, const ve::Vec2& p3);
    virtual void drawQuadraticBezier(const ve::Vec2& p0, const ve::Vec2& c, const ve::Vec2& p2);
    // k: control-point factor; 0 chooses it per corner from the corner's angle.
    virtual void drawSmoothLine(const std::vector<ve::Vec2>& points, float k);
    virtual void beginDrawContinuousLine();
    virtual void endDrawContinuousLine();
    bool isDrawContinuousLine() const { return m_continuousLine; }
    // Only values > 0 are taken.
    virtual void setDrawStep(float step);
    float getDrawStep() const { return m_drawStep; }
    // A render the pen opens and closes around each pass during a stroke.
    void setDrawContinuousLineRender(ve::RenderTexture* render);
    ve::RenderTexture* getDrawContinuousLineRender() const { return m_continuousRender; }
    // Starts the batch of stamp sprites again (after the queue was rendered).
    void resetBatchIndex();
    // Immediate mode: every stamp is drawn into `render` at once (during a stroke, into the
    // stroke's render when the pen has one) instead of into the render that is open. Off
    // goes back to queued stamps.
    virtual void setDrawImmediately(bool on, ve::RenderTexture* render = nullptr);
    bool isDrawImmediately() const { return m_immediate; }
    int getBatchIndex() const { return m_batchIndex; }

    virtual bool isDoublePen() const { return false; }
    virtual WJPen* clone();
    void setOnStamp(const StampCallback& callback) { m_onStamp = callback; }
    // Size, size range, colour, opacity, rotation, blend function, eraser and draw step.
    void copySettingsTo(WJPen* other) const;

protected:
    WJPen() = default;
    WJPenSprite* master() const { return m_stamps.empty() ? nullptr : m_stamps.at(0); }
    WJPenSprite* nextStamp();
    void placeStamp(const ve::Vec2& at, const ve::Vec2& from, const ve::Vec2& to);
    void drawStamp(WJPenSprite* stamp);
    bool stepLine(const ve::Vec2& from, const ve::Vec2& to);
    ve::Color3B smoothColor(int index, int step) const;
    float randomUnit() const;

    std::string m_fileName;
    ve::RefList<WJPenSprite> m_stamps;
    int m_batchIndex = -1;
    ve::Vec2 m_lastPoint;
    bool m_firstPoint = false;
    int m_depth = 0;
    float m_drawStep = 1.0f;
    bool m_continuousLine = false;
    bool m_pendingRotatedStamp = false;
    ve::Retained<ve::RenderTexture> m_continuousRender;
    bool m_immediate = false;
    ve::Retained<ve::RenderTexture> m_immediateRender;

    std::vector<ve::Color3B> m_palette;
    bool m_randomColorPerPoint = false;
    bool m_smoothColorPerPoint = false;
    int m_smoothSteps = 1;
    int m_smoothIndex = 0;
    int m_smoothStep = 0;
    ve::Color3B m_backupColor = ve::Color3B::WHITE;
    int m_backupSmoothIndex = 0;
    int m_backupSmoothStep = 0;

    bool m_randomRotate = false;
    float m_randomRotateRange = 0.0f;
    bool m_autoRotate = false;
    float m_minSize = 1.0f;
    float m_maxSize = 1.0f;
    bool m_eraser = false;
    StampCallback m_onStamp;
};
