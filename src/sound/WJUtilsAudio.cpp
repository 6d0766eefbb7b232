// The audio primitives of WJUtils on the engine's audio engine: the music track, the effect
// registry, the two mute switches and pause/resume of everything. The music is always played
// and changed ignoring the master factor, so the factor (and with it the effects mute) only
// ever reaches effects.
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/ProcessReset.h"
#include "engine/io/KeyValueStore.h"
#include "wj/utils/WJUtils.h"

using ve::AudioEngine;

// For both switches -1 means not read from the store yet. The getters turn it into 0 or 1 on their
// first call.
int WJUtils::s_bgMusicMute = -1;
int WJUtils::s_effectMute = -1;
bool WJUtils::s_bgMusicIsPlaying = false;
int WJUtils::s_bgMusicEffectId = AudioEngine::kInvalidId;
float WJUtils::s_bgMusicVolume = 1.0f;
std::string WJUtils::s_currentBGMusic;
// Parallel to s_effectKeyVector: entry i of one belongs to entry i of the other, so both must
// change together.
std::vector<std::string> WJUtils::s_effectVector;
std::vector<std::string> WJUtils::s_effectKeyVector;

namespace {

const char* kTag = "WJUtils";
const char* kMusicMuteKey = "isBGMusicMute";
const char* kEffectMuteKey = "isEffectMute";

// Returns the state to its starting values. The switches go back to -1, so the next getter reads
// the store again.
ve::ProcessResetOnce g_reset([] {
    WJUtils::s_bgMusicMute = -1;
    WJUtils::s_effectMute = -1;
    WJUtils::s_bgMusicIsPlaying = false;
    WJUtils::s_bgMusicEffectId = AudioEngine::kInvalidId;
    WJUtils::s_bgMusicVolume = 1.0f;
    WJUtils::s_currentBGMusic.clear();
    WJUtils::s_effectVector.clear();
    WJUtils::s_effectKeyVector.clear();
});

bool hasMusicId() {
    return WJUtils::s_bgMusicEffectId != AudioEngine::kInvalidId;
}

// Flushed at once, so the player's choice does not wait for some later write.
void writeSwitch(const char* key, int value) {
    ve::KeyValueStore* store = ve::KeyValueStore::getInstance();
    store->setIntegerForKey(key, value);
    store->flush();
}

} // namespace

// ------------------------------------------------------------------------------------------
// Music
// ------------------------------------------------------------------------------------------

namespace {

// A track is decoded while it plays (a minute of music is megabytes of samples): once it
// stops or another one takes over, it is let go, unless it is also a registered effect.
void releaseMusic(const std::string& file) {
    // The name is empty when no track was current. The effect test goes by key, so folder and
    // extension play no part in it.
    if (file.empty() || WJUtils::getEffectIndexByKey(WJUtils::getEffectKeyByFileName(file)) >= 0) return;
    AudioEngine::unload(file);
}

} // namespace

// Asking for the track that already plays or is paused returns its id and changes nothing, not
// even the volume. Any other request starts the file from new and makes it the current track.
int WJUtils::playBackgroundMusic(const std::string& file, float volume) {
    g_reset.arm();
    if (file == s_currentBGMusic && hasMusicId() && isEffectPlayingOrPaused(s_bgMusicEffectId))
        return s_bgMusicEffectId;
    // A copy, because the next line overwrites the name that releaseMusic needs further down.
    const std::string previous = s_currentBGMusic;
    s_currentBGMusic = file;
    s_bgMusicIsPlaying = true;
    s_bgMusicVolume = volume;
    // A muted track still starts, at volume 0, and s_bgMusicVolume keeps the wanted level for when
    // the mute ends.
    float heard = getIsBGMusicMute() ? 0.0f : volume;
    // The old track is stopped before its file is unloaded. A restart of the same file skips the
    // unload, as the file is needed again at once.
    if (hasMusicId()) AudioEngine::stop(s_bgMusicEffectId);
    if (previous != file) releaseMusic(previous);
    s_bgMusicEffectId = AudioEngine::play(file, true, heard, true);
    return s_bgMusicEffectId;
}

// The file is released while its name is still known; clearing the name first would leave
// releaseMusic nothing to unload.
void WJUtils::stopBackgroundMusic() {
    g_reset.arm();
    if (hasMusicId()) AudioEngine::stop(s_bgMusicEffectId);
    releaseMusic(s_currentBGMusic);
    s_bgMusicEffectId = AudioEngine::kInvalidId;
    s_bgMusicIsPlaying = false;
    s_currentBGMusic.clear();
}

