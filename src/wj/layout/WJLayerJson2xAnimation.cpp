// The timeline half of the version-2 layout: its template timeline and the play operations
// that run clones of it. (Kept apart from the node reader, whose skeleton headers cannot
// share a translation unit with the engine's timeline headers.)
#include "wj/layout/WJActionTimeline.h"
#include "wj/layout/WJLayerJson2x.h"

// The constructor and destructor are defined here because the header only forward-declares
// WJActionTimeline, while this file has the full type for the retained member.
WJLayerJson2x::WJLayerJson2x() = default;
WJLayerJson2x::~WJLayerJson2x() = default;

// Passing null clears the template; the play methods then return null and durations read as 0.
void WJLayerJson2x::setActionTimeline(WJActionTimeline* timeline) {
    m_actionTimeline = timeline;
}

void WJLayerJson2x::readActionTimeline(const WJJsonValue* contentObject) {
    WJActionTimeline* timeline = WJActionTimeline::createActionTimeline(contentObject);
    // The template stays as it was, which after initFromJson means none.
    if (!timeline) return;
    timeline->setTag(WJActionTimeline::kLayoutActionTag);
    setActionTimeline(timeline);
    // The layout stands in the pose of its timeline's first frame.
    timeline->gotoFrame(this, 0);
}

// --- animations ---

WJActionTimeline* WJLayerJson2x::startClone(bool stopOthers) {
    // Callers check m_actionTimeline first, as it is used here without a test. Stopping comes
    // before cloning, so the new clone cannot be caught by it.
    if (stopOthers) {
        stopAllAnimation();
        m_actionTimeline->stopAllNodeAction(this);
    }
    WJActionTimeline* clone = m_actionTimeline->clone();
    // The tag is what lets stopAllAnimation find the clone later.
    clone->setTag(WJActionTimeline::kLayoutActionTag);
    return clone;
}

void WJLayerJson2x::runClone(WJActionTimeline* clone, ve::Node* target, const WJAnimationCallback& callback) {
    // Without a target the clone runs on the layout itself. The callback gets the clone after it
    // was handed to runAction but before the caller starts playback, so it can still prepare the
    // clone.
    if (target) {
        clone->setAnimationTarget(target);
        target->runAction(clone);
    } else {
        runAction(clone);
    }
    if (callback) callback(clone);
}

WJActionTimeline* WJLayerJson2x::playAllAnimation(bool stopOthers, bool loop, ve::Node* target,
                                                  const WJAnimationCallback& callback) {
    if (!m_actionTimeline) return nullptr;
    WJActionTimeline* clone = startClone(stopOthers);
    runClone(clone, target, callback);
    // Covers the whole timeline: with a duration of 60 the range is 0 to 60.
    clone->gotoFrameAndPlay(0, clone->getDuration(), loop);
    return clone;
}

WJActionTimeline* WJLayerJson2x::playAnimation(const std::string& name, bool stopOthers, bool loop,
                                               ve::Node* target, const WJAnimationCallback& callback) {
    if (!m_actionTimeline) return nullptr;
    // An empty name stands for the whole timeline rather than one named animation.
    if (name.empty()) return playAllAnimation(stopOthers, loop, target, nullptr);
    WJActionTimeline* clone = startClone(stopOthers);
    runClone(clone, target, callback);
    // An unknown name leaves the clone stopped; it counts as done and goes.
    clone->play(name, loop);
    return clone;
}

WJActionTimeline* WJLayerJson2x::playAnimationOnly(const std::string& name, bool stopOthers, bool loop,
                                                   ve::Node* target, const WJAnimationCallback& callback) {
    return playAnimationFramesOnly(name, stopOthers, loop, target, callback, false);
}

WJActionTimeline* WJLayerJson2x::playAnimationFramesOnly(const std::string& name, bool stopOthers, bool loop,
                                                         ve::Node* target,
                                                         const WJAnimationCallback& callback) {
    return playAnimationFramesOnly(name, stopOthers, loop, target, callback, true);
}

WJActionTimeline* WJLayerJson2x::playAnimationFramesOnly(const std::string& name, bool stopOthers, bool loop,
                                                         ve::Node* target,
                                                         const WJAnimationCallback& callback,
                                                         bool removeFrames) {
    if (!m_actionTimeline) return nullptr;
    WJActionTimeline* clone = startClone(stopOthers);
    // Trims only the clone, before it runs, so the template keeps every animation for later plays.
    clone->removeOtherAnimationTimeline(name, removeFrames);
    runClone(clone, target, callback);
    clone->play(name, loop);
    return clone;
}

WJActionTimeline* WJLayerJson2x::playAnimationRelative(ve::Node* target, const std::string& name,
                                                       bool stopTargetActions, bool loop,
                                                       const WJAnimationCallback& callback) {
    if (!m_actionTimeline || !target) return nullptr;
    // Stops everything running on the target, not just layout animations.
    if (stopTargetActions) target->stopAllActions();
    // False leaves the layout's other animations running, since only the target is concerned.
    WJActionTimeline* clone = startClone(false);
    // An empty name keeps all timelines, because the full range is played below.
    if (!name.empty()) clone->removeOtherAnimationTimeline(name, true);
    clone->setAnimationTarget(target);
    // The animation moves the target from where it stands.
    clone->setPositionFrameRelative(target);
    target->runAction(clone);
    if (callback) callback(clone);
    if (name.empty()) {
        clone->gotoFrameAndPlay(0, clone->getDuration(), loop);
    } else {
        clone->play(name, loop);
    }
    return clone;
}

void WJLayerJson2x::stopAllAnimation() {
    // Reaches actions run on the layout itself; a clone started on a separate target belongs to
    // that node.
    stopAllActionsByTag(WJActionTimeline::kLayoutActionTag);
}

float WJLayerJson2x::getAnimationDuration(const std::string& name) {
    return m_actionTimeline ? m_actionTimeline->getAnimationDuration(name) : 0.0f;
}
