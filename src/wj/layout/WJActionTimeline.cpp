/*
 * Turns the animation part of a layout file into a timeline action and ties it to the layout's
 * nodes. Reading makes one timeline per entry, carrying an action tag and the key frames of one
 * property; binding then walks the node tree and gives each timeline the node with the same tag.
 * The remaining methods trim the action to one named animation or move its position key frames.
 * Those that look at a timeline's node, by name or by position, have an effect only once the
 * timelines are bound.
 */
#include "wj/layout/WJActionTimeline.h"

#include <cstdint>
#include <vector>

#include "engine/actions/Timeline.h"
#include "engine/actions/TimelineFrames.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Node.h"
#include "wj/base/WJBase.h"
#include "wj/layout/WJInnerActionFrame.h"
#include "wj/layout/WJLayerJson.h"

namespace json = ve::json;

namespace {

using FrameReader = ve::TimelineFrame* (*)(const WJJsonValue*);

// Pairs a timeline's "Property" text with the function that reads one of its key frames.
struct FrameKind {
    const char* property;
    FrameReader reader;
};

// To support another property, write a reader and add a row here. A property without a row yields
// a timeline without frames.
const FrameKind kFrameKinds[] = {
    {"VisibleForFrame", &WJActionTimeline::readVisibleFrame},
    {"Position", &WJActionTimeline::readPositionFrame},
    {"Scale", &WJActionTimeline::readScaleFrame},
    {"RotationSkew", &WJActionTimeline::readRotationSkewFrame},
    {"CColor", &WJActionTimeline::readColorFrame},
    {"FrameEvent", &WJActionTimeline::readEventFrame},
    {"FileData", &WJActionTimeline::readTextureFrame},
    {"Alpha", &WJActionTimeline::readAlphaFrame},
    {"AnchorPoint", &WJActionTimeline::readAnchorPointFrame},
    {"ZOrder", &WJActionTimeline::readZOrderFrame},
    {"ActionValue", &WJActionTimeline::readInnerActionFrame},
};

FrameReader frameReaderFor(const std::string& property) {
    for (const FrameKind& kind : kFrameKinds)
        if (property == kind.property) return kind.reader;
    return nullptr;
}

// A missing X or Y reads as 0, whichever property the pair is for.
ve::Vec2 round2Pair(const WJJsonValue* object) {
    return ve::Vec2(Json_getFloatRound2(object, "X", 0), Json_getFloatRound2(object, "Y", 0));
}

} // namespace

// --- walking a layout ---

void foreachNodeDescendant(ve::Node* node, const std::function<void(ve::Node*)>& fn) {
    // The starting node itself is not passed to the function. A child is handled before its own
    // descendants.
    if (!node || !fn) return;
    // A copy: the function may reorder or remove children.
    std::vector<ve::Node*> children(node->getChildren().begin(), node->getChildren().end());
    for (ve::Node* child : children) {
        // The function may take the child out of its parent, which could drop the last reference
        // while the walk still has to descend into it.
        child->retain();
        fn(child);
        // A nested layout is passed to the function, but its contents are not visited, so tags
        // used inside it cannot be mistaken for tags of this layout.
        if (!dynamic_cast<WJLayerJson*>(child)) foreachNodeDescendant(child, fn);
        child->release();
    }
}

int WJActionTimeline::getNodeActionTag(ve::Node* node) {
    if (!node) return 0;
    if (WJBase* base = WJBase::convertToWJBase(node)) return base->getAnimationActionTag();
    // Other nodes carry the tag itself in the user data pointer, not the address of something.
    // Unset user data gives 0, which the callers here treat as "no tag".
    return static_cast<int>(reinterpret_cast<intptr_t>(node->getUserData()));
}

// --- reading ---

WJActionTimeline* WJActionTimeline::create() {
    auto* action = new WJActionTimeline();
    return ve::created(action);
}

WJActionTimeline::~WJActionTimeline() = default;

