/*
 * Drives a set of timelines from one fractional playhead. The play and goto calls set the range
 * and playhead and then jump, while step advances the playhead by the elapsed time and lets the
 * timelines catch up through each key frame passed. Starting on a target first binds the timelines
 * to nodes by tag, since frames reach their node only through that binding. A jump counter lets
 * step notice that the last-frame callback has moved the playhead.
 */
#include "engine/actions/TimelineAction.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace ve {

namespace {
constexpr const char* kTag = "TimelineAction";
// Frame positions that miss a whole frame by float rounding only still reach it.
constexpr double kFrameEpsilon = 1e-4;

// Lists a node before its children, and this order decides which node wins when several share a
// tag.
void collectDepthFirst(Node* node, std::vector<Node*>& out) {
    out.push_back(node);
    for (Node* child : node->getChildren()) collectDepthFirst(child, out);
}
} // namespace

TimelineAction* TimelineAction::create() {
    auto* action = new TimelineAction();
    return created(action);
}

TimelineAction::~TimelineAction() {
    // A timeline held elsewhere can outlive this action, and its plain back pointer would then
    // dangle.
    for (Timeline* timeline : m_timelines) timeline->setTimelineAction(nullptr);
}

// Speed 2 gives 1/120 s. A speed of zero or below gives 0 instead of a division by zero, and
// getTime is then 0 as well.
double TimelineAction::getFrameInterval() const { return m_timeSpeed > 0 ? (1.0 / 60.0) / m_timeSpeed : 0.0; }

// --- playing ---

void TimelineAction::jumpTo(int frameIndex) {
    ++m_jumps;
    for (Timeline* timeline : m_timelines) {
        timeline->resetPlayhead();
        timeline->gotoFrame(frameIndex);
    }
}

void TimelineAction::gotoFrameAndPause(int frameIndex) {
    m_playing = false;
    // The end frame stays that of the last range, so resume plays on towards it and isDone still
    // measures against it.
    m_startFrame = frameIndex;
    m_currentFrame = frameIndex;
    m_framePosition = frameIndex;
    jumpTo(frameIndex);
}

void TimelineAction::gotoFrameAndPlay(int startIndex) { gotoFrameAndPlay(startIndex, true); }

void TimelineAction::gotoFrameAndPlay(int startIndex, bool loop) {
    // The end is the duration as it stands now; a later setDuration does not move the end of a
    // range already playing.
    gotoFrameAndPlay(startIndex, m_duration, loop);
}

void TimelineAction::gotoFrameAndPlay(int startIndex, int endIndex, bool loop) {
    gotoFrameAndPlay(startIndex, endIndex, startIndex, loop);
}

void TimelineAction::gotoFrameAndPlay(int startIndex, int endIndex, int currentFrameIndex, bool loop) {
    if (endIndex < startIndex) {
        VE_LOGW(kTag, "end frame %d before start frame %d; playing the start frame only", endIndex, startIndex);
        endIndex = startIndex;
    }
    // In the range 10-20, a current frame of 30 becomes 20. This must follow the correction of the
    // end frame, or the bounds could be crossed.
    currentFrameIndex = std::min(std::max(currentFrameIndex, startIndex), endIndex);
    m_startFrame = startIndex;
    m_endFrame = endIndex;
    m_loop = loop;
    m_playing = true;
    m_currentFrame = currentFrameIndex;
    m_framePosition = currentFrameIndex;
    // Done last because an event frame on this index can call back into this action, and the state
    // it sets must not be overwritten here.
    jumpTo(currentFrameIndex);
}

void TimelineAction::play(const std::string& animationName, bool loop) {
    auto it = m_animationInfos.find(animationName);
    if (it == m_animationInfos.end()) {
        VE_LOGW(kTag, "no animation named \"%s\"", animationName.c_str());
        return;
    }
    gotoFrameAndPlay(it->second.startIndex, it->second.endIndex, loop);
}

void TimelineAction::setCurrentFrame(int frameIndex) {
    // Both ends are allowed. The range is the one last set for playing, 0-0 on a new action, and
    // the playing flag is left alone.
    if (frameIndex < m_startFrame || frameIndex > m_endFrame) {
        VE_LOGW(kTag, "frame %d outside the range %d-%d", frameIndex, m_startFrame, m_endFrame);
        return;
    }
    m_currentFrame = frameIndex;
    m_framePosition = frameIndex;
    jumpTo(frameIndex);
}

