/*
 * Turns a version-1 layout document into nodes and animations. The layout itself stands in as the
 * root node. From there readJsonNode and createAndReadJsonNode call each other down the tree, and
 * readJsonNodeOptions picks the reader for each kind, then applies the shared options and
 * registers the node by name. Sprite sheets are loaded before the tree because they decide how
 * pictures are looked up, and animations come last because they find their nodes in the registry.
 * A widget that cannot be created is dropped together with its children, while a picture or font
 * that fails to load only leaves a log line.
 */
#include "wj/layout/WJLayerJson1x.h"

#include <cstdint>

#include "engine/base/Log.h"
#include "engine/renderer/SpriteFrameCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/NineSliceSprite.h"
#include "wj/base/WJButton.h"
#include "wj/base/WJSprite.h"
#include "wj/base/WJSpriteImageView.h"
#include "wj/scroll/WJScrollLayer.h"
#include "wj/skeleton/WJSkeletonAnimation.h"

namespace json = ve::json;

namespace {

constexpr const char* kTag = "WJLayerJson1x";

struct KindName {
    const char* classname;
    int kind;
};

// Matching is exact, including case. A classname that is not listed gives JsonNodeNone, which
// drops a child widget with its whole subtree; the root is still read, since it already exists.
const KindName kKinds[] = {
    {"Panel", JsonNodeLayer},           {"ImageView", JsonNodeSprite},     {"Button", JsonNodeButton},
    {"Label", JsonNodeLabel},           {"KZSpineView", JsonNodeSkeleton}, {"LabelBMFont", JsonNodeBMFont},
    {"ScrollView", JsonNodeScrollView}, {"ListView", JsonNodeListView},    {"PageView", JsonNodePageView},
};

// A channel that is left out counts as 255, so options without any colour keys give white and
// leave a picture untinted.
ve::Color3B optionsColor(const WJJsonValue* options, const char* r, const char* g, const char* b) {
    return ve::Color3B(jsonByte(json::getInt(options, r, 255)), jsonByte(json::getInt(options, g, 255)),
                       jsonByte(json::getInt(options, b, 255)));
}

ve::Size optionsSize(const WJJsonValue* options) {
    return ve::Size(json::getFloat(options, "width", 0), json::getFloat(options, "height", 0));
}

// Alignment numbers outside 0..2 fall back to the centre instead of becoming no alignment.
int alignment(const WJJsonValue* options, const char* key) {
    int value = json::getInt(options, key, 1);
    return value >= 0 && value <= 2 ? value : 1;
}

// The folder part of a layout path, with its trailing '/' ("" for a bare file name).
std::string folderOf(const std::string& path) {
    // Only '/' separates folders: "ui/shop/main.json" gives "ui/shop/", which can be put directly
    // before a sheet name.
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

// --- creation ---

WJLayerJson1x* WJLayerJson1x::create(const std::string& path) {
    auto* layout = new WJLayerJson1x();
    return ve::created(layout, layout->initFromJsonFile(path));
}

WJLayerJson1x::~WJLayerJson1x() = default;

bool WJLayerJson1x::initFromJson(const WJJsonValue* document, const std::string& path) {
    // Must come first: it stores the path the later steps log and empties the registry that the
    // new tree fills.
    if (!WJLayerJson::initFromJson(document, path)) return false;
    m_animations.clear();
    // Has to precede the tree, because initPicture asks m_spriteSheetMode whether a picture is a
    // frame name or a file.
    loadSpriteSheets(document, path);
    // The root widget's options go to the layout itself and its children become the layout's own
    // children. A document without the tree still succeeds, as an empty layout. The root does not
    // pass through createAndReadJsonNode, so readJsonNodeCompleted is not called for it here.
    if (const WJJsonValue* root = json::member(document, "widgetTree")) readJsonNode(root, this);
    readAllJsonAnimation(json::member(document, "animation"));
    return true;
}

void WJLayerJson1x::loadSpriteSheets(const WJJsonValue* document, const std::string& path) {
    const WJJsonValue* sheets = json::member(document, "textures");
    const WJJsonValue* pictures = json::member(document, "texturesPng");
    int count = sheets && sheets->IsArray() ? json::size(sheets) : 0;
    int pictureCount = pictures && pictures->IsArray() ? json::size(pictures) : 0;
    // Sheets and pictures are paired by index, so the lists must be equally long. Two sheets with
    // one picture switch the mode off, and every picture is then read as a file. Assigning the
    // flag here also resets it when a layout is initialised again.
    m_spriteSheetMode = count > 0 && count == pictureCount;
    if (!m_spriteSheetMode) return;
    const std::string folder = folderOf(path);
    ve::SpriteFrameCache* frames = ve::SpriteFrameCache::getInstance();
    for (int i = 0; i < count; ++i) {
        std::string sheet = json::asString(json::itemAt(sheets, i));
        std::string picture = json::asString(json::itemAt(pictures, i));
        if (sheet.empty() || picture.empty()) {
            VE_LOGW(kTag, "%s: sprite sheet %d is not named", path.c_str(), i);
            continue;
        }
        // Both names count from the layout's own folder. A sheet that fails does not switch the
        // mode off: its pictures are still looked up as frames.
        if (!frames->addSpriteFramesWithFile(folder + sheet, folder + picture))
            VE_LOGW(kTag, "%s: sprite sheet \"%s\" could not be loaded", path.c_str(), sheet.c_str());
    }
}

// --- the tree ---

int WJLayerJson1x::getJsonNodeType(const WJJsonValue* object) {
    std::string classname = json::getString(object, "classname", "");
    for (const KindName& entry : kKinds)
        if (classname == entry.classname) return entry.kind;
    return JsonNodeNone;
}

const char* WJLayerJson1x::getJsonOptionsPath(const WJJsonValue* options, const char* key) {
    const WJJsonValue* path = json::member(json::member(options, key), "path");
    // The pointer is borrowed from the JSON value, so it may be used only while the document is
    // alive.
    return path && path->IsString() ? path->GetString() : nullptr;
}

ve::Node* WJLayerJson1x::createAndReadJsonNode(const WJJsonValue* widget) {
    int kind = getJsonNodeType(widget);
    // Returning here skips the children as well, since they are read only through readJsonNode.
    if (kind == JsonNodeNone) return nullptr;
    std::string name = json::getString(json::member(widget, "options"), "name", "");
    // These kinds are created by the options reader, from what the options name.
    ve::Node* node = nullptr;
    if (kind != JsonNodeSkeleton && !isJsonNodeScrollKind(kind)) {
        node = createJsonNodeByType(name, kind, "", "", false);
        if (!node) return nullptr;
    }
    // For skeletons and scroll kinds null goes in and the new node comes out, so the result has to
    // replace the local pointer.
    node = readJsonNode(widget, node);
    // At this point the subtree is complete, but the node has no parent yet and its position is
    // still the raw one from the file. The caller attaches and shifts it afterwards.
    if (node) readJsonNodeCompleted(name, node);
    return node;
}

ve::Node* WJLayerJson1x::readJsonNode(const WJJsonValue* widget, ve::Node* node) {
    const WJJsonValue* options = json::member(widget, "options");
    // Options that do not name their kind take the widget's.
    int kind = getJsonNodeType(widget);
    // The kind goes in as the widget's and comes back as the one actually used, which the list
    // alignment below relies on. The options must be read before the children, because placing a
    // child needs this node's size and anchor.
    node = readJsonNodeOptions(options, node, kind);
    if (!node) return nullptr;

    const WJJsonValue* children = json::member(widget, "children");
    int count = children && children->IsArray() ? json::size(children) : 0;
    // The root is read at depth 0 and its children at depth 1. A node at depth 128 is still built,
    // but its own children are not.
    if (count > 0 && m_depth >= kMaxNodeDepth) {
        VE_LOGW(kTag, "%s: widgets nested deeper than %d levels are left out", m_jsonFileName.c_str(),
                kMaxNodeDepth);
        count = 0;
    }
    ++m_depth;
    for (int i = 0; i < count; ++i) {
        ve::Node* child = createAndReadJsonNode(json::itemAt(children, i));
        if (!child) continue;
        // readGeneral has already stored the z-order on the child; passing it on keeps it when the
        // child is attached.
        node->addChild(child, child->getLocalZOrder());
        const ve::Size& size = node->getContentSize();
        const ve::Vec2& anchor = node->getAnchorPoint();
        // The file measures from the parent's anchor point, the engine from the parent's lower
        // left corner. In a 200 by 100 parent anchored at 0.5, 0.5, a child at 10, -20 ends up at
        // 110, 30.
        child->setPosition(child->getPosition() + ve::Vec2(size.width * anchor.x, size.height * anchor.y));
        // readGeneral saved the position before this shift, so it has to be saved again or a
        // restore would go back to the unshifted place.
        if (WJBase* base = WJBase::convertToWJBase(child)) base->saveCurrentPosition();
        // A scroll layer can take over its sub nodes only now: its own children were attached, and
        // a vertical list aligned, during the recursive call above.
        if (auto* scroll = dynamic_cast<WJScrollLayer*>(child))
            scroll->initWithSubNodes(scroll->isClipAreaEnabled());
    }
    --m_depth;

    // Needs the final positions of the children, so it waits until the loop has placed them all.
    if (kind == JsonNodeListView) alignVerticalList(node);
    return node;
}

ve::Node* WJLayerJson1x::readJsonNodeOptions(const WJJsonValue* options, ve::Node* node, int& kindOut) {
    // kindOut comes in as the widget's kind when the options do not name one.
    int kind = getJsonNodeType(options);
    // The options' kind wins over the widget's for choosing the reader, although the node was
    // created from the widget's kind. When the two disagree, the readers' casts fail and they
    // leave the node as it is.
    if (kind == JsonNodeNone) kind = kindOut;
    kindOut = kind;
    std::string name = json::getString(options, "name", "");

    switch (kind) {
    case JsonNodeSprite:
    case JsonNodeButton:
        node = readImageViewOrButton(options, node, kind);
        break;
    case JsonNodeLayer:
        readPanel(options, node);
        break;
    case JsonNodeLabel:
        readLabel(options, node);
        break;
    case JsonNodeBMFont:
        readBMFont(options, node);
        break;
    case JsonNodeSkeleton:
        // The layout's own root keeps being the layout whatever kind it claims.
        if (!node) node = readSkeleton(options, name);
        break;
    case JsonNodeScrollView:
    case JsonNodeListView:
    case JsonNodePageView:
        if (!node) node = readScrollLayer(options, name, kind);
        break;
    default:
        break;
    }
    // Reached with null when a skeleton or scroll layer could not be created; nothing has been
    // registered by then.
    if (!node) return nullptr;

    // Runs after the kind's own reader, so the properties saved at its end include what that
    // reader set.
    readGeneral(options, node, kind);
    if (node != this) {
        // Registering here, before the caller reads the children, is what puts parents ahead of
        // their children in the registry. The layout is kept out of its own list.
        addSubNode(name, node);
        node->setName(name);
    }
    return node;
}

// --- options every node takes ---

void WJLayerJson1x::readGeneral(const WJJsonValue* options, ve::Node* node, int kind) {
    // Every key is optional; a node without them sits at 0, 0, unscaled, anchored at its centre
    // and visible. For the root these values apply to the layout itself.
    node->setLocalZOrder(json::getInt(options, "ZOrder", 0));
    node->setPosition(ve::Vec2(json::getFloat(options, "x", 0), json::getFloat(options, "y", 0)));
    node->setScale(json::getFloat(options, "scaleX", 1), json::getFloat(options, "scaleY", 1));
    node->setAnchorPoint(ve::Vec2(json::getFloat(options, "anchorPointX", 0.5f),
                                  json::getFloat(options, "anchorPointY", 0.5f)));
    node->setRotation(json::getFloat(options, "rotation", 0));
    node->setTag(json::getInt(options, "tag", 0));
    node->setVisible(json::getBool(options, "visible", true));
    // A missing "ignoreSize" counts as true, so the file's size is used only when it says false.
    // For a skeleton that size becomes the touch area instead of the content size.
    if (kind == JsonNodeSkeleton && !json::getBool(options, "ignoreSize", true)) {
        if (auto* skeleton = dynamic_cast<WJSkeletonAnimation*>(node))
            skeleton->setTouchAbleSize(optionsSize(options));
    }
    if (WJBase* base = WJBase::convertToWJBase(node)) base->saveCurrentProperties();
}

// --- per kind ---

// An image view (and so a button) shows its picture through an inner nine-slice sprite,
// which takes the sheet's frame; a plain sprite takes the frame itself.
static bool initImageViewWithFrame(WJSpriteImageView* view, const std::string& frameName) {
    // The inner sprite may not exist yet, and the next line dereferences it.
    if (!view->getScale9Sprite()) view->initScale9Sprite();
    if (!view->getScale9Sprite()->initWithSpriteFrameName(frameName, view->getCapInsets())) return false;
    return view->loadTextureAfter(frameName);
}

void WJLayerJson1x::initPicture(WJSprite* sprite, const std::string& picture) {
    bool ok = false;
    // In sheet mode the image view has to be tested before the plain sprite branch, because it is
    // a WJSprite too and would otherwise take the frame itself.
    if (!m_spriteSheetMode) {
        ok = sprite->initWithFile(picture, true);
    } else if (auto* view = dynamic_cast<WJSpriteImageView*>(sprite)) {
        ok = initImageViewWithFrame(view, picture);
    } else {
        ok = sprite->initWithSpriteFrameName(picture);
    }
    if (!ok) VE_LOGW(kTag, "%s: picture \"%s\" could not be loaded", m_jsonFileName.c_str(), picture.c_str());
}

ve::Node* WJLayerJson1x::readImageViewOrButton(const WJJsonValue* options, ve::Node* node, int kind) {
    auto* sprite = dynamic_cast<WJSprite*>(node);
    // Happens when the root claims one of these kinds: it stays the layout, and the general
    // options still apply.
    if (!sprite) return node;
    // Both the kind and the class must say button. Otherwise the node is read as an image, with
    // its picture under "fileNameData".
    auto* button = kind == JsonNodeButton ? dynamic_cast<WJButton*>(node) : nullptr;

    if (const char* picture = getJsonOptionsPath(options, button ? "normalData" : "fileNameData")) {
        initPicture(sprite, picture);
        if (button) button->setNormalFileName(picture);
    }
    if (button) {
        if (const char* pressed = getJsonOptionsPath(options, "pressedData")) {
            button->setSelectedFileName(pressed);
            // The pressed picture is the feedback: the button does not also move.
            button->noClickMoveEffect();
        }
        if (const char* disabled = getJsonOptionsPath(options, "disabledData"))
            button->setDisabledFileName(disabled);
        // A title needs both keys; text without a font name sets none.
        if (json::hasMember(options, "text") && json::hasMember(options, "fontName")) {
            button->setTitle(json::getString(options, "text", ""), json::getString(options, "fontName", ""),
                             static_cast<float>(Json_getFontSize(options, "fontSize", 20)),
                             optionsColor(options, "textColorR", "textColorG", "textColorB"));
        }
    }
    sprite->setColor(optionsColor(options, "colorR", "colorG", "colorB"));
    sprite->setOpacity(jsonByte(json::getInt(options, "opacity", 255)));
    sprite->setFlippedX(json::getBool(options, "flipX", false));
    sprite->setFlippedY(json::getBool(options, "flipY", false));
    // Set after the picture is loaded, so the file's size is the one that stays. With "ignoreSize"
    // true or missing, the size is left as loading the picture set it.
    if (!json::getBool(options, "ignoreSize", true)) sprite->setContentSize(optionsSize(options));
    return sprite;
}

void WJLayerJson1x::readPanel(const WJJsonValue* options, ve::Node* node) {
    auto* layer = dynamic_cast<WJLayer*>(node);
    if (!layer) return;
    ve::Size size = optionsSize(options);
    layer->setContentSize(size);
    // The clip rectangle starts at the panel's own origin and covers its full size.
    if (json::getBool(options, "clipAble", false))
        layer->setClipArea(ve::Rect(0, 0, size.width, size.height), false);
}

ve::Node* WJLayerJson1x::readScrollLayer(const WJJsonValue* options, const std::string& name, int kind) {
    // Only 1 means vertical; any other number, or no key at all, scrolls horizontally. It is read
    // first because the node is created with its direction.
    bool horizontal = json::getInt(options, "direction", 2) != 1;
    auto* scroll = dynamic_cast<WJScrollLayer*>(createJsonNodeByType(name, kind, "", "", horizontal));
    if (!scroll) return nullptr;
    scroll->setContentSize(optionsSize(options));
    if (json::getBool(options, "editorClipAble", false)) scroll->setClipArea(ve::Rect(0, 0, 0, 0), false);
    scroll->setPageMode(kind == JsonNodePageView);
    return scroll;
}

void WJLayerJson1x::readLabel(const WJJsonValue* options, ve::Node* node) {
    auto* label = dynamic_cast<ve::Label*>(node);
    if (!label) return;
    // Starts from the label's present settings, so whatever the file does not mention keeps its
    // value.
    ve::TrueTypeConfig config = label->getTrueTypeConfig();
    int areaWidth = json::getInt(options, "areaWidth", 0);
    int areaHeight = json::getInt(options, "areaHeight", 0);
    // Both sides must be given: an area of 200 by 0 leaves the dimensions alone.
    if (areaWidth != 0 && areaHeight != 0)
        label->setDimensions(static_cast<float>(areaWidth), static_cast<float>(areaHeight));
    ve::Color3B color = optionsColor(options, "colorR", "colorG", "colorB");
    // The text colour is always opaque; transparency comes from the node's opacity on the next
    // line.
    label->setTextColor(ve::Color4B(color.r, color.g, color.b, 255));
    label->setOpacity(jsonByte(json::getInt(options, "opacity", 255)));
    config.fontSize = Json_getFontSize(options, "fontSize", 20);
    config.fontFilePath = json::getString(options, "fontName", "");
    label->setHorizontalAlignment(static_cast<ve::TextHAlign>(alignment(options, "hAlignment")));
    label->setVerticalAlignment(static_cast<ve::TextVAlign>(alignment(options, "vAlignment")));
    label->setString(json::getString(options, "text", ""));
    // Without a font file there is nothing to apply: the size goes to the system font.
    if (config.fontFilePath.empty()) {
        label->setSystemFontSize(static_cast<float>(config.fontSize));
    } else if (!label->setTrueTypeConfig(config)) {
        VE_LOGW(kTag, "%s: font \"%s\" could not be loaded", m_jsonFileName.c_str(),
                config.fontFilePath.c_str());
    }
}

ve::Node* WJLayerJson1x::readSkeleton(const WJJsonValue* options, const std::string& name) {
    std::string text = json::getString(options, "customProperty", "");
    // The property is a string that itself holds JSON, so it needs a second parse. It carries the
    // two file names, the skin and the starting animation.
    std::unique_ptr<ve::json::Document> property = text.empty() ? nullptr : json::parse(text, m_jsonFileName);
    std::string skeletonFile = json::getString(property.get(), "JsonFile", "");
    std::string atlasFile = json::getString(property.get(), "AtlasFile", "");
    if (skeletonFile.empty() || atlasFile.empty()) {
        VE_LOGW(kTag, "%s: skeleton \"%s\" does not name both its files; left out", m_jsonFileName.c_str(),
                name.c_str());
        // Null makes readJsonNode stop before the children, so widgets under this skeleton are
        // left out too.
        return nullptr;
    }
    auto* skeleton = dynamic_cast<WJSkeletonAnimation*>(
        createJsonNodeByType(name, JsonNodeSkeleton, skeletonFile, atlasFile, false));
    if (!skeleton) return nullptr;
    std::string skin = json::getString(property.get(), "Skin", "");
    if (!skin.empty()) skeleton->useSkin(skin);
    std::string animation = json::getString(property.get(), "Animation", "");
    if (!animation.empty())
        skeleton->playAnimation(animation, json::getBool(property.get(), "AniLoop", false), 0);
    return skeleton;
}

void WJLayerJson1x::readBMFont(const WJJsonValue* options, ve::Node* node) {
    auto* label = dynamic_cast<ve::Label*>(node);
    if (!label) return;
    label->setColor(optionsColor(options, "colorR", "colorG", "colorB"));
    label->setOpacity(jsonByte(json::getInt(options, "opacity", 255)));
    if (const char* font = getJsonOptionsPath(options, "fileNameData")) {
        if (!label->setBitmapFontFile(font, ve::Vec2(0, 0)))
            VE_LOGW(kTag, "%s: bitmap font \"%s\" could not be loaded", m_jsonFileName.c_str(), font);
    }
    label->setString(json::getString(options, "text", ""));
    // Comes after the text, so that the size from the file is the last one set.
    if (!json::getBool(options, "ignoreSize", true)) label->setContentSize(optionsSize(options));
}

// --- node creation ---

ve::Node* WJLayerJson1x::createJsonNodeByType(const std::string& name, int type, const std::string& file1,
                                              const std::string& file2, bool horizontal) {
    // The base creation already switches cascading colour and opacity on.
    return WJLayerJson::createJsonNodeByType(name, type, file1, file2, horizontal);
}