WJActionTimeline* WJActionTimeline::createActionTimeline(const WJJsonValue* contentObject) {
    const WJJsonValue* animation = json::member(contentObject, "Animation");
    int duration = json::getInt(animation, "Duration", 0);
    // A missing Duration counts as 0, so content without an animation gives null and callers have
    // to expect that.
    if (duration <= 0) return nullptr;

    WJActionTimeline* action = create();
    action->setDuration(duration);
    action->setTimeSpeed(json::getFloat(animation, "Speed", 1.0f));

    // The named ranges stand beside "Animation" in the content object, while the timelines below
    // stand inside it.
    const WJJsonValue* list = json::member(contentObject, "AnimationList");
    for (int i = 0, n = json::size(list); i < n; ++i) {
        const WJJsonValue* entry = json::itemAt(list, i);
        ve::AnimationInfo info;
        info.name = json::getString(entry, "Name", "");
        info.startIndex = json::getInt(entry, "StartIndex", 0);
        info.endIndex = json::getInt(entry, "EndIndex", 0);
        action->addAnimationInfo(info);
    }

    const WJJsonValue* timelines = json::member(animation, "Timelines");
    for (int i = 0, n = json::size(timelines); i < n; ++i)
        action->addTimeline(readTimeline(json::itemAt(timelines, i)));
    return action;
}

ve::Timeline* WJActionTimeline::readTimeline(const WJJsonValue* timelineObject) {
    ve::Timeline* timeline = ve::Timeline::create();
    timeline->setActionTag(json::getInt(timelineObject, "ActionTag", 0));
    FrameReader reader = frameReaderFor(json::getString(timelineObject, "Property", ""));
    // The timeline still comes back, with its tag but no frames, so the caller can add every
    // result without a null check.
    if (!reader) return timeline;

    const WJJsonValue* frames = json::member(timelineObject, "Frames");
    for (int i = 0, n = json::size(frames); i < n; ++i) {
        const WJJsonValue* frameObject = json::itemAt(frames, i);
        ve::TimelineFrame* frame = reader(frameObject);
        if (!frame) continue;
        // The index, tween flag and easing are common to all kinds, so they are set here and the
        // readers deal only with the value.
        frame->setFrameIndex(json::getInt(frameObject, "FrameIndex", 0));
        frame->setTween(json::getBool(frameObject, "Tween", true));
        readFrameEasingData(frame, frameObject);
        timeline->addFrame(frame);
    }
    return timeline;
}

void WJActionTimeline::readFrameEasingData(ve::TimelineFrame* frame, const WJJsonValue* frameObject) {
    const WJJsonValue* easing = json::member(frameObject, "EasingData");
    // A frame without easing data keeps the tween type it was created with.
    if (!frame || !easing) return;
    frame->setTweenType(json::getInt(easing, "Type", 0));
    const WJJsonValue* points = json::member(frameObject, "Points");
    if (!points) return;
    // The points are flattened to x0, y0, x1, y1 and so on: four control points give eight floats.
    std::vector<float> params;
    for (int i = 0, n = json::size(points); i < n; ++i) {
        const WJJsonValue* point = json::itemAt(points, i);
        params.push_back(json::getFloat(point, "X", 0));
        params.push_back(json::getFloat(point, "Y", 0));
    }
    frame->setEasingParams(params);
}

ve::TimelineFrame* WJActionTimeline::readVisibleFrame(const WJJsonValue* frameObject) {
    ve::VisibleFrame* frame = ve::VisibleFrame::create();
    frame->setVisible(json::getBool(frameObject, "Value", true));
    return frame;
}

ve::TimelineFrame* WJActionTimeline::readPositionFrame(const WJJsonValue* frameObject) {
    ve::PositionFrame* frame = ve::PositionFrame::create();
    frame->setPosition(round2Pair(frameObject));
    return frame;
}

