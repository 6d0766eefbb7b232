// The backend without a device: a sound "plays" for exactly the decoded duration of its file
// on the engine clock. Pausing freezes the time left, so under the manual clock (tests, the
// deterministic mode) every state change and every end is exact and repeatable.
#pragma once

#include <map>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace ve {

class VirtualAudioBackend : public AudioBackend {
public:
    const char* name() const override { return "virtual"; }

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
    struct Voice {
        bool loop = false;
        bool paused = false;
        float volume = 1.0f;
        double endSeconds = 0.0;  // clock time of the end while playing
        double leftSeconds = 0.0; // time still to play while paused
    };

    std::unordered_map<std::string, double> m_durations;
    std::map<int, Voice> m_voices;
};

} // namespace ve