// s_bgMusicIsPlaying stays true during a pause, so a change of the mute switch still reaches the
// paused track.
void WJUtils::pauseBackgroundMusic() {
    if (hasMusicId()) AudioEngine::pause(s_bgMusicEffectId);
}

void WJUtils::resumeBackgroundMusic() {
    if (hasMusicId()) AudioEngine::resume(s_bgMusicEffectId);
}

// While the music is muted the volume is only remembered, and setIsBGMusicMute applies it when the
// mute ends.
void WJUtils::setBackgroundMusicVolume(float volume) {
    g_reset.arm();
    s_bgMusicVolume = volume;
    if (!getIsBGMusicMute() && hasMusicId()) AudioEngine::setVolume(s_bgMusicEffectId, volume, true);
}

float WJUtils::getBackgroundMusicVolume() {
    return s_bgMusicVolume;
}

int WJUtils::getBackgroundMusicId() {
    return s_bgMusicEffectId;
}

bool WJUtils::getIsBGMusicMute() {
    if (s_bgMusicMute == -1) {
        g_reset.arm();
        // Only a stored 1 means muted; a missing entry or another number reads as not muted.
        s_bgMusicMute = ve::KeyValueStore::getInstance()->getIntegerForKey(kMusicMuteKey, 0) == 1 ? 1 : 0;
    }
    return s_bgMusicMute == 1;
}

void WJUtils::setIsBGMusicMute(bool mute) {
    // Going through the getter loads the stored switch first, so the comparison never meets the
    // -1.
    if (getIsBGMusicMute() == mute) return;
    s_bgMusicMute = mute ? 1 : 0;
    writeSwitch(kMusicMuteKey, s_bgMusicMute);
    // With a volume of 0.6, muting sets the track to 0 and unmuting brings back 0.6.
    if (s_bgMusicIsPlaying && hasMusicId())
        AudioEngine::setVolume(s_bgMusicEffectId, mute ? 0.0f : s_bgMusicVolume, true);
}

// ------------------------------------------------------------------------------------------
// The effect registry
// ------------------------------------------------------------------------------------------

void WJUtils::addEffect(const std::string& key, const std::string& file) {
    g_reset.arm();
    // A missing file leaves both lists untouched, so its key stays unknown and playing it gives
    // kInvalidId.
    if (!fileExists(file)) {
        ve::log(ve::LogPriority::Debug, kTag, "WARNING addEffect: Not found sound file: %s", file.c_str());
        return;
    }
    // Duplicates are not refused here. With a key registered twice, lookups find the earlier
    // entry; addEffectOnce is the variant that checks.
    s_effectKeyVector.push_back(key);
    s_effectVector.push_back(file);
    AudioEngine::preload(file);
}

void WJUtils::addEffect(const std::string& file) {
    addEffect(getEffectKeyByFileName(file), file);
}

void WJUtils::addEffectOnce(const std::string& file) {
    if (getEffectIndexByKey(getEffectKeyByFileName(file)) >= 0) return;
    addEffect(file);
}

// The key is the file's name without folder and extension. In "sounds/button.mp3" the slash is at
// 6 and the dot at 13, so the 6 characters from 7 on give "button".
std::string WJUtils::getEffectKeyByFileName(const std::string& file) {
    size_t slash = file.rfind('/');
    size_t begin = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = file.rfind('.');
    // A dot in a folder name does not end the file's name.
    if (dot == std::string::npos || dot < begin) return file.substr(begin);
    return file.substr(begin, dot - begin);
}

// Searches from the front and returns the first match, or -1, which playEffectForceByIndex turns
// into kInvalidId.
int WJUtils::getEffectIndexByKey(const std::string& key) {
    for (size_t i = 0; i < s_effectKeyVector.size(); ++i)
        if (s_effectKeyVector[i] == key) return static_cast<int>(i);
    return -1;
}

std::string WJUtils::getEffectFileNameByKey(const std::string& key) {
    int index = getEffectIndexByKey(key);
    return index < 0 ? "" : s_effectVector[index];
}

int WJUtils::playEffect(const std::string& key, bool loop, float volume) {
    return playEffectByIndex(getEffectIndexByKey(key), loop, volume);
}

// Lowering the factor before the start also covers a mute that was read from the store and never
// went through setIsEffectMute in this run.
int WJUtils::playEffectByIndex(int index, bool loop, float volume) {
    // Muted effects still play, silently, so unmuting makes them heard at once.
    if (getIsEffectMute()) AudioEngine::setMasterVolume(0.0f);
    return playEffectForceByIndex(index, loop, volume);
}

int WJUtils::playEffectForce(const std::string& key, bool loop, float volume) {
    return playEffectForceByIndex(getEffectIndexByKey(key), loop, volume);
}

