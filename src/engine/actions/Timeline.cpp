/*
 * Keeps key frames sorted by index and shows a frame on the bound node: it finds the last key
 * frame at or before the index, enters it, then blends towards the next. The key entered last is
 * remembered between calls, so a forward step enters only newly reached key frames.
 */
#include "engine/actions/Timeline.h"

namespace ve {

Timeline* Timeline::create() {
    auto* timeline = new Timeline();
    return created(timeline);
}

void Timeline::addFrame(TimelineFrame* frame) {
    if (!frame) return;
    size_t at = m_frames.size();
    while (at > 0 && m_frames[at - 1]->getFrameIndex() > frame->getFrameIndex()) --at;
    m_frames.insert(at, frame);
    frame->setTimeline(this);
    // Inserting shifts positions, so the remembered one may now mean another key frame; the next
    // step enters from the first again.
    m_currentKey = -1;
}

void Timeline::removeFrame(TimelineFrame* frame) {
    if (!frame || !m_frames.contains(frame)) return;
    frame->setTimeline(nullptr);
    m_frames.eraseObject(frame);
    m_currentKey = -1;
}

// With keys at 0, 10, 10 and 20, frame 15 gives position 2, the later duplicate; a frame before
// the first key gives -1.
long Timeline::keyFrameFor(int frameIndex) const {
    long found = -1;
    for (size_t i = 0; i < m_frames.size(); ++i) {
        if (m_frames[i]->getFrameIndex() > frameIndex) break;
        found = static_cast<long>(i);
    }
    return found;
}

void Timeline::applyBetween(long key, int frameIndex) {
    TimelineFrame* frame = m_frames[static_cast<size_t>(key)];
    TimelineFrame* next = m_frames.at(static_cast<size_t>(key) + 1);
    if (!frame->isTween() || !next) return;
    int from = frame->getFrameIndex(), to = next->getFrameIndex();
    if (to <= from || frameIndex <= from) return;
    // Keys at 10 and 20 shown at frame 13 give 0.3.
    frame->apply(static_cast<float>(frameIndex - from) / static_cast<float>(to - from), next);
}

void Timeline::gotoFrame(int frameIndex) {
    if (m_frames.empty()) return;
    long key = keyFrameFor(frameIndex);
    if (key < 0) {
        // Before the first key frame the node shows the first one.
        m_currentKey = -1;
        m_frames[0]->onEnter(m_frames.at(1), frameIndex);
        return;
    }
    m_currentKey = key;
    m_frames[static_cast<size_t>(key)]->onEnter(m_frames.at(static_cast<size_t>(key) + 1), frameIndex);
    applyBetween(key, frameIndex);
}

void Timeline::stepToFrame(int frameIndex) {
    if (m_frames.empty()) return;
    long key = keyFrameFor(frameIndex);
    if (key < 0 || key < m_currentKey) {
        gotoFrame(frameIndex);
        return;
    }
    // Going from key 0 to key 2 enters 1 and then 2; if no new key was reached, only the blend
    // moves.
    for (long k = m_currentKey + 1; k <= key; ++k) {
        TimelineFrame* frame = m_frames[static_cast<size_t>(k)];
        frame->onEnter(m_frames.at(static_cast<size_t>(k) + 1), frame->getFrameIndex());
    }
    m_currentKey = key;
    applyBetween(key, frameIndex);
}

Timeline* Timeline::clone() const {
    Timeline* copy = create();
    copy->m_actionTag = m_actionTag;
    for (TimelineFrame* frame : m_frames) copy->addFrame(frame->clone());
    return copy;
}

} // namespace ve
