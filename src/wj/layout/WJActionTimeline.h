// The timeline of a version-2 layout: the engine's timeline action read from the layout
// file, bound to the layout's nodes by their animation action tags, with the operations the
// layout uses to play named animations on clones (limiting a clone to one range, shifting
// its position key frames, stopping the nodes it animates, measuring durations).
//
// A layout keeps one template timeline that is never run; each play clones it. Nested
// layouts are visited but not entered when binding: their nodes belong to their own
// timeline.
#pragma once

#include <functional>
#include <string>

#include "engine/actions/TimelineAction.h"
#include "engine/base/RefList.h"
#include "engine/base/Vec2.h"
#include "wj/layout/WJJsonParse.h"

namespace ve {
class Node;
class PositionFrame;
class Timeline;
class TimelineFrame;
} // namespace ve

// Calls fn on every descendant of node, depth first, each node before its children; the
// children of a nested layout are not walked.
void foreachNodeDescendant(ve::Node* node, const std::function<void(ve::Node*)>& fn);

class WJActionTimeline : public ve::TimelineAction {
public:
    // The tag of every timeline a layout runs (its template and each clone it starts).
    static constexpr int kLayoutActionTag = 32019;
    // The name an inner animation uses for "the whole timeline".
    static constexpr const char* kAllAnimationName = "-- ALL --";

    static WJActionTimeline* create();
    ~WJActionTimeline() override;
    // The timeline of a layout's content object; null when "Animation"."Duration" ≤ 0.
    static WJActionTimeline* createActionTimeline(const WJJsonValue* contentObject);

    // --- reading (each returns an autoreleased object) ---
    static ve::Timeline* readTimeline(const WJJsonValue* timelineObject);
    static ve::TimelineFrame* readVisibleFrame(const WJJsonValue* frameObject);
    static ve::TimelineFrame* readPositionFrame(const WJJsonValue* frameObject);
    static ve::TimelineFrame* readScaleFrame(const WJJsonValue* frameObject);
    static ve::TimelineFrame* readRotationSkewFrame(const WJJsonValue* frameObject);
    static ve::TimelineFrame* readColorFrame(const WJJsonValue* frameObject);
    static ve::TimelineFrame* readEventFrame(const WJJsonValue* frameObject);
    static ve::TimelineFrame* readTextureFrame(const WJJsonValue* frameObject);
    static ve::TimelineFrame* readAlphaFrame(const WJJsonValue* frameObject);
    static ve::TimelineFrame* readAnchorPointFrame(const WJJsonValue* frameObject);
    static ve::TimelineFrame* readZOrderFrame(const WJJsonValue* frameObject);
    static ve::TimelineFrame* readInnerActionFrame(const WJJsonValue* frameObject);
    static void readFrameEasingData(ve::TimelineFrame* frame, const WJJsonValue* frameObject);

    // The action tag a layout gave a node: the framework's animation action tag, or the
    // user-data value of a plain node. 0 means not animated.
    static int getNodeActionTag(ve::Node* node);

    // --- action ---
    WJActionTimeline* clone() const override;
    // Binds, then shows frameIndex paused (the layout shows its frame 0 this way).
    void gotoFrame(ve::Node* node, int frameIndex);

    // When set, every timeline drives this one node (not retained).
    void setAnimationTarget(ve::Node* node) { m_animationTarget = node; }
    ve::Node* getAnimationTarget() const { return m_animationTarget; }

    // Stops all actions of every descendant of node that one of these timelines animates.
    void stopAllNodeAction(ve::Node* node);
    // Seconds of a named range (the whole axis for an empty name); 0 when unknown.
    float getAnimationDuration(const std::string& name) const;
    // Limits this action to one named range: timelines wholly outside it go, and with
    // removeFrames so do the key frames outside it. Nothing for an unknown name.
    void removeOtherAnimationTimeline(const std::string& name, bool removeFrames);

    // --- position key frames, over every timeline ---
    void setPositionFrameRelative(ve::Node* node);
    void setPositionFrameOffset(const ve::Vec2& offset);
    void setPositionFrameOffset(const std::string& nodeName, const ve::Vec2& offset);
    void setFirstKeyframePosition();
    void setLastKeyframePosition(const ve::Vec2& position);
    void setKeyframePosition(int index, const ve::Vec2& position);

protected:
    WJActionTimeline() = default;
    void bindTimelines(ve::Node* target) override;
    // Calls fn on each position key frame of each timeline.
    void forEachPositionFrame(const std::function<void(ve::Timeline*, ve::PositionFrame*)>& fn);

    ve::Node* m_animationTarget = nullptr;
    ve::RefList<ve::Node> m_boundNodes; // the nodes the timelines drive, held while bound
};
