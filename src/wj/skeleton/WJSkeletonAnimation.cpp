// WJSkeletonAnimation: creation, animation operations, the frame update with bone bindings and
// slot fades. Slot pictures and geometry live in the files named after them.
#include "wj/skeleton/WJSkeletonAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/skeleton/Bone.h"
#include "engine/skeleton/Slot.h"
#include "wj/skeleton/WJSkeletonDataCache.h"

WJSkeletonAnimation::WJSkeletonAnimation() : WJBase(this) {}

// The base node still holds its skeleton on the shared data when this runs; it only frees
// that memory afterwards and never reads the data again, so the entry may go first.
WJSkeletonAnimation::~WJSkeletonAnimation() {
    while (!m_replacements.empty()) disposeReplacement(m_replacements.size() - 1);
    m_bindings.clear();
    m_fades.clear();
    m_sharedData = nullptr;
    m_dataKeeper = nullptr;
}

WJSkeletonAnimation* WJSkeletonAnimation::createWithData(WJSkeletonData* data) {
    if (!data) return nullptr;
    auto* node = new WJSkeletonAnimation();
    return ve::created(node, node->initWithShared(data));
}

// Clearing the ownership flag records that the data is borrowed; clone and createOnSameData later
// choose their way by it.
WJSkeletonAnimation* WJSkeletonAnimation::createWithData(ve::SkeletonData* data) {
    if (!data) return nullptr;
    auto* node = new WJSkeletonAnimation();
    node->m_ownsSkeletonData = false;
    return ve::created(node, node->initWithData(data));
}

WJSkeletonAnimation* WJSkeletonAnimation::createWithFile(const std::string& skeletonFile,
                                                         const std::string& atlasFile, float) {
    return createWithData(WJSkeletonDataCache::getInstance()->addSkeletonData(skeletonFile, atlasFile));
}

WJSkeletonAnimation* WJSkeletonAnimation::createWithFile(const std::string& name, float scale) {
    return createWithFile(name + ".json", name + ".atlas", scale);
}

WJSkeletonAnimation* WJSkeletonAnimation::createWithFile(const std::string& skeletonFile, ve::Atlas* atlas,
                                                         float scale) {
    auto* node = new WJSkeletonAnimation();
    return ve::created(node, node->initWithFile(skeletonFile, atlas, scale));
}

// The entry, not the node, owns the parsed data, so the ownership flag is cleared before the base
// is set up. The entry is retained only once that has succeeded; an entry without skeleton data
// makes creation fail.
bool WJSkeletonAnimation::initWithShared(WJSkeletonData* data) {
    m_ownsSkeletonData = false;
    if (!data->getSkeletonData() || !initWithData(data->getSkeletonData())) return false;
    m_sharedData = data;
    return true;
}

WJSkeletonAnimation* WJSkeletonAnimation::createOnSameData() const {
    WJSkeletonAnimation* copy = createWithData(const_cast<ve::SkeletonData*>(getSkeletonData()));
    if (!copy) return nullptr;
    // The copy holds on to the real source of the data: the cache entry, else the keeper this node
    // itself was given, else this node when it owns the data. If A owns the data, B copied from A
    // keeps A, and C copied from B keeps A too, so B may go first. With none of the three the
    // keeper stays null and the caller must keep the data alive.
    ve::RefCounted* keeper = m_sharedData ? static_cast<ve::RefCounted*>(m_sharedData) : m_dataKeeper.get();
    if (!keeper && m_ownsSkeletonData) keeper = const_cast<WJSkeletonAnimation*>(this);
    copy->m_dataKeeper = keeper;
    copy->m_skeletonDataFile = m_skeletonDataFile;
    copy->m_atlasFile = m_atlasFile;
    return copy;
}

// The data decides how the copy is made. A node on a cache entry shares that entry; a node that
// owns its data is recreated through the cache from its two stored file names, so those must be
// set beforehand; a node on borrowed data gets a copy on the same data.
WJBase* WJSkeletonAnimation::clone(bool withTouch, bool copyPlainChildren) {
    WJSkeletonAnimation* copy = nullptr;
    if (m_sharedData) {
        copy = createWithData(m_sharedData);
        if (copy) {
            copy->m_skeletonDataFile = m_skeletonDataFile;
            copy->m_atlasFile = m_atlasFile;
        }
    } else if (m_ownsSkeletonData) {
        copy = createWithFile(m_skeletonDataFile, m_atlasFile);
    } else {
        copy = createOnSameData();
    }
    if (!copy) return nullptr;
    copyProperties(this, copy, withTouch);
    copy->setOpacity(getOpacity());
    copy->setColor(getColor());
    cloneSubNodes(this, copy, withTouch, copyPlainChildren);
    return copy;
}