void TimelineAction::step(float dt) {
    // The negated comparison also stops a NaN speed, which a test for zero or less would let
    // through.
    if (!m_playing || !(m_timeSpeed > 0)) return;
    // At speed 2, a step of 0.05 s moves the playhead 6 frames.
    m_framePosition += static_cast<double>(dt) * 60.0 * m_timeSpeed;
    // Compared before it becomes a frame number: a huge speed or a far end frame takes the
    // position past what an int holds.
    if (m_framePosition + kFrameEpsilon < m_endFrame) {
        // A position of 2.99995 counts as frame 3. The fraction stays in the position, so steps
        // shorter than a frame add up.
        int frame = static_cast<int>(std::floor(m_framePosition + kFrameEpsilon));
        m_currentFrame = frame;
        for (Timeline* timeline : m_timelines) timeline->stepToFrame(frame);
        return;
    }
    // The end: show it, tell, then wrap or stop.
    double over = m_framePosition - m_endFrame;
    m_currentFrame = m_endFrame;
    for (Timeline* timeline : m_timelines) timeline->stepToFrame(m_endFrame);
    if (!m_loop) {
        // Stopped before the callback runs, so that the callback can start a new range without it
        // being switched off afterwards.
        m_playing = false;
        m_framePosition = m_endFrame;
    }
    // The callback may start something else; then that is what goes on.
    const int start = m_startFrame, end = m_endFrame;
    const bool wasLooping = m_loop;
    const unsigned int jumps = m_jumps;
    if (m_lastFrameCallback) {
        // Called through a copy, because the callback may replace or clear the stored function
        // while it is running.
        auto callback = m_lastFrameCallback;
        callback();
    }
    // A pause made by the callback leaves the end frame showing, and a jump made by it keeps its
    // own position; wrapping would undo either.
    if (!wasLooping || !m_playing || m_jumps != jumps) return;
    const double range = static_cast<double>(end) - start; // in doubles: far ends overflow an int
    // In the range 10-20, position 23.5 is 3.5 over and wraps to 13.5; position 45 is 25 over and
    // wraps to 15, with the callback run once. The epsilon lets the end be reached slightly early,
    // so a negative excess is raised to 0.
    double carried = range > 0 && std::isfinite(over) ? std::fmod(std::max(0.0, over), range) : 0.0;
    m_framePosition = start + carried;
    m_currentFrame = start;
    jumpTo(start);
    int frame = static_cast<int>(std::floor(m_framePosition + kFrameEpsilon));
    // The jump entered only the start frame; stepping on from there also enters the key frames
    // that the carried time ran past.
    if (frame > start) {
        m_currentFrame = frame;
        for (Timeline* timeline : m_timelines) timeline->stepToFrame(frame);
    }
}

// A new action that was never told to play stands at 0 with its end at 0, and so counts as done.
bool TimelineAction::isDone() const { return !m_playing && m_framePosition + kFrameEpsilon >= m_endFrame; }

// --- timelines ---

void TimelineAction::addTimeline(Timeline* timeline) {
    if (!timeline || m_timelines.contains(timeline)) return;
    m_timelines.pushBack(timeline);
    // Filed under the tag held now, so set the action tag before adding: a later change does not
    // move the entry, and removal looks under the current tag.
    m_byTag[timeline->getActionTag()].push_back(timeline);
    timeline->setTimelineAction(this);
}

void TimelineAction::removeTimeline(Timeline* timeline) {
    if (!timeline || !m_timelines.contains(timeline)) return;
    auto it = m_byTag.find(timeline->getActionTag());
    if (it != m_byTag.end()) {
        auto& list = it->second;
        list.erase(std::remove(list.begin(), list.end(), timeline), list.end());
        if (list.empty()) m_byTag.erase(it);
    }
    timeline->setTimelineAction(nullptr);
    // Comes last, as this may drop the last reference to the timeline, which is still used above.
    m_timelines.eraseObject(timeline);
}

// --- named ranges ---

void TimelineAction::addAnimationInfo(const AnimationInfo& info) { m_animationInfos[info.name] = info; }

void TimelineAction::removeAnimationInfo(const std::string& name) { m_animationInfos.erase(name); }

bool TimelineAction::isAnimationInfoExists(const std::string& name) const {
    return m_animationInfos.count(name) != 0;
}

AnimationInfo TimelineAction::getAnimationInfo(const std::string& name) const {
    auto it = m_animationInfos.find(name);
    return it == m_animationInfos.end() ? AnimationInfo() : it->second;
}

void TimelineAction::emitFrameEvent(TimelineFrame* frame) {
    if (m_frameEventCallback) m_frameEventCallback(frame);
}

// --- action ---

void TimelineAction::copyTimelinesInto(TimelineAction* other) const {
    other->m_duration = m_duration;
    other->m_timeSpeed = m_timeSpeed;
    other->m_animationInfos = m_animationInfos;
    // Walks by tag, so the copy holds its timelines in ascending tag order rather than in the
    // order they were added here.
    for (const auto& entry : m_byTag)
        for (Timeline* timeline : entry.second) other->addTimeline(timeline->clone());
}

TimelineAction* TimelineAction::clone() const {
    TimelineAction* copy = create();
    copyTimelinesInto(copy);
    return copy;
}

void TimelineAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // Must come before the jump below: without a node, the frames entered have nothing to write
    // to.
    bindTimelines(target);
    // Already told what to play before it ran: show where it stands.
    if (m_playing) jumpTo(m_currentFrame);
}

void TimelineAction::bindTimelines(Node* target) {
    if (!target) return;
    std::vector<Node*> nodes;
    collectDepthFirst(target, nodes);
    for (Node* node : nodes) {
        // Untagged nodes are passed over, so a timeline carrying the invalid tag is not bound
        // here. A timeline whose tag matches no node keeps the node it had.
        if (node->getTag() == Node::INVALID_TAG) continue;
        auto it = m_byTag.find(node->getTag());
        if (it == m_byTag.end()) continue;
        for (Timeline* timeline : it->second) timeline->setNode(node);
    }
}

} // namespace ve
