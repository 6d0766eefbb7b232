// WJLayerJson2x: the reader of version-2 layout files, the schema every screen of the game
// uses. Each node object names its kind in "ctype"; the reader creates the matching node,
// applies the kind's keys and then the keys every node shares, adds the children with
// z-orders 10, 20, 30 ... and registers each node under its "Name". The file's timeline
// becomes the layout's template timeline, shown at frame 0; playing an animation runs a
// clone of it.
#pragma once

#include <string>

#include "engine/base/Retained.h"
#include "wj/layout/WJLayerJson.h"

class WJActionTimeline;

class WJLayerJson2x : public WJLayerJson {
public:
    // The tag of the background a layer gets from its layout (colour, gradient or picture).
    static constexpr int kBackgroundTag = 32020;

    static WJLayerJson2x* create(const std::string& path);
    // An empty layout (a nested layout before its file is loaded).
    static WJLayerJson2x* create();

    ~WJLayerJson2x() override;

    bool initFromJson(const WJJsonValue* document, const std::string& path) override;

    ve::Node* createJsonNodeByType(const std::string& name, int type, const std::string& file1,
                                   const std::string& file2, bool horizontal) override;

    // --- animations ---
    WJActionTimeline* playAllAnimation(bool stopOthers, bool loop, ve::Node* target,
                                       const WJAnimationCallback& callback) override;
    WJActionTimeline* playAnimation(const std::string& name, bool stopOthers, bool loop, ve::Node* target,
                                    const WJAnimationCallback& callback) override;
    WJActionTimeline* playAnimationOnly(const std::string& name, bool stopOthers, bool loop, ve::Node* target,
                                        const WJAnimationCallback& callback) override;
    WJActionTimeline* playAnimationFramesOnly(const std::string& name, bool stopOthers, bool loop,
                                              ve::Node* target, const WJAnimationCallback& callback) override;
    WJActionTimeline* playAnimationRelative(ve::Node* target, const std::string& name, bool stopTargetActions,
                                            bool loop, const WJAnimationCallback& callback) override;
    void stopAllAnimation() override;
    float getAnimationDuration(const std::string& name) override;
    WJActionTimeline* getActionTimeline() const override { return m_actionTimeline; }

    // Like playAnimationFramesOnly above; removeFrames also drops key frames outside the range.
    virtual WJActionTimeline* playAnimationFramesOnly(const std::string& name, bool stopOthers, bool loop,
                                                      ve::Node* target, const WJAnimationCallback& callback,
                                                      bool removeFrames);

    // --- the reader ---
    static int getJsonNodeType(const WJJsonValue* nodeObject);
    ve::Node* createAndReadJsonNode(const WJJsonValue* nodeObject, int& kindOut);
    ve::Node* readJsonNode(const WJJsonValue* nodeObject, ve::Node* node);
    ve::Node* readJsonNodeOptions(const WJJsonValue* nodeObject, ve::Node* node, int& kindOut);

    // Per-kind readers: each returns the node to use (possibly a replacement) or null.
    virtual void readJsonNodeOptionsGeneral(const WJJsonValue* object, ve::Node* node, int kind);
    virtual ve::Node* readJsonNodeOptionsLayer(const WJJsonValue* object, ve::Node* node);
    virtual ve::Node* readJsonNodeOptionsSprite(const WJJsonValue* object, ve::Node* node);
    virtual ve::Node* readJsonNodeOptionsImageView(const WJJsonValue* object, ve::Node* node);
    virtual ve::Node* readJsonNodeOptionsButton(const WJJsonValue* object, ve::Node* node);
    virtual ve::Node* readJsonNodeOptionsParticle(const WJJsonValue* object, const std::string& name);
    virtual ve::Node* readJsonNodeOptionsSpine(const WJJsonValue* object, const std::string& name);
    virtual ve::Node* readJsonNodeOptionsLabel(const WJJsonValue* object, ve::Node* node);
    virtual ve::Node* readJsonNodeOptionsBMFont(const WJJsonValue* object, ve::Node* node);
    virtual ve::Node* readJsonNodeOptionsScrollLayer(const WJJsonValue* object, const std::string& name,
                                                     int kind);
    virtual ve::Node* readJsonNodeOptionsTMXTiledMap(const WJJsonValue* object, const std::string& name);
    virtual ve::Node* readJsonNodeOptionsLayerJson(const WJJsonValue* object, ve::Node* node);

protected:
    friend class WJLayerJson;
    WJLayerJson2x();

private:
    // Stops what a play with stopOthers stops, and makes the tagged clone.
    WJActionTimeline* startClone(bool stopOthers);
    void runClone(WJActionTimeline* clone, ve::Node* target, const WJAnimationCallback& callback);
    void setActionTimeline(WJActionTimeline* timeline);
    void readActionTimeline(const WJJsonValue* contentObject);

    ve::Retained<WJActionTimeline> m_actionTimeline;
};
