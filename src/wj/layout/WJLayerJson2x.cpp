/*
 * Builds the node tree of a layout from its parsed JSON document. initFromJson passes the root
 * object to readJsonNode, which applies the object's options and then goes through its "Children",
 * each entry coming back through createAndReadJsonNode. Plain kinds are created first and handed
 * to their option reader; skeletons, particles, maps and scroll kinds are created inside theirs. A
 * reader may return another node or null, so callers go on with the returned pointer only. The
 * timeline is read last, because it poses the finished tree.
 */
#include "wj/layout/WJLayerJson2x.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/GradientLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TiledMap.h"
#include "wj/base/WJButton.h"
#include "wj/base/WJSprite.h"
#include "wj/base/WJSpriteImageView.h"
#include "wj/scroll/WJScrollLayer.h"
#include "wj/skeleton/WJSkeletonAnimation.h"

namespace json = ve::json;

namespace {

constexpr const char* kTag = "WJLayerJson2x";

struct KindName {
    const char* ctype;
    int kind;
};

// Maps a "ctype" to the kind that picks its reader; several names may share one kind. A new kind
// needs more than a row here: without a case of its own in readJsonNodeOptions it ends in the
// scroll reader.
const KindName kKinds[] = {
    {"SpriteObjectData", JsonNodeSprite},
    {"KZSpriteObjectData", JsonNodeSprite},
    {"ImageViewObjectData", JsonNodeImageView},
    {"PanelObjectData", JsonNodeLayer},
    {"LayerObjectData", JsonNodeLayer},
    {"SingleNodeObjectData", JsonNodeLayer},
    {"KZSpineObjectData", JsonNodeSkeleton},
    {"ButtonObjectData", JsonNodeButton},
    {"TextObjectData", JsonNodeLabel},
    {"TextBMFontObjectData", JsonNodeBMFont},
    {"ScrollViewObjectData", JsonNodeScrollView},
    {"ListViewObjectData", JsonNodeListView},
    {"PageViewObjectData", JsonNodePageView},
    {"ParticleObjectData", JsonNodeParticle},
    {"ProjectNodeObjectData", JsonNodeLayout},
    {"GameMapObjectData", JsonNodeTiledMap},
};

ve::Color4B withAlpha(const ve::Color3B& color, int alpha) {
    return ve::Color4B(color.r, color.g, color.b, jsonByte(alpha));
}

// Callers test the result for empty and then leave the node as it was, so an absent picture or
// font is no error here.
std::string filePath(const WJJsonValue* object, const char* key) {
    return parseJsonFilePath(json::member(object, key));
}

ve::Rect capInsets(const WJJsonValue* object) {
    return ve::Rect(json::getFloat(object, "Scale9OriginX", 0), json::getFloat(object, "Scale9OriginY", 0),
                    json::getFloat(object, "Scale9Width", 0), json::getFloat(object, "Scale9Height", 0));
}

// The atlas beside a skeleton file: its first ".json" becomes ".atlas".
std::string atlasPathFor(const std::string& skeletonFile) {
    std::string atlas = skeletonFile;
    size_t at = atlas.find(".json");
    // 5 is the length of ".json": "hero.json" gives "hero.atlas". A name without ".json" comes
    // back unchanged.
    if (at != std::string::npos) atlas.replace(at, 5, ".atlas");
    return atlas;
}

// The files of nested layouts being read right now, so a layout that includes itself
// (directly or through others) stops instead of recursing forever.
std::vector<std::string>& nestedFilesInProgress() {
    // One list serves every layout, because each nested file is read by a layout object of its own
    // that could not otherwise see which files its ancestors are reading.
    static std::vector<std::string> files;
    return files;
}

} // namespace

// --- creation ---

WJLayerJson2x* WJLayerJson2x::create() {
    auto* layout = new WJLayerJson2x();
    return ve::created(layout, layout->init());
}

WJLayerJson2x* WJLayerJson2x::create(const std::string& path) {
    auto* layout = new WJLayerJson2x();
    return ve::created(layout, layout->initFromJsonFile(path));
}

