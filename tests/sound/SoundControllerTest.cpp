// The sound controller over the game's sound table (and a small table of its own for the
// file choice modes), on the virtual audio backend: every sound file lasts one second unless
// a test says otherwise, and time moves in frames of 1/20 s on the manual clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "SoundFiles.h"
#include "config/ConfigDataTemplate.h"
#include "config/SoundTemplate.h"
#include "engine/audio/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/Director.h"
#include "sound/Common.h"
#include "sound/KZAudioControllerT.h"
#include "support/TestSupport.h"
#include "wj/utils/WJUtils.h"

namespace {

using ve::AudioEngine;

// Rows for the choice modes the game's own table does not use.
struct ModeSound : ConfigDataTemplate<ModeSound> {
    std::string key;
    // One or more paths joined by ":", which the controller takes apart to choose from.
    std::string files;
    // How the next file is chosen: "Order", "Random" or "NoRepetitionRandom".
    std::string mode;
    // InitData sets only the three strings, so this and the fields below keep their defaults in
    // each row.
    float duration = 0.0f;
    float delay = 0.0f;
    bool loop = false;
    std::string exclusiveKeys;
    float volume = 1.0f;

    // Fills the table with the rows below, or adds nothing when beginLoad() returns false.
    static void InitData() {
        if (!beginLoad()) return;
        auto add = [](const char* key, const char* files, const char* mode) {
            // The row is handed over to addRow and not deleted here.
            auto* row = new ModeSound();
            row->key = key;
            row->files = files;
            row->mode = mode;
            addRow(row);
        };
        // The rows with three files show the order and the spread of the choices; those with one
        // file show the edge case where there is no other file to move on to.
        add("Mode:order", "sound/a.mp3:sound/b.mp3:sound/c.mp3", "Order");
        add("Mode:single", "sound/a.mp3", "Order");
        add("Mode:singleRandom", "sound/b.mp3", "NoRepetitionRandom");
        add("Mode:random", "sound/a.mp3:sound/b.mp3:sound/c.mp3", "Random");
    }
};

// Drives the game's shared controller in frames of 0.05 s. SetUp writes a silent one-second file
// for each path named in the five sound groups, so a sound that has started is over after
// wait(1.2) unless it is looped or its file is replaced by a longer one.
class SoundControllerTest : public vt::EngineTest {
protected:
    void SetUp() override {
        // The backend is picked from the environment, so this comes before any sound is played.
        setenv("VELMORA_AUDIO", "virtual", 1);
        ve::FileUtils::getInstance()->setWritablePath(temp.path());
        ve::FileUtils::getInstance()->addSearchPath(temp.path());
        for (const char* group : {"Common", "BGM", "HomePage", "Main", "Game"}) {
            std::vector<SoundTemplate*> rows = SoundTemplate::Lis(group);
            for (SoundTemplate* row : rows) {
                std::vector<std::string> files;
                // A row can name several files, so the field is split with the controller's own
                // function. A file named by more than one row is simply written again.
                KZAudioControllerT<SoundTemplate>::split(row->files, ":", files);
                for (const std::string& file : files) vt::writeSilence(temp, file, 1.0);
            }
        }
    }
    void TearDown() override { unsetenv("VELMORA_AUDIO"); }

    void wait(double seconds) {
        // Adding 0.5 rounds to the nearest frame. A plain cast cuts off the fraction, so a product
        // just under 24 for 1.2 s would lose a frame.
        for (int i = 0; i < static_cast<int>(seconds * 20 + 0.5); ++i) frame();
    }
    void frame() {
        // The clock goes first, so that the tick run by the main loop sees the time at the end of
        // this frame.
        clock.advanceSeconds(0.05);
        ve::Director::getInstance()->mainLoop(0.05f);
    }

    // The file the key played last, by its effect key.
    std::string lastFile(const std::string& key) { return Common::sound.getFreeConParam(key)->effectKey; }

