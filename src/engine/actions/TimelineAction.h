// The timeline action: key-frame animation along a frame axis, as layout files describe
// it. It holds timelines (each bound to one node by its action tag), named frame ranges,
// and a playhead that moves 60 × time-speed frames per second (the frame interval is
// 1/60 s ÷ speed).
//
// Playing: gotoFrameAndPlay(start, end, loop) shows the start frame at once and then
// advances with the frame time; when the playhead reaches the end frame, the end frame is
// shown, the last-frame callback runs, and then either the playhead wraps to the start
// (carrying the time over) or playing stops at the end frame. A stopped action whose
// playhead has reached its end frame is done (the action manager then drops it); one that
// is merely paused is not. Event frames reached by playback call the frame-event callback.
//
// Binding: startWithTarget binds each timeline to the node of the target's tree (the
// target itself or a descendant, depth first, later ones winning) whose tag equals the
// timeline's action tag. Layout code overrides bindTimelines to bind by its own rule.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/Timeline.h"
#include "engine/base/RefList.h"

namespace ve {

struct AnimationInfo {
    std::string name;
    int startIndex = 0;
    int endIndex = 0;
};

class TimelineAction : public Action {
public:
    static TimelineAction* create();
    ~TimelineAction() override;

    // --- playing ---
    void gotoFrameAndPause(int frameIndex);
    // From the frame to the end of the axis, looping.
    void gotoFrameAndPlay(int startIndex);
    void gotoFrameAndPlay(int startIndex, bool loop);
    void gotoFrameAndPlay(int startIndex, int endIndex, bool loop);
    void gotoFrameAndPlay(int startIndex, int endIndex, int currentFrameIndex, bool loop);
    // A named range; an unknown name changes nothing (and is logged).
    void play(const std::string& animationName, bool loop);
    void pause() { m_playing = false; }
    void resume() { m_playing = true; }
    bool isPlaying() const { return m_playing; }
    bool isLooping() const { return m_loop; }
    // Moves the playhead within the range (a jump).
    void setCurrentFrame(int frameIndex);
    int getCurrentFrame() const { return m_currentFrame; }
    int getStartFrame() const { return m_startFrame; }
    int getEndFrame() const { return m_endFrame; }
    // Seconds of the playhead on the frame axis (frame × frame interval).
    double getTime() const { return m_framePosition * getFrameInterval(); }

    // --- the axis ---
    void setDuration(int frames) { m_duration = frames; }
    int getDuration() const { return m_duration; }
    void setTimeSpeed(float speed) { m_timeSpeed = speed; }
    float getTimeSpeed() const { return m_timeSpeed; }
    double getFrameInterval() const;

    // --- timelines ---
    void addTimeline(Timeline* timeline);
    void removeTimeline(Timeline* timeline);
    const RefList<Timeline>& getTimelines() const { return m_timelines; }
    // Action tag -> its timelines, in ascending tag order.
    const std::map<int, std::vector<Timeline*>>& getTimelinesByTag() const { return m_byTag; }

    // --- named ranges ---
    void addAnimationInfo(const AnimationInfo& info);
    void removeAnimationInfo(const std::string& name);
    bool isAnimationInfoExists(const std::string& name) const;
    // A zero range for an unknown name.
    AnimationInfo getAnimationInfo(const std::string& name) const;
    const std::map<std::string, AnimationInfo>& getAnimationInfos() const { return m_animationInfos; }

    // --- callbacks ---
    void setLastFrameCallFunc(std::function<void()> fn) { m_lastFrameCallback = std::move(fn); }
    void clearLastFrameCallFunc() { m_lastFrameCallback = nullptr; }
    void setFrameEventCallFunc(std::function<void(TimelineFrame*)> fn) { m_frameEventCallback = std::move(fn); }
    void clearFrameEventCallFunc() { m_frameEventCallback = nullptr; }
    // Called by event frames.
    void emitFrameEvent(TimelineFrame* frame);

    // --- action ---
    // A new action with the same axis, speed, ranges and deep copies of the timelines;
    // target, tag, callbacks and play state are not copied.
    TimelineAction* clone() const override;
    TimelineAction* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;

protected:
    TimelineAction() = default;
    // Binds timelines to nodes of the target's tree (see the header comment).
    virtual void bindTimelines(Node* target);
    // Copies axis, speed, ranges and timelines into another action (for clones of
    // derived classes).
    void copyTimelinesInto(TimelineAction* other) const;
    // Shows the frame by a jump on every timeline.
    void jumpTo(int frameIndex);

    int m_duration = 0;
    float m_timeSpeed = 1.0f;
    RefList<Timeline> m_timelines;
    std::map<int, std::vector<Timeline*>> m_byTag;
    std::map<std::string, AnimationInfo> m_animationInfos;

    bool m_playing = false;
    bool m_loop = false;
    int m_startFrame = 0;
    int m_endFrame = 0;
    int m_currentFrame = 0;
    double m_framePosition = 0; // in frames, fractional
    unsigned int m_jumps = 0;   // counts jumps, so a step sees when a callback moved the playhead
    std::function<void()> m_lastFrameCallback;
    std::function<void(TimelineFrame*)> m_frameEventCallback;
};

} // namespace ve
