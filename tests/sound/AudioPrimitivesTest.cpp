// The audio primitives of WJUtils on the virtual audio backend and the manual clock: the
// music track and its mute switch, the effect registry, effects muted through the master
// factor, fades frame by frame, and pausing everything.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "SoundFiles.h"
#include "engine/audio/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/platform/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "support/TestSupport.h"
#include "wj/utils/WJUtils.h"

namespace {

using ve::AudioEngine;

// These tests drive the static calls of WJUtils and read the result back from AudioEngine, from
// the key-value store and from the registry vectors of WJUtils. The fixture puts silent 20-second
// files in a temporary folder that is also a search path, so names such as sound/a.mp3 resolve to
// them. An effect has to be registered with addEffect before its key can be played, while music is
// started straight from its path. Sounds and fades move on only when frames() steps the clock and
// the main loop. Two volumes are compared throughout: getVolume, which a fade moves, and
// getOutputVolume, which mutes bring to 0.
class AudioPrimitivesTest : public vt::EngineTest {
protected:
    void SetUp() override {
        // The backend is chosen through the environment, so this has to come before the first
        // audio call; TearDown takes the variable away again so that it does not reach later tests
        // in the same process.
        setenv("VELMORA_AUDIO", "virtual", 1);
        ve::FileUtils::getInstance()->setWritablePath(temp.path());
        ve::FileUtils::getInstance()->addSearchPath(temp.path());
        for (const char* name :
             {"sound/music.mp3", "sound/other.mp3", "sound/a.mp3", "sound/b.mp3", "sound/c.mp3"})
            vt::writeSilence(temp, name, 20);
    }
    void TearDown() override { unsetenv("VELMORA_AUDIO"); }

    // Frames of 1/8 s, a step the fades can count exactly.
    void frames(int count) {
        // The clock moves before the loop runs, so code that reads the time inside a frame agrees
        // with the step it is handed. 0.125 is exact in binary, so eight frames add up to exactly
        // one second.
        for (int i = 0; i < count; ++i) {
            clock.advanceSeconds(0.125);
            ve::Director::getInstance()->mainLoop(0.125f);
        }
    }

