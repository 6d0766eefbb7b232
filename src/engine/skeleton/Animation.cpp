// Timeline evaluation. Bone keys are relative to the setup pose (angles and positions added,
// scales multiplied); colours, attachments and draw orders are absolute. Before its first key a
// timeline leaves its target alone, after its last key it holds the last value.
#include "engine/skeleton/Animation.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/skeleton/Skeleton.h"

namespace ve {

namespace {

// Angle difference folded into (-180, 180], so rotations take the short way round.
float shortAngle(float degrees) {
    // fmod keeps the sign and leaves a value between -360 and 360, so one correction is enough:
    // 350 becomes -10, -190 becomes 170 and -180 becomes 180.
    degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180) degrees -= 360;
    if (degrees <= -180) degrees += 360;
    return degrees;
}

// Index of the last key at or before the time, -1 before the first key.
int keyAt(const AnimationTimeline& timeline, float time) {
    // Needs the times in ascending order. With keys at 0, 0.5 and 1, time 0.5 finds the key at 1
    // as the first later one and yields index 1; of keys sharing a time the last one wins.
    auto after = std::upper_bound(timeline.times.begin(), timeline.times.end(), time);
    return static_cast<int>(after - timeline.times.begin()) - 1;
}

// Interpolated values of a numeric timeline at a time; false before its first key.
bool sample(const AnimationTimeline& timeline, float time, float* out) {
    int key = keyAt(timeline, time);
    if (key < 0) return false;
    int stride = AnimationTimeline::strideOf(timeline.kind);
    const float* from = &timeline.values[static_cast<size_t>(key) * stride];
    if (key + 1 >= timeline.keyCount()) {
        std::copy(from, from + stride, out);
        return true;
    }
    const float* to = from + stride;
    float span = timeline.times[key + 1] - timeline.times[key];
    float fraction = span > 0 ? (time - timeline.times[key]) / span : 1.0f;
    float amount = timeline.curves[key].apply(fraction);
    for (int i = 0; i < stride; ++i) {
        float change = to[i] - from[i];
        // From 170 to -170 the plain change is -340; folded it is 20, so the bone turns through
        // 180 instead of going almost all the way round. The result may leave the -180 to 180
        // range.
        if (timeline.kind == TimelineKind::Rotate) change = shortAngle(change);
        out[i] = from[i] + change * amount;
    }
    return true;
}

// Moves the bone from its current value toward setup plus key by the share alpha, so the order of
// apply calls matters: a bone at 10 with a goal of 30 and alpha 0.5 ends at 20.
void applyBone(const AnimationTimeline& timeline, Skeleton& skeleton, float time, float alpha) {
    float value[2];
    if (!sample(timeline, time, value)) return;
    Bone& bone = *skeleton.getBones()[timeline.target];
    const BoneData& setup = bone.getData();
    switch (timeline.kind) {
    case TimelineKind::Rotate:
        bone.rotation += shortAngle(setup.rotation + value[0] - bone.rotation) * alpha;
        break;
    case TimelineKind::Translate:
        bone.x += (setup.x + value[0] - bone.x) * alpha;
        bone.y += (setup.y + value[1] - bone.y) * alpha;
        break;
    // Scale is the only kind left here, since apply sends just the three bone kinds.
    default:
        bone.scaleX += (setup.scaleX * value[0] - bone.scaleX) * alpha;
        bone.scaleY += (setup.scaleY * value[1] - bone.scaleY) * alpha;
        break;
    }
}

void applyColor(const AnimationTimeline& timeline, Skeleton& skeleton, float time, float alpha) {
    float value[4];
    if (!sample(timeline, time, value)) return;
    SkeletonColor& color = skeleton.getSlots()[timeline.target]->color;
    color.r += (value[0] - color.r) * alpha;
    color.g += (value[1] - color.g) * alpha;
    color.b += (value[2] - color.b) * alpha;
    color.a += (value[3] - color.a) * alpha;
}

// Takes no alpha, as an attachment cannot be half shown: during a cross-fade the incoming
// animation's key takes effect in full from its first frame.
void applyAttachment(const AnimationTimeline& timeline, Skeleton& skeleton, float time) {
    int key = keyAt(timeline, time);
    if (key < 0) return;
    Slot& slot = *skeleton.getSlots()[timeline.target];
    const std::string& name = timeline.attachmentNames[key];
    slot.setAttachment(name.empty() ? nullptr : skeleton.findAttachment(timeline.target, name));
}

void applyDrawOrder(const AnimationTimeline& timeline, Skeleton& skeleton, float time) {
    int key = keyAt(timeline, time);
    if (key < 0) return;
    const std::vector<int>& order = timeline.drawOrders[key];
    std::vector<Slot*>& drawOrder = skeleton.getDrawOrder();
    const auto& slots = skeleton.getSlots();
    // The order {2, 0, 1} draws slot 2 first. A non-empty order must hold a valid slot index for
    // each position of the draw list, since neither is checked here.
    for (size_t i = 0; i < drawOrder.size(); ++i) drawOrder[i] = slots[order.empty() ? i : order[i]].get();
}

} // namespace

int AnimationTimeline::strideOf(TimelineKind kind) {
    switch (kind) {
    case TimelineKind::Rotate:
        return 1;
    case TimelineKind::Translate:
    case TimelineKind::Scale:
        return 2;
    case TimelineKind::Color:
        return 4;
    default:
        return 0;
    }
}

Animation::Animation(std::string name, std::vector<AnimationTimeline> timelines)
    : m_name(std::move(name)), m_timelines(std::move(timelines)) {
    // The last key of the longest timeline sets the duration, which relies on ascending times;
    // with no keys at all it stays 0.
    for (const AnimationTimeline& timeline : m_timelines) {
        if (!timeline.times.empty()) m_duration = std::max(m_duration, timeline.times.back());
    }
}

void Animation::apply(Skeleton& skeleton, float time, float alpha) const {
    // Also keeps attachments and draw order untouched at weight 0, which they would otherwise
    // change in full.
    if (alpha <= 0) return;
    for (const AnimationTimeline& timeline : m_timelines) {
        switch (timeline.kind) {
        case TimelineKind::Rotate:
        case TimelineKind::Translate:
        case TimelineKind::Scale:
            applyBone(timeline, skeleton, time, alpha);
            break;
        case TimelineKind::Color:
            applyColor(timeline, skeleton, time, alpha);
            break;
        case TimelineKind::Attachment:
            applyAttachment(timeline, skeleton, time);
            break;
        case TimelineKind::DrawOrder:
            applyDrawOrder(timeline, skeleton, time);
            break;
        // Events change no pose; Animator::collectCrossings reports them from the same timelines.
        case TimelineKind::Event:
            break;
        }
    }
}

} // namespace ve
