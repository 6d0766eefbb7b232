/*
 * Plays decoded files through SDL2_mixer, each sound on a mixer channel of its own. A map leads
 * from the engine's id to the channel, and a slot per channel leads back to the id. Ends come from
 * the mixer's callback as channel numbers in a locked global list, which takeFinished turns into
 * ids on the main thread. A slot stays busy from its start until its end is taken from that list,
 * even after a stop, so a pending end is never credited to a newer sound on the same channel.
 */
#include "engine/audio/DeviceAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <mutex>

#include "engine/base/Log.h"

namespace ve {

namespace {

constexpr const char* kTag = "AudioEngine";
constexpr int kFirstChannels = 16;

// Filled by the mixer's audio thread (and by halts on the main thread), emptied by the main
// thread. Nothing else is ever done under this lock, so it cannot deadlock with the mixer's.
std::mutex g_endedMutex;
std::vector<int> g_endedChannels;

void onChannelFinished(int channel) {
    std::lock_guard<std::mutex> lock(g_endedMutex);
    g_endedChannels.push_back(channel);
}

// Swaps the list out under the lock, so the audio thread waits for no more than the swap while the
// caller works on its own copy.
std::vector<int> takeEndedChannels() {
    std::lock_guard<std::mutex> lock(g_endedMutex);
    std::vector<int> ended;
    ended.swap(g_endedChannels);
    return ended;
}

// Rounds 0..1 to the mixer's 0..128 steps: 0.3 gives 38.4, so 38, and volume() then reads back
// 38/128, about 0.297.
int mixerVolume(float volume) {
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

} // namespace

std::unique_ptr<DeviceAudioBackend> DeviceAudioBackend::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        VE_LOGI(kTag, "open: no audio subsystem: %s", SDL_GetError());
        return nullptr;
    }
    const int wanted = MIX_INIT_MP3 | MIX_INIT_OGG;
    // Mix_Init returns the decoders it has; a missing one is only logged, since other formats can
    // still play.
    if ((Mix_Init(wanted) & wanted) != wanted)
        VE_LOGW(kTag, "open: some decoders missing: %s", Mix_GetError());
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        VE_LOGI(kTag, "open: no audio device: %s", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);

    std::unique_ptr<DeviceAudioBackend> backend(new DeviceAudioBackend());
    // Uses what the device really opened with, which may differ from the request. At 44100 Hz, 2
    // channels and 16 bits this is 44100 * 2 * 2 = 176400 bytes per second.
    backend->m_bytesPerSecond = frequency * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    backend->m_channels.resize(static_cast<size_t>(Mix_AllocateChannels(kFirstChannels)));
    takeEndedChannels(); // nothing from an earlier device may leak into this one
    Mix_ChannelFinished(onChannelFinished);
    VE_LOGI(kTag, "open: device \"%s\", %d Hz, %d channels", SDL_GetCurrentAudioDriver(), frequency,
            channels);
    return backend;
}

DeviceAudioBackend::~DeviceAudioBackend() {
    // The callback is detached first so the halts below record no ends; the chunks are freed only
    // once no channel plays them.
    Mix_ChannelFinished(nullptr);
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : m_chunks) Mix_FreeChunk(chunk);
    m_chunks.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    takeEndedChannels();
}

bool DeviceAudioBackend::load(const std::string& path, const uint8_t* bytes, size_t size) {
    if (isLoaded(path)) return true;
    SDL_RWops* stream = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    if (stream == nullptr) return false;
    // The stream only points at the caller's bytes, but decoding completes here, so they need not
    // outlive the call. The 1 makes the mixer close the stream, on failure too.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(stream, 1);
    if (chunk == nullptr) {
        VE_LOGD(kTag, "load: %s: %s", path.c_str(), Mix_GetError());
        return false;
    }
    m_chunks[path] = chunk;
    return true;
}

bool DeviceAudioBackend::isLoaded(const std::string& path) const {
    return m_chunks.count(path) > 0;
}

