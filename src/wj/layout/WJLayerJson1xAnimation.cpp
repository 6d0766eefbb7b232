// The version-1 animations: reading the named key-frame lists into tagged actions, and the
// play, stop and query operations by name.
#include <algorithm>
#include <vector>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "wj/layout/WJLayerJson1x.h"

namespace json = ve::json;

namespace {

constexpr const char* kTag = "WJLayerJson1x";

using EaseMaker = ve::ActionInterval* (*)(ve::ActionInterval*);

// Wraps each class's static create in a function of one common signature, so that eases of
// different classes fit into one table of function pointers.
template <typename Ease> ve::ActionInterval* makeEase(ve::ActionInterval* action) {
    return Ease::create(action);
}

// Indexed by "tweenType"; 0 and anything past the end mean no ease.
const EaseMaker kEases[] = {
    nullptr,
    makeEase<ve::EaseSineIn>,
    makeEase<ve::EaseSineOut>,
    makeEase<ve::EaseSineInOut>,
    makeEase<ve::EaseQuadIn>,
    makeEase<ve::EaseQuadOut>,
    makeEase<ve::EaseQuadInOut>,
    makeEase<ve::EaseCubicIn>,
    makeEase<ve::EaseCubicOut>,
    makeEase<ve::EaseCubicInOut>,
    makeEase<ve::EaseQuartIn>,
    makeEase<ve::EaseQuartOut>,
    makeEase<ve::EaseQuartInOut>,
    makeEase<ve::EaseQuintIn>,
    makeEase<ve::EaseQuintOut>,
    makeEase<ve::EaseQuintInOut>,
    makeEase<ve::EaseExpoIn>,
    makeEase<ve::EaseExpoOut>,
    makeEase<ve::EaseExpoInOut>,
    makeEase<ve::EaseCircIn>,
    makeEase<ve::EaseCircOut>,
    makeEase<ve::EaseCircInOut>,
    makeEase<ve::EaseElasticIn>,
    makeEase<ve::EaseBackOut>,
    makeEase<ve::EaseBackInOut>,
    makeEase<ve::EaseBounceIn>,
    makeEase<ve::EaseBounceOut>,
    makeEase<ve::EaseBounceInOut>,
};

// The table position is the file's number: 5 gives EaseQuadOut, and 27 is the last entry. New
// eases can only be appended, because inserting one would renumber those that existing files use.
// Without an ease the action comes back unchanged.
ve::ActionInterval* withEase(ve::ActionInterval* action, int tweenType) {
    constexpr int count = static_cast<int>(sizeof(kEases) / sizeof(kEases[0]));
    if (tweenType <= 0 || tweenType >= count) return action;
    return kEases[tweenType](action);
}

bool isArray(const WJJsonValue* value) {
    return value && value->IsArray();
}

} // namespace

// --- reading ---

void WJLayerJson1x::readAllJsonAnimation(const WJJsonValue* animationObject) {
    const WJJsonValue* list = json::member(animationObject, "actionlist");
    if (!isArray(list)) return;
    int count = json::size(list);
    for (int i = 0; i < count; ++i) readJsonAnimation(json::itemAt(list, i));
}

void WJLayerJson1x::readJsonAnimation(const WJJsonValue* action) {
    const WJJsonValue* name = json::member(action, "name");
    const WJJsonValue* nodeList = json::member(action, "actionnodelist");
    // An entry without a text name or without nodes is skipped silently, and the rest of the list
    // is still read.
    if (!name || !name->IsString() || !isArray(nodeList) || json::size(nodeList) == 0) return;
    bool loop = json::getBool(action, "loop", false);
    // Seconds per frame id: at the default 0.1, frame 30 is reached after 3 seconds.
    float unitTime = json::getFloat(action, "unittime", 0.1f);

    auto animation = std::make_unique<WJJsonAnimation>();
    // Each node's reading raises this to its own length if that is longer, so nodes of 1.5 and 2
    // seconds give an animation of 2.
    float duration = 0;
    int count = json::size(nodeList);
    for (int i = 0; i < count; ++i) {
        const WJJsonValue* entry = json::itemAt(nodeList, i);
        ve::Node* node = getSubNode(json::getString(entry, "name", ""));
        // A node the layout does not have is left out while the others still get their actions.
        if (!node) continue;
        ve::Action* nodeAction = readJsonNodeAnimation(node, entry, loop, unitTime, duration);
        if (nodeAction) animation->addNodeAction(node, nodeAction);
    }
    animation->setDuration(duration);
    animation->setLoop(loop);
    // A later animation of the same name replaces the earlier one. One whose nodes were all
    // missing is stored too, with duration 0, so a lookup still finds it.
    m_animations[name->GetString()] = std::move(animation);
}