// The second argument is ignored: children are not copied here, unlike in clone.
WJBase* WJSkeletonAnimation::cloneWithSkeletonData(bool withTouch, bool) {
    WJSkeletonAnimation* copy = createOnSameData();
    if (!copy) return nullptr;
    if (withTouch) {
        copyProperties(this, copy, withTouch);
        copy->setOpacity(getOpacity());
        copy->setColor(getColor());
    }
    return copy;
}

// --- animation ---

ve::Playback* WJSkeletonAnimation::playAnimation(const std::string& name, bool loop, int track) {
    // playAnimationReverse leaves the node's time scale at -1, which would make the next animation
    // run backwards too. A scale of 0 is left alone, so a paused node stays paused when a new
    // animation is set.
    if (getTimeScale() < 0) setTimeScale(std::fabs(getTimeScale()));
    return play(track, name, loop);
}

ve::Playback* WJSkeletonAnimation::addAnimation(const std::string& name, bool loop, int track, float delay) {
    return SkeletonNode::queue(track, name, loop, delay);
}

void WJSkeletonAnimation::stopAnimation(int track) {
    stopTrack(track);
}

void WJSkeletonAnimation::stopAllAnimation() {
    stopAllTracks();
}

void WJSkeletonAnimation::pauseAllAnimation() {
    // The former scale is not remembered: a node running at 2 goes on at 1 after
    // resumeAllAnimation() unless the caller passes 2.
    setTimeScale(0);
}

void WJSkeletonAnimation::resumeAllAnimation(float timeScale) {
    setTimeScale(timeScale);
}

void WJSkeletonAnimation::pauseAnimation(ve::Playback* entry) {
    if (entry) entry->timeScale = 0;
}

void WJSkeletonAnimation::resumeAnimation(ve::Playback* entry, float timeScale) {
    if (entry) entry->timeScale = timeScale;
}

void WJSkeletonAnimation::seekAnimation(ve::Playback* entry, float time) {
    if (entry) entry->setTrackTime(time);
}

// Only the skeleton is stepped to the end: slot fades and bindings keep their own time.
ve::Playback* WJSkeletonAnimation::playAnimationReverse(const std::string& name, bool loop) {
    ve::Playback* entry = playAnimation(name, loop, 0);
    if (!entry) return nullptr;
    float duration = entry->getAnimation()->getDuration();
    // A looping animation needs room to run backwards: one of 2 seconds starts near 20000 and so
    // has about that many seconds of reverse play before it reaches its start.
    if (loop) duration *= 10000;
    setTimeScale(1);
    // The scale has to be 1 for this step so that the track moves forward by the full amount; only
    // then is it turned to -1. Calling the base update directly leaves out this class's own
    // bindings and fades.
    SkeletonNode::update(duration - 0.01f);
    setTimeScale(-1);
    return entry;
}

bool WJSkeletonAnimation::isSkeletonAniCompleted(int track) const {
    ve::Playback* entry = getPlayback(track);
    // An empty track counts as completed, so a caller waiting for the end does not wait for an
    // animation that is not there.
    if (!entry || !entry->getAnimation()) return true;
    return entry->getTrackTime() >= entry->getAnimation()->getDuration();
}

bool WJSkeletonAnimation::isAnimationLoop(int track) const {
    if (track < 0 || track >= getAnimator()->getTrackCount()) return false;
    ve::Playback* entry = getPlayback(track);
    return entry && entry->loop;
}

const ve::Animation* WJSkeletonAnimation::getAnimation(const std::string& name) const {
    return getSkeletonData()->findAnimation(name);
}

const ve::EventDef* WJSkeletonAnimation::getEvent(const std::string& name) const {
    return getSkeletonData()->findEvent(name);
}

