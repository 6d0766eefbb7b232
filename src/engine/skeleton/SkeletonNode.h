// A node showing an animated skeleton: it owns a posed Skeleton and an Animator built on shared
// SkeletonData (owned by the node or only referenced), advances them every frame while it runs,
// and draws region and mesh attachments as textured triangles through the renderer — one
// command per run of slots sharing texture and blend mode. Colours are premultiplied: slot
// colour × attachment colour × skeleton colour × the node's displayed colour and opacity.
//
// Notices of the animator reach, in this order: the entry's own listener, onTrackEntryEvent(),
// then onAnimationStateEvent(), whose default calls the node's single listener slots. Subclasses
// override the two hooks to act after the runtime has dispatched a notice.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/renderer/TrianglesCommand.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/Animator.h"
#include "engine/skeleton/AttachmentLoader.h"
#include "engine/skeleton/Skeleton.h"

namespace ve {

class SkeletonNode : public Node {
public:
    using StartHandler = std::function<void(int trackIndex)>;
    using EndHandler = std::function<void(int trackIndex)>;
    using CompletionHandler = std::function<void(int trackIndex, int loopCount)>;
    using EventHandler = std::function<void(int trackIndex, const SkeletonEvent& event)>;

    // On data the caller keeps alive for the node's lifetime (a cache entry, for one); with
    // ownsData the node deletes it.
    static SkeletonNode* createWithData(SkeletonData* data, bool ownsData = false);
    // Reads both files (the node owns data, atlas and loader); null when they cannot be used.
    static SkeletonNode* createWithFile(const std::string& skeletonFile, const std::string& atlasFile,
                                        float scale = 1);
    // Reads the skeleton file on an atlas the caller keeps alive; the node owns the data.
    static SkeletonNode* createWithFile(const std::string& skeletonFile, Atlas* atlas, float scale = 1);

    ~SkeletonNode() override;

    Skeleton* getSkeleton() const { return m_skeleton.get(); }
    Animator* getAnimator() const { return m_animator.get(); }
    const SkeletonData* getSkeletonData() const { return m_data; }
    bool ownsSkeletonData() const { return m_ownedData != nullptr; }

    // Animation.
    Playback* play(int track, const std::string& name, bool loop);
    Playback* queue(int track, const std::string& name, bool loop, float delay = 0);
    Playback* getPlayback(int track = 0) const;
    void stopTrack(int track = 0);
    void stopAllTracks();
    bool setMixDuration(const std::string& from, const std::string& to, float duration);
    void setDefaultMixDuration(float duration);
    // Multiplies the frame time before it reaches the animator; negative plays backwards.
    void setTimeScale(float scale) { m_timeScale = scale; }
    float getTimeScale() const { return m_timeScale; }

    // Single handler slots: setting one replaces the previous, an empty function clears it.
    void setStartHandler(StartHandler handler) { m_startHandler = std::move(handler); }
    void setEndHandler(EndHandler handler) { m_endHandler = std::move(handler); }
    void setCompletionHandler(CompletionHandler handler) { m_completionHandler = std::move(handler); }
    void setEventHandler(EventHandler handler) { m_eventHandler = std::move(handler); }

    // Skeleton shortcuts.
    Bone* findBone(const std::string& name) const { return m_skeleton->findBone(name); }
    Slot* findSlot(const std::string& name) const { return m_skeleton->findSlot(name); }
    bool useSkin(const std::string& name) { return m_skeleton->useSkinNamed(name); }
    Attachment* getAttachment(const std::string& slotName, const std::string& attachmentName) const {
        return m_skeleton->findAttachment(slotName, attachmentName);
    }
    bool showAttachment(const std::string& slotName, const std::string& attachmentName) {
        return m_skeleton->showAttachment(slotName, attachmentName);
    }
    void restoreSetupPose() { m_skeleton->restoreSetupPose(); }
    void restoreSetupBones() { m_skeleton->restoreSetupBones(); }
    void restoreSetupSlots() { m_skeleton->restoreSetupSlots(); }
    void computeWorld() { m_skeleton->computeWorld(); }

    // Advances the animator by dt × time scale, poses, updates world transforms, then delivers
    // the notices of the step.
    void update(float dt) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    void onEnter() override;
    void onExit() override;

    // What is drawn, in the node's own space (empty rectangle at the origin when nothing is).
    Rect getSkeletonBounds() const;
    // That box mapped into the parent's space.
    Rect getBoundingBox() const override;

protected:
    SkeletonNode();
    // The steps of the create functions, for subclasses. initWithData only references the data.
    bool initWithData(const SkeletonData* data);
    bool initWithFiles(const std::string& skeletonFile, const std::string& atlasFile, float scale);
    bool initWithFile(const std::string& skeletonFile, Atlas* atlas, float scale);

    virtual void onAnimationStateEvent(const PlaybackNotice& notice);
    virtual void onTrackEntryEvent(const PlaybackNotice& notice);

private:
    struct Batch {
        Texture* texture;
        BlendFunc blend;
        size_t firstVertex, vertexCount, firstIndex, indexCount;
    };
    void buildGeometry();

    std::unique_ptr<AttachmentLoader> m_ownedLoader;
    std::unique_ptr<Atlas> m_ownedAtlas;
    std::unique_ptr<SkeletonData> m_ownedData;
    const SkeletonData* m_data = nullptr;
    std::unique_ptr<Skeleton> m_skeleton;
    std::unique_ptr<Animator> m_animator;
    float m_timeScale = 1;

    StartHandler m_startHandler;
    EndHandler m_endHandler;
    CompletionHandler m_completionHandler;
    EventHandler m_eventHandler;

    std::vector<float> m_world;
    std::vector<V3F_C4B_T2F> m_vertices;
    std::vector<uint16_t> m_indices;
    std::vector<Batch> m_batches;
    std::vector<std::unique_ptr<TrianglesCommand>> m_commands;
};

} // namespace ve
