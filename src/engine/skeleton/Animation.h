// An animation: a duration and a list of timelines, each keying one bone value, one slot value,
// the draw order or events. Applying an animation at a time poses a skeleton, blended by a weight
// (alpha) over what the skeleton already shows, which is how cross-fades are made.
#pragma once

#include <string>
#include <vector>

#include "engine/skeleton/Curve.h"

namespace ve {

class Skeleton;
struct EventDef;

// An event raised by an animation key: its definition and the key's values (the definition's
// defaults unless the key overrides them).
struct SkeletonEvent {
    const EventDef* data = nullptr;
    float time = 0;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

enum class TimelineKind { Rotate, Translate, Scale, Attachment, Color, DrawOrder, Event };

struct AnimationTimeline {
    TimelineKind kind = TimelineKind::Rotate;
    int target = -1; // bone index or slot index; -1 for draw order and events
    std::vector<float> times;
    std::vector<float> values; // per key: rotate 1, translate 2, scale 2, colour 4 (r, g, b, a)
    std::vector<Curve> curves; // per key: the way to the next key
    std::vector<std::string> attachmentNames; // attachment keys ("" shows nothing)
    std::vector<std::vector<int>> drawOrders; // draw order keys: slot indices; empty = setup order
    std::vector<SkeletonEvent> events;        // event keys

    static int strideOf(TimelineKind kind);
    int keyCount() const { return static_cast<int>(times.size()); }
};

class Animation {
public:
    Animation(std::string name, std::vector<AnimationTimeline> timelines);

    const std::string& getName() const { return m_name; }
    float getDuration() const { return m_duration; }
    const std::vector<AnimationTimeline>& getTimelines() const { return m_timelines; }

    // Poses the skeleton at a time of this animation (0..duration), weighted by alpha (1 = fully).
    void apply(Skeleton& skeleton, float time, float alpha) const;

private:
    std::string m_name;
    std::vector<AnimationTimeline> m_timelines;
    float m_duration = 0;
};

} // namespace ve
