/*
 * Turns a layout JSON file into a layer and keeps a registry of its named nodes. create reads and
 * parses the file, picks WJLayerJson1x or WJLayerJson2x by the document's content, and runs
 * initFromJson before the document is freed. The registry is two parallel vectors, names and
 * nodes, paired by index; it holds a reference to each non-null node. Getters, replacement,
 * removal and click setup start from a name lookup in it. The animation calls here answer null,
 * for layouts without timelines.
 */
#include "wj/layout/WJLayerJson.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/TiledMap.h"
#include "wj/base/WJButton.h"
#include "wj/base/WJSprite.h"
#include "wj/base/WJSpriteImageView.h"
#include "wj/layout/WJLayerJson1x.h"
#include "wj/layout/WJLayerJson2x.h"
#include "wj/scroll/WJHScrollLayer.h"
#include "wj/scroll/WJVScrollLayer.h"
#include "wj/skeleton/WJSkeletonAnimation.h"
#include "wj/skeleton/WJSkeletonDataCache.h"

namespace {

constexpr const char* kTag = "WJLayerJson";

} // namespace

// --- creation ---

WJLayerJson* WJLayerJson::create(const std::string& path) {
    bool cached = false;
    std::unique_ptr<ve::json::Document> document = readJsonFromFile(path, cached);
    if (!document) return nullptr;
    WJLayerJson* layout = isJson1x(document.get()) ? static_cast<WJLayerJson*>(new WJLayerJson1x())
                                                   : static_cast<WJLayerJson*>(new WJLayerJson2x());
    // The document is freed right after this call, whatever the result, so a layout must not keep
    // pointers into it.
    bool ok = layout->initFromJson(document.get(), path);
    disposeJson(document, cached);
    if (!ok) {
        VE_LOGW(kTag, "%s: layout could not be built", path.c_str());
        // The object has not been passed to ve::created yet, so the reference from new is given up
        // here.
        layout->release();
        return nullptr;
    }
    return ve::created(layout);
}

WJLayerJson::~WJLayerJson() {
    clearSubNodes();
}

// --- reading a file ---

ve::Data WJLayerJson::readJsonFileData(const std::string& path) {
    ve::FileUtils* files = ve::FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(path);
    // An unresolved path gives empty data, which readJsonFromFile reports in the same way as an
    // empty file.
    if (fullPath.empty()) return ve::Data();
    return files->getDataFromFile(fullPath);
}

std::unique_ptr<ve::json::Document> WJLayerJson::readJsonFromFile(const std::string& path, bool& cached) {
    cached = false;
    ve::Data data = readJsonFileData(path);
    if (data.isNull() || data.getSize() == 0) {
        VE_LOGW(kTag, "%s: layout file missing or empty", path.c_str());
        return nullptr;
    }
    std::unique_ptr<ve::json::Document> document = ve::json::parse(data, path);
    // A null document from the parser skips this test and is returned as null; only a parsed
    // document that is not an object is logged here.
    if (document && !document->IsObject()) {
        VE_LOGW(kTag, "%s: a layout file holds one JSON object", path.c_str());
        return nullptr;
    }
    return document;
}

void WJLayerJson::disposeJson(std::unique_ptr<ve::json::Document>& document, bool) {
    document.reset();
}

bool WJLayerJson::isJson1x(const WJJsonValue* document) {
    // The presence of "widgetTree" alone marks version 1; its value is not looked at, and any
    // other object is taken as version 2.
    return ve::json::hasMember(document, "widgetTree");
}

// --- building ---