    // Plays a registered effect once, without looping, and returns its audio id, or kInvalidId
    // when the key is unknown.
    int effect(const std::string& key, float volume = 1.0f) {
        return WJUtils::playEffect(key, false, volume);
    }
};

TEST_F(AudioPrimitivesTest, MutingMusicSilencesItAndUnmutingGivesBackTheAskedVolume) {
    int music = WJUtils::playBackgroundMusic("sound/music.mp3", 0.4f);
    ASSERT_NE(music, AudioEngine::kInvalidId);
    EXPECT_FLOAT_EQ(AudioEngine::getOutputVolume(music), 0.4f);

    WJUtils::setIsBGMusicMute(true);
    EXPECT_FLOAT_EQ(AudioEngine::getOutputVolume(music), 0.0f);
    // The default of -1 tells a switch that was never stored from a stored 0 or 1.
    EXPECT_EQ(ve::KeyValueStore::getInstance()->getIntegerForKey("isBGMusicMute", -1), 1);
    WJUtils::setBackgroundMusicVolume(0.7f); // kept, not heard
    EXPECT_FLOAT_EQ(AudioEngine::getOutputVolume(music), 0.0f);

    WJUtils::setIsBGMusicMute(false);
    // Unmuting brings back the last volume asked for, here the 0.7 set during the mute, and not
    // the 0.4 the track started with.
    EXPECT_FLOAT_EQ(AudioEngine::getOutputVolume(music), 0.7f);
    EXPECT_EQ(ve::KeyValueStore::getInstance()->getIntegerForKey("isBGMusicMute", -1), 0);
    EXPECT_FLOAT_EQ(WJUtils::getBackgroundMusicVolume(), 0.7f);
}

TEST_F(AudioPrimitivesTest, TheSameMusicKeepsPlayingWhateverTheVolume) {
    int music = WJUtils::playBackgroundMusic("sound/music.mp3", 0.4f);
    frames(8);
    // Asking for the track that is already on returns its id and ignores the new volume, so 0.4
    // stays and 0.9 is dropped.
    EXPECT_EQ(WJUtils::playBackgroundMusic("sound/music.mp3", 0.9f), music);
    EXPECT_FLOAT_EQ(AudioEngine::getOutputVolume(music), 0.4f);
    WJUtils::pauseBackgroundMusic();
    EXPECT_EQ(WJUtils::playBackgroundMusic("sound/music.mp3", 0.9f), music); // paused counts too
    EXPECT_EQ(AudioEngine::getState(music), AudioEngine::StatePaused);
    WJUtils::resumeBackgroundMusic();
    EXPECT_EQ(AudioEngine::getState(music), AudioEngine::StatePlaying);

    // There is one music track at a time: another file stops the old one, whose id then reports
    // StateUnknown.
    int other = WJUtils::playBackgroundMusic("sound/other.mp3", 0.5f);
    EXPECT_NE(other, music);
    EXPECT_EQ(AudioEngine::getState(music), AudioEngine::StateUnknown);
    EXPECT_EQ(WJUtils::getBackgroundMusicId(), other);

    WJUtils::stopBackgroundMusic();
    EXPECT_EQ(AudioEngine::getState(other), AudioEngine::StateUnknown);
    EXPECT_EQ(WJUtils::getBackgroundMusicId(), AudioEngine::kInvalidId);
    EXPECT_FALSE(WJUtils::s_bgMusicIsPlaying);
    EXPECT_EQ(WJUtils::s_currentBGMusic, "");
    // Stopping cleared the current name, so the same file no longer counts as already playing and
    // gets a new id.
    EXPECT_NE(WJUtils::playBackgroundMusic("sound/other.mp3", 0.5f), other); // started afresh
}

TEST_F(AudioPrimitivesTest, StoredSwitchesAreReadOnceOnFirstUse) {
    ve::KeyValueStore* store = ve::KeyValueStore::getInstance();
    // The stored values must be in place before the first WJUtils call that needs the switches,
    // because later changes to the store are not looked at.
    store->setIntegerForKey("isBGMusicMute", 1);
    store->setIntegerForKey("isEffectMute", 1);
    WJUtils::addEffect("sound/a.mp3");
    int music = WJUtils::playBackgroundMusic("sound/music.mp3", 0.4f);
    int a = effect("a", 0.8f);
    EXPECT_FLOAT_EQ(AudioEngine::getOutputVolume(music), 0.0f);
    EXPECT_FLOAT_EQ(AudioEngine::getOutputVolume(a), 0.0f);

    store->setIntegerForKey("isBGMusicMute", 0); // changed behind the switch's back
    // Both switches still answer from the first reading, although the store now says 0 for the
    // music.
    EXPECT_TRUE(WJUtils::getIsBGMusicMute());
    EXPECT_TRUE(WJUtils::getIsEffectMute());
}

TEST_F(AudioPrimitivesTest, MutedEffectsStartSilentAndUnmutingIsHeardAtOnce) {
    WJUtils::addEffect("sound/a.mp3");
    int music = WJUtils::playBackgroundMusic("sound/music.mp3", 0.5f);
    int before = effect("a", 0.6f);
    WJUtils::setIsEffectMute(true);
    EXPECT_EQ(ve::KeyValueStore::getInstance()->getIntegerForKey("isEffectMute", -1), 1);
    EXPECT_FLOAT_EQ(AudioEngine::getOutputVolume(before), 0.0f);
    // A muted effect is not skipped: it starts, gets a valid id and runs on silently. That is why
    // unmuting in the middle makes it heard at its own 0.8, next to the earlier one at 0.6.
    int during = effect("a", 0.8f);
    EXPECT_TRUE(WJUtils::isEffectPlaying(during));
    EXPECT_FLOAT_EQ(AudioEngine::getOutputVolume(during), 0.0f);
    EXPECT_FLOAT_EQ(AudioEngine::getOutputVolume(music), 0.5f); // the music is not an effect

    WJUtils::setIsEffectMute(false);
    EXPECT_FLOAT_EQ(AudioEngine::getOutputVolume(before), 0.6f);
    EXPECT_FLOAT_EQ(AudioEngine::getOutputVolume(during), 0.8f);
    EXPECT_FLOAT_EQ(AudioEngine::getOutputVolume(music), 0.5f);
    // Forced effects do not look at the switch at all.
    WJUtils::setIsEffectMute(true);
    // The forced sound comes out at 0 all the same, since the mute is a master factor on the
    // output and not a decision taken at the start.
    EXPECT_FLOAT_EQ(AudioEngine::getOutputVolume(WJUtils::playEffectForce("a", false, 0.3f)), 0.0f);
}

TEST_F(AudioPrimitivesTest, EffectKeysComeFromTheFileName) {
    // The key is the part after the last slash, cut at its last dot. The dot in v1.2/button
    // belongs to the folder and must not cut anything, while v1.2/button.x.mp3 loses only .mp3 and
    // gives button.x. A name with nothing before the dot or after the slash gives an empty key.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"sound/button.mp3", "button"},
        {"a/b/button.mp3", "button"},
        {"button.mp3", "button"},
        {"button", "button"},
        {"sound/button", "button"},
        {"v1.2/button", "button"},
        {"v1.2/button.x.mp3", "button.x"},
        {"sound/", ""},
        {".mp3", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(WJUtils::getEffectKeyByFileName(c.first), c.second) << c.first;
}

TEST_F(AudioPrimitivesTest, TheRegistryHoldsFoundFilesUnderTheirKeys) {
    // A file that cannot be found is logged and left out of the registry, so each later lookup by
    // its key fails in its own way: index -1, an invalid id, an empty file name.
    WJUtils::addEffect("sound/missing.mp3");
    EXPECT_TRUE(logs.contains("WJUtils: WARNING addEffect: Not found sound file: sound/missing.mp3"));
    EXPECT_EQ(WJUtils::getEffectIndexByKey("missing"), -1);
    EXPECT_EQ(effect("missing"), AudioEngine::kInvalidId);
    EXPECT_EQ(WJUtils::getEffectFileNameByKey("missing"), "");

    WJUtils::addEffect("sound/a.mp3");
    // Registering also loads the file, before anything has played it.
    EXPECT_TRUE(AudioEngine::isLoaded("sound/a.mp3"));
    WJUtils::addEffect("alias", "sound/b.mp3");
    WJUtils::addEffect("a", "sound/c.mp3"); // keys are not checked: the first one answers
    WJUtils::addEffectOnce("other/a.mp3");  // its key is taken
    EXPECT_EQ(WJUtils::s_effectKeyVector, (std::vector<std::string>{"a", "alias", "a"}));
    EXPECT_EQ(WJUtils::getEffectIndexByKey("a"), 0);
    EXPECT_EQ(WJUtils::getEffectFileNameByKey("alias"), "sound/b.mp3");
    // Three entries make 0 to 2 the valid indexes; -1 and 3 lie just outside either end and must
    // be refused, not read.
    EXPECT_EQ(WJUtils::playEffectByIndex(-1), AudioEngine::kInvalidId);
    EXPECT_EQ(WJUtils::playEffectByIndex(3), AudioEngine::kInvalidId);
    // Index 2 is the second entry under "a", for sound/c.mp3. A lookup by key stops at index 0, so
    // only the index reaches it.
    int looped = WJUtils::playEffectByIndex(2, true, 0.5f);
    EXPECT_TRUE(WJUtils::isEffectPlaying(looped));
}

TEST_F(AudioPrimitivesTest, StoppingAllButSomeKeepsTheMusic) {
    for (const char* file : {"sound/a.mp3", "sound/b.mp3", "sound/c.mp3"}) WJUtils::addEffect(file);
    int music = WJUtils::playBackgroundMusic("sound/music.mp3", 1.0f);
    int a = effect("a"), b = effect("b"), c = effect("c");
    // The exceptions are audio ids, not keys. The music is not in the list and still survives,
    // because the call deals with effects alone.
    WJUtils::stopAllEffectExcept({a, c});
    EXPECT_TRUE(WJUtils::isEffectPlaying(a));
    EXPECT_FALSE(WJUtils::isEffectPlayingOrPaused(b));
    EXPECT_TRUE(WJUtils::isEffectPlaying(c));
    EXPECT_TRUE(WJUtils::isEffectPlaying(music));

    WJUtils::pauseAllEffect();
    EXPECT_TRUE(WJUtils::isEffectPaused(a));
    // A paused sound is not playing but still counts as playing or paused, which separates it from
    // the stopped b above.
    EXPECT_TRUE(WJUtils::isEffectPlayingOrPaused(a));
    EXPECT_TRUE(WJUtils::isEffectPlaying(music));
    WJUtils::resumeAllEffect();
    EXPECT_TRUE(WJUtils::isEffectPlaying(a));

    WJUtils::stopAllEffect();
    EXPECT_FALSE(WJUtils::isEffectPlayingOrPaused(a));
    EXPECT_FALSE(WJUtils::isEffectPlayingOrPaused(c));
    EXPECT_TRUE(WJUtils::isEffectPlaying(music));
}

TEST_F(AudioPrimitivesTest, ClearingKeepsOnlyTheListedFiles) {
    for (const char* file : {"sound/a.mp3", "sound/b.mp3", "sound/c.mp3"}) WJUtils::addEffect(file);
    // The exceptions here are file paths, not keys. The file and key vectors are parallel, so an
    // entry has to leave both together or the indexes would no longer match.
    WJUtils::clearAllEffectExcept({"sound/b.mp3"});
    EXPECT_EQ(WJUtils::s_effectVector, (std::vector<std::string>{"sound/b.mp3"}));
    EXPECT_EQ(WJUtils::s_effectKeyVector, (std::vector<std::string>{"b"}));
    EXPECT_FALSE(AudioEngine::isLoaded("sound/a.mp3"));
    EXPECT_TRUE(AudioEngine::isLoaded("sound/b.mp3"));
    WJUtils::clearAllEffect();
    EXPECT_TRUE(WJUtils::s_effectVector.empty());
    EXPECT_EQ(effect("b"), AudioEngine::kInvalidId);
}

TEST_F(AudioPrimitivesTest, AFadeMovesTheVolumeLinearlyAfterItsDelay) {
    WJUtils::addEffect("sound/a.mp3");
    int a = effect("a", 1.0f);
    int done = 0;
    // The arguments are the id, the length of the fade, the target volume, the delay, whether to
    // stop at the end, and the callback. The result is the name of the fade's timer, which
    // breakEffectVolumeFade accepts.
    EXPECT_EQ(WJUtils::setEffectVolumeFadeTo(a, 1.0f, 0.0f, 0.5f, false, [&] { ++done; }), "_effectTimer1");
    frames(4); // the delay: the fade takes its start volume
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(a), 1.0f);
    // Four frames are 0.5 s of a 1 s fade from 1 to 0, so 0.5 is left; three more make 7/8 and
    // leave 0.125; the twelfth frame in all ends it at 0 and calls back.
    frames(4);
    EXPECT_NEAR(AudioEngine::getVolume(a), 0.5f, 1e-5);
    frames(3);
    EXPECT_NEAR(AudioEngine::getVolume(a), 0.125f, 1e-5);
    EXPECT_EQ(done, 0);
    frames(1);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(a), 0.0f);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(WJUtils::isEffectPlaying(a)); // not asked to stop
    EXPECT_FALSE(ve::Director::getInstance()->getScheduler()->isScheduled("_effectTimer1", WJUtils::s_timer));
    // More frames must not call back again, since the timer is gone once the fade has ended.
    frames(4);
    EXPECT_EQ(done, 1);
    // Timer numbers go on counting after a fade has ended, so an old name does not come to mean a
    // new fade.
    EXPECT_EQ(WJUtils::setEffectVolumeFadeTo(a, 1.0f, 1.0f), "_effectTimer2");
}