float WJSkeletonAnimation::getAnimationEventTime(const std::string& animationName,
                                                 const std::string& eventName, const char* stringValue,
                                                 int timelineIndex) const {
    const ve::Animation* animation = getAnimation(animationName);
    if (!animation) return -1.0f;
    const std::vector<ve::AnimationTimeline>& timelines = animation->getTimelines();
    size_t first = 0, last = timelines.size();
    // The index counts timelines of every kind, not just event timelines; one that names another
    // kind finds nothing and gives -1.
    if (timelineIndex != -1) {
        if (timelineIndex < 0 || static_cast<size_t>(timelineIndex) >= timelines.size()) return -1.0f;
        first = static_cast<size_t>(timelineIndex);
        last = first + 1;
    }
    for (size_t i = first; i < last; ++i) {
        const ve::AnimationTimeline& timeline = timelines[i];
        if (timeline.kind != ve::TimelineKind::Event) continue;
        for (size_t key = 0; key < timeline.events.size(); ++key) {
            const ve::SkeletonEvent& event = timeline.events[key];
            if (!event.data || event.data->name != eventName) continue;
            // Without a string value the first key of that name wins. With keys "left" at 0.5 and
            // "right" at 1.2, asking for "right" gives 1.2 and asking with null gives 0.5.
            if (stringValue && event.stringValue != stringValue) continue;
            return key < timeline.times.size() ? timeline.times[key] : event.time;
        }
    }
    return -1.0f;
}

std::string WJSkeletonAnimation::getPlayingAnimationName(int track) const {
    ve::Playback* entry = getPlayback(track);
    return entry && entry->getAnimation() ? entry->getAnimation()->getName() : std::string();
}

// Reads the name noted at the last start, so it still answers after the track has been emptied,
// where getPlayingAnimationName returns an empty string.
std::string WJSkeletonAnimation::getAnimationName(int track) const {
    auto found = m_startedNames.find(track);
    return found == m_startedNames.end() ? std::string() : found->second;
}

void WJSkeletonAnimation::setAnimationMix(const std::string& from, const std::string& to, float duration) {
    setMixDuration(from, to, duration);
}

void WJSkeletonAnimation::setAnimationMix(const std::string* names, int count, float duration) {
    if (!names) return;
    for (int i = 0; i < count; ++i) {
        for (int j = 0; j < count; ++j) {
            // Each direction is set by its own call, so three distinct names make six calls. A
            // name listed twice is not mixed with itself. The array must hold at least `count`
            // names.
            if (i != j && names[i] != names[j]) setMixDuration(names[i], names[j], duration);
        }
    }
}

void WJSkeletonAnimation::onAnimationStateEvent(const ve::PlaybackNotice& notice) {
    SkeletonNode::onAnimationStateEvent(notice);
    // Only a start changes the remembered name; other notices leave it, which is what lets
    // getAnimationName outlast the animation.
    if (notice.kind != ve::PlaybackNoticeKind::Start) return;
    ve::Playback* current = getPlayback(notice.track);
    if (current && current->getAnimation()) m_startedNames[notice.track] = current->getAnimation()->getName();
}

void WJSkeletonAnimation::onTrackEntryEvent(const ve::PlaybackNotice& notice) {
    SkeletonNode::onTrackEntryEvent(notice);
}

// --- frame update ---

void WJSkeletonAnimation::update(float dt) {
    // The skeleton is stepped first because the bindings read the bones' world values; in the
    // other order bound nodes would trail one frame behind. The fades then work on the alpha this
    // step left in the slots. They get the plain dt, so they go on while the node's time scale is
    // 0.
    SkeletonNode::update(dt);
    updateBindings();
    if (dt > 0) updateFades(dt);
}

void WJSkeletonAnimation::onEnter() {
    doOnEnter();
    SkeletonNode::onEnter();
}

void WJSkeletonAnimation::onExit() {
    doOnExit();
    SkeletonNode::onExit();
}

// --- slot opacity and fades ---

void WJSkeletonAnimation::setSlotOpacity(const std::string& slotName, uint8_t opacity) {
    ve::Slot* slot = findSlot(slotName);
    if (slot) slot->color.a = opacity / 255.0f;
}

namespace {
uint8_t opacityOf(const ve::Slot* slot) {
    // Clamped before the cast, since converting a float outside the range of uint8_t is undefined.
    // The fraction is cut off: alpha 0.5 gives 127.5 and so 127.
    float value = slot->color.a * 255.0f;
    return static_cast<uint8_t>(std::min(255.0f, std::max(0.0f, value)));
}
} // namespace

uint8_t WJSkeletonAnimation::getSlotOpacity(const std::string& slotName) const {
    ve::Slot* slot = findSlot(slotName);
    // An unknown slot reads as fully opaque.
    return slot ? opacityOf(slot) : 255;
}

