// The sound controller: game code names a sound key ("Common:button", "Game:004_3"), the
// controller looks it up in a table of rows (files joined by ":", mode, duration, delay,
// loop, exclusive keys joined by ",", volume), preloads the key's files on first use, picks
// one file by the key's mode, refuses to start while a conflicting key still sounds, and
// plays the file as an effect at once, after a delay, or for a limited time. Delays and
// durations count down on a 0.1 s tick that starts with the first play.
//
// The row type only needs the table's static Tem(key) and the fields named above; the game
// uses one controller on SoundTemplate (Common::sound). Main thread only.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/ProcessReset.h"
#include "engine/base/RefCounted.h"
#include "engine/base/Split.h"
#include "engine/platform/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "sound/ConParam.h"
#include "wj/utils/WJUtils.h"

template <typename T> class KZAudioControllerT : public ve::RefCounted {
public:
    static constexpr float kTickSeconds = 0.1f;

    KZAudioControllerT() = default;
    ~KZAudioControllerT() override {
        if (ve::Director* director = ve::Director::peekInstance())
            director->getScheduler()->unscheduleAllForTarget(this);
    }

    // With the row's own duration, delay, loop and volume; -1 for a key the table lacks.
    int play(const std::string& key) {
        T* row = T::Tem(key);
        if (!row) return -1;
        return play(key, row->duration, row->delay, row->loop, row, row->volume);
    }

    // The sound id of the start; the key's previous id when the start is delayed; -1 when the
    // key is unknown or one of its exclusive keys still sounds.
    int play(const std::string& key, float duration, float delay, bool loop, T* row, float volume) {
        startTick();
        if (!row) row = T::Tem(key);
        if (!row) return -1;
        if (isBlockedByExclusiveKeys(*row)) return -1;

        preloadOne(key);
        std::string path = getSoundFilePath(key, row);
        ConParam* param = getFreeConParam(key);
        if (delay > 0)
            param->state = ConParam::StateWaiting;
        else if (duration > 0)
            param->state = ConParam::StateTimed;
        else
            param->state = ConParam::StateNew;
        // The same key WJUtils::addEffect registered the file under.
        param->effectKey = WJUtils::getEffectKeyByFileName(path);
        param->duration = duration;
        param->delay = delay;
        param->loop = loop;
        param->volume = volume;

        if (param->state == ConParam::StateNew) {
            param->soundId = WJUtils::playEffect(param->effectKey, loop, volume);
            param->state = ConParam::StateStarted;
        } else if (param->state == ConParam::StateTimed) {
            param->soundId = WJUtils::playEffect(param->effectKey, loop, volume);
        }
        return param->soundId;
    }

    // Marks the key started and stops its sound; a key never used is ignored.
    void stop(const std::string& key) {
        auto it = m_conParams.find(key);
        if (it == m_conParams.end()) return;
        it->second.state = ConParam::StateStarted;
        WJUtils::stopEffect(it->second.soundId);
    }

    // Marks every key started, so nothing waiting for its delay starts any more (and nothing
    // timed is stopped by the tick: stop the sounds themselves).
    void cancelAll() {
        for (auto& entry : m_conParams) entry.second.state = ConParam::StateStarted;
    }

    // Registers the key's files with WJUtils once; files shared by keys are registered once
    // and counted.
    void preloadOne(const std::string& key) {
        if (m_conParams.count(key)) return;
        T* row = T::Tem(key);
        if (!row) return;
        getFreeConParam(key);
        std::vector<std::string> files;
        split(row->files, ":", files);
        for (const std::string& file : files) {
            auto it = m_preloadedFiles.find(file);
            if (it == m_preloadedFiles.end()) {
                WJUtils::addEffect(file);
                it = m_preloadedFiles.emplace(file, 0).first;
            }
            ++it->second;
        }
    }

    // One of the key's files by its mode: "Order" round and round, "NoRepetitionRandom"
    // never the same twice in a row, anything else at random. "" for an unknown key.
    std::string getSoundFilePath(const std::string& key, T* row) {
        if (!row) row = T::Tem(key);
        if (!row) return "";
        std::vector<std::string> files;
        split(row->files, ":", files);
        int count = static_cast<int>(files.size());
        if (count == 0) return "";
        int random = static_cast<int>(lrand48() % count);

        auto last = m_selection.find(key);
        bool first = last == m_selection.end();
        int index = random;
        if (row->mode == "Order") {
            index = first || last->second + 1 >= count ? 0 : last->second + 1;
            if (first) registerReset();
            m_selection[key] = index;
        } else if (row->mode == "NoRepetitionRandom") {
            if (!first) index = count >= 2 ? otherIndex(last->second, count) : 0;
            if (first) registerReset();
            m_selection[key] = index;
        }
        return files[index];
    }

    // The key's record, made with its initial values when there is none yet.
    ConParam* getFreeConParam(const std::string& key) {
        registerReset();
        return &m_conParams[key];
    }

    bool hasConParam(const std::string& key) const { return m_conParams.count(key) > 0; }
    // How many preloaded keys use the file (0 when it is not preloaded).
    int getPreloadCount(const std::string& file) const {
        auto it = m_preloadedFiles.find(file);
        return it == m_preloadedFiles.end() ? 0 : it->second;
    }

    // The files of every key the controller keeps a record of (preloaded or played), sorted.
    std::vector<std::string> getRecordedFiles() const {
        std::vector<std::string> files;
        for (const auto& entry : m_conParams)
            if (T* row = T::Tem(entry.first)) split(row->files, ":", files);
        std::sort(files.begin(), files.end());
        files.erase(std::unique(files.begin(), files.end()), files.end());
        return files;
    }

    // A volume of -1 takes the row's. An unknown key does nothing.
    void playBackgroundMusic(const std::string& key, float volume) {
        T* row = T::Tem(key);
        if (!row) return;
        if (volume == -1.0f) volume = row->volume;
        WJUtils::playBackgroundMusic(getSoundFilePath(key, nullptr), volume);
    }

    // Forgets every key but the listed ones and unloads every effect but their files. The
    // list replaces an argument list ended by null: what was (null) is {}.
    void clearAllExcept(const std::vector<std::string>& keys) {
        std::vector<std::string> files;
        for (const std::string& key : keys)
            if (T* row = T::Tem(key)) split(row->files, ":", files);
        for (auto it = m_conParams.begin(); it != m_conParams.end();) {
            bool listed = false;
            for (const std::string& key : keys) listed = listed || key == it->first;
            it = listed ? std::next(it) : m_conParams.erase(it);
        }
        WJUtils::clearAllEffectExcept(files);
        m_preloadedFiles.clear();
        m_selection.clear();
    }

    // Appends the pieces of `text` between occurrences of `separator`, empty ones too; an
    // empty text gives one empty piece.
    static void split(const std::string& text, const std::string& separator, std::vector<std::string>& out) {
        ve::split(text, separator, out);
    }

    // Every 0.1 s: delayed keys start when their delay is used up, timed keys stop when their
    // duration is.
    void tick(float elapsed) {
        for (auto& entry : m_conParams) {
            ConParam& param = entry.second;
            if (param.state == ConParam::StateWaiting) {
                param.delay -= elapsed;
                if (param.delay > 0) continue;
                param.soundId = WJUtils::playEffect(param.effectKey, param.loop, param.volume);
                param.state = param.duration <= 0 ? ConParam::StateStarted : ConParam::StateTimed;
            } else if (param.state == ConParam::StateTimed) {
                param.duration -= elapsed;
                if (param.duration >= 0) continue;
                WJUtils::stopEffect(param.soundId);
                param.state = ConParam::StateStarted;
            }
        }
    }

    bool isTickScheduled() const { return m_tickScheduled; }

private:
    void startTick() {
        if (m_tickScheduled) return;
        registerReset();
        WJUtils::randomize();
        ve::Director::getInstance()->getScheduler()->schedule([this](float elapsed) { tick(elapsed); }, this,
                                                              kTickSeconds, ve::Scheduler::REPEAT_FOREVER,
                                                              0.0f, false, "KZAudioControllerTick");
        m_tickScheduled = true;
    }

    bool isBlockedByExclusiveKeys(const T& row) const {
        if (row.exclusiveKeys.empty()) return false;
        std::vector<std::string> keys;
        split(row.exclusiveKeys, ",", keys);
        for (const std::string& key : keys) {
            auto it = m_conParams.find(key);
            if (it == m_conParams.end()) continue;
            const ConParam& param = it->second;
            if (param.state == ConParam::StateTimed || WJUtils::isEffectPlayingOrPaused(param.soundId))
                return true;
        }
        return false;
    }

    // Uniformly among all indices but `excluded`.
    static int otherIndex(int excluded, int count) {
        std::vector<int> candidates;
        for (int i = 0; i < count; ++i)
            if (i != excluded) candidates.push_back(i);
        return candidates[lrand48() % candidates.size()];
    }

    void registerReset() { m_reset.arm(); }

    std::map<std::string, ConParam> m_conParams;
    std::map<std::string, int> m_preloadedFiles;
    std::map<std::string, int> m_selection;
    bool m_tickScheduled = false;
    // Tests start every case from a fresh controller; one destroyed before the reset runs
    // is left alone.
    ve::ProcessResetOnce m_reset{[this] {
        if (ve::Director* director = ve::Director::peekInstance())
            director->getScheduler()->unscheduleAllForTarget(this);
        m_conParams.clear();
        m_preloadedFiles.clear();
        m_selection.clear();
        m_tickScheduled = false;
    }};
};