bool WJLayerJson2x::initFromJson(const WJJsonValue* document, const std::string& path) {
    if (!WJLayerJson::initFromJson(document, path)) return false;
    // Drops the template of an earlier load. readActionTimeline returns early when the document
    // yields no timeline, and the old one would then stay in use.
    setActionTimeline(nullptr);

    const WJJsonValue* content = json::member(json::member(document, "Content"), "Content");
    // The layout itself stands in for the root object's node, so the root's options land on this
    // and its children become the layout's children. A document without "ObjectData" still loads,
    // with no nodes.
    if (const WJJsonValue* root = json::member(content, "ObjectData")) readJsonNode(root, this);

    // Has to follow the tree: it shows frame 0 on the nodes that were just built.
    readActionTimeline(content);
    return true;
}

// --- the tree ---

int WJLayerJson2x::getJsonNodeType(const WJJsonValue* nodeObject) {
    // A missing "ctype" reads as "", which matches no row and so gives JsonNodeNone. The
    // comparison is exact, including case.
    std::string ctype = json::getString(nodeObject, "ctype", "");
    for (const KindName& entry : kKinds)
        if (ctype == entry.ctype) return entry.kind;
    return JsonNodeNone;
}

// Returns a node that has no parent yet, or null when the object is to be left out. Null drops the
// whole subtree, since children are read only after their parent's options succeed. kindOut is set
// before the first return, so the caller may read it in either case.
ve::Node* WJLayerJson2x::createAndReadJsonNode(const WJJsonValue* nodeObject, int& kindOut) {
    int kind = getJsonNodeType(nodeObject);
    kindOut = kind;
    if (kind == JsonNodeNone) return nullptr;
    std::string name = json::getString(nodeObject, "Name", "");

    // These kinds are created by their readers, from the files they name.
    bool createdByReader = kind == JsonNodeSkeleton || kind == JsonNodeTiledMap || kind == JsonNodeParticle ||
                           isJsonNodeScrollKind(kind);
    ve::Node* node = nullptr;
    if (!createdByReader) {
        node = createJsonNodeByType(name, kind, "", "", false);
        if (!node) return nullptr;
    }
    // The result can differ from the node passed in: a "LayoutOnly" sprite comes back as a plain
    // node, and an "EditorOnly" one as null.
    node = readJsonNode(nodeObject, node);
    // Called once the node's own children are attached, but before the node is added to its
    // parent.
    if (node) readJsonNodeCompleted(name, node);
    return node;
}

// Serves both the root, where node is the layout, and every descendant. For kinds that their
// readers create, node arrives as null and the options step supplies it.
ve::Node* WJLayerJson2x::readJsonNode(const WJJsonValue* nodeObject, ve::Node* node) {
    int kind = JsonNodeNone;
    node = readJsonNodeOptions(nodeObject, node, kind);
    if (!node) return nullptr;

    const WJJsonValue* children = json::member(nodeObject, "Children");
    int count = json::size(children);
    // The check comes after the options, so a node at the limit still appears, only without its
    // children. Setting count to 0 skips the loop and leaves the increment and decrement of
    // m_depth paired.
    if (count > 0 && m_depth >= kMaxNodeDepth) {
        VE_LOGW(kTag, "%s: nodes nested deeper than %d levels are left out", m_jsonFileName.c_str(),
                kMaxNodeDepth);
        count = 0;
    }
    ++m_depth;
    int zOrder = 0;
    for (int i = 0; i < count; ++i) {
        int childKind = JsonNodeNone;
        ve::Node* child = createAndReadJsonNode(json::itemAt(children, i), childKind);
        if (!child) continue;
        // Advances only for children that were made. If the second of three entries is left out,
        // the others get 10 and 20, with no gap.
        zOrder += 10;
        node->addChild(child, zOrder);
        // Comes after the child's options, its own children and its parent are in place, so that
        // the saved state is the one the file describes.
        if (WJBase* base = WJBase::convertToWJBase(child)) base->saveCurrentProperties();
        // A scroll layer is set up from its children, so this waits until its subtree has been
        // read. The clip state chosen by its option reader is handed back in unchanged.
        if (isJsonNodeScrollKind(childKind)) {
            if (auto* scroll = dynamic_cast<WJScrollLayer*>(child))
                scroll->initWithSubNodes(scroll->isClipAreaEnabled());
        }
    }
    --m_depth;

    // Needs all the list's children attached. It also runs before the parent's loop calls
    // initWithSubNodes on the list, so that setup sees the aligned items.
    if (kind == JsonNodeListView) alignVerticalList(node);
    return node;
}

