// SpriteFrameCache: named frames, and the reader of sprite sheets.
#include "engine/renderer/SpriteFrameCache.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/ProcessReset.h"
#include "engine/io/FileUtils.h"
#include "engine/io/GeometryText.h"
#include "engine/io/PropertyList.h"
#include "engine/renderer/SpriteFrame.h"
#include "engine/renderer/Texture.h"
#include "engine/renderer/TextureCache.h"

namespace ve {

namespace {

const char* const kTag = "SpriteFrameCache";

// Guards s_instance through creation, lookup and deletion at a process reset. The frames and
// sheets have their own m_mutex.
std::mutex s_instanceMutex;
SpriteFrameCache* s_instance = nullptr;

// Keeps the trailing slash so a file name can be appended directly: "ui/menu.plist" gives "ui/",
// and "menu.plist" gives an empty string.
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string withPngExtension(const std::string& path) {
    size_t dot = path.find_last_of('.');
    size_t slash = path.find_last_of('/');
    // A dot before the last slash belongs to a folder name, not an extension: "v1.2/menu" becomes
    // "v1.2/menu.png", while "ui/menu.plist" becomes "ui/menu.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ".png";
    return path.substr(0, dot) + ".png";
}

// The result points into the dictionary, so it is good only while that dictionary lives unchanged.
const Value* find(const ValueDict& dict, const char* key) {
    auto found = dict.find(key);
    return found == dict.end() ? nullptr : &found->second;
}

// One frame entry of a sheet; false (with the reason) when it cannot be used.
bool readFrame(const ValueDict& entry, const Texture* texture, Rect& rect, bool& rotated, Vec2& offset, Size& source,
               std::string& reason) {
    const Value* frame = find(entry, "frame");
    if (!frame || !parseRectText(frame->asString(), rect)) {
        reason = "no readable \"frame\" rectangle";
        return false;
    }
    if (rect.size.width <= 0 || rect.size.height <= 0 || rect.origin.x < 0 || rect.origin.y < 0) {
        reason = "empty or negative rectangle";
        return false;
    }
    const Value* turned = find(entry, "rotated");
    rotated = turned && turned->asBool();
    // The rectangle holds the upright size, so a turned frame swaps its sides on the texture. With
    // origin (10, 20), size 30 x 50 and a 64 x 64 texture, the turned frame reaches 60 across and
    // 50 down and fits; unturned it would reach 70 down and be refused.
    float across = rotated ? rect.size.height : rect.size.width;
    float down = rotated ? rect.size.width : rect.size.height;
    if (rect.origin.x + across > texture->getPixelsWide() || rect.origin.y + down > texture->getPixelsHigh()) {
        reason = "rectangle outside the texture";
        return false;
    }
    // A missing offset means zero, but one that is present and unreadable rejects the frame. The
    // same goes for "sourceSize" below, which defaults to the rectangle's size.
    offset = Vec2();
    const Value* shift = find(entry, "offset");
    if (shift && !parseVec2Text(shift->asString(), offset)) {
        reason = "unreadable \"offset\"";
        return false;
    }
    source = rect.size;
    const Value* original = find(entry, "sourceSize");
    if (original && !parseSizeText(original->asString(), source)) {
        reason = "unreadable \"sourceSize\"";
        return false;
    }
    return true;
}

} // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    std::lock_guard<std::mutex> lock(s_instanceMutex);
    if (!s_instance) {
        s_instance = new SpriteFrameCache();
        onProcessReset([] {
            std::lock_guard<std::mutex> lock(s_instanceMutex);
            delete s_instance;
            s_instance = nullptr;
        });
    }
    return s_instance;
}

bool SpriteFrameCache::hasInstance() {
    std::lock_guard<std::mutex> lock(s_instanceMutex);
    return s_instance != nullptr;
}

// Each map entry owns one reference to its frame, given back here.
SpriteFrameCache::~SpriteFrameCache() {
    for (auto& entry : m_frames) entry.second->release();
}