    // A reference, not a copy: Common::loadCommonEffect works on this same controller, and its
    // preload counts are read through here.
    KZAudioControllerT<SoundTemplate>& sound = Common::sound;
};

TEST_F(SoundControllerTest, TwoFilesWithoutRepetitionAlternate) {
    std::vector<std::string> played;
    for (int i = 0; i < 5; ++i) {
        EXPECT_NE(sound.play("Main:002"), -1) << i;
        played.push_back(lastFile("Main:002"));
        wait(1.2); // it waits for itself: let it finish
    }
    // The first choice is free, as there is no earlier one to avoid; after it, two files can only
    // alternate.
    EXPECT_TRUE(played[0] == "princessNormal001" || played[0] == "princessNormal002") << played[0];
    for (size_t i = 1; i < played.size(); ++i) EXPECT_NE(played[i], played[i - 1]) << i;
}

TEST_F(SoundControllerTest, FourFilesNeverRepeatTheLastOne) {
    std::set<std::string> seen;
    std::string previous;
    for (int i = 0; i < 16; ++i) {
        ASSERT_NE(sound.play("Game:016"), -1) << i;
        std::string file = lastFile("Game:016");
        EXPECT_NE(file, previous) << i;
        seen.insert(file);
        previous = file;
        // The pause outlasts the one-second file, so the previous sound is over before the next
        // start.
        wait(1.2);
    }
    // Three and not four, because random choices may leave one file out even in 16 plays; the firm
    // rule is only that neighbours differ.
    EXPECT_GE(seen.size(), 3u);
}

TEST_F(SoundControllerTest, AnExclusiveKeyStillSoundingRefusesTheStart) {
    EXPECT_NE(sound.play("Game:004_3"), -1); // listed keys never used do not block
    wait(1.2);
    ASSERT_NE(sound.play("Game:016"), -1);
    // Game:016 is still sounding and is on the exclusive lists of both keys, so each start is
    // refused with -1.
    EXPECT_EQ(sound.play("Game:004_3"), -1);
    EXPECT_EQ(sound.play("Game:004_5"), -1);
    EXPECT_FALSE(sound.hasConParam("Game:004_5")); // a refused start changes nothing
    wait(1.2);
    EXPECT_NE(sound.play("Game:004_3"), -1);

    // Game:004_3 is still sounding here and does not stand in the way, so only listed keys block.
    // Game:003 then refuses both itself and Game:013 until it has ended.
    ASSERT_NE(sound.play("Game:003"), -1);
    EXPECT_EQ(sound.play("Game:003"), -1);
    EXPECT_EQ(sound.play("Game:013"), -1);
    wait(1.2);
    EXPECT_NE(sound.play("Game:013"), -1);
}

TEST_F(SoundControllerTest, DelayAndDurationCountOnTheTick) {
    // Ten seconds, so that the end seen below comes from the asked duration of 2 s and not from
    // the file running out.
    vt::writeSilence(temp, "sound/Game_005.mp3", 10.0);
    // Playing and stopping once leaves an old id behind, which shows what a delayed play returns
    // before its own sound exists.
    int earlier = sound.play("Game:005");
    sound.stop("Game:005");
    // The numbers after the key are the duration, 2 s, and the delay, 1.5 s. Nothing sounds yet,
    // so the return value cannot be used to follow the new sound.
    EXPECT_EQ(sound.play("Game:005", 2.0f, 1.5f, false, nullptr, 1.0f), earlier); // delayed: the old id
    EXPECT_EQ(sound.getFreeConParam("Game:005")->state, ConParam::StateWaiting);

    double startedAt = -1, stoppedAt = -1;
    // At most 100 frames, or 5 s, which is ample for 1.5 s of delay and 2 s of sound. If the start
    // or the stop is not seen, its time stays at -1 and the checks below fail.
    for (int i = 1; i <= 100 && stoppedAt < 0; ++i) {
        frame();
        int id = sound.getFreeConParam("Game:005")->soundId;
        // The old id must not count as the start; the new sound is recognised by an id that
        // differs from it.
        bool playing = id != earlier && WJUtils::isEffectPlaying(id);
        if (startedAt < 0 && playing) startedAt = i * 0.05;
        if (startedAt >= 0 && !playing) stoppedAt = i * 0.05;
    }
    // The tick looks at the time once a frame, so the start may come up to two frames late and the
    // stop up to four, but neither may come early. The 1e-6 absorbs rounding in the sums.
    EXPECT_GE(startedAt, 1.5 - 1e-6);
    EXPECT_LE(startedAt, 1.6 + 1e-6);
    EXPECT_GE(stoppedAt - startedAt, 2.0 - 1e-6);
    EXPECT_LE(stoppedAt - startedAt, 2.2 + 1e-6);
    // Running out of duration stops the sound but does not reset the state, which still says that
    // it was started.
    EXPECT_EQ(sound.getFreeConParam("Game:005")->state, ConParam::StateStarted);
}

TEST_F(SoundControllerTest, CancelledDelayedSoundsNeverStart) {
    sound.play("Game:006", 0.0f, 0.5f, false, nullptr, 1.0f);
    // The cancel falls within the 0.5 s delay. The id is still -1 a second later, so no sound was
    // ever made for the key.
    sound.cancelAll();
    wait(1.0);
    EXPECT_EQ(sound.getFreeConParam("Game:006")->soundId, -1);

    // Cancelling is not lasting: the same key can be scheduled again. After 0.7 s the delay is
    // over and the one-second file still has time left, and the duration of 0 does not cut it
    // short.
    sound.play("Game:006", 0.0f, 0.5f, false, nullptr, 1.0f);
    wait(0.7);
    EXPECT_TRUE(WJUtils::isEffectPlaying(sound.getFreeConParam("Game:006")->soundId));
}

TEST_F(SoundControllerTest, StoppingAKeyStopsItsSound) {
    int id = sound.play("Game:005");
    ASSERT_TRUE(WJUtils::isEffectPlaying(id));
    sound.stop("Game:005");
    EXPECT_FALSE(WJUtils::isEffectPlayingOrPaused(id));
    sound.stop("Nope:001"); // never used: ignored
    EXPECT_FALSE(sound.hasConParam("Nope:001"));
}

TEST_F(SoundControllerTest, UnknownKeysDoNothing) {
    // Both forms of play refuse a key without a row by returning -1, and the music call leaves no
    // track running.
    EXPECT_EQ(sound.play("Nope:001"), -1);
    EXPECT_EQ(sound.play("Nope:001", 0, 0, false, nullptr, 1), -1);
    sound.playBackgroundMusic("Nope:001", -1);
    EXPECT_EQ(WJUtils::getBackgroundMusicId(), AudioEngine::kInvalidId);
    EXPECT_EQ(sound.getSoundFilePath("Nope:001", nullptr), "");
    EXPECT_TRUE(sound.isTickScheduled()); // the first play starts the tick all the same
}

TEST_F(SoundControllerTest, BackgroundMusicTakesTheRowsFileAndVolume) {
    // A volume of -1 means the row's own volume, here 1.0; the 0.3 given further down replaces it.
    sound.playBackgroundMusic("BGM:BGM01", -1);
    int music = WJUtils::getBackgroundMusicId();
    ASSERT_NE(music, AudioEngine::kInvalidId);
    EXPECT_EQ(WJUtils::s_currentBGMusic, "sound/BGM_Show1.mp3");
    EXPECT_FLOAT_EQ(WJUtils::getBackgroundMusicVolume(), 1.0f);
    sound.playBackgroundMusic("BGM:BGM01", -1);
    // Asking for the same row again keeps the running track and its id instead of starting over.
    EXPECT_EQ(WJUtils::getBackgroundMusicId(), music);
    sound.playBackgroundMusic("BGM:BGM04", 0.3f);
    EXPECT_EQ(WJUtils::s_currentBGMusic, "sound/BGM04.mp3");
    EXPECT_FLOAT_EQ(AudioEngine::getOutputVolume(WJUtils::getBackgroundMusicId()), 0.3f);
}

TEST_F(SoundControllerTest, CommonKeysArePreloadedAndFilesSharedByCount) {
    Common::loadCommonEffect();
    // The count is per file and goes up for each key that uses it, while the registry of WJUtils
    // holds the file once. Three keys on button.mp3 therefore give a count of 3 but a single entry
    // among the six.
    EXPECT_EQ(sound.getPreloadCount("sound/button.mp3"), 3); // button, button01, background1
    EXPECT_EQ(sound.getPreloadCount("sound/popup.mp3"), 1);
    EXPECT_EQ(WJUtils::s_effectVector.size(), 6u); // each file registered once
    for (const char* key : {"button", "button02", "camera", "close", "popup", "Common_001"})
        EXPECT_GE(WJUtils::getEffectIndexByKey(key), 0) << key;
    EXPECT_TRUE(AudioEngine::isLoaded("sound/camera.mp3"));
    // Loading the common keys again must not count them twice, or the counts would no longer match
    // the keys in use.
    Common::loadCommonEffect();
    EXPECT_EQ(sound.getPreloadCount("sound/button.mp3"), 3); // once per key
}

TEST_F(SoundControllerTest, AfterClearingEveryKeyIsPreloadedAgainOnItsNextPlay) {
    Common::loadCommonEffect();
    sound.play("Game:005");
    EXPECT_EQ(sound.getPreloadCount("sound/Game_005.mp3"), 1);

    // An empty list keeps nothing: the state of the keys, the registered effects, the loaded files
    // and the counts all go.
    sound.clearAllExcept({});
    EXPECT_FALSE(sound.hasConParam("Game:005"));
    EXPECT_FALSE(sound.hasConParam("Common:button"));
    EXPECT_TRUE(WJUtils::s_effectVector.empty());
    EXPECT_FALSE(AudioEngine::isLoaded("sound/Game_005.mp3"));
    EXPECT_EQ(sound.getPreloadCount("sound/button.mp3"), 0);

    Common::loadCommonEffect();
    EXPECT_GE(WJUtils::getEffectIndexByKey("button"), 0);
    // Loading the common keys brings back only those. Game:005 returns when it is next played, and
    // its count is then 1 and not 2, as the old one was dropped.
    EXPECT_EQ(WJUtils::getEffectIndexByKey("Game_005"), -1);
    EXPECT_NE(sound.play("Game:005"), -1);
    EXPECT_EQ(sound.getPreloadCount("sound/Game_005.mp3"), 1);
    EXPECT_TRUE(AudioEngine::isLoaded("sound/Game_005.mp3"));
}

TEST_F(SoundControllerTest, ClearingKeepsTheListedKeysAndTheirFiles) {
    Common::loadCommonEffect();
    sound.play("Main:002");
    // A listed key that was never used is ignored and gets no state of its own.
    sound.clearAllExcept({"Main:002", "Nope:001"});
    EXPECT_TRUE(sound.hasConParam("Main:002"));
    EXPECT_FALSE(sound.hasConParam("Common:button"));
    // Both files of the kept key stay, not just the one that was played, because its next play may
    // choose the other.
    EXPECT_EQ(WJUtils::s_effectKeyVector,
              (std::vector<std::string>{"princessNormal001", "princessNormal002"}));
    EXPECT_EQ(sound.getPreloadCount("sound/princessNormal001.mp3"), 0); // the counts start afresh
}

TEST_F(SoundControllerTest, FileChoiceModes) {
    static KZAudioControllerT<ModeSound> modes;
    std::vector<std::string> order;
    // Seven calls go through three files twice and begin a third round, which shows the wrap back
    // to the first. This only chooses paths; nothing is played and no time has to pass.
    for (int i = 0; i < 7; ++i) order.push_back(modes.getSoundFilePath("Mode:order", nullptr));
    EXPECT_EQ(order, (std::vector<std::string>{"sound/a.mp3", "sound/b.mp3", "sound/c.mp3", "sound/a.mp3",
                                               "sound/b.mp3", "sound/c.mp3", "sound/a.mp3"}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(modes.getSoundFilePath("Mode:single", nullptr), "sound/a.mp3");
        // With one file there is nothing else to change to, so the rule against repeating must
        // give way and return it again.
        EXPECT_EQ(modes.getSoundFilePath("Mode:singleRandom", nullptr), "sound/b.mp3");
    }
    std::set<std::string> random;
    // If the picks are even, the chance that 30 of them miss one of the three files is about 1 in
    // 60,000.
    for (int i = 0; i < 30; ++i) random.insert(modes.getSoundFilePath("Mode:random", nullptr));
    EXPECT_EQ(random.size(), 3u); // may repeat, and reaches every file

    // Clearing forgets the choices: the order starts again from the first file.
    modes.clearAllExcept({});
    // The seventh call above returned a.mp3, so without the clearing b.mp3 would be next.
    EXPECT_EQ(modes.getSoundFilePath("Mode:order", nullptr), "sound/a.mp3");
}

TEST_F(SoundControllerTest, SplitKeepsEmptyPieces) {
    const std::vector<std::pair<const char*, std::vector<std::string>>> cases = {
        {"a:b", {"a", "b"}}, {"", {""}}, {"a::b", {"a", "", "b"}}, {":a:", {"", "a", ""}}, {"abc", {"abc"}},
    };
    for (const auto& c : cases) {
        // The vector starts with an entry to show that split appends its pieces and does not clear
        // what is there.
        std::vector<std::string> out = {"kept"};
        KZAudioControllerT<SoundTemplate>::split(c.first, ":", out);
        std::vector<std::string> expected = {"kept"};
        expected.insert(expected.end(), c.second.begin(), c.second.end());
        // An empty text still yields one empty piece, and a separator at either end yields an
        // empty piece there, so there is always one piece more than there are separators.
        EXPECT_EQ(out, expected) << c.first;
    }
    std::vector<std::string> out;
    // The separator may be longer than one character and is matched as a whole: two of them in
    // a--b-- give three pieces, the last one empty.
    KZAudioControllerT<SoundTemplate>::split("a--b--", "--", out);
    EXPECT_EQ(out, (std::vector<std::string>{"a", "b", ""}));
}

} // namespace
