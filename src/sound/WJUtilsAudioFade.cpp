// Volume fades of single sounds, run every frame on the framework's timer object. A fade
// takes the sound's volume as it is when the fade begins (after its delay), so a fade started
// while another one still runs continues from where that one left the sound.
#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/base/ProcessReset.h"
#include "engine/platform/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "wj/utils/WJUtils.h"
#include "wj/utils/WJUtilsTimer.h"

using ve::AudioEngine;

int WJUtils::s_effectFadeCount = 0;

namespace {

const float kNotStarted = -1.0f;

// The fades themselves go with the timer object's reset; only the count is kept here.
ve::ProcessResetOnce g_reset([] {
    WJUtils::s_effectFadeCount = 0;
});

struct Fade {
    int id = AudioEngine::kInvalidId;
    float duration = 0.0f;
    float target = 0.0f;
    bool stopAtEnd = false;
    WJUtils::FadeCallback callback;
    std::string key;
    float start = kNotStarted;
    float elapsed = 0.0f;
};

bool isMusic(int id) {
    return id != AudioEngine::kInvalidId && id == WJUtils::getBackgroundMusicId();
}

// The music ignores the master factor, and muted music stays silent whatever its fade says.
void applyVolume(int id, float volume) {
    if (!isMusic(id)) {
        AudioEngine::setVolume(id, volume, false);
        return;
    }
    AudioEngine::setVolume(id, WJUtils::getIsBGMusicMute() ? 0.0f : volume, true);
}

void finish(Fade& fade) {
    applyVolume(fade.id, fade.target);
    bool music = isMusic(fade.id);
    if (music) WJUtils::s_bgMusicVolume = fade.target;
    if (fade.stopAtEnd) {
        if (music)
            WJUtils::stopBackgroundMusic();
        else
            WJUtils::stopEffect(fade.id);
    }
    // Off the timer first: the callback may start the next fade or break this one.
    WJUtils::FadeCallback callback = fade.callback;
    ve::Director::getInstance()->getScheduler()->unschedule(fade.key, WJUtils::getTimer());
    if (callback) callback();
}

void step(const std::shared_ptr<Fade>& fade, float dt) {
    if (fade->start == kNotStarted) {
        fade->start = AudioEngine::getVolume(fade->id);
        if (isMusic(fade->id)) fade->start = WJUtils::getBackgroundMusicVolume();
    } else {
        fade->elapsed += dt;
    }
    if (fade->elapsed < fade->duration) {
        applyVolume(fade->id, fade->start + (fade->target - fade->start) * fade->elapsed / fade->duration);
        return;
    }
    finish(*fade);
}

} // namespace

std::string WJUtils::setEffectVolumeFadeTo(int id, float duration, float target, float delay, bool stopAtEnd,
                                           FadeCallback callback) {
    g_reset.arm();
    ++s_effectFadeCount;
    auto fade = std::make_shared<Fade>();
    fade->id = id;
    fade->duration = duration;
    fade->target = target;
    fade->stopAtEnd = stopAtEnd;
    fade->callback = std::move(callback);
    fade->key = "_effectTimer" + std::to_string(s_effectFadeCount);
    ve::Director::getInstance()->getScheduler()->schedule([fade](float dt) { step(fade, dt); }, getTimer(),
                                                          0.0f, ve::Scheduler::REPEAT_FOREVER, delay, false,
                                                          fade->key);
    return fade->key;
}

std::string WJUtils::stopEffectFadeOut(int id, float duration, float delay, FadeCallback callback) {
    return setEffectVolumeFadeTo(id, duration, 0.0f, delay, true, std::move(callback));
}

void WJUtils::breakEffectVolumeFade(const std::string& key) {
    ve::Director::getInstance()->getScheduler()->unschedule(key, getTimer());
}