// Picks the reader for the object's kind, then applies what all kinds share. An object of unknown
// kind returns the given node untouched, without name, options or registration;
// createAndReadJsonNode turns such objects away earlier, so this matters for callers that bring
// their own node, as initFromJson does with the root.
ve::Node* WJLayerJson2x::readJsonNodeOptions(const WJJsonValue* object, ve::Node* node, int& kindOut) {
    int kind = getJsonNodeType(object);
    kindOut = kind;
    if (kind == JsonNodeNone) return node;
    std::string name = json::getString(object, "Name", "");

    switch (kind) {
    case JsonNodeLayer:
        node = readJsonNodeOptionsLayer(object, node);
        break;
    case JsonNodeSprite:
        node = readJsonNodeOptionsSprite(object, node);
        break;
    case JsonNodeImageView:
        node = readJsonNodeOptionsImageView(object, node);
        break;
    case JsonNodeButton:
        node = readJsonNodeOptionsButton(object, node);
        break;
    case JsonNodeLabel:
        node = readJsonNodeOptionsLabel(object, node);
        break;
    case JsonNodeBMFont:
        node = readJsonNodeOptionsBMFont(object, node);
        break;
    case JsonNodeSkeleton:
        node = readJsonNodeOptionsSpine(object, name);
        break;
    case JsonNodeParticle:
        node = readJsonNodeOptionsParticle(object, name);
        break;
    case JsonNodeTiledMap:
        node = readJsonNodeOptionsTMXTiledMap(object, name);
        break;
    case JsonNodeLayout:
        node = readJsonNodeOptionsLayerJson(object, node);
        break;
    default:
        // What is left here are the scroll view, list view and page view, since JsonNodeNone has
        // already returned. The kind goes along because the reader treats the three differently.
        node = readJsonNodeOptionsScrollLayer(object, name, kind);
        break;
    }
    if (!node) return nullptr;

    node->setName(name);
    // Has to follow the kind's reader: it works on the node that reader returned, and the touch
    // rectangle is taken from the content size set there.
    readJsonNodeOptionsGeneral(object, node, kind);
    // The root's node is the layout itself, which is not registered among its own sub nodes.
    if (node != this) addSubNode(name, node);
    return node;
}

// --- options every node takes ---

void WJLayerJson2x::readJsonNodeOptionsGeneral(const WJJsonValue* object, ve::Node* node, int kind) {
    node->setTag(json::getInt(object, "Tag", -1));

    ve::Vec2 anchor = parseJsonAnchorPoint(json::member(object, "AnchorPoint"));
    node->setAnchorPoint(anchor);
    // A layer with a non-zero anchor must have its position refer to that anchor. With (0.5, 0.5)
    // the position places the layer's middle instead of its origin. At (0, 0) the flag is left as
    // it is.
    if (kind == JsonNodeLayer && !(anchor == ve::Vec2(0, 0))) node->setIgnoreAnchorPointForPosition(false);

    node->setPosition(parseJsonPosition(json::member(object, "Position")));
    ve::Vec2 scale = parseJsonScale(json::member(object, "Scale"));
    node->setScale(scale.x, scale.y);

    // The rotation sets both skews; the skew keys, applied last, decide.
    node->setRotation(Json_getFloatRound2(object, "Rotation", 0));
    node->setRotationSkewX(Json_getFloatRound2(object, "RotationSkewX", 0));
    node->setRotationSkewY(Json_getFloatRound2(object, "RotationSkewY", 0));

    // A label's reader has already used "CColor" for the text, and setting it on the node too
    // would apply it twice. Bitmap-font labels do take it here.
    if (kind != JsonNodeLabel) node->setColor(parseJsonColor(json::member(object, "CColor")));
    node->setVisible(json::getBool(object, "VisibleForFrame", true));
    node->setOpacity(jsonByte(json::getInt(object, "Alpha", 255)));

    int actionTag = json::getInt(object, "ActionTag", 0);
    WJBase* base = WJBase::convertToWJBase(node);
    if (!base) {
        // The tag number itself is stored in the pointer, not an address. It must be read back
        // through the same casts and never dereferenced or freed.
        node->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(actionTag)));
        return;
    }
    base->setUserString(json::getString(object, "UserData", ""));
    base->setAnimationActionTag(actionTag);
    const WJJsonValue* callback = json::member(object, "CallBackName");
    // Only the presence of a string counts; its value is not read.
    if (callback && callback->IsString()) {
        // Scene code attaches the action by node name; the file only marks the target.
        base->setTouchSwallowsTouches(true);
        base->setClickAble(true);
        base->noClickMoveEffect();
        const ve::Size& size = node->getContentSize();
        // The touch area covers the node's whole content: a 200 by 80 node gets (0, 0, 200, 80). A
        // later change of the content size does not go through here again.
        base->setCustomizeTouchRect(ve::Rect(0, 0, size.width, size.height), true);
    }
}

