// Parsed particle descriptions by full path. A layout names the same few effect files on many
// nodes; each file is read, parsed and checked once, and every later particle system of that
// file starts from the parsed copy. A purge of cached data (scene changes) empties it, so a
// file changed on disk is read again from the next scene on. Main thread only, like the nodes
// that use it.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/scene/ParticleEmitter.h"

namespace ve {

class ParticleDescriptionCache {
public:
    // What a particle system of the file needs: the description (without its embedded
    // picture, which only the texture needs) and where its picture comes from.
    struct Entry {
        ParticleDescription description;
        // The picture file beside the description or on the search paths; "" when none.
        std::string texturePath;
        // The embedded PNG bytes when there is no picture file to use.
        std::string textureData;
    };

    static ParticleDescriptionCache* getInstance();

    // The entry of the description at `fullPath` (`name` is the file as asked for, for the
    // log); null, with a log line, when it cannot be read or describes no effect. Failures
    // are not remembered: a file that appears later is read then.
    std::shared_ptr<const Entry> get(const std::string& fullPath, const std::string& name);

    void removeAll() { m_entries.clear(); }
    size_t size() const { return m_entries.size(); }

private:
    ParticleDescriptionCache() = default;

    std::map<std::string, std::shared_ptr<const Entry>> m_entries;
};

} // namespace ve