ve::Node* WJLayerJson::createJsonNodeByType(const std::string&, int type, const std::string& file1,
                                            const std::string& file2, bool horizontal) {
    ve::Node* node = nullptr;
    switch (type) {
    case JsonNodeLayer:
        node = WJLayer::create();
        break;
    case JsonNodeSprite:
        node = WJSprite::create();
        break;
    case JsonNodeButton:
        node = WJButton::create();
        break;
    case JsonNodeLabel:
    case JsonNodeBMFont:
        node = ve::Label::create();
        break;
    case JsonNodeSkeleton: {
        // Skeleton data from the cache is used when there is some; createWithData gets no file
        // names, so they are set on the node afterwards. Without cached data the skeleton is
        // created from the two files at scale 1.
        WJSkeletonData* data = WJSkeletonDataCache::getInstance()->getSkeletonData(file1);
        WJSkeletonAnimation* skeleton = nullptr;
        if (data) {
            skeleton = WJSkeletonAnimation::createWithData(data);
            if (skeleton) {
                skeleton->setSkeletonDataFile(file1);
                skeleton->setAtlasFile(file2);
            }
        } else {
            skeleton = WJSkeletonAnimation::createWithFile(file1, file2, 1.0f);
        }
        node = skeleton;
        break;
    }
    case JsonNodeScrollView:
    case JsonNodeListView:
    case JsonNodePageView:
        // The three scrolling types differ in nothing here; only the direction decides which class
        // is created.
        node = horizontal ? static_cast<ve::Node*>(WJHScrollLayer::create())
                          : static_cast<ve::Node*>(WJVScrollLayer::create());
        break;
    default:
        // An unknown type gives null, which the caller must expect.
        return nullptr;
    }
    // The skeleton branch can leave node null, hence the test. Cascading makes a colour or opacity
    // set on the node reach its children too.
    if (node) {
        node->setCascadeColorEnabled(true);
        node->setCascadeOpacityEnabled(true);
    }
    return node;
}

void WJLayerJson::readJsonNodeCompleted(const std::string&, ve::Node*) {}

// --- animations: what a version without timelines answers ---

WJActionTimeline* WJLayerJson::playAnimationOnly(const std::string&, bool, bool, ve::Node*,
                                                 const WJAnimationCallback&) {
    return nullptr;
}

WJActionTimeline* WJLayerJson::playAnimationFramesOnly(const std::string&, bool, bool, ve::Node*,
                                                       const WJAnimationCallback&) {
    return nullptr;
}

WJActionTimeline* WJLayerJson::playAnimationRelative(ve::Node*, const std::string&, bool, bool,
                                                     const WJAnimationCallback&) {
    return nullptr;
}

WJActionTimeline* WJLayerJson::getActionTimeline() const {
    // WJInnerActionFrame::onEnter tests for this null, so a key frame aimed at a layout without a
    // timeline starts nothing.
    return nullptr;
}

// Loads a file into an existing layout. Unlike create, it does not check the version, so the
// object's class must already suit the file.
bool WJLayerJson::initFromJsonFile(const std::string& path) {
    bool cached = false;
    std::unique_ptr<ve::json::Document> document = readJsonFromFile(path, cached);
    if (!document) return false;
    bool ok = initFromJson(document.get(), path);
    disposeJson(document, cached);
    return ok;
}

// The common first step of building: it resets the layer and ignores the document. Children and
// registry entries from an earlier load are dropped, so the same object can be loaded again.
bool WJLayerJson::initFromJson(const WJJsonValue*, const std::string& path) {
    if (!WJLayer::init()) return false;
    m_jsonFileName = path;
    m_depth = 0;
    removeAllChildrenWithCleanup(true);
    clearSubNodes();
    return true;
}

// --- registry ---

void WJLayerJson::clearSubNodes() {
    std::vector<ve::Node*> nodes;
    // The registry is emptied before the first release, so code that runs while a node is
    // destroyed finds no entry pointing to a released node.
    nodes.swap(m_subNodes);
    m_subKeys.clear();
    for (ve::Node* node : nodes)
        if (node) node->release();
}

void WJLayerJson::eraseSubNode(size_t index) {
    // Both vectors lose the entry before the node is released, so they match again by the time its
    // destructor may run.
    ve::Node* node = m_subNodes[index];
    m_subKeys.erase(m_subKeys.begin() + static_cast<long>(index));
    m_subNodes.erase(m_subNodes.begin() + static_cast<long>(index));
    if (node) node->release();
}