// --- per kind ---

ve::Node* WJLayerJson2x::readJsonNodeOptionsSprite(const WJJsonValue* object, ve::Node* node) {
    // Null leaves out the sprite together with its children. The image view and button readers
    // pass through here too, so the key works for them as well.
    if (json::getBool(object, "EditorOnly", false)) return nullptr;
    // A plain node takes the sprite's place: it has no picture, but still gets the shared options
    // and carries the children.
    if (json::getBool(object, "LayoutOnly", false)) return ve::Node::create();
    auto* sprite = dynamic_cast<WJSprite*>(node);
    // A node of another class is handed back as it is, and the shared options are still applied to
    // it.
    if (!sprite) return node;
    std::string path = filePath(object, "FileData");
    if (!path.empty()) sprite->initWithFile(path, true);
    sprite->setFlippedX(json::getBool(object, "FlipX", false));
    sprite->setFlippedY(json::getBool(object, "FlipY", false));
    sprite->setBlendFunc(parseJsonBlendFunc(json::member(object, "BlendFunc")));
    return sprite;
}

ve::Node* WJLayerJson2x::readJsonNodeOptionsImageView(const WJJsonValue* object, ve::Node* node) {
    // Null or a plain "LayoutOnly" node fails the cast below and is passed on unchanged.
    node = readJsonNodeOptionsSprite(object, node);
    auto* view = dynamic_cast<WJSpriteImageView*>(node);
    if (!view) return node;
    ve::Size size;
    // Applied after the sprite reader has loaded the picture, so the object's "Size" replaces the
    // size the view had from loading. Without a readable "Size" that one stays.
    if (parseJsonSize(json::member(object, "Size"), size)) view->setContentSize(size);
    if (json::getBool(object, "Scale9Enable", false)) {
        view->setCapInsets(capInsets(object));
        view->setScale9Enabled(true);
    }
    return view;
}

ve::Node* WJLayerJson2x::readJsonNodeOptionsButton(const WJJsonValue* object, ve::Node* node) {
    // Runs the image view reader and, through it, the sprite reader, so their keys are handled
    // before the button's own. A node they replaced or left out goes straight back at the cast.
    node = readJsonNodeOptionsImageView(object, node);
    auto* button = dynamic_cast<WJButton*>(node);
    if (!button) return node;

    std::string normal = filePath(object, "NormalFileData");
    // "NormalFileData" is loaded after "FileData" and takes its place; when it is absent, the
    // button keeps what the earlier readers gave it.
    if (!normal.empty()) {
        button->initWithFile(normal, true);
        button->setNormalFileName(normal);
    }
    std::string disabled = filePath(object, "DisabledFileData");
    if (!disabled.empty()) button->setDisabledFileName(disabled);
    // The press movement is switched off only when both pictures are named and differ. With a.png
    // and b.png the picture changes instead; with a.png twice, or with no normal picture, the
    // movement stays as it was.
    std::string pressed = filePath(object, "PressedFileData");
    if (!pressed.empty()) {
        button->setSelectedFileName(pressed);
        // A button with a pressed picture of its own does not also move when pressed.
        if (!normal.empty() && normal != pressed) button->noClickMoveEffect();
    }

    std::string text = json::getString(object, "ButtonText", "");
    std::string font = filePath(object, "FontResource");
    ve::Color3B color = parseJsonColor(json::member(object, "TextColor"));
    int fontSize = Json_getFontSize(object, "FontSize", 14);
    // With a font file, text, font, size and colour go in together; otherwise only the text, size
    // and colour are set and the button's font is left alone.
    if (!font.empty()) {
        button->setTitle(text, font, fontSize, color);
    } else {
        button->setTitle(text);
        button->setTitleFontSize(fontSize);
        button->setTitleColor(color);
    }
    // Comes after the picture names, so a button that starts disabled already knows its disabled
    // picture.
    button->setEnabled(json::getBool(object, "DisplayState", true), true);
    return button;
}