TEST_F(AudioPrimitivesTest, FadingTheMusicOutStopsIt) {
    int music = WJUtils::playBackgroundMusic("sound/music.mp3", 0.8f);
    bool done = false;
    WJUtils::stopEffectFadeOut(music, 1.0f, 0.0f, [&] { done = true; });
    // Without a delay the fade moves from the second frame on: four moving frames are half of the
    // 1 s, and 0.8 falls to 0.4.
    frames(5); // the first frame takes the start volume
    EXPECT_NEAR(AudioEngine::getVolume(music), 0.4f, 1e-5);
    // The recorded music volume stays at 0.8 while the fade runs and changes only with its end, to
    // 0.
    EXPECT_FLOAT_EQ(WJUtils::getBackgroundMusicVolume(), 0.8f);
    frames(4);
    EXPECT_TRUE(done);
    // Ending on the music's id also clears the music's own state, so the id and the current name
    // are empty just as after stopBackgroundMusic.
    EXPECT_EQ(AudioEngine::getState(music), AudioEngine::StateUnknown);
    EXPECT_EQ(WJUtils::getBackgroundMusicId(), AudioEngine::kInvalidId);
    EXPECT_FLOAT_EQ(WJUtils::getBackgroundMusicVolume(), 0.0f);
    EXPECT_EQ(WJUtils::s_currentBGMusic, "");
}