ve::Action* WJLayerJson1x::readJsonNodeAnimation(ve::Node* node, const WJJsonValue* entry, bool loop,
                                                 float unitTime, float& durationInOut) {
    const WJJsonValue* frames = json::member(entry, "actionframelist");
    if (!isArray(frames)) return nullptr;
    std::vector<ve::FiniteTimeAction*> steps;
    int previous = 0;
    // The sum of the segments: the last frame id times the unit time for frames in order,
    // and still the true length when a file lists a frame id below the previous one.
    float total = 0;
    int count = json::size(frames);
    for (int i = 0; i < count; ++i) {
        const WJJsonValue* frame = json::itemAt(frames, i);
        // Each frame's time is its distance from the previous id: ids 0, 10 and 25 at 0.1 give
        // steps of 0, 1 and 1.5 seconds. The subtraction is done in double because two extreme ids
        // could overflow an int.
        int id = json::getInt(frame, "frameid", 0);
        // A frame id below the previous one (or a negative unit time) would give a
        // negative time: such a segment takes none.
        float seconds = std::max(0.0f, static_cast<float>((static_cast<double>(id) - previous) * unitTime));
        if (ve::ActionInterval* step = readJsonNodeAnimationFrame(node, frame, seconds))
            steps.push_back(step);
        // Moves on even when the id went backwards. Ids 10, 5 and 20 at 0.1 take 1, 0 and 1.5
        // seconds, 2.5 in total, where the last id alone would suggest 2.
        previous = id;
        total += seconds;
    }
    // Leaves before the duration is touched, so a node without usable frames does not count.
    if (steps.empty()) return nullptr;
    durationInOut = std::max(durationInOut, total);

    ve::ActionInterval* sequence = ve::Sequence::create(steps);
    ve::Action* action = sequence;
    // Repetition is built into the action here, which is why the play calls cannot change it. The
    // duration stays that of a single pass.
    if (loop) action = ve::RepeatForever::create(sequence);
    if (!action) return nullptr;
    // The tag goes on the outermost action, the repeating one when looping, since that is what the
    // node runs.
    action->setTag(json::getInt(entry, "ActionTag", 0));
    return action;
}

ve::ActionInterval* WJLayerJson1x::readJsonNodeAnimationFrame(ve::Node* node, const WJJsonValue* frame,
                                                              float seconds) {
    ve::Vec2 offset(0, 0);
    // Frames use the same origin as the layout: in a 400 by 300 parent anchored at 0.5, 0.5, a
    // frame at 0, 0 targets 200, 150. The offset is worked out once while reading, so a parent
    // resized later does not move the targets.
    if (ve::Node* parent = node->getParent()) {
        const ve::Size& size = parent->getContentSize();
        offset = ve::Vec2(size.width * parent->getAnchorPoint().x, size.height * parent->getAnchorPoint().y);
    }
    ve::Vec2 target(json::getFloat(frame, "positionx", 0) + offset.x,
                    json::getFloat(frame, "positiony", 0) + offset.y);
    // Each of the four runs through the same ease: a parallel group ends its members as soon
    // as its progress reaches 1, which would cut curves that overshoot (back, elastic).
    int tweenType = json::getInt(frame, "tweenType", 0);
    // A frame is a full pose, not a change: a missing key heads for its default, so a frame
    // without rotation turns the node back to 0.
    return ve::Parallel::create(
        withEase(ve::MoveTo::create(seconds, target), tweenType),
        withEase(ve::RotateTo::create(seconds, json::getFloat(frame, "rotation", 0)), tweenType),
        withEase(ve::ScaleTo::create(seconds, json::getFloat(frame, "scalex", 1),
                                     json::getFloat(frame, "scaley", 1)),
                 tweenType),
        withEase(
            ve::FadeTo::create(seconds, static_cast<uint8_t>(json::getInt(frame, "opacity", 255) & 0xFF)),
            tweenType));
}

// --- playing ---

WJJsonAnimation* WJLayerJson1x::getJsonAnimation(const std::string& name) const {
    auto it = m_animations.find(name);
    // The map keeps ownership. The pointer lasts until the layout is initialised again or another
    // animation is read under the same name.
    return it == m_animations.end() ? nullptr : it->second.get();
}

WJActionTimeline* WJLayerJson1x::playAnimation(const std::string& name, bool stopOthers, bool, ve::Node*,
                                               const WJAnimationCallback&) {
    // Loop, target and callback are ignored: repetition and nodes were fixed while reading, and
    // the callback is not called.
    if (WJJsonAnimation* animation = getJsonAnimation(name)) {
        animation->playAnimation(stopOthers);
    } else {
        VE_LOGD(kTag, "%s: no animation \"%s\"", m_jsonFileName.c_str(), name.c_str());
    }
    return nullptr;
}

WJActionTimeline* WJLayerJson1x::playAllAnimation(bool stopOthers, bool, ve::Node*,
                                                  const WJAnimationCallback&) {
    // The true passed for loop has no effect, as playAnimation drops it; each animation repeats or
    // not as its file says.
    for (auto& entry : m_animations) playAnimation(entry.first, stopOthers, true, nullptr, nullptr);
    return nullptr;
}

void WJLayerJson1x::stopAnimation(const std::string& name) {
    // An unknown name is ignored without a log line, unlike in playAnimation.
    if (WJJsonAnimation* animation = getJsonAnimation(name)) animation->stopAnimation();
}

void WJLayerJson1x::stopAllAnimation() {
    for (auto& entry : m_animations) entry.second->stopAnimation();
}

float WJLayerJson1x::getAnimationDuration(const std::string& name) {
    WJJsonAnimation* animation = getJsonAnimation(name);
    // The time of the longest node's single pass, also for an animation that loops.
    return animation ? animation->getDuration() : 0.0f;
}

bool WJLayerJson1x::isAnimationLoop(const std::string& name) {
    WJJsonAnimation* animation = getJsonAnimation(name);
    // An unknown name also reads as false, so false alone does not prove that the animation
    // exists.
    return animation && animation->isLoop();
}

bool WJLayerJson1x::isAnimationPlaying(const std::string& name) {
    WJJsonAnimation* animation = getJsonAnimation(name);
    return animation && animation->isAnimationPlaying();
}