// Sheets are recorded by resolved path, so different spellings that lead to the same file share
// one record. An empty result means the file was not found.
std::string SpriteFrameCache::sheetKey(const std::string& plist) const {
    return FileUtils::getInstance()->fullPathForFilename(plist);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    std::string full = sheetKey(plist);
    if (full.empty()) {
        VE_LOGW(kTag, "sprite sheet not found: %s", plist.c_str());
        return false;
    }
    // Checked before the file is read, so asking again for a loaded sheet costs neither parsing
    // nor a texture load.
    if (isSpriteFramesWithFileLoaded(plist)) return true;
    ValueDict sheet = readPropertyList(full);
    if (sheet.empty()) return false;
    std::string textureFile;
    const Value* metadata = find(sheet, "metadata");
    const Value* named = metadata ? find(metadata->asValueDict(), "textureFileName") : nullptr;
    // The texture sits next to the sheet; resolving it by name keeps language folders working.
    if (named && !named->asString().empty())
        textureFile = folderOf(plist) + named->asString();
    else
        textureFile = withPngExtension(plist);
    Texture* texture = TextureCache::getInstance()->addImage(textureFile);
    if (!texture) {
        VE_LOGW(kTag, "sprite sheet %s: texture %s cannot be loaded", plist.c_str(), textureFile.c_str());
        return false;
    }
    int added = addSpriteFramesWithDictionary(sheet, texture, full);
    // Zero still counts as success: a sheet whose names were all taken already adds nothing but is
    // recorded as loaded.
    return added >= 0;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    // Tested before addImage(), so a sheet already loaded does not bring in the texture named
    // here.
    if (isSpriteFramesWithFileLoaded(plist)) return true;
    Texture* texture = TextureCache::getInstance()->addImage(textureFile);
    if (!texture) {
        VE_LOGW(kTag, "sprite sheet %s: texture %s cannot be loaded", plist.c_str(), textureFile.c_str());
        return false;
    }
    return addSpriteFramesWithFile(plist, texture);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture* texture) {
    std::string full = sheetKey(plist);
    if (full.empty()) {
        VE_LOGW(kTag, "sprite sheet not found: %s", plist.c_str());
        return false;
    }
    // A sheet that is already loaded reports success and keeps the texture its frames have; the
    // one passed in is not applied.
    if (!texture || isSpriteFramesWithFileLoaded(plist)) return texture != nullptr;
    ValueDict sheet = readPropertyList(full);
    if (sheet.empty()) return false;
    return addSpriteFramesWithDictionary(sheet, texture, full) >= 0;
}

