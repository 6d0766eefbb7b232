/*
 * Starts a nested layout's animation from a key frame of the outer timeline. On entry, onEnter
 * clones the nested layout's template timeline and runs the clone on that layout. The clone then
 * pauses on one frame or plays the range innerRange picks, cut to the outer frames that remain.
 */
#include "wj/layout/WJInnerActionFrame.h"

#include "engine/actions/Timeline.h"
#include "engine/actions/TimelineAction.h"
#include "wj/layout/WJActionTimeline.h"
#include "wj/layout/WJLayerJson.h"

WJInnerActionFrame* WJInnerActionFrame::create() {
    auto* frame = new WJInnerActionFrame();
    return ve::created(frame);
}

ve::TimelineFrame* WJInnerActionFrame::clone() const {
    WJInnerActionFrame* frame = create();
    frame->copyInnerFrom(*this);
    return frame;
}

// With a name set but unknown to the inner timeline, the frame's own start and end indices stay in
// force.
void WJInnerActionFrame::innerRange(const WJActionTimeline* inner, int& start, int& end) const {
    start = m_startFrameIndex;
    end = m_endFrameIndex;
    if (!m_enterWithName) return;
    if (m_animationName == WJActionTimeline::kAllAnimationName) {
        start = 0;
        end = inner->getDuration();
    } else if (inner->isAnimationInfoExists(m_animationName)) {
        ve::AnimationInfo info = inner->getAnimationInfo(m_animationName);
        start = info.startIndex;
        end = info.endIndex;
    }
}

void WJInnerActionFrame::onEnter(ve::TimelineFrame*, int currentFrameIndex) {
    // Jumping into the middle of the frame's span starts nothing.
    if (currentFrameIndex != m_frameIndex) return;
    auto* layout = dynamic_cast<WJLayerJson*>(getNode());
    if (!layout || !layout->getActionTimeline()) return;

    layout->stopAllActionsByTag(kInnerActionTag);
    WJActionTimeline* inner = layout->getActionTimeline()->clone();
    inner->setTag(kInnerActionTag);
    layout->runAction(inner);

    if (m_innerActionType == SingleFrame) {
        inner->gotoFrameAndPause(m_singleFrameIndex);
        return;
    }
    int start = 0, end = 0;
    innerRange(inner, start, end);
    // The inner animation ends where the outer timeline does.
    ve::TimelineAction* outer = getTimelineAction();
    if (outer) {
        // With an outer duration of 100 and this frame at 80, left is 20, so an inner range of
        // 10..50 becomes 10..30.
        int left = outer->getDuration() - m_frameIndex;
        if (left - (end - start) < 0) end = start + left;
    }
    inner->gotoFrameAndPlay(start, end, m_innerActionType == LoopAction);
}