ve::TimelineFrame* WJActionTimeline::readScaleFrame(const WJJsonValue* frameObject) {
    ve::ScaleFrame* frame = ve::ScaleFrame::create();
    ve::Vec2 scale = round2Pair(frameObject);
    frame->setScaleX(scale.x);
    frame->setScaleY(scale.y);
    return frame;
}

ve::TimelineFrame* WJActionTimeline::readRotationSkewFrame(const WJJsonValue* frameObject) {
    ve::RotationSkewFrame* frame = ve::RotationSkewFrame::create();
    ve::Vec2 skew = round2Pair(frameObject);
    frame->setSkewX(skew.x);
    frame->setSkewY(skew.y);
    return frame;
}

ve::TimelineFrame* WJActionTimeline::readColorFrame(const WJJsonValue* frameObject) {
    ve::ColorFrame* frame = ve::ColorFrame::create();
    frame->setColor(parseJsonColor(json::member(frameObject, "Color")));
    return frame;
}

ve::TimelineFrame* WJActionTimeline::readEventFrame(const WJJsonValue* frameObject) {
    ve::EventFrame* frame = ve::EventFrame::create();
    frame->setEvent(json::getString(frameObject, "Value", ""));
    return frame;
}

ve::TimelineFrame* WJActionTimeline::readTextureFrame(const WJJsonValue* frameObject) {
    ve::TextureFrame* frame = ve::TextureFrame::create();
    const WJJsonValue* texture = json::member(frameObject, "TextureFile");
    if (json::getString(texture, "Type", "") == "Normal") {
        std::string path = json::getString(texture, "Path", "");
        // An empty path is passed on as it is, without a file lookup.
        frame->setTextureName(path.empty() ? path : ve::FileUtils::getInstance()->fullPathForFilename(path),
                              false);
    } else {
        frame->setTextureName(json::getString(texture, "Plist", ""), true);
    }
    return frame;
}

ve::TimelineFrame* WJActionTimeline::readAlphaFrame(const WJJsonValue* frameObject) {
    ve::AlphaFrame* frame = ve::AlphaFrame::create();
    // Only the low byte is kept, so values outside 0-255 wrap and are not clamped: 300 becomes 44.
    frame->setAlpha(
        static_cast<uint8_t>(static_cast<unsigned int>(json::getInt(frameObject, "Value", 255)) & 0xFFu));
    return frame;
}

ve::TimelineFrame* WJActionTimeline::readAnchorPointFrame(const WJJsonValue* frameObject) {
    ve::AnchorPointFrame* frame = ve::AnchorPointFrame::create();
    frame->setAnchorPoint(round2Pair(frameObject));
    return frame;
}

ve::TimelineFrame* WJActionTimeline::readZOrderFrame(const WJJsonValue* frameObject) {
    ve::ZOrderFrame* frame = ve::ZOrderFrame::create();
    frame->setZOrder(json::getInt(frameObject, "Value", 0));
    return frame;
}

ve::TimelineFrame* WJActionTimeline::readInnerActionFrame(const WJJsonValue* frameObject) {
    WJInnerActionFrame* frame = WJInnerActionFrame::create();
    std::string type = json::getString(frameObject, "InnerActionType", "");
    if (type == "LoopAction") {
        frame->setInnerActionType(ve::InnerActionFrame::LoopAction);
    } else if (type == "NoLoopAction") {
        frame->setInnerActionType(ve::InnerActionFrame::NoLoopAction);
    } else {
        // Any other type, a missing one included, shows a single frame.
        frame->setInnerActionType(ve::InnerActionFrame::SingleFrame);
    }
    frame->setSingleFrameIndex(json::getInt(frameObject, "SingleFrameIndex", 0));
    // Spelled so in the files.
    frame->setAnimationName(json::getString(frameObject, "CurrentAniamtionName", kAllAnimationName));
    return frame;
}

// --- action ---

WJActionTimeline* WJActionTimeline::clone() const {
    WJActionTimeline* copy = create();
    copyTimelinesInto(copy);
    return copy;
}

