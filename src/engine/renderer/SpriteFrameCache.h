// The sprite-frame cache: named pictures on shared textures, most of them read from sprite
// sheets (property lists of docs/formats/spritesheet.md). The cache retains its frames; the
// cache purge (CachePurge) drops the frames nothing else uses.
#pragma once

#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/Value.h"

namespace ve {

class SpriteFrame;
class Texture;

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static bool hasInstance();

    // Reads a sheet; the texture is the sheet's "textureFileName" (next to the sheet), or the
    // sheet's name with ".png" when it names none. False (with a log line) when the sheet or
    // its texture cannot be read. Reading a sheet twice adds nothing new.
    bool addSpriteFramesWithFile(const std::string& plist);
    // The same with the texture file given by the caller.
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool addSpriteFramesWithFile(const std::string& plist, Texture* texture);
    // Frames of an already read sheet dictionary; returns how many were added.
    int addSpriteFramesWithDictionary(const ValueDict& sheet, Texture* texture, const std::string& source = "");
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    // Replaces a frame of the same name.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null (with a log line) for an unknown name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    std::vector<std::string> getSpriteFrameNames() const;

    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFramesFromTexture(Texture* texture);
    // Drops every frame nothing else holds (reference count 1).
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();

    ~SpriteFrameCache();
    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

private:
    SpriteFrameCache() = default;
    std::string sheetKey(const std::string& plist) const;

    mutable std::mutex m_mutex;
    std::unordered_map<std::string, SpriteFrame*> m_frames;
    // Frame names per sheet (by the sheet's full path), for removeSpriteFramesFromFile.
    std::unordered_map<std::string, std::vector<std::string>> m_sheets;
};

} // namespace ve
