/*
 * Simulates playback with timestamps: load() keeps just the decoded duration, start() turns it
 * into an end time on the engine clock, and takeFinished() reports and forgets the voices whose
 * end has come. Nothing ends by itself, so a voice stays in m_voices until it is collected or
 * stopped.
 */
#include "engine/audio/VirtualAudioBackend.h"

#include <algorithm>
#include <utility>

#include "engine/audio/SoundFileInfo.h"
#include "engine/base/Clock.h"

namespace ve {

namespace {
// The clock keeps fractional milliseconds; this only absorbs the rounding of adding frame
// times, far below anything a frame could tell apart.
constexpr double kEndTolerance = 1e-9;
} // namespace

bool VirtualAudioBackend::load(const std::string& path, const uint8_t* bytes, size_t size) {
    if (isLoaded(path)) return true;
    const SoundFileInfo info = SoundFileInfo::read(bytes, size);
    if (!info.ok) return false;
    m_durations[path] = info.duration;
    return true;
}

bool VirtualAudioBackend::isLoaded(const std::string& path) const {
    return m_durations.count(path) > 0;
}

// Voices already started carry their own end time, so they run on and still finish.
void VirtualAudioBackend::unload(const std::string& path) {
    m_durations.erase(path);
}

double VirtualAudioBackend::duration(const std::string& path) const {
    auto it = m_durations.find(path);
    return it == m_durations.end() ? -1.0 : it->second;
}

bool VirtualAudioBackend::start(int id, const std::string& path, bool loop, float volume) {
    auto it = m_durations.find(path);
    if (it == m_durations.end()) return false;
    Voice voice;
    voice.loop = loop;
    voice.volume = volume;
    // Started at 10.0 with 2.5 s to play, a voice ends at 12.5; paused at 11.0 it keeps 1.5 s, and
    // resumed at 20.0 it ends at 21.5.
    voice.endSeconds = Clock::nowSeconds() + it->second;
    m_voices[id] = voice;
    return true;
}

void VirtualAudioBackend::stop(int id) {
    m_voices.erase(id);
}

void VirtualAudioBackend::pause(int id) {
    auto it = m_voices.find(id);
    if (it == m_voices.end() || it->second.paused) return;
    it->second.paused = true;
    // Clamped for a voice whose end has passed uncollected, and for a loop, whose end time is not
    // renewed on each round.
    it->second.leftSeconds = std::max(0.0, it->second.endSeconds - Clock::nowSeconds());
}

void VirtualAudioBackend::resume(int id) {
    auto it = m_voices.find(id);
    if (it == m_voices.end() || !it->second.paused) return;
    it->second.paused = false;
    it->second.endSeconds = Clock::nowSeconds() + it->second.leftSeconds;
}

void VirtualAudioBackend::setVolume(int id, float volume) {
    auto it = m_voices.find(id);
    if (it != m_voices.end()) it->second.volume = volume;
}

float VirtualAudioBackend::volume(int id) const {
    auto it = m_voices.find(id);
    return it == m_voices.end() ? 0.0f : it->second.volume;
}

std::vector<int> VirtualAudioBackend::takeFinished() {
    const double now = Clock::nowSeconds();
    // Collected first and erased in a second loop, because erasing while m_voices is being walked
    // would invalidate the iterator.
    std::vector<std::pair<double, int>> ended;
    for (const auto& [id, voice] : m_voices) {
        if (voice.loop || voice.paused) continue;
        if (voice.endSeconds <= now + kEndTolerance) ended.emplace_back(voice.endSeconds, id);
    }
    // Ids grow with every start, so equal end times keep the order the sounds were started in.
    std::sort(ended.begin(), ended.end());
    std::vector<int> ids;
    ids.reserve(ended.size());
    for (const auto& [end, id] : ended) {
        ids.push_back(id);
        m_voices.erase(id);
    }
    return ids;
}

} // namespace ve
