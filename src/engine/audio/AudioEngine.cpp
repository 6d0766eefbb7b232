#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/DeviceAudioBackend.h"
#include "engine/audio/Mp3Frames.h"
#include "engine/audio/VirtualAudioBackend.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/ProcessReset.h"
#include "engine/io/FileUtils.h"
#include "engine/scheduler/MainScheduler.h"
#include "engine/scheduler/Scheduler.h"

namespace ve {

namespace {

constexpr const char* kTag = "AudioEngine";

struct Sound {
    std::string file; // as the caller named it; handed back to the finish callback
    std::string path; // resolved full path, the backend's key
    float volume = 1.0f;
    bool paused = false;
    AudioEngine::FinishCallback onFinish;
};

struct Ended {
    int id;
    std::string file;
    AudioEngine::FinishCallback onFinish;
};

struct EngineState {
    std::unique_ptr<AudioBackend> backend;
    std::map<int, Sound> sounds;
    // Every name that was loaded, with the path it resolved to, so a file can still be
    // unloaded after it vanished from the search paths.
    std::unordered_map<std::string, std::string> loadedNames;
    std::vector<Ended> ended;
    float master = 1.0f;
};

EngineState* g_state = nullptr;
// Outlives resets on purpose: an id is never handed out twice in one process.
int g_nextId = 0;

// The scheduler target of the per-frame update. Ends are reported before the nodes' own
// updates, so whatever a finish callback changes is seen in the same frame.
char g_frameTarget;
constexpr int kFramePriority = -1000;

// Makes sure the frame loop runs update(); checked again on every play, because a director
// that ends drops every update it had.
void hookIntoFrames() {
    Scheduler* scheduler = MainScheduler::get();
    if (scheduler->hasUpdate(&g_frameTarget)) return;
    scheduler->scheduleUpdate(&g_frameTarget, kFramePriority, [](float) { AudioEngine::update(); });
}

void unhookFromFrames() {
    // Never make a scheduler just to say goodbye to it.
    if (Scheduler* scheduler = MainScheduler::peek()) scheduler->unscheduleUpdate(&g_frameTarget);
}

float clampVolume(float volume) {
    if (!(volume > 0.0f)) return 0.0f; // also catches NaN
    return std::min(volume, 1.0f);
}

std::unique_ptr<AudioBackend> deviceOrVirtual(const char* why) {
    if (auto device = DeviceAudioBackend::open()) return device;
    VE_LOGI(kTag, "%s: no audio device, sounds run on the virtual backend", why);
    return std::make_unique<VirtualAudioBackend>();
}

std::unique_ptr<AudioBackend> chooseBackend() {
    const char* forced = std::getenv("VELMORA_AUDIO");
    const std::string choice = forced ? forced : "";
    if (choice == "virtual") return std::make_unique<VirtualAudioBackend>();
    if (choice == "device") return deviceOrVirtual("VELMORA_AUDIO=device");
    if (!choice.empty())
        VE_LOGW(kTag, "VELMORA_AUDIO=%s is neither device nor virtual; ignored", choice.c_str());
    // Under the manual clock the device would run on the wall while the game does not.
    if (Clock::isManual()) return std::make_unique<VirtualAudioBackend>();
    return deviceOrVirtual("start");
}

EngineState& state() {
    if (g_state != nullptr) return *g_state;
    // The main scheduler comes first, so its reset is registered before ours and runs after it.
    hookIntoFrames();
    g_state = new EngineState();
    g_state->backend = chooseBackend();
    onProcessReset([] { AudioEngine::end(); });
    return *g_state;
}

// Moves sounds the backend saw end into the list that update() reports. Run before every
// look at the sounds, so states are current even between frames.
void collectEnded(EngineState& s) {
    for (int id : s.backend->takeFinished()) {
        auto it = s.sounds.find(id);
        if (it == s.sounds.end()) continue;
        s.ended.push_back(Ended{id, it->second.file, std::move(it->second.onFinish)});
        s.sounds.erase(it);
    }
}

// The state when there is one, current; null before the first sound was ever asked for,
// so queries and calls on ids never open a device by themselves.
EngineState* current() {
    if (g_state == nullptr) return nullptr;
    collectEnded(*g_state);
    return g_state;
}

Sound* findSound(EngineState& s, int id) {
    auto it = s.sounds.find(id);
    return it == s.sounds.end() ? nullptr : &it->second;
}

// Resolves and decodes a file; its full path, or "" (with a log line naming the routine).
std::string loadFile(EngineState& s, const std::string& file, const char* routine) {
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(file);
    if (path.empty()) {
        VE_LOGW(kTag, "%s: sound file not found: %s", routine, file.c_str());
        return "";
    }
    if (!s.backend->isLoaded(path)) {
        const Data data = files->getDataFromFile(path);
        if (data.isNull() || !s.backend->load(path, data.getBytes(), data.getSize())) {
            VE_LOGW(kTag, "%s: cannot decode sound file: %s", routine, file.c_str());
            return "";
        }
        if (isMp3CutShort(data.getBytes(), data.getSize()))
            VE_LOGW(kTag,
                    "%s: sound file %s is cut short (its last frame is incomplete); it plays up to there",
                    routine, file.c_str());
    }
    s.loadedNames[file] = path;
    return path;
}

void stopSound(EngineState& s, int id) {
    s.backend->stop(id);
    s.sounds.erase(id);
}

std::vector<int> idsExcept(const EngineState& s, const std::vector<int>& keep) {
    std::vector<int> ids;
    for (const auto& entry : s.sounds)
        if (std::find(keep.begin(), keep.end(), entry.first) == keep.end()) ids.push_back(entry.first);
    return ids;
}

void unloadPath(EngineState& s, const std::string& path) {
    std::vector<int> playing;
    for (const auto& [id, sound] : s.sounds)
        if (sound.path == path) playing.push_back(id);
    for (int id : playing) stopSound(s, id);
    s.backend->unload(path);
    for (auto it = s.loadedNames.begin(); it != s.loadedNames.end();)
        it = it->second == path ? s.loadedNames.erase(it) : std::next(it);
}

} // namespace

int AudioEngine::play(const std::string& file, bool loop, float volume, bool ignoreMaster) {
    EngineState& s = state();
    hookIntoFrames();
    collectEnded(s);
    const std::string path = loadFile(s, file, "play");
    if (path.empty()) return kInvalidId;
    const float asked = clampVolume(volume);
    const int id = g_nextId;
    if (!s.backend->start(id, path, loop, ignoreMaster ? asked : asked * s.master)) {
        VE_LOGW(kTag, "play: cannot start %s", file.c_str());
        return kInvalidId;
    }
    ++g_nextId;
    Sound sound;
    sound.file = file;
    sound.path = path;
    sound.volume = asked;
    s.sounds[id] = std::move(sound);
    return id;
}

void AudioEngine::stop(int id) {
    EngineState* s = current();
    if (s == nullptr || findSound(*s, id) == nullptr) return;
    stopSound(*s, id);
}

void AudioEngine::pause(int id) {
    EngineState* s = current();
    Sound* sound = s ? findSound(*s, id) : nullptr;
    if (sound == nullptr || sound->paused) return;
    s->backend->pause(id);
    sound->paused = true;
}

void AudioEngine::resume(int id) {
    EngineState* s = current();
    Sound* sound = s ? findSound(*s, id) : nullptr;
    if (sound == nullptr || !sound->paused) return;
    s->backend->resume(id);
    sound->paused = false;
}

void AudioEngine::stopAll() {
    stopAllExcept({});
}
void AudioEngine::pauseAll() {
    pauseAllExcept({});
}
void AudioEngine::resumeAll() {
    resumeAllExcept({});
}

void AudioEngine::stopAllExcept(const std::vector<int>& keep) {
    EngineState* s = current();
    if (s == nullptr) return;
    for (int id : idsExcept(*s, keep)) stopSound(*s, id);
}

void AudioEngine::pauseAllExcept(const std::vector<int>& keep) {
    EngineState* s = current();
    if (s == nullptr) return;
    for (int id : idsExcept(*s, keep)) pause(id);
}

void AudioEngine::resumeAllExcept(const std::vector<int>& keep) {
    EngineState* s = current();
    if (s == nullptr) return;
    for (int id : idsExcept(*s, keep)) resume(id);
}

void AudioEngine::setVolume(int id, float volume, bool ignoreMaster) {
    EngineState* s = current();
    Sound* sound = s ? findSound(*s, id) : nullptr;
    if (sound == nullptr) return;
    sound->volume = clampVolume(volume);
    s->backend->setVolume(id, ignoreMaster ? sound->volume : sound->volume * s->master);
}

float AudioEngine::getVolume(int id) {
    EngineState* s = current();
    Sound* sound = s ? findSound(*s, id) : nullptr;
    return sound ? sound->volume : 0.0f;
}

float AudioEngine::getOutputVolume(int id) {
    EngineState* s = current();
    if (s == nullptr || findSound(*s, id) == nullptr) return 0.0f;
    return s->backend->volume(id);
}

void AudioEngine::setMasterVolume(float factor) {
    state().master = clampVolume(factor);
}

void AudioEngine::applyMasterVolume(float factor, int exceptId) {
    EngineState& s = state();
    collectEnded(s);
    s.master = clampVolume(factor);
    for (const auto& [id, sound] : s.sounds)
        if (id != exceptId) s.backend->setVolume(id, sound.volume * s.master);
}

float AudioEngine::getMasterVolume() {
    return g_state ? g_state->master : 1.0f;
}

AudioEngine::State AudioEngine::getState(int id) {
    EngineState* s = current();
    Sound* sound = s ? findSound(*s, id) : nullptr;
    if (sound == nullptr) return StateUnknown;
    return sound->paused ? StatePaused : StatePlaying;
}

bool AudioEngine::preload(const std::string& file) {
    EngineState& s = state();
    return !loadFile(s, file, "preload").empty();
}

void AudioEngine::unload(const std::string& file) {
    EngineState* s = current();
    if (s == nullptr) return;
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty() || !s->backend->isLoaded(path)) {
        auto known = s->loadedNames.find(file);
        if (known == s->loadedNames.end()) return;
        path = known->second;
    }
    unloadPath(*s, path);
}

