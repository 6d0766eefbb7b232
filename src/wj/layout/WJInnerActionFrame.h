// The key frame that starts the animation of a nested layout when the outer timeline
// passes it: a clone of the nested layout's own timeline, run on the nested layout, that
// loops, plays once, or shows one frame. The inner animation is cut where the outer timeline
// ends. Entering the frame again stops the inner animation its previous entry started, so a
// looping outer timeline does not pile up looping copies.
#pragma once

#include "engine/actions/TimelineFrames.h"

class WJActionTimeline;

class WJInnerActionFrame : public ve::InnerActionFrame {
public:
    static WJInnerActionFrame* create();
    ~WJInnerActionFrame() override;

    void onEnter(ve::TimelineFrame* nextFrame, int currentFrameIndex) override;
    ve::TimelineFrame* clone() const override;

    // The inner animation started by the last entry (null before any).
    WJActionTimeline* getStartedInnerAction() const { return m_started; }

private:
    WJInnerActionFrame() = default;
    // The range to play on the inner timeline, before the cut at the outer end.
    void innerRange(const WJActionTimeline* inner, int& start, int& end) const;
    void stopPrevious();

    WJActionTimeline* m_started = nullptr; // retained
};
