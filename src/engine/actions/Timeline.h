// One timeline of a timeline action: the key frames (kept in frame order) of one kind of
// value for the node bound to its action tag.
#pragma once

#include "engine/actions/TimelineFrames.h"
#include "engine/base/RefList.h"

namespace ve {

class Node;
class TimelineAction;

class Timeline : public RefCounted {
public:
    static Timeline* create();

    void setActionTag(int tag) { m_actionTag = tag; }
    int getActionTag() const { return m_actionTag; }
    // Not retained: the node is part of the tree the action runs on.
    void setNode(Node* node) { m_node = node; }
    Node* getNode() const { return m_node; }
    void setTimelineAction(TimelineAction* action) { m_action = action; }
    TimelineAction* getTimelineAction() const { return m_action; }

    // Inserted in frame order (after key frames with the same index).
    void addFrame(TimelineFrame* frame);
    void removeFrame(TimelineFrame* frame);
    const RefList<TimelineFrame>& getFrames() const { return m_frames; }

    // Shows a frame reached by a jump: the key frame holding it is entered with the
    // frame's index, and the tween between it and the next applied.
    void gotoFrame(int frameIndex);
    // Shows a frame reached by playing forwards: every key frame passed since the last
    // shown frame is entered in order, each with its own index.
    void stepToFrame(int frameIndex);
    // Forgets which key frame was entered last (the next frame enters afresh).
    void resetPlayhead() { m_currentKey = -1; }

    // Deep copy of the frames; tag kept, node and action not.
    Timeline* clone() const;

private:
    Timeline() = default;
    // Index of the last key frame at or before the frame (the first one before it).
    long keyFrameFor(int frameIndex) const;
    void applyBetween(long key, int frameIndex);

    int m_actionTag = 0;
    Node* m_node = nullptr;
    TimelineAction* m_action = nullptr;
    RefList<TimelineFrame> m_frames;
    long m_currentKey = -1;
};

} // namespace ve