void WJActionTimeline::bindTimelines(ve::Node* target) {
    // With an animation target set, every timeline drives that one node and the tags are not
    // looked at.
    if (m_animationTarget) {
        for (ve::Timeline* timeline : m_timelines) timeline->setNode(m_animationTarget);
    } else {
        // Without one, nodes are matched by tag. When two nodes share a tag, the one visited later
        // gets the timelines. A timeline whose tag is not found keeps whatever node it had, and
        // the target itself is not considered, only its descendants.
        foreachNodeDescendant(target, [this](ve::Node* node) {
            int tag = getNodeActionTag(node);
            if (tag == 0) return;
            auto it = m_byTag.find(tag);
            if (it == m_byTag.end()) return;
            for (ve::Timeline* timeline : it->second) timeline->setNode(node);
        });
    }
    // Scene code may take an animated node out of the layout while an animation runs;
    // holding the bound nodes keeps the timelines from touching a destroyed one.
    ve::RefList<ve::Node> bound;
    for (ve::Timeline* timeline : m_timelines) {
        ve::Node* node = timeline->getNode();
        if (node && !bound.contains(node)) bound.pushBack(node);
    }
    // Replaced only after the timelines have their new nodes, so the nodes held from an earlier
    // binding stay alive until nothing here needs them for the switch.
    m_boundNodes = std::move(bound);
}

void WJActionTimeline::gotoFrame(ve::Node* node, int frameIndex) {
    // The action is started on the node directly, then placed at the frame and held there, so the
    // node shows a still pose.
    startWithTarget(node);
    gotoFrameAndPause(frameIndex);
}

void WJActionTimeline::stopAllNodeAction(ve::Node* node) {
    // Nodes are found by tag, not through the bound list, so this also works before binding. On a
    // match all of the node's actions stop, including ones that have nothing to do with this
    // timeline.
    foreachNodeDescendant(node, [this](ve::Node* descendant) {
        int tag = getNodeActionTag(descendant);
        if (tag != 0 && m_byTag.count(tag)) descendant->stopAllActions();
    });
}

float WJActionTimeline::getAnimationDuration(const std::string& name) const {
    // Guards the division below; a stopped or negative speed reports a duration of 0, as an
    // unknown name does.
    if (m_timeSpeed <= 0) return 0.0f;
    int frames = m_duration;
    if (!name.empty()) {
        auto it = m_animationInfos.find(name);
        if (it == m_animationInfos.end()) return 0.0f;
        // An empty name means the whole action; a named one covers the distance between its
        // indices, so 10 to 40 is 30 frames.
        frames = it->second.endIndex - it->second.startIndex;
    }
    // Frames count at 60 per second times the speed: 30 frames last 0.5 seconds at speed 1 and
    // 0.25 at speed 2.
    return static_cast<float>(frames * (1.0 / (m_timeSpeed * 60.0)));
}

void WJActionTimeline::removeOtherAnimationTimeline(const std::string& name, bool removeFrames) {
    auto it = m_animationInfos.find(name);
    // An unknown name leaves the action untouched instead of emptying it.
    if (it == m_animationInfos.end()) return;
    const int start = it->second.startIndex, end = it->second.endIndex;
    // Collected first and removed after the loop, because removal changes the list being walked.
    std::vector<ve::Timeline*> outside;
    for (ve::Timeline* timeline : m_timelines) {
        const auto& frames = timeline->getFrames();
        if (frames.empty()) continue;
        // Relies on frames being in index order, first lowest and last highest. For a range of 20
        // to 40, a timeline with frames 0 and 10 goes, while one with 0, 30 and 60 stays because
        // it spans the range.
        if (frames.back()->getFrameIndex() < start || frames.front()->getFrameIndex() > end) {
            outside.push_back(timeline);
            continue;
        }
        if (!removeFrames) continue;
        // Again collected first, since frames refers to the timeline's live list. In the example
        // above only frame 30 would remain. A timeline with frames 0 and 60 alone loses both but
        // stays in the action, empty.
        std::vector<ve::TimelineFrame*> drop;
        for (ve::TimelineFrame* frame : frames)
            if (frame->getFrameIndex() < start || frame->getFrameIndex() > end) drop.push_back(frame);
        for (ve::TimelineFrame* frame : drop) timeline->removeFrame(frame);
    }
    for (ve::Timeline* timeline : outside) removeTimeline(timeline);
}