ve::Node* WJLayerJson2x::readJsonNodeOptionsLayer(const WJJsonValue* object, ve::Node* node) {
    auto* layer = dynamic_cast<WJLayer*>(node);
    if (!layer) return node;
    // Starts at 0 by 0 so that w and h are defined even when "Size" cannot be read; the layer's
    // own content size is not touched in that case.
    ve::Size size(0, 0);
    if (parseJsonSize(json::member(object, "Size"), size)) layer->setContentSize(size);
    const float w = size.width, h = size.height;
    if (json::getBool(object, "ClipAble", false)) layer->setClipArea(ve::Rect(0, 0, w, h), false);

    ve::Node* background = nullptr;
    int alpha = json::getInt(object, "BackColorAlpha", 255);
    // 1 is a single colour, 2 a gradient; any other value, or none, gives no coloured background.
    // "BackColorAlpha" applies to the single colour and to both ends of the gradient.
    switch (json::getInt(object, "ComboBoxIndex", 0)) {
    case 1:
        background = ve::ColorLayer::create(
            withAlpha(parseJsonColor(json::member(object, "SingleColor")), alpha), w, h);
        break;
    case 2: {
        // The scale parser is used here just to read a pair of numbers.
        ve::Vec2 vector = parseJsonScale(json::member(object, "ColorVector"));
        ve::GradientLayer* gradient = ve::GradientLayer::create(
            withAlpha(parseJsonColor(json::member(object, "FirstColor")), alpha),
            withAlpha(parseJsonColor(json::member(object, "EndColor")), alpha), vector);
        // The gradient is created without a size, unlike the colour layer above, and has to be
        // given the layer's.
        if (gradient) gradient->setContentSize(ve::Size(w, h));
        background = gradient;
        break;
    }
    default:
        break;
    }
    if (background) {
        // The anchor counts for the position only with this flag off. A 400 by 300 background is
        // then placed by its middle at (200, 150) and covers the layer exactly.
        background->setIgnoreAnchorPointForPosition(false);
        background->setAnchorPoint(ve::Vec2(0.5f, 0.5f));
        background->setPosition(ve::Vec2(w / 2, h / 2));
        // Goes under the protected node, apart from the nodes read from "Children" and their
        // z-orders. A picture added below uses the same tag and z-order, so the tag alone does not
        // tell the two apart.
        layer->getProtectedNode()->addChild(background, 0, kBackgroundTag);
    }

    std::string picture = filePath(object, "FileData");
    if (!picture.empty()) {
        ve::Node* pictureNode = nullptr;
        // Nine slices are stretched to the layer's size, while a plain sprite keeps the picture's
        // own size and is only positioned at the middle.
        if (json::getBool(object, "Scale9Enable", false)) {
            ve::NineSliceSprite* slices = ve::NineSliceSprite::create(picture, capInsets(object));
            if (slices) {
                slices->setScale9Enabled(true);
                slices->setContentSize(ve::Size(w, h));
            }
            pictureNode = slices;
        } else {
            pictureNode = ve::Sprite::create(picture);
        }
        if (pictureNode) {
            pictureNode->setPosition(ve::Vec2(w / 2, h / 2));
            layer->getProtectedNode()->addChild(pictureNode, 0, kBackgroundTag);
        }
    }
    return layer;
}

