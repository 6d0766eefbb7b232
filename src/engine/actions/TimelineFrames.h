// Key frames of a timeline. A key frame holds a value for its timeline's node at a frame
// index; entering it sets the value (onEnter), and with the tween flag on, the frames up
// to the next key frame take values between the two through the frame's easing (apply).
// Discrete kinds (visibility, event, picture, anchor, z-order, nested animation) only
// act when entered.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/RefCounted.h"
#include "engine/base/Vec2.h"

namespace ve {

class Node;
class Timeline;
class TimelineAction;

class TimelineFrame : public RefCounted {
public:
    int getFrameIndex() const { return m_frameIndex; }
    void setFrameIndex(int index) { m_frameIndex = index; }
    bool isTween() const { return m_tween; }
    void setTween(bool tween) { m_tween = tween; }
    // A tween type of the easing table (0 linear, -1 custom curve, ...).
    int getTweenType() const { return m_tweenType; }
    void setTweenType(int type) { m_tweenType = type; }
    const std::vector<float>& getEasingParams() const { return m_easingParams; }
    void setEasingParams(const std::vector<float>& params) { m_easingParams = params; }

    Timeline* getTimeline() const { return m_timeline; }
    void setTimeline(Timeline* timeline) { m_timeline = timeline; }
    // The node of the frame's timeline (null while unbound).
    Node* getNode() const;
    TimelineAction* getTimelineAction() const;

    // Entering this key frame; currentFrameIndex is the frame the playhead is on (equal
    // to the key frame's index when playback passes through it).
    virtual void onEnter(TimelineFrame* nextFrame, int currentFrameIndex) = 0;
    // A frame between this key frame and the next, percent in [0, 1) of the way.
    virtual void apply(float percent, TimelineFrame* nextFrame);
    // A deep copy (not bound to any timeline), autoreleased.
    virtual TimelineFrame* clone() const = 0;

    // The eased percent.
    float tweenPercent(float percent) const;

protected:
    TimelineFrame() = default;
    void copyCommonFrom(const TimelineFrame& other);

