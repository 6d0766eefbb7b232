// The framework's animated skeletal character: the engine's skeleton node with the touch
// behaviour every framework node carries, built on entries of the shared skeleton cache.
// On top of the skeleton node it can
// - show any picture file or texture in a slot, drawn in the box of the attachment it replaces
//   (slot textures: how every make-up and dress-up item is put on),
// - paint a picture straight into an attachment's region of its atlas page (shared by every
//   node on that atlas),
// - play, queue, reverse, pause and seek animations and answer questions about them,
// - fade single slots, bind other nodes to bones, and report bone and slot geometry.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/Retained.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/skeleton/SkeletonNode.h"
#include "wj/base/WJBase.h"
#include "wj/skeleton/WJSkeletonData.h"

namespace ve {
class Image;
class Texture;
} // namespace ve

class WJSkeletonAnimation : public ve::SkeletonNode, public WJBase {
public:
    // A slot picture made by setSlotTexture: a one-region atlas on the picture, the region
    // attachment cut from it and the loader that cut it. The node owns all three.
    struct ReplacementAttachment {
        std::unique_ptr<ve::Atlas> atlas;
        std::unique_ptr<ve::AttachmentLoader> loader;
        std::unique_ptr<ve::RegionAttachment> attachment;
    };

    // A node that follows a bone, kept alive while it is bound.
    struct BoneBinding {
        ve::Retained<ve::Node> node;
        ve::Bone* root = nullptr;
        ve::Bone* bone = nullptr;
        ve::Vec2 offset;
        bool followRotation = true;
        float rotationOffset = 0;
        bool followScale = true;
        float scaleFactor = 1;
        ve::RegionAttachment* attachment = nullptr; // set only when bound to a slot attachment
    };

    struct SlotFade {
        ve::Slot* slot = nullptr;
        float speed = 0;  // alpha units per second
        float target = 1; // alpha, 0..1
    };

    // --- creation (autoreleased, or null) ---
    // On a cache entry, which the node retains for its lifetime.
    static WJSkeletonAnimation* createWithData(WJSkeletonData* data);
    // On skeleton data the caller keeps alive for the node's lifetime.
    static WJSkeletonAnimation* createWithData(ve::SkeletonData* data);
    // Through the skeleton cache (parsed once per process); the scale has no effect.
    static WJSkeletonAnimation* createWithFile(const std::string& skeletonFile, const std::string& atlasFile,
                                               float scale = 1);
    // name + ".json" and name + ".atlas".
    static WJSkeletonAnimation* createWithFile(const std::string& name, float scale = 1);
    // Parses the skeleton on an atlas the caller keeps alive; the node owns the result.
    static WJSkeletonAnimation* createWithFile(const std::string& skeletonFile, ve::Atlas* atlas,
                                               float scale = 1);

    ~WJSkeletonAnimation() override;

    const std::string& getSkeletonDataFile() const { return m_skeletonDataFile; }
    void setSkeletonDataFile(const std::string& file) { m_skeletonDataFile = file; }
    const std::string& getAtlasFile() const { return m_atlasFile; }
    void setAtlasFile(const std::string& file) { m_atlasFile = file; }
    bool isOwnsSkeletonData() const { return m_ownsSkeletonData; }
    WJSkeletonData* getSharedSkeletonData() const { return m_sharedData; }

    // --- animation ---
    // Makes a negative node time scale positive first; replaces what plays on the track.
    ve::Playback* playAnimation(const std::string& name, bool loop, int track = 0);
    ve::Playback* addAnimation(const std::string& name, bool loop, int track = 0, float delay = 0);
    void stopAnimation(int track = 0);
    void stopAllAnimation();
    void pauseAllAnimation();
    void resumeAllAnimation(float timeScale = 1);
    void pauseAnimation(ve::Playback* entry);
    void resumeAnimation(ve::Playback* entry, float timeScale = 1);
    void seekAnimation(ve::Playback* entry, float time);
    // Plays on track 0 from the end towards the start (a looping one from far past its end).
    ve::Playback* playAnimationReverse(const std::string& name, bool loop);
    bool isSkeletonAniCompleted(int track = 0) const;
    bool isAnimationLoop(int track = 0) const;
    const ve::Animation* getAnimation(const std::string& name) const;
    const ve::EventDef* getEvent(const std::string& name) const;
    // Seconds from the animation's start to the first key of the event (with that string
    // value when one is given), in every timeline (index -1) or in one; -1 when none.
    float getAnimationEventTime(const std::string& animationName, const std::string& eventName,
                                const char* stringValue = nullptr, int timelineIndex = -1) const;
    std::string getPlayingAnimationName(int track = 0) const;
    // The animation most recently started on the track ("" when none has started).
    std::string getAnimationName(int track = 0) const;
    void setAnimationMix(const std::string& from, const std::string& to, float duration);
    // The duration for every ordered pair of distinct names.
    void setAnimationMix(const std::string* names, int count, float duration);

    // --- slot pictures ---
    // Shows a picture file (or a texture registered under that name) in the slot, in the box
    // of the attachment it replaces; flipped upside down when `flipY`.
    void setSlotTexture(const std::string& slotName, const std::string& picture, const std::string& format,
                        bool flipY);
    void setSlotTexture(const std::string& slotName, ve::Texture* texture, bool flipY);
    // Disposes the slot's slot texture (if it shows one) and leaves the slot empty.
    void clearSlotTexture(const std::string& slotName);
    void disposeSlotAttachment(ve::Slot* slot);
    // Writes the picture into the attachment's atlas region (transparent without a picture);
    // every node on the same atlas page shows the change. The picture must be RGBA of the
    // region's size.
    bool setSlotAttachmentTexture(const std::string& slotName, const char* attachmentName,
                                  ve::Image* picture);
    bool setSlotAttachmentTexture(const std::string& slotName, const char* attachmentName,
                                  const std::string& picture);
    bool setSlotAttachmentTexture(const std::string& slotName, const std::string& picture);
    const std::vector<ReplacementAttachment>& getReplacementAttachments() const { return m_replacements; }

