// What the audio engine needs from whatever actually makes (or pretends to make) sound.
// The engine owns ids, requested volumes, the master factor and finish callbacks; a backend
// only holds decoded files and plays sounds under the ids the engine hands it. Files are
// addressed by their resolved full path. Main thread only, like the engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ve {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // "device" or "virtual", for log lines and tests.
    virtual const char* name() const = 0;

    // Decodes a file's bytes and keeps it ready under `path`; false when they do not decode.
    virtual bool load(const std::string& path, const uint8_t* bytes, size_t size) = 0;
    virtual bool isLoaded(const std::string& path) const = 0;
    // Forgets a file. The engine stops the file's sounds before calling this.
    virtual void unload(const std::string& path) = 0;
    // Seconds of a loaded file; -1 for a file that is not loaded.
    virtual double duration(const std::string& path) const = 0;

    // Starts a loaded file under `id`; false when it cannot start.
    virtual bool start(int id, const std::string& path, bool loop, float volume) = 0;
    // Stopping never reports the sound as finished.
    virtual void stop(int id) = 0;
    virtual void pause(int id) = 0;
    virtual void resume(int id) = 0;
    virtual void setVolume(int id, float volume) = 0;
    // The volume the sound is heard at; 0 for an unknown id.
    virtual float volume(int id) const = 0;

    // Ids of non-looping sounds that played to their end since the last call, in the order
    // they ended. A backend forgets a sound once it has reported it.
    virtual std::vector<int> takeFinished() = 0;
};

} // namespace ve
