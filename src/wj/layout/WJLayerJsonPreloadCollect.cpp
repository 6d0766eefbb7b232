// What a layout needs, read on a worker thread: the pictures, bitmap-font pages, skeletons
// and nested layouts of a layout file of either version, and the page pictures of atlases.
// Nothing here creates a node; missing keys read as empty paths.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Json.h"
#include "wj/layout/JsonNodeType.h"
#include "wj/layout/WJLayerJson.h"
#include "wj/layout/WJLayerJson2x.h"
#include "wj/layout/WJLayerJsonPreload.h"

namespace json = ve::json;

namespace {

constexpr const char* kTag = "WJLayerJsonPreload";
// Deeper trees are cut off (the layout builder does the same), so a hostile file cannot
// exhaust the worker's stack.
constexpr int kMaxDepth = 128;

// Keeps the slash so a name can be appended directly: "ui/a/b.json" gives "ui/a/", and "b.json"
// gives an empty string.
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Changes the first occurrence and returns the text as it was when there is none: "ui/hero.json"
// with ".json" and ".atlas" becomes "ui/hero.atlas".
std::string replaceFirst(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

std::string filePath(const WJJsonValue* object, const char* key) {
    return parseJsonFilePath(json::member(object, key));
}

// --- version 2 ---

void collect2x(const WJJsonValue* object, PreloadJsonResourceInfo& info, int depth) {
    // The root has depth 0, so nodes down to depth 128 are read and whatever lies below is
    // ignored.
    if (!object || depth > kMaxDepth) return;
    int kind = WJLayerJson2x::getJsonNodeType(object);
    bool hideable = kind == JsonNodeSprite || kind == JsonNodeSkeleton;
    // A flagged sprite or skeleton is left out together with its children, as the return comes
    // before the walk below. Other kinds are collected whatever these flags say.
    if (hideable &&
        (json::getBool(object, "EditorOnly", false) || json::getBool(object, "LayoutOnly", false)))
        return;

    switch (kind) {
    case JsonNodeLayer:
    case JsonNodeSprite:
    case JsonNodeImageView:
        info.addImage(filePath(object, "FileData"));
        break;
    case JsonNodeButton:
        info.addImage(filePath(object, "NormalFileData"));
        info.addImage(filePath(object, "PressedFileData"));
        info.addImage(filePath(object, "DisabledFileData"));
        break;
    case JsonNodeSkeleton: {
        std::string skeletonFile = filePath(object, "JsonFile");
        if (skeletonFile.empty()) break;
        // Version 2 layouts name the skeleton alone, so the atlas is expected beside it under the
        // same name.
        std::string atlas = replaceFirst(skeletonFile, ".json", ".atlas");
        // parseAtlasFile also adds the atlas pages to the pictures, so they are requested in the
        // first stage, before a worker loads the skeleton. A skeleton used by several nodes is
        // kept once.
        if (WJLayerJsonPreload::parseAtlasFile(atlas, info)) info.skeletons.emplace(skeletonFile, atlas);
        break;
    }
    case JsonNodeBMFont: {
        std::string font = filePath(object, "LabelBMFontFile_CNB");
        // The page picture is taken to have the font's own name: "fonts/num.fnt" asks for
        // "fonts/num.png".
        if (!font.empty()) info.addImage(replaceFirst(font, ".fnt", ".png"));
        break;
    }
    case JsonNodeLayout: {
        std::string nested = filePath(object, "FileData");
        // Only noted here. The main thread turns it into a job of its own, with the check against
        // layouts that nest themselves.
        if (!nested.empty()) info.layouts.insert(nested);
        break;
    }
    default:
        break;
    }

    const WJJsonValue* children = json::member(object, "Children");
    int count = json::size(children);
    for (int i = 0; i < count; ++i) collect2x(json::itemAt(children, i), info, depth + 1);
}

void collect2xTimeline(const WJJsonValue* content, PreloadJsonResourceInfo& info) {
    const WJJsonValue* timelines = json::member(json::member(content, "Animation"), "Timelines");
    int count = json::size(timelines);
    for (int i = 0; i < count; ++i) {
        const WJJsonValue* timeline = json::itemAt(timelines, i);
        // Frames of these timelines swap a node's picture during an animation. Such pictures need
        // not appear in the node tree, so collect2x alone could miss them; the set absorbs those
        // it did find.
        if (json::getString(timeline, "Property", "") != "FileData") continue;
        const WJJsonValue* frames = json::member(timeline, "Frames");
        int frameCount = json::size(frames);
        for (int f = 0; f < frameCount; ++f) info.addImage(filePath(json::itemAt(frames, f), "TextureFile"));
    }
}

// --- version 1 ---

// The "path" string of the path object under key.
std::string optionsPath(const WJJsonValue* options, const char* key) {
    return json::getString(json::member(options, key), "path", "");
}

// The class name in the options wins over the widget's own, which is used when the former is
// missing or empty.
std::string kindName1x(const WJJsonValue* widget, const WJJsonValue* options) {
    std::string kind = json::getString(options, "classname", "");
    return kind.empty() ? json::getString(widget, "classname", "") : kind;
}

void collectSkeleton1x(const WJJsonValue* options, PreloadJsonResourceInfo& info) {
    std::string text = json::getString(options, "customProperty", "");
    if (text.empty()) return;
    // The property is a string that itself holds JSON, so it is parsed as a separate document.
    // Text that does not parse means no skeleton, and both file names have to be present.
    std::unique_ptr<json::Document> property = json::parse(text, "customProperty");
    if (!property) return;
    std::string skeletonFile = json::getString(property.get(), "JsonFile", "");
    std::string atlasFile = json::getString(property.get(), "AtlasFile", "");
    if (skeletonFile.empty() || atlasFile.empty()) return;
    if (WJLayerJsonPreload::parseAtlasFile(atlasFile, info)) info.skeletons.emplace(skeletonFile, atlasFile);
}

void collect1x(const WJJsonValue* widget, PreloadJsonResourceInfo& info, bool nodePictures, int depth) {
    if (!widget || depth > kMaxDepth) return;
    const WJJsonValue* options = json::member(widget, "options");
    std::string kind = kindName1x(widget, options);
    // False when the layout's picture list has already supplied the pictures. Skeletons are not in
    // that list, so they are collected in both cases.
    if (nodePictures) {
        if (kind == "ImageView") {
            info.addImage(optionsPath(options, "fileNameData"));
        } else if (kind == "LabelBMFont") {
            std::string font = optionsPath(options, "fileNameData");
            if (!font.empty()) info.addImage(replaceFirst(font, ".fnt", ".png"));
        } else if (kind == "Button") {
            info.addImage(optionsPath(options, "normalData"));
            info.addImage(optionsPath(options, "pressedData"));
            info.addImage(optionsPath(options, "disabledData"));
        }
    }
    if (kind == "KZSpineView") collectSkeleton1x(options, info);

    const WJJsonValue* children = json::member(widget, "children");
    int count = json::size(children);
    for (int i = 0; i < count; ++i) collect1x(json::itemAt(children, i), info, nodePictures, depth + 1);
}

} // namespace

void WJLayerJsonPreload::parseJson(PreloadJsonResourceInfo& info) {
    bool cached = false;
    std::unique_ptr<json::Document> document =
        WJLayerJson::readJsonFromFile(info.preloadInfo.jsonFile, cached);
    // An unreadable layout leaves the record empty; the job still goes on to its callback.
    if (!document) return;
    if (WJLayerJson::isJson1x(document.get()))
        parseJsonPreloadRoot1x(document.get(), info);
    else
        parseJsonPreloadRoot2x(document.get(), info);
    // The document goes back with the cached flag that readJsonFromFile set, and the collectors
    // copy their strings, so nothing in the record points into it.
    WJLayerJson::disposeJson(document, cached);
}

void WJLayerJsonPreload::parseJsonPreloadRoot2x(const WJJsonValue* document, PreloadJsonResourceInfo& info) {
    const WJJsonValue* content = json::member(json::member(document, "Content"), "Content");
    collect2x(json::member(content, "ObjectData"), info, 0);
    collect2xTimeline(content, info);
}

void WJLayerJsonPreload::parseJsonPreloadRoot1x(const WJJsonValue* document, PreloadJsonResourceInfo& info) {
    const WJJsonValue* sheets = json::member(document, "textures");
    const WJJsonValue* pictures = json::member(document, "texturesPng");
    int count = json::size(pictures);
    // The lists count only when both have the same, non-zero length. Two sheets with two pictures
    // use the list; two sheets with three pictures fall back to the pictures named by the widgets.
    bool sheetMode = count > 0 && json::size(sheets) == count && pictures->IsArray();
    if (sheetMode) {
        // Listed names are relative to the layout: "main0.png" in "ui/main.json" becomes
        // "ui/main0.png".
        std::string folder = folderOf(info.preloadInfo.jsonFile);
        for (int i = 0; i < count; ++i) {
            std::string name = json::asString(json::itemAt(pictures, i));
            if (!name.empty()) info.addImage(folder + name);
        }
    }
    collect1x(json::member(document, "widgetTree"), info, !sheetMode, 0);
}

bool WJLayerJsonPreload::parseAtlasFile(const std::string& atlasFile, PreloadJsonResourceInfo& info) {
    std::string text = ve::FileUtils::getInstance()->getStringFromFile(atlasFile);
    if (text.empty()) VE_LOGD(kTag, "atlas missing or empty: %s", atlasFile.c_str());
    std::string folder = folderOf(atlasFile);
    bool previousEmpty = false;
    bool first = true;
    size_t start = 0;
    // For "spine/hero.atlas" holding an empty line, "hero.png", "size: 64,64", an empty line and
    // "hero2.png", the pages are "spine/hero.png" and "spine/hero2.png"; the size line follows a
    // non-empty one and is passed over. An empty text gives one empty line and no page.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // With Windows line ends an empty line would still hold a carriage return and not be
        // recognised as empty.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!first && previousEmpty && !line.empty()) info.addImage(folder + line);
        previousEmpty = line.empty();
        first = false;
        start = end + 1;
    }
    return true;
}

void WJLayerJsonPreload::parseSpineJson(PreloadJsonResourceInfo& info) {
    parseAtlasFile(info.preloadInfo.atlasFile, info);
    // Having a skeleton in the record is what sends the job through the second stage after its
    // pictures.
    info.skeletons.emplace(info.preloadInfo.jsonFile, info.preloadInfo.atlasFile);
}