    // --- slot opacity ---
    void setSlotOpacity(const std::string& slotName, uint8_t opacity);
    uint8_t getSlotOpacity(const std::string& slotName) const;
    void slotFadeTo(const std::string& slotName, float duration, uint8_t opacity);
    void slotFadeIn(const std::string& slotName, float duration);
    void slotFadeOut(const std::string& slotName, float duration);
    void stopSlotFadeTo(const std::string& slotName);
    void stopSlotFadeTo(ve::Slot* slot);
    void clearSlotFadeTo();
    const std::vector<SlotFade>& getSlotFades() const { return m_fades; }

    // --- geometry (node space unless named world) ---
    ve::Vec2 getSlotPosition(const std::string& slotName) const;
    ve::Vec2 getSlotPosition(const ve::Slot* slot) const;
    ve::Vec2 getBonePosition(const std::string& boneName) const;
    ve::Vec2 getBonePosition(const ve::Bone* bone) const;
    ve::Vec2 getSlotWorldPosition(const std::string& slotName) const;
    ve::Vec2 getBoneWorldPosition(const std::string& boneName) const;
    // Where the slot's bone lies inside the picture of its region attachment, in unit
    // coordinates of the picture.
    ve::Vec2 getSlotAnchorPoint(const std::string& slotName) const;
    ve::Vec2 getSlotAnchorPoint(const ve::Slot* slot) const;
    // False (nothing written) without a region attachment.
    bool getSlotInfo(const std::string& slotName, ve::Vec2& anchor, ve::Vec2& position, ve::Size& size,
                     float& rotation) const;
    bool getSlotInfo(const ve::Slot* slot, ve::Vec2& anchor, ve::Vec2& position, ve::Size& size,
                     float& rotation) const;

    // The drawn skeleton's box in the parent's space.
    ve::Rect getBoundingBox() const override;
    ve::Size getContentScaleSize() override;
    ve::Rect getContentRectInWorld() override;
    // The drawn skeleton's box in the node's own, unscaled space.
    ve::Rect getContentRectInNode() override;

    // --- touch ---
    int getWJInstanceType() const override { return kWJSkeletonAnimation; }
    // A touch rectangle of that size around the anchor point.
    void setTouchAbleSize(const ve::Size& size);
    // The custom touch rectangle when one is set, else the drawn skeleton's box.
    bool containsTouchLocation(ve::Touch* touch) override;
    // A skeleton has no picture of its own to load or swap.
    void loadSpriteTexture(bool) override {}
    void unloadSpriteTexture() override {}
    void loadSpriteTextureAddSuffix(const char*, const std::string&, bool) override {}
    void loadSpriteTextureRemoveSuffix(const char*, bool) override {}

    // --- cloning ---
    // A node for the same skeleton (the same cache entry when there is one) with the
    // framework settings, opacity, colour and children.
    WJBase* clone(bool withTouch = true, bool copyPlainChildren = true) override;
    // A node on the very same skeleton data; settings, opacity and colour only with withTouch.
    virtual WJBase* cloneWithSkeletonData(bool withTouch = true, bool copyPlainChildren = true);

    // --- bindings ---
    bool bindNodeToBone(ve::Node* node, const std::string& boneName, const ve::Vec2& offset = ve::Vec2::ZERO,
                        bool followRotation = true, float rotationOffset = 0, bool followScale = true,
                        float scaleFactor = 1);
    bool bindNodeToSlotAttachment(ve::Node* node, const std::string& slotName, const char* attachmentName,
                                  bool followRotation = true, bool followScale = true,
                                  const ve::Vec2& offset = ve::Vec2::ZERO, float rotationOffset = 0,
                                  float scaleFactor = 1);
    bool bindNodeToSlotAttachment(ve::Node* node, const std::string& slotName, bool followRotation = true,
                                  bool followScale = true, const ve::Vec2& offset = ve::Vec2::ZERO,
                                  float rotationOffset = 0, float scaleFactor = 1);
    void removeBindNode(ve::Node* node);
    const std::vector<BoneBinding>& getBoneBindings() const { return m_bindings; }
    // The textures of every atlas page the node draws from: its skeleton's and its slot
    // pictures'.
    std::vector<ve::Texture*> getPageTextures() const;

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

protected:
    WJSkeletonAnimation();

    void onAnimationStateEvent(const ve::PlaybackNotice& notice) override;
    void onTrackEntryEvent(const ve::PlaybackNotice& notice) override;

private:
    bool initWithShared(WJSkeletonData* data);
    // A node on this node's raw data that keeps whatever keeps that data alive.
    WJSkeletonAnimation* createOnSameData() const;
    ve::Attachment* findPaintTarget(ve::Slot* slot, const char* attachmentName) const;
    void disposeReplacement(size_t index);
    void updateBindings();
    void updateFades(float dt);

    std::string m_skeletonDataFile;
    std::string m_atlasFile;
    bool m_ownsSkeletonData = true;
    ve::Retained<WJSkeletonData> m_sharedData;
    // What keeps borrowed raw data alive: the cache entry or the node that owns the data.
    ve::Retained<ve::RefCounted> m_dataKeeper;
    std::vector<ReplacementAttachment> m_replacements;
    std::vector<BoneBinding> m_bindings;
    std::vector<SlotFade> m_fades;
    std::map<int, std::string> m_startedNames;
};