    int m_frameIndex = 0;
    bool m_tween = true;
    int m_tweenType = 0;
    std::vector<float> m_easingParams;
    Timeline* m_timeline = nullptr;
};

class VisibleFrame : public TimelineFrame {
public:
    static VisibleFrame* create();
    void setVisible(bool visible) { m_visible = visible; }
    bool isVisible() const { return m_visible; }
    void onEnter(TimelineFrame* nextFrame, int currentFrameIndex) override;
    TimelineFrame* clone() const override;

private:
    bool m_visible = true;
};

class PositionFrame : public TimelineFrame {
public:
    static PositionFrame* create();
    void setPosition(const Vec2& position) { m_position = position; }
    const Vec2& getPosition() const { return m_position; }
    void onEnter(TimelineFrame* nextFrame, int currentFrameIndex) override;
    void apply(float percent, TimelineFrame* nextFrame) override;
    TimelineFrame* clone() const override;

private:
    Vec2 m_position;
};

class ScaleFrame : public TimelineFrame {
public:
    static ScaleFrame* create();
    void setScaleX(float scale) { m_scaleX = scale; }
    void setScaleY(float scale) { m_scaleY = scale; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    void onEnter(TimelineFrame* nextFrame, int currentFrameIndex) override;
    void apply(float percent, TimelineFrame* nextFrame) override;
    TimelineFrame* clone() const override;

private:
    float m_scaleX = 1, m_scaleY = 1;
};

// The two skew rotations (degrees).
class RotationSkewFrame : public TimelineFrame {
public:
    static RotationSkewFrame* create();
    void setSkewX(float degrees) { m_skewX = degrees; }
    void setSkewY(float degrees) { m_skewY = degrees; }
    float getSkewX() const { return m_skewX; }
    float getSkewY() const { return m_skewY; }
    void onEnter(TimelineFrame* nextFrame, int currentFrameIndex) override;
    void apply(float percent, TimelineFrame* nextFrame) override;
    TimelineFrame* clone() const override;

private:
    float m_skewX = 0, m_skewY = 0;
};

class ColorFrame : public TimelineFrame {
public:
    static ColorFrame* create();
    void setColor(const Color3B& color) { m_color = color; }
    const Color3B& getColor() const { return m_color; }
    void onEnter(TimelineFrame* nextFrame, int currentFrameIndex) override;
    void apply(float percent, TimelineFrame* nextFrame) override;
    TimelineFrame* clone() const override;

private:
    Color3B m_color = Color3B::WHITE;
};

class AlphaFrame : public TimelineFrame {
public:
    static AlphaFrame* create();
    void setAlpha(uint8_t alpha) { m_alpha = alpha; }
    uint8_t getAlpha() const { return m_alpha; }
    void onEnter(TimelineFrame* nextFrame, int currentFrameIndex) override;
    void apply(float percent, TimelineFrame* nextFrame) override;
    TimelineFrame* clone() const override;

private:
    uint8_t m_alpha = 255;
};

// Hands its name to the timeline action's frame-event callback when playback reaches
// the frame (or a jump lands exactly on it).
class EventFrame : public TimelineFrame {
public:
    static EventFrame* create();
    void setEvent(const std::string& event) { m_event = event; }
    const std::string& getEvent() const { return m_event; }
    void onEnter(TimelineFrame* nextFrame, int currentFrameIndex) override;
    TimelineFrame* clone() const override;

private:
    std::string m_event;
};

// Shows a picture on the node: a file (full path) or a sprite frame by name.
class TextureFrame : public TimelineFrame {
public:
    static TextureFrame* create();
    void setTextureName(const std::string& name, bool spriteFrame) {
        m_textureName = name;
        m_spriteFrame = spriteFrame;
    }
    const std::string& getTextureName() const { return m_textureName; }
    bool isSpriteFrameName() const { return m_spriteFrame; }
    void onEnter(TimelineFrame* nextFrame, int currentFrameIndex) override;
    TimelineFrame* clone() const override;

private:
    std::string m_textureName;
    bool m_spriteFrame = false;
};

class AnchorPointFrame : public TimelineFrame {
public:
    static AnchorPointFrame* create();
    void setAnchorPoint(const Vec2& anchor) { m_anchor = anchor; }
    const Vec2& getAnchorPoint() const { return m_anchor; }
    void onEnter(TimelineFrame* nextFrame, int currentFrameIndex) override;
    TimelineFrame* clone() const override;

private:
    Vec2 m_anchor;
};

class ZOrderFrame : public TimelineFrame {
public:
    static ZOrderFrame* create();
    void setZOrder(int z) { m_zOrder = z; }
    int getZOrder() const { return m_zOrder; }
    void onEnter(TimelineFrame* nextFrame, int currentFrameIndex) override;
    TimelineFrame* clone() const override;

private:
    int m_zOrder = 0;
};

// A nested animation started when the frame is entered. The engine only keeps the
// description; what "start" means belongs to whoever owns nested layouts, which derives
// from this class and overrides onEnter.
class InnerActionFrame : public TimelineFrame {
public:
    enum InnerActionType { LoopAction = 0, NoLoopAction = 1, SingleFrame = 2 };

    static InnerActionFrame* create();
    void setInnerActionType(int type) { m_innerActionType = type; }
    int getInnerActionType() const { return m_innerActionType; }
    void setSingleFrameIndex(int index) { m_singleFrameIndex = index; }
    int getSingleFrameIndex() const { return m_singleFrameIndex; }
    void setStartFrameIndex(int index) {
        m_startFrameIndex = index;
        m_enterWithName = false;
    }
    int getStartFrameIndex() const { return m_startFrameIndex; }
    void setEndFrameIndex(int index) {
        m_endFrameIndex = index;
        m_enterWithName = false;
    }
    int getEndFrameIndex() const { return m_endFrameIndex; }
    void setAnimationName(const std::string& name) {
        m_animationName = name;
        m_enterWithName = true;
    }
    const std::string& getAnimationName() const { return m_animationName; }
    bool isEnterWithName() const { return m_enterWithName; }
    void setEnterWithName(bool withName) { m_enterWithName = withName; }

    void onEnter(TimelineFrame* nextFrame, int currentFrameIndex) override;
    TimelineFrame* clone() const override;

protected:
    InnerActionFrame() = default;
    void copyInnerFrom(const InnerActionFrame& other);

    int m_innerActionType = LoopAction;
    int m_singleFrameIndex = 0;
    int m_startFrameIndex = 0;
    int m_endFrameIndex = 0;
    bool m_enterWithName = false;
    std::string m_animationName;
};

} // namespace ve