void DeviceAudioBackend::unload(const std::string& path) {
    auto it = m_chunks.find(path);
    if (it == m_chunks.end()) return;
    Mix_FreeChunk(it->second);
    m_chunks.erase(it);
}

double DeviceAudioBackend::duration(const std::string& path) const {
    auto it = m_chunks.find(path);
    if (it == m_chunks.end() || m_bytesPerSecond <= 0) return -1.0;
    // Chunks are converted to the device's format on loading, so length over byte rate gives
    // seconds: 352800 / 176400 = 2.
    return static_cast<double>(it->second->alen) / m_bytesPerSecond;
}

int DeviceAudioBackend::freeChannel() {
    for (size_t i = 0; i < m_channels.size(); ++i)
        if (!m_channels[i].busy) return static_cast<int>(i);
    // With every slot busy the channel count doubles, say 16 to 32, and the first new one, 16, is
    // returned; -1 if the mixer did not grow.
    const int first = static_cast<int>(m_channels.size());
    m_channels.resize(static_cast<size_t>(Mix_AllocateChannels(first * 2)));
    return first < static_cast<int>(m_channels.size()) ? first : -1;
}

int DeviceAudioBackend::channelOf(int id) const {
    auto it = m_channelOfId.find(id);
    return it == m_channelOfId.end() ? -1 : it->second;
}

bool DeviceAudioBackend::start(int id, const std::string& path, bool loop, float volume) {
    auto chunk = m_chunks.find(path);
    if (chunk == m_chunks.end()) return false;
    const int channel = freeChannel();
    if (channel < 0) return false;
    // The volume is set before the start so not a single sample plays too loud.
    Mix_Volume(channel, mixerVolume(volume));
    if (Mix_PlayChannel(channel, chunk->second, loop ? -1 : 0) < 0) {
        VE_LOGW(kTag, "start: %s: %s", path.c_str(), Mix_GetError());
        return false;
    }
    // Marked after the start succeeded, so a failure leaves the slot free. Even a sound that ends
    // before this line is not lost, as its end waits in the list until the main thread collects
    // it.
    m_channels[static_cast<size_t>(channel)] = Channel{true, id};
    m_channelOfId[id] = channel;
    return true;
}

void DeviceAudioBackend::stop(int id) {
    const int channel = channelOf(id);
    if (channel < 0) return;
    m_channelOfId.erase(id);
    // Clearing the id before the halt keeps the stop from being reported as a finish; busy stays
    // set until collectEnds sees the halt's entry and frees the slot.
    m_channels[static_cast<size_t>(channel)].id = -1;
    Mix_HaltChannel(channel);
}

void DeviceAudioBackend::pause(int id) {
    const int channel = channelOf(id);
    if (channel >= 0) Mix_Pause(channel);
}

void DeviceAudioBackend::resume(int id) {
    const int channel = channelOf(id);
    if (channel >= 0) Mix_Resume(channel);
}

void DeviceAudioBackend::setVolume(int id, float volume) {
    const int channel = channelOf(id);
    if (channel >= 0) Mix_Volume(channel, mixerVolume(volume));
}

float DeviceAudioBackend::volume(int id) const {
    const int channel = channelOf(id);
    if (channel < 0) return 0.0f;
    // A volume of -1 asks the mixer for the current value without changing it.
    return static_cast<float>(Mix_Volume(channel, -1)) / MIX_MAX_VOLUME;
}

void DeviceAudioBackend::collectEnds(std::vector<int>* finished) {
    for (int channel : takeEndedChannels()) {
        if (channel < 0 || channel >= static_cast<int>(m_channels.size())) continue;
        Channel& slot = m_channels[static_cast<size_t>(channel)];
        if (!slot.busy) continue;
        // A negative id marks a stopped sound: its slot is freed below, but nothing is reported.
        if (slot.id >= 0) {
            finished->push_back(slot.id);
            m_channelOfId.erase(slot.id);
        }
        slot = Channel{};
    }
}

std::vector<int> DeviceAudioBackend::takeFinished() {
    std::vector<int> finished;
    collectEnds(&finished);
    return finished;
}

} // namespace ve