ve::Node* WJLayerJson2x::readJsonNodeOptionsLabel(const WJJsonValue* object, ve::Node* node) {
    auto* label = dynamic_cast<ve::Label*>(node);
    if (!label) return node;
    // Without "IsCustomSize" the dimensions are not set, even if the object has a "Size".
    ve::Size size;
    if (json::getBool(object, "IsCustomSize", false) && parseJsonSize(json::member(object, "Size"), size))
        label->setDimensions(size.width, size.height);
    label->setHorizontalAlignment(static_cast<ve::TextHAlign>(parseJsonTextHAlignment(object)));
    label->setVerticalAlignment(static_cast<ve::TextVAlign>(parseJsonTextVAlignment(object)));

    int fontSize = Json_getFontSize(object, "FontSize", 14);
    std::string font = filePath(object, "FontResource");
    if (!font.empty()) {
        // Starts from the label's current configuration, so settings other than font file and size
        // are kept. The outline keys are read only in this branch and do nothing for a system
        // font.
        ve::TrueTypeConfig config = label->getTrueTypeConfig();
        config.fontFilePath = font;
        config.fontSize = fontSize;
        label->setTrueTypeConfig(config);
        if (json::getBool(object, "OutlineEnabled", false))
            label->setOutline(withAlpha(parseJsonColor(json::member(object, "OutlineColor")), 255),
                              json::getInt(object, "OutlineSize", 1));
    } else {
        label->setSystemFontSize(static_cast<float>(fontSize));
    }
    // Unlike the outline, the shadow applies with either kind of font. The offset defaults to (2,
    // -2) and its values are read as whole numbers.
    if (json::getBool(object, "ShadowEnabled", false)) {
        ve::Size offset(static_cast<float>(json::getInt(object, "ShadowOffsetX", 2)),
                        static_cast<float>(json::getInt(object, "ShadowOffsetY", -2)));
        label->setShadow(withAlpha(parseJsonColor(json::member(object, "ShadowColor")), 255), offset, 0);
    }
    // A label's "CColor" is its text colour; the node colour stays white.
    label->setTextColor(withAlpha(parseJsonColor(json::member(object, "CColor")), 255));
    // Without the key the label keeps the text it was created with; an empty string in the file
    // does replace it.
    if (const WJJsonValue* text = json::member(object, "LabelText")) label->setString(json::asString(text));
    return label;
}

ve::Node* WJLayerJson2x::readJsonNodeOptionsBMFont(const WJJsonValue* object, ve::Node* node) {
    auto* label = dynamic_cast<ve::Label*>(node);
    if (!label) return node;
    const WJJsonValue* font = json::member(object, "LabelBMFontFile_CNB");
    // A missing font is only logged: the label stays in the tree and still receives its text.
    if (font) {
        label->setBitmapFontFile(parseJsonFilePath(font), ve::Vec2(0, 0));
    } else {
        VE_LOGW(kTag, "%s: bitmap-font label \"%s\" names no font file", m_jsonFileName.c_str(),
                json::getString(object, "Name", "").c_str());
    }
    if (const WJJsonValue* text = json::member(object, "LabelText")) label->setString(json::asString(text));
    return label;
}

ve::Node* WJLayerJson2x::readJsonNodeOptionsSpine(const WJJsonValue* object, const std::string& name) {
    if (json::getBool(object, "EditorOnly", false)) return nullptr;
    if (json::getBool(object, "LayoutOnly", false)) return ve::Node::create();
    std::string skeletonFile = filePath(object, "JsonFile");
    // Creation waits until here because it needs both file names. If no skeleton results, null
    // leaves out the object and its children.
    ve::Node* node =
        createJsonNodeByType(name, JsonNodeSkeleton, skeletonFile, atlasPathFor(skeletonFile), false);
    auto* skeleton = dynamic_cast<WJSkeletonAnimation*>(node);
    if (!skeleton) return nullptr;
    std::string skin = json::getString(object, "Skin", "");
    // The skin is chosen before the animation starts. An empty name keeps the skeleton's current
    // one.
    if (!skin.empty()) skeleton->useSkin(skin);
    std::string animation = json::getString(object, "Animation", "");
    // Both "AutoPlay" and "Loop" default to true, so naming an animation is enough to have it run
    // endlessly.
    if (json::getBool(object, "AutoPlay", true) && !animation.empty())
        skeleton->playAnimation(animation, json::getBool(object, "Loop", true), 0);
    return skeleton;
}