// Returns how many frames were new, or -1 when there is no texture or no "frames" dictionary. A
// bad entry is logged and skipped, and the rest of the sheet still loads.
int SpriteFrameCache::addSpriteFramesWithDictionary(const ValueDict& sheet, Texture* texture, const std::string& source) {
    const char* name = source.empty() ? "(dictionary)" : source.c_str();
    const Value* frames = find(sheet, "frames");
    if (!texture || !frames || frames->getType() != Value::Type::Dict) {
        VE_LOGW(kTag, "sprite sheet %s has no \"frames\" dictionary", name);
        return -1;
    }
    std::vector<std::string> names;
    int added = 0;
    for (const auto& entry : frames->asValueDict()) {
        Rect rect;
        bool rotated = false;
        Vec2 offset;
        Size original;
        // Stands when the type test fails, since readFrame() is then not called; otherwise
        // readFrame() replaces it with its own reason.
        std::string reason = "not a dictionary";
        if (entry.second.getType() != Value::Type::Dict ||
            !readFrame(entry.second.asValueDict(), texture, rect, rotated, offset, original, reason)) {
            VE_LOGW(kTag, "sprite sheet %s: frame %s skipped: %s", name, entry.first.c_str(), reason.c_str());
            continue;
        }
        // Listed before the duplicate test, so a sheet's list also holds names that another sheet
        // supplied first. Removing either sheet then removes the shared frame and, through
        // removeSpriteFrameByName(), the other sheet's record.
        names.push_back(entry.first);
        // Taken anew for each frame, so other threads can look up frames while a long sheet is
        // being read.
        std::lock_guard<std::mutex> lock(m_mutex);
        // The first sheet to name a frame keeps it.
        if (m_frames.count(entry.first)) continue;
        // Made with plain new, not create(): the map keeps this first reference until the frame is
        // removed or replaced.
        SpriteFrame* frame = new SpriteFrame();
        frame->init(texture, rect, rotated, offset, original);
        m_frames[entry.first] = frame;
        ++added;
    }
    // Recorded only after the last frame is in, so a sheet seen as loaded is complete. A
    // dictionary without a source gets no record and cannot be removed by file name.
    if (!source.empty()) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sheets[source] = names;
    }
    return added;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    std::string full = sheetKey(plist);
    std::lock_guard<std::mutex> lock(m_mutex);
    return !full.empty() && m_sheets.count(full) != 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || name.empty()) return;
    // Retained before the old entry is released, so adding a frame again under its own name cannot
    // destroy it in between.
    frame->retain();
    SpriteFrame* old = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto found = m_frames.find(name);
        if (found != m_frames.end()) old = found->second;
        m_frames[name] = frame;
    }
    // Released outside the lock, because this may destroy the frame and let go of its texture,
    // which need not hold up other threads.
    if (old) old->release();
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto found = m_frames.find(name);
        // The caller gets no reference of its own and must retain the frame to keep it past its
        // removal from the cache.
        if (found != m_frames.end()) return found->second;
    }
    VE_LOGW(kTag, "sprite frame not found: %s", name.c_str());
    return nullptr;
}

std::vector<std::string> SpriteFrameCache::getSpriteFrameNames() const {
    std::vector<std::string> names;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& entry : m_frames) names.push_back(entry.first);
    }
    // The map has no defined order; sorting gives the same list for the same set of names.
    std::sort(names.begin(), names.end());
    return names;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    SpriteFrame* removed = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto found = m_frames.find(name);
        if (found == m_frames.end()) return;
        removed = found->second;
        m_frames.erase(found);
        // A sheet missing a frame must be read again when asked for.
        for (auto it = m_sheets.begin(); it != m_sheets.end();) {
            bool had = std::find(it->second.begin(), it->second.end(), name) != it->second.end();
            // Only the record goes; the sheet's other frames stay in m_frames. Loading the sheet
            // again then fills in just the names that are missing.
            it = had ? m_sheets.erase(it) : std::next(it);
        }
    }
    removed->release();
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    std::string full = sheetKey(plist);
    std::vector<std::string> names;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto found = m_sheets.find(full);
        if (found == m_sheets.end()) return;
        // Copied so that the lock can be dropped before the loop below: removeSpriteFrameByName()
        // takes the same mutex, which a thread cannot lock twice. The two methods that follow
        // collect names first for the same reason.
        names = found->second;
        m_sheets.erase(found);
    }
    for (const auto& name : names) removeSpriteFrameByName(name);
}

void SpriteFrameCache::removeSpriteFramesFromTexture(Texture* texture) {
    std::vector<std::string> names;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& entry : m_frames)
            if (entry.second->getTexture() == texture) names.push_back(entry.first);
    }
    for (const auto& name : names) removeSpriteFrameByName(name);
}

// A count of 1 means the cache holds the only reference. A sheet that loses a frame this way is no
// longer counted as loaded.
void SpriteFrameCache::removeUnusedSpriteFrames() {
    std::vector<std::string> names;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& entry : m_frames)
            if (entry.second->getReferenceCount() == 1) names.push_back(entry.first);
    }
    for (const auto& name : names) removeSpriteFrameByName(name);
}

void SpriteFrameCache::removeSpriteFrames() {
    std::unordered_map<std::string, SpriteFrame*> all;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Swapping empties the cache in one step under the lock, and the releases then run without
        // it.
        all.swap(m_frames);
        m_sheets.clear();
    }
    for (auto& entry : all) entry.second->release();
}

} // namespace ve
