// The backend that plays through the browser's Web Audio. The browser decodes every file
// itself (MP3, OGG, WAV) once, asynchronously: a sound started while its file is still being
// decoded starts when the decoding ends, and a file the browser cannot decode ends its waiting
// sounds as finished, so nothing waits for it for ever. Each playing id is a buffer source
// through a gain node of its own; a paused sound keeps its position and starts again from it.
// Browsers hold sound back until the player first touches the page; the context is resumed
// on the first pointer, touch or key.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace ve {

class WebAudioBackend : public AudioBackend {
public:
    // Null, with a log line, when the browser has no Web Audio.
    static std::unique_ptr<WebAudioBackend> open();
    ~WebAudioBackend() override;

    const char* name() const override { return "device"; }

    bool load(const std::string& path, const uint8_t* bytes, size_t size) override;
    bool isLoaded(const std::string& path) const override;
    void unload(const std::string& path) override;
    double duration(const std::string& path) const override;

    bool start(int id, const std::string& path, bool loop, float volume) override;
    void stop(int id) override;
    void pause(int id) override;
    void resume(int id) override;
    void setVolume(int id, float volume) override;
    float volume(int id) const override;

    std::vector<int> takeFinished() override;

private:
    WebAudioBackend() = default;
};

} // namespace ve