ve::Node* WJLayerJson2x::readJsonNodeOptionsParticle(const WJJsonValue* object, const std::string& name) {
    ve::Node* node = createJsonNodeByType(name, JsonNodeParticle, filePath(object, "FileData"), "", false);
    auto* particle = dynamic_cast<ve::ParticleSystem*>(node);
    if (!particle) return nullptr;
    // Replaces the blend function set at creation, even when the object has no "BlendFunc" and the
    // parser's fallback is used.
    particle->setBlendFunc(parseJsonBlendFunc(json::member(object, "BlendFunc")));
    return particle;
}

ve::Node* WJLayerJson2x::readJsonNodeOptionsTMXTiledMap(const WJJsonValue* object, const std::string& name) {
    // Maps have no keys of their own beyond the file. A null result passes up and the object is
    // left out.
    return createJsonNodeByType(name, JsonNodeTiledMap, filePath(object, "FileData"), "", false);
}

ve::Node* WJLayerJson2x::readJsonNodeOptionsLayerJson(const WJJsonValue* object, ve::Node* node) {
    auto* nested = dynamic_cast<WJLayerJson2x*>(node);
    // A root object of this kind does not load another file into the layout being read.
    if (!nested || nested == this) return node;
    std::string path = filePath(object, "FileData");
    // Without a file the nested layout stays in the tree, empty, and still takes the shared
    // options.
    if (path.empty()) return nested;
    ve::FileUtils* files = ve::FileUtils::getInstance();
    // Full paths are compared, so two spellings of the same file still match. An unresolved, empty
    // path skips the check, as it identifies no file.
    std::string self = files->fullPathForFilename(m_jsonFileName);
    std::string full = files->fullPathForFilename(path);
    std::vector<std::string>& inProgress = nestedFilesInProgress();
    if (!full.empty() &&
        (full == self || std::find(inProgress.begin(), inProgress.end(), full) != inProgress.end())) {
        VE_LOGW(kTag, "%s: layout \"%s\" includes itself; left empty", m_jsonFileName.c_str(), path.c_str());
        return nested;
    }
    // Pushes the including file, not the nested one, which the comparison with self covers at the
    // next level. If A includes B and B includes A, the list holds A while B is read, and the
    // second A is found there.
    inProgress.push_back(self);
    nested->initFromJsonFile(path);
    // Removed as soon as the nested read returns, so the same file may be used several times side
    // by side. The read's result is ignored, and the nested layout stays either way.
    inProgress.pop_back();
    return nested;
}

ve::Node* WJLayerJson2x::readJsonNodeOptionsScrollLayer(const WJJsonValue* object, const std::string& name,
                                                        int kind) {
    // Scroll views name their direction under a different key than lists and pages. Only the exact
    // value "Vertical" gives a vertical layer; a missing key means horizontal.
    const char* directionKey = kind == JsonNodeScrollView ? "ScrollDirectionType" : "DirectionType";
    bool horizontal = json::getString(object, directionKey, "") != "Vertical";
    ve::Node* node = createJsonNodeByType(name, kind, "", "", horizontal);
    auto* scroll = dynamic_cast<WJScrollLayer*>(node);
    if (!scroll) return nullptr;
    // Size, clipping and background work as for a plain layer. The background must exist before it
    // is locked on the next line.
    readJsonNodeOptionsLayer(object, scroll);
    if (scroll->hasProtectedNode()) scroll->lockLayerJsonBackground();
    scroll->setPageMode(kind == JsonNodePageView);
    return scroll;
}

// --- node creation ---

ve::Node* WJLayerJson2x::createJsonNodeByType(const std::string& name, int type, const std::string& file1,
                                              const std::string& file2, bool horizontal) {
    ve::Node* node = nullptr;
    switch (type) {
    case JsonNodeImageView:
        node = WJSpriteImageView::create();
        break;
    case JsonNodeParticle:
        node = ve::ParticleSystem::create(file1);
        break;
    case JsonNodeLayout:
        node = WJLayerJson2x::create();
        break;
    case JsonNodeTiledMap:
        node = ve::TiledMap::create(file1);
        break;
    default:
        // Kinds made by the base return directly and skip the cascade settings below.
        return WJLayerJson::createJsonNodeByType(name, type, file1, file2, horizontal);
    }
    if (node) {
        // Lets a colour or opacity set on the node carry over to its children, so fading a nested
        // layout fades its content.
        node->setCascadeColorEnabled(true);
        node->setCascadeOpacityEnabled(true);
    }
    return node;
}