int WJUtils::playEffectForceByIndex(int index, bool loop, float volume) {
    // With three registered effects the indices 0 to 2 pass; -1 from a failed lookup ends here.
    if (index < 0 || index >= static_cast<int>(s_effectVector.size())) return AudioEngine::kInvalidId;
    return AudioEngine::play(s_effectVector[index], loop, volume, false);
}

void WJUtils::stopEffect(int id) {
    AudioEngine::stop(id);
}

void WJUtils::pauseEffect(int id) {
    AudioEngine::pause(id);
}

void WJUtils::resumeEffect(int id) {
    AudioEngine::resume(id);
}

void WJUtils::stopAllEffect() {
    // The music runs on the same engine, so its id is excepted here and in the two methods below.
    AudioEngine::stopAllExcept({s_bgMusicEffectId});
}

void WJUtils::pauseAllEffect() {
    AudioEngine::pauseAllExcept({s_bgMusicEffectId});
}

void WJUtils::resumeAllEffect() {
    AudioEngine::resumeAllExcept({s_bgMusicEffectId});
}

void WJUtils::stopAllEffectExcept(const std::vector<int>& ids) {
    // The caller's list is constant, so the music's id joins a copy.
    std::vector<int> keep = ids;
    keep.push_back(s_bgMusicEffectId);
    AudioEngine::stopAllExcept(keep);
}

bool WJUtils::isEffectPlaying(int id) {
    AudioEngine::State state = AudioEngine::getState(id);
    // A sound that is still starting counts as playing, so one just requested is not taken for
    // finished.
    return state == AudioEngine::StateStarting || state == AudioEngine::StatePlaying;
}

bool WJUtils::isEffectPaused(int id) {
    return AudioEngine::getState(id) == AudioEngine::StatePaused;
}

// Any state the engine knows counts, a starting sound included. playBackgroundMusic relies on this
// to recognise a live track.
bool WJUtils::isEffectPlayingOrPaused(int id) {
    return AudioEngine::getState(id) != AudioEngine::StateUnknown;
}

bool WJUtils::getIsEffectMute() {
    if (s_effectMute == -1) {
        g_reset.arm();
        s_effectMute = ve::KeyValueStore::getInstance()->getIntegerForKey(kEffectMuteKey, 0) == 1 ? 1 : 0;
    }
    return s_effectMute == 1;
}

// The music's id goes along with the new factor so that the music keeps its own volume.
void WJUtils::setIsEffectMute(bool mute) {
    if (getIsEffectMute() == mute) return;
    s_effectMute = mute ? 1 : 0;
    writeSwitch(kEffectMuteKey, s_effectMute);
    AudioEngine::applyMasterVolume(mute ? 0.0f : 1.0f, s_bgMusicEffectId);
}

// Only the engine lets go of the file. The registry entry stays, so the key is still found.
void WJUtils::releaseEffect(const std::string& file) {
    AudioEngine::unload(file);
}

void WJUtils::releaseEffectByKey(const std::string& key) {
    int index = getEffectIndexByKey(key);
    if (index >= 0) releaseEffect(s_effectVector[index]);
}

// Matches by full file name, not by key, and unloads what is not listed. The survivors keep their
// order but move up: with a, b and c registered and only c listed, c goes from index 2 to 0, so an
// index must not be held across this call.
void WJUtils::clearAllEffectExcept(const std::vector<std::string>& files) {
    std::vector<std::string> keptFiles;
    std::vector<std::string> keptKeys;
    for (size_t i = 0; i < s_effectVector.size(); ++i) {
        const std::string& file = s_effectVector[i];
        bool listed = false;
        for (const std::string& keep : files) listed = listed || keep == file;
        if (listed) {
            keptFiles.push_back(file);
            keptKeys.push_back(s_effectKeyVector[i]);
        } else {
            AudioEngine::unload(file);
        }
    }
    // Swapped only after the loop, which reads the old lists by reference.
    s_effectVector.swap(keptFiles);
    s_effectKeyVector.swap(keptKeys);
}

// An empty list keeps nothing, so the whole registry is emptied, as in clearAllEffect.
void WJUtils::clearEffect() {
    clearAllEffectExcept({});
}

void WJUtils::clearAllEffect() {
    clearAllEffectExcept({});
}

// ------------------------------------------------------------------------------------------
// The whole app
// ------------------------------------------------------------------------------------------

void WJUtils::pauseSound3x() {
    // Unlike pauseAllEffect this includes the music.
    AudioEngine::pauseAll();
}

void WJUtils::resumeSound() {
    AudioEngine::resumeAll();
}