void AudioEngine::unloadAll() {
    EngineState* s = current();
    if (s == nullptr) return;
    stopAll();
    std::vector<std::string> paths;
    for (const auto& entry : s->loadedNames) paths.push_back(entry.second);
    for (const auto& path : paths) unloadPath(*s, path);
}

bool AudioEngine::isLoaded(const std::string& file) {
    if (g_state == nullptr) return false;
    const std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    return !path.empty() && g_state->backend->isLoaded(path);
}

std::vector<std::string> AudioEngine::getLoadedFiles() {
    std::vector<std::string> files;
    if (g_state == nullptr) return files;
    for (const auto& entry : g_state->loadedNames)
        if (g_state->backend->isLoaded(entry.second)) files.push_back(entry.first);
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> AudioEngine::getPlayingFiles() {
    std::vector<std::string> files;
    if (g_state == nullptr) return files;
    collectEnded(*g_state);
    for (const auto& entry : g_state->sounds) files.push_back(entry.second.file);
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    return files;
}

double AudioEngine::getDuration(const std::string& file) {
    EngineState& s = state();
    const std::string path = loadFile(s, file, "getDuration");
    return path.empty() ? -1.0 : s.backend->duration(path);
}

void AudioEngine::setFinishCallback(int id, FinishCallback callback) {
    EngineState* s = current();
    if (s == nullptr) return;
    if (Sound* sound = findSound(*s, id)) {
        sound->onFinish = std::move(callback);
        return;
    }
    // Already ended but not yet reported (a very short sound): it still counts.
    for (auto& ended : s->ended)
        if (ended.id == id) ended.onFinish = std::move(callback);
}

void AudioEngine::update() {
    EngineState* s = current();
    if (s == nullptr || s->ended.empty()) return;
    // A callback may play, stop or even end the engine: work on a list of our own.
    std::vector<Ended> ended;
    ended.swap(s->ended);
    for (auto& entry : ended)
        if (entry.onFinish) entry.onFinish(entry.id, entry.file);
}

std::string AudioEngine::getBackendName() {
    return g_state ? g_state->backend->name() : "";
}

void AudioEngine::end() {
    if (g_state == nullptr) return;
    unhookFromFrames();
    EngineState* s = g_state;
    g_state = nullptr;
    delete s;
}

} // namespace ve
