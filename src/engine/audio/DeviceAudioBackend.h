// The backend that plays through the sound device with SDL2_mixer. Every file is decoded
// once into memory (WAV, OGG and MP3 through the mixer's decoders); every playing id gets a
// mixer channel of its own, and channels are added when all are taken. The mixer reports
// ends on its audio thread; they wait in a locked queue until the main thread collects them.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace ve {

class DeviceAudioBackend : public AudioBackend {
public:
    // Opens the default device (or SDL_AUDIODRIVER's); null, with a log line, when none opens.
    static std::unique_ptr<DeviceAudioBackend> open();
    ~DeviceAudioBackend() override;
    DeviceAudioBackend(const DeviceAudioBackend&) = delete;
    DeviceAudioBackend& operator=(const DeviceAudioBackend&) = delete;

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
    DeviceAudioBackend() = default;

    // A channel is free, playing an id, or halted by us and waiting for the mixer's end
    // notice. It is only reused once that notice is collected, so a late notice can never be
    // taken for the end of the next sound on the same channel.
    struct Channel {
        bool busy = false;
        int id = -1; // -1 while halted
    };

    int freeChannel();
    int channelOf(int id) const;
    void collectEnds(std::vector<int>* finished);

    std::unordered_map<std::string, Mix_Chunk*> m_chunks;
    std::vector<Channel> m_channels;
    std::unordered_map<int, int> m_channelOfId;
    int m_bytesPerSecond = 0;
};

} // namespace ve