void WJSkeletonAnimation::slotFadeTo(const std::string& slotName, float duration, uint8_t opacity) {
    ve::Slot* slot = findSlot(slotName);
    // A duration of zero or less is ignored rather than taken as a jump to the target. An equal
    // opacity would give a speed of 0, which updateFades takes as the mark of a finished fade.
    if (!slot || duration <= 0 || opacity == opacityOf(slot)) return;
    // Keeps one fade per slot; two would both add their speed to the same alpha.
    stopSlotFadeTo(slot);
    SlotFade fade;
    fade.slot = slot;
    fade.target = opacity / 255.0f;
    // From alpha 1 to 0 in 2 seconds the speed is -0.5, so the slot stands at 0.5 after one
    // second.
    fade.speed = (fade.target - slot->color.a) / duration;
    m_fades.push_back(fade);
}

void WJSkeletonAnimation::slotFadeIn(const std::string& slotName, float duration) {
    slotFadeTo(slotName, duration, 255);
}

void WJSkeletonAnimation::slotFadeOut(const std::string& slotName, float duration) {
    slotFadeTo(slotName, duration, 0);
}

void WJSkeletonAnimation::stopSlotFadeTo(const std::string& slotName) {
    stopSlotFadeTo(findSlot(slotName));
}

void WJSkeletonAnimation::stopSlotFadeTo(ve::Slot* slot) {
    if (!slot) return;
    m_fades.erase(
        std::remove_if(m_fades.begin(), m_fades.end(), [slot](const SlotFade& f) { return f.slot == slot; }),
        m_fades.end());
}

void WJSkeletonAnimation::clearSlotFadeTo() {
    m_fades.clear();
}

void WJSkeletonAnimation::updateFades(float dt) {
    for (SlotFade& fade : m_fades) {
        float alpha = fade.slot->color.a + fade.speed * dt;
        // The sign of the speed tells on which side the target is passed. At alpha 0.95 with speed
        // 0.5, a dt of 0.2 would give 1.05, so the alpha is set to the target 1 exactly.
        if ((fade.speed > 0 && alpha >= fade.target) || (fade.speed < 0 && alpha <= fade.target)) {
            alpha = fade.target;
            fade.speed = 0; // finished
        }
        fade.slot->color.a = alpha;
    }
    // Finished fades are taken out after the loop, because erasing inside it would invalidate its
    // iterators.
    m_fades.erase(
        std::remove_if(m_fades.begin(), m_fades.end(), [](const SlotFade& f) { return f.speed == 0; }),
        m_fades.end());
}

// --- bindings ---

bool WJSkeletonAnimation::bindNodeToBone(ve::Node* node, const std::string& boneName, const ve::Vec2& offset,
                                         bool followRotation, float rotationOffset, bool followScale,
                                         float scaleFactor) {
    ve::Bone* bone = findBone(boneName);
    if (!node || !bone) return false;
    BoneBinding binding;
    binding.node = node;
    // May be null when the skeleton has no bone of that name; updateBindings then uses position
    // and rotation 0 and scale 1 for it.
    binding.root = findBone("root");
    binding.bone = bone;
    binding.offset = offset;
    binding.followRotation = followRotation;
    binding.rotationOffset = rotationOffset;
    binding.followScale = followScale;
    binding.scaleFactor = scaleFactor;
    m_bindings.push_back(binding);
    return true;
}

bool WJSkeletonAnimation::bindNodeToSlotAttachment(ve::Node* node, const std::string& slotName,
                                                   const char* attachmentName, bool followRotation,
                                                   bool followScale, const ve::Vec2& offset,
                                                   float rotationOffset, float scaleFactor) {
    ve::Slot* slot = findSlot(slotName);
    if (!slot) return false;
    ve::Attachment* attachment = findPaintTarget(slot, attachmentName);
    // Only a region attachment is accepted: updateBindings reads its offset, rotation and scale,
    // and the static_cast below relies on this check.
    if (!attachment || attachment->getKind() != ve::AttachmentKind::Region) return false;
    if (!bindNodeToBone(node, slot->getBone().getName(), offset, followRotation, rotationOffset, followScale,
                        scaleFactor))
        return false;
    // bindNodeToBone has just appended the binding, so the last entry is the right one. The
    // attachment found now stays with the binding, even if the slot shows another one later.
    m_bindings.back().attachment = static_cast<ve::RegionAttachment*>(attachment);
    return true;
}

bool WJSkeletonAnimation::bindNodeToSlotAttachment(ve::Node* node, const std::string& slotName,
                                                   bool followRotation, bool followScale,
                                                   const ve::Vec2& offset, float rotationOffset,
                                                   float scaleFactor) {
    return bindNodeToSlotAttachment(node, slotName, nullptr, followRotation, followScale, offset,
                                    rotationOffset, scaleFactor);
}