int WJLayerJson::getSubNodeIndexByKey(const std::string& name) const {
    // Names need not be unique, as addSubNode does not check them; the first one registered wins.
    // -1 means not found.
    auto it = std::find(m_subKeys.begin(), m_subKeys.end(), name);
    return it == m_subKeys.end() ? -1 : static_cast<int>(it - m_subKeys.begin());
}

const char* WJLayerJson::getSubKeyByNode(ve::Node* node) const {
    auto it = std::find(m_subNodes.begin(), m_subNodes.end(), node);
    if (it == m_subNodes.end()) return nullptr;
    // The pointer belongs to the string in the registry, so it must not be kept across changes to
    // the registry.
    return m_subKeys[static_cast<size_t>(it - m_subNodes.begin())].c_str();
}

const char* WJLayerJson::getSubKeyByIndex(int index) const {
    if (index < 0 || index >= getSubNodeCount()) return nullptr;
    return m_subKeys[static_cast<size_t>(index)].c_str();
}

ve::Node* WJLayerJson::getSubNodeByIndex(int index) const {
    if (index < 0 || index >= getSubNodeCount()) return nullptr;
    return m_subNodes[static_cast<size_t>(index)];
}

ve::Node* WJLayerJson::getSubNode(const std::string& name) const {
    // An unknown name gives index -1, which the range check in getSubNodeByIndex turns into null.
    return getSubNodeByIndex(getSubNodeIndexByKey(name));
}

WJSprite* WJLayerJson::getSubSprite(const std::string& name) const {
    // The cast gives null both for an unknown name and for a node of another type, so callers need
    // one test. The other typed getters that cast work the same way.
    return dynamic_cast<WJSprite*>(getSubNode(name));
}

WJSpriteImageView* WJLayerJson::getSubImageView(const std::string& name) const {
    return dynamic_cast<WJSpriteImageView*>(getSubNode(name));
}

WJLayer* WJLayerJson::getSubLayer(const std::string& name) const {
    return dynamic_cast<WJLayer*>(getSubNode(name));
}

WJButton* WJLayerJson::getSubButton(const std::string& name) const {
    return dynamic_cast<WJButton*>(getSubNode(name));
}

ve::Label* WJLayerJson::getSubLabel(const std::string& name) const {
    return dynamic_cast<ve::Label*>(getSubNode(name));
}

WJSkeletonAnimation* WJLayerJson::getSubSkeleton(const std::string& name) const {
    return dynamic_cast<WJSkeletonAnimation*>(getSubNode(name));
}

// Moves the content of a vertical list down when its first child rises above the list's top edge.
// Only the front child is measured, so it has to be the topmost one; horizontal and empty lists
// are left alone.
void WJLayerJson::alignVerticalList(ve::Node* list) {
    auto* scroll = dynamic_cast<WJScrollLayer*>(list);
    if (!scroll || scroll->isHScrollbox() || list->getChildren().empty()) return;
    ve::Node* first = list->getChildren().front();
    float top = first->getPositionY() + first->getContentSize().height * (1 - first->getAnchorPoint().y);
    // With a list height of 400 and a first child at y 450, 100 high and anchored at 0.5, top is
    // 500 and each child moves down by 100.
    float excess = top - list->getContentSize().height;
    if (excess <= 0) return;
    for (ve::Node* child : list->getChildren()) {
        child->setPositionY(child->getPositionY() - excess);
        // The position saved in a WJBase child is renewed, so that it matches the shifted place.
        if (WJBase* base = WJBase::convertToWJBase(child)) base->saveCurrentPosition();
    }
}

WJScrollLayer* WJLayerJson::getSubScrollLayer(const std::string& name) const {
    return dynamic_cast<WJScrollLayer*>(getSubNode(name));
}

ve::ParticleSystem* WJLayerJson::getSubParticle(const std::string& name) const {
    return dynamic_cast<ve::ParticleSystem*>(getSubNode(name));
}