// --- position key frames ---

void WJActionTimeline::forEachPositionFrame(
    const std::function<void(ve::Timeline*, ve::PositionFrame*)>& fn) {
    // Frames of other kinds fail the cast and are passed over, so callers need not know which
    // timelines hold positions.
    for (ve::Timeline* timeline : m_timelines)
        for (ve::TimelineFrame* frame : timeline->getFrames())
            if (auto* position = dynamic_cast<ve::PositionFrame*>(frame)) fn(timeline, position);
}

void WJActionTimeline::setPositionFrameRelative(ve::Node* node) {
    if (!node) return;
    // Treats the stored positions as offsets from where the node stands now. The node is used only
    // for its position and need not be bound.
    setPositionFrameOffset(node->getPosition());
}

void WJActionTimeline::setPositionFrameOffset(const ve::Vec2& offset) {
    // Changes the stored key frames for good, so calls add up: (10, 0) moved by (5, 5) gives (15,
    // 5), and a second call gives (20, 10).
    forEachPositionFrame(
        [&](ve::Timeline*, ve::PositionFrame* frame) { frame->setPosition(frame->getPosition() + offset); });
}

void WJActionTimeline::setPositionFrameOffset(const std::string& nodeName, const ve::Vec2& offset) {
    forEachPositionFrame([&](ve::Timeline* timeline, ve::PositionFrame* frame) {
        ve::Node* node = timeline->getNode();
        // The name is that of the bound node, so timelines without a node are left alone. Several
        // nodes of the same name are all moved.
        if (node && node->getName() == nodeName) frame->setPosition(frame->getPosition() + offset);
    });
}

void WJActionTimeline::setFirstKeyframePosition() {
    for (ve::Timeline* timeline : m_timelines) {
        ve::Node* node = timeline->getNode();
        if (!node) continue;
        for (ve::TimelineFrame* frame : timeline->getFrames()) {
            auto* position = dynamic_cast<ve::PositionFrame*>(frame);
            if (!position) continue;
            // The animation then sets out from where the node currently stands. Only the first
            // position frame of each timeline changes; later ones keep their places.
            position->setPosition(node->getPosition());
            break;
        }
    }
}

void WJActionTimeline::setLastKeyframePosition(const ve::Vec2& position) {
    for (ve::Timeline* timeline : m_timelines) {
        const auto& frames = timeline->getFrames();
        // Walks backwards to the last position frame. The test comes before the decrement takes
        // effect in the body, so the unsigned index is right for an empty list too. No bound node
        // is needed, and every timeline with a position frame gets the same end point.
        for (size_t i = frames.size(); i-- > 0;) {
            auto* frame = dynamic_cast<ve::PositionFrame*>(frames[i]);
            if (!frame) continue;
            frame->setPosition(position);
            break;
        }
    }
}

void WJActionTimeline::setKeyframePosition(int index, const ve::Vec2& position) {
    if (index < 0) return;
    for (ve::Timeline* timeline : m_timelines) {
        // Counts position frames from 0 within each timeline; the index is not a frame number.
        // Index 2 means the third position frame, and timelines with fewer than three are left
        // unchanged.
        int seen = 0;
        for (ve::TimelineFrame* frame : timeline->getFrames()) {
            auto* positionFrame = dynamic_cast<ve::PositionFrame*>(frame);
            if (!positionFrame) continue;
            if (seen++ == index) {
                positionFrame->setPosition(position);
                break;
            }
        }
    }
}