void WJSkeletonAnimation::removeBindNode(ve::Node* node) {
    // Takes out the first binding of the node and with it the reference that kept the node alive;
    // a node bound twice needs two calls.
    auto found = std::find_if(m_bindings.begin(), m_bindings.end(),
                              [node](const BoneBinding& binding) { return binding.node == node; });
    if (found != m_bindings.end()) m_bindings.erase(found);
}

std::vector<ve::Texture*> WJSkeletonAnimation::getPageTextures() const {
    std::vector<ve::Texture*> textures;
    // The list may hold a texture more than once when pages share it, and the pointers are not
    // retained for the caller.
    auto addPages = [&textures](const ve::Atlas* atlas) {
        if (!atlas) return;
        for (const auto& page : atlas->getPages())
            if (page->texture) textures.push_back(page->texture);
    };
    if (m_sharedData) addPages(m_sharedData->getAtlas());
    for (const ReplacementAttachment& replacement : m_replacements) addPages(replacement.atlas.get());
    return textures;
}

namespace {

// Rotations and x, y scales of a node and all its ancestors, summed and multiplied.
struct ChainTransform {
    float rotation = 0, scaleX = 1, scaleY = 1;
};

// Starts with the node itself and goes up to the topmost ancestor; null gives the neutral 0, 1, 1.
// A node turned by 30 in a parent turned by 10 gives 40, and scale 0.5 inside 2 gives 1.
ChainTransform chainOf(const ve::Node* node) {
    ChainTransform chain;
    for (; node; node = node->getParent()) {
        chain.rotation += node->getRotation();
        chain.scaleX *= node->getScaleX();
        chain.scaleY *= node->getScaleY();
    }
    return chain;
}

} // namespace

void WJSkeletonAnimation::updateBindings() {
    if (m_bindings.empty()) return;
    ChainTransform self = chainOf(this);
    for (const BoneBinding& binding : m_bindings) {
        ve::Node* parent = binding.node->getParent();
        // Without a parent there is no space to place the node in. The binding stays and takes
        // effect once the node is added somewhere.
        if (!parent) continue;
        float rootX = binding.root ? binding.root->worldX : 0,
              rootY = binding.root ? binding.root->worldY : 0;
        float boneX = binding.bone->worldX, boneY = binding.bone->worldY;
        // Moves the followed point from the bone's origin to the attachment's own x, y, carried
        // through the bone's transform.
        if (binding.attachment)
            binding.bone->toWorld(binding.attachment->x, binding.attachment->y, boneX, boneY);
        // The offset is added along this node's axes and does not turn with the bone. With the
        // root at (0, 0), a bone at (40, 100) and offset (0, 20) give (40, 120), which then goes
        // through world space into the parent's space, so the bound node may live anywhere in the
        // scene.
        ve::Vec2 local(rootX + binding.offset.x + boneX, rootY + binding.offset.y + boneY);
        binding.node->setPosition(parent->convertToNodeSpace(convertToWorldSpace(local)));

        ChainTransform others = chainOf(parent);
        if (binding.followRotation) {
            // Skeleton angles enter with a minus and node angles with a plus, as the two are taken
            // to turn opposite ways. Subtracting the parent chain removes what the bound node
            // inherits anyway: with the bone at 30, both chains at 10 and nothing else set, the
            // result is -30.
            float rotation = -binding.bone->worldRotation() -
                             (binding.root ? binding.root->worldRotation() : 0) + binding.rotationOffset -
                             (binding.attachment ? binding.attachment->rotation : 0) + self.rotation -
                             others.rotation;
            binding.node->setRotation(rotation);
        }
        // An ancestor scaled to nothing leaves no scale to divide by.
        if (binding.followScale && others.scaleX != 0 && others.scaleY != 0) {
            float scaleX = binding.bone->worldScaleX() * (binding.root ? binding.root->worldScaleX() : 1);
            float scaleY = binding.bone->worldScaleY() * (binding.root ? binding.root->worldScaleY() : 1);
            if (binding.attachment) {
                scaleX *= binding.attachment->scaleX;
                scaleY *= binding.attachment->scaleY;
            }
            // Dividing by the parent chain cancels the scale the bound node inherits. A bone scale
            // of 1.5 under a character at 2 gives 3 for a node whose parents are at 1, and 1.5 for
            // a child of the character itself, where both chains are equal.
            binding.node->setScale(scaleX * self.scaleX / others.scaleX * binding.scaleFactor,
                                   scaleY * self.scaleY / others.scaleY * binding.scaleFactor);
        }
    }
}