WJLayerJson* WJLayerJson::getSubLayerJson(const std::string& name) const {
    return dynamic_cast<WJLayerJson*>(getSubNode(name));
}

ve::TiledMap* WJLayerJson::getSubTMXTiledMap(const std::string& name) const {
    return dynamic_cast<ve::TiledMap*>(getSubNode(name));
}

WJBase* WJLayerJson::getSubBase(const std::string& name) const {
    return WJBase::convertToWJBase(getSubNode(name));
}

void WJLayerJson::addSubNode(const std::string& name, ve::Node* node) {
    // A null node is accepted and reserves the name; setSubNode can fill the slot later.
    if (node) node->retain();
    m_subKeys.push_back(name);
    m_subNodes.push_back(node);
}

// Changes the registry only: neither the old nor the new node is moved in the scene tree.
void WJLayerJson::setSubNode(const std::string& name, ve::Node* node) {
    int index = getSubNodeIndexByKey(name);
    if (index < 0) {
        addSubNode(name, node);
        return;
    }
    ve::Node*& slot = m_subNodes[static_cast<size_t>(index)];
    // Retaining before releasing keeps the node alive when the slot already holds the same one.
    if (node) node->retain();
    if (slot) slot->release();
    slot = node;
}

void WJLayerJson::removeSubNode(const std::string& name, bool cleanup) {
    int index = getSubNodeIndexByKey(name);
    if (index < 0) return;
    ve::Node* node = m_subNodes[static_cast<size_t>(index)];
    // An entry with a null node stays registered.
    if (!node) return;
    // The registry's reference keeps the node alive while it leaves its parent; eraseSubNode gives
    // that reference up last.
    node->removeFromParentAndCleanup(cleanup);
    eraseSubNode(static_cast<size_t>(index));
}

// Puts newNode in the registry slot and, if the old node has a parent, in its place in the scene.
// Name and tag pass to the new node even without copyProperties.
void WJLayerJson::replaceSubNode(const std::string& name, ve::Node* newNode, bool copyProperties) {
    int index = getSubNodeIndexByKey(name);
    if (index < 0 || !newNode) return;
    ve::Node* old = m_subNodes[static_cast<size_t>(index)];
    // Replacing a node with itself has to stop here, or the steps below would take it out of its
    // own parent.
    if (old == newNode) return;
    // This becomes the registry's reference, and it also keeps newNode alive while it is detached
    // from a former parent below.
    newNode->retain();
    if (old) {
        newNode->setName(old->getName());
        if (copyProperties) {
            newNode->setPosition(old->getPosition());
            newNode->setScale(old->getScale());
            newNode->setRotation(old->getRotation());
            newNode->setOpacity(old->getOpacity());
            newNode->setColor(old->getColor());
        }
        if (ve::Node* parent = old->getParent()) {
            // A node can have only one parent, so newNode leaves its present one before addChild.
            // It goes without cleanup, which leaves its running actions in place.
            if (newNode->getParent()) newNode->removeFromParentAndCleanup(false);
            parent->addChild(newNode, old->getLocalZOrder(), old->getTag());
        } else {
            newNode->setTag(old->getTag());
        }
        old->removeFromParentAndCleanup(true);
        // Gives up the registry's reference; old may be destroyed here, so its tag, z-order and
        // properties are read before this point.
        old->release();
    }
    m_subNodes[static_cast<size_t>(index)] = newNode;
}

WJBase* WJLayerJson::setSubNodeOnClick(const std::string& name, const WJTouchCallback& callback, int effect,
                                       int priority, bool swallow) {
    WJBase* base = getSubBase(name);
    if (!base) return nullptr;
    base->setOnClick(callback);
    // Effect 0 turns the click movement off and 1 selects the default one; another value leaves
    // the node's present effect unchanged.
    if (effect == 0) {
        base->noClickMoveEffect();
    } else if (effect == 1) {
        base->defaultClickMoveEffect();
    }
    base->setTouchSwallowsTouches(swallow);
    // A node already on stage has its listener: it takes the priority too.
    base->forceTouchPriority(priority);
    return base;
}
