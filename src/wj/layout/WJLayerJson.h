// WJLayerJson: the framework layer a layout file turns into. It reads the file through the
// file utilities (so a language folder can shadow it and enciphered files are deciphered
// there), tells the two schema versions apart, builds the node tree as its own children,
// and keeps every created node under the name the layout editor gave it, so scene code can
// fetch "btnClose" and attach behaviour to it.
//
// The name registry is two parallel lists in creation order (depth first, parents before
// children). Names may repeat; lookups find the first. The layout itself is never in its
// own registry. Registered nodes are retained while registered, so a node that other code
// took out of the scene graph is still safe to look up until it is unregistered.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/Data.h"
#include "engine/io/Json.h"
#include "wj/base/WJLayer.h"
#include "wj/base/WJTouchEvent.h"
#include "wj/layout/JsonNodeType.h"
#include "wj/layout/WJJsonParse.h"

namespace ve {
class Label;
class ParticleSystem;
class TiledMap;
} // namespace ve

class WJActionTimeline;
class WJButton;
class WJScrollLayer;
class WJSkeletonAnimation;
class WJSprite;
class WJSpriteImageView;

// Called with a newly started timeline before its first frame is played.
using WJAnimationCallback = std::function<void(WJActionTimeline*)>;

class WJLayerJson : public WJLayer {
public:
    // The layout of a file of either version; null when it cannot be read or built.
    static WJLayerJson* create(const std::string& path);

    ~WJLayerJson() override;

    // --- reading a file ---
    // The whole file through the search paths; null data when missing.
    static ve::Data readJsonFileData(const std::string& path);
    // Parsed document, or null (logged) when missing or malformed. `cached` is set to false.
    static std::unique_ptr<ve::json::Document> readJsonFromFile(const std::string& path, bool& cached);
    static void disposeJson(std::unique_ptr<ve::json::Document>& document, bool cached);
    // A version-1 file has a top-level "widgetTree".
    static bool isJson1x(const WJJsonValue* document);

    // --- building (called by the readers) ---
    // An empty node of the given kind, with cascading colour and opacity; null for kinds
    // this class does not create or when creation fails. `name` is not used.
    virtual ve::Node* createJsonNodeByType(const std::string& name, int type, const std::string& file1,
                                           const std::string& file2, bool horizontal);
    // Called after a node and its subtree have been read.
    virtual void readJsonNodeCompleted(const std::string& name, ve::Node* node);

    // --- animations (each returns the started timeline, or null) ---
    virtual WJActionTimeline* playAllAnimation(bool stopOthers, bool loop, ve::Node* target,
                                               const WJAnimationCallback& callback) = 0;
    virtual WJActionTimeline* playAnimation(const std::string& name, bool stopOthers, bool loop,
                                            ve::Node* target, const WJAnimationCallback& callback) = 0;
    virtual WJActionTimeline* playAnimationOnly(const std::string& name, bool stopOthers, bool loop,
                                                ve::Node* target, const WJAnimationCallback& callback);
    virtual WJActionTimeline* playAnimationFramesOnly(const std::string& name, bool stopOthers, bool loop,
                                                      ve::Node* target, const WJAnimationCallback& callback);
    virtual WJActionTimeline* playAnimationRelative(ve::Node* target, const std::string& name,
                                                    bool stopTargetActions, bool loop,
                                                    const WJAnimationCallback& callback);
    virtual void stopAllAnimation() = 0;
    // Seconds; the whole timeline for an empty name; 0 when unknown.
    virtual float getAnimationDuration(const std::string& name) = 0;
    virtual WJActionTimeline* getActionTimeline() const;

    // Starts the layer over: stores the path, removes every child with clean-up and empties
    // the registry. Each schema's reader builds the tree after it.
    virtual bool initFromJson(const WJJsonValue* document, const std::string& path);
    // Reads, parses and builds; false (logged) when the file cannot be read.
    bool initFromJsonFile(const std::string& path);
    const std::string& getJsonFileName() const { return m_jsonFileName; }

    // --- registry ---
    int getSubNodeCount() const { return static_cast<int>(m_subKeys.size()); }
    // The first entry with exactly this name, or -1.
    int getSubNodeIndexByKey(const std::string& name) const;
    // Name of the first entry holding node, or null.
    const char* getSubKeyByNode(ve::Node* node) const;
    // Name at index, or null when index is out of range.
    const char* getSubKeyByIndex(int index) const;
    ve::Node* getSubNodeByIndex(int index) const;
    ve::Node* getSubNode(const std::string& name) const;

    // Typed lookups: null when missing or of another class.
    WJSprite* getSubSprite(const std::string& name) const;
    WJSpriteImageView* getSubImageView(const std::string& name) const;
    WJLayer* getSubLayer(const std::string& name) const;
    WJButton* getSubButton(const std::string& name) const;
    ve::Label* getSubLabel(const std::string& name) const;
    WJSkeletonAnimation* getSubSkeleton(const std::string& name) const;
    WJScrollLayer* getSubScrollLayer(const std::string& name) const;
    ve::ParticleSystem* getSubParticle(const std::string& name) const;
    WJLayerJson* getSubLayerJson(const std::string& name) const;
    ve::TiledMap* getSubTMXTiledMap(const std::string& name) const;
    WJBase* getSubBase(const std::string& name) const;

    // Appends an entry (duplicates allowed); the scene graph is not touched.
    void addSubNode(const std::string& name, ve::Node* node);
    // Points the first entry of name at node, or appends one.
    void setSubNode(const std::string& name, ve::Node* node);
    // Takes the node out of its parent and out of the registry.
    void removeSubNode(const std::string& name, bool cleanup = true);
    // Puts newNode where the registered node stands (parent, z-order, tag, name and, with
    // copyProperties, position, scale, rotation, opacity and colour) and removes the old one.
    void replaceSubNode(const std::string& name, ve::Node* newNode, bool copyProperties = true);

    // Click wiring by name. effect 0: no click-move feedback, 1: the default one, other
    // values leave it. Returns the node's framework part, or null when it has none.
    WJBase* setSubNodeOnClick(const std::string& name, const WJTouchCallback& callback, int effect = 1,
                              int priority = 0, bool swallow = true);

protected:
    WJLayerJson() = default;
    void clearSubNodes();
    void eraseSubNode(size_t index);
    // Both schemas place a vertical list's children from its top: when the first child
    // reaches above the list, every child moves down by the excess (and keeps that as its
    // saved position).
    static void alignVerticalList(ve::Node* list);

    // Deeper node trees are cut (a hostile file must not exhaust the stack).
    static constexpr int kMaxNodeDepth = 128;

    std::string m_jsonFileName;
    int m_depth = 0; // node nesting while reading
    std::vector<std::string> m_subKeys;
    std::vector<ve::Node*> m_subNodes; // retained; may hold null (setSubNode)
};