TEST_F(AudioPrimitivesTest, ABrokenFadeLeavesTheVolumeWhereItIs) {
    WJUtils::addEffect("sound/a.mp3");
    int a = effect("a", 1.0f);
    bool done = false;
    std::string key = WJUtils::stopEffectFadeOut(a, 1.0f, 0.0f, [&] { done = true; });
    frames(5);
    WJUtils::breakEffectVolumeFade(key);
    // The fade needed nine frames in all, so these ten would have finished it. That the volume
    // stays at 0.5, the sound plays on and the callback is not made shows that breaking drops the
    // whole ending, not just the movement.
    frames(10);
    EXPECT_NEAR(AudioEngine::getVolume(a), 0.5f, 1e-5);
    EXPECT_TRUE(WJUtils::isEffectPlaying(a));
    EXPECT_FALSE(done);
}

TEST_F(AudioPrimitivesTest, MutedMusicStaysSilentThroughAFade) {
    int music = WJUtils::playBackgroundMusic("sound/music.mp3", 0.2f);
    WJUtils::setIsBGMusicMute(true);
    // This fades up to 1.0 within 0.5 s. One frame takes the start volume and four move it, so
    // eight frames are enough to finish.
    WJUtils::setEffectVolumeFadeTo(music, 0.5f, 1.0f);
    frames(8);
    // The fade sets a new volume while the mute is on, and none of it may reach the output; the
    // target is remembered and heard once the mute is lifted.
    EXPECT_FLOAT_EQ(AudioEngine::getOutputVolume(music), 0.0f);
    EXPECT_FLOAT_EQ(WJUtils::getBackgroundMusicVolume(), 1.0f);
    WJUtils::setIsBGMusicMute(false);
    EXPECT_FLOAT_EQ(AudioEngine::getOutputVolume(music), 1.0f);
}

TEST_F(AudioPrimitivesTest, TheAppInTheBackgroundPausesEverything) {
    WJUtils::addEffect("sound/a.mp3");
    int music = WJUtils::playBackgroundMusic("sound/music.mp3", 1.0f);
    int a = effect("a");
    // Unlike pauseAllEffect, this pauses the music along with the effects.
    WJUtils::pauseSound3x();
    EXPECT_TRUE(WJUtils::isEffectPaused(music));
    EXPECT_TRUE(WJUtils::isEffectPaused(a));
    // 50 s is far longer than the 20 s files, so a sound whose time ran on during the pause would
    // have ended and could not be playing after the resume.
    frames(400); // 50 s away: paused sounds keep their time
    WJUtils::resumeSound();
    EXPECT_TRUE(WJUtils::isEffectPlaying(music));
    EXPECT_TRUE(WJUtils::isEffectPlaying(a));
}

} // namespace
