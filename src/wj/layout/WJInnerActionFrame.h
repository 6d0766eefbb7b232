// The key frame that starts the animation of a nested layout when the outer timeline
// passes it: a clone of the nested layout's own timeline, run on the nested layout, that
// loops, plays once, or shows one frame. The inner animation is cut where the outer timeline
// ends. Starting one stops the inner animation an earlier entry started on the same nested
// layout, so a looping outer timeline does not pile up looping copies.
#pragma once

#include "engine/actions/TimelineFrames.h"

class WJActionTimeline;

class WJInnerActionFrame : public ve::InnerActionFrame {
public:
    // The tag of inner animations (not the layout tag: stopping a nested layout's own
    // animations leaves what its parent's timeline started alone).
    static constexpr int kInnerActionTag = 32021;

    static WJInnerActionFrame* create();

    void onEnter(ve::TimelineFrame* nextFrame, int currentFrameIndex) override;
    ve::TimelineFrame* clone() const override;

private:
    WJInnerActionFrame() = default;
    // The range to play on the inner timeline, before the cut at the outer end.
    void innerRange(const WJActionTimeline* inner, int& start, int& end) const;
};
