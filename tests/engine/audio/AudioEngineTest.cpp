// The audio engine on the virtual backend: every sound lasts the decoded length of its file
// on the manual clock, so states and ends are checked to the frame.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ToneFiles.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/ProcessReset.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/Director.h"
#include "support/TestSupport.h"

namespace {

using ve::AudioEngine;

// What one finish callback was given, kept so a test can check it after its frames have run.
struct Finished {
    int id;
    std::string file;
};

// Sets the environment variable in the constructor because the engine reads it when it first needs
// a backend, which happens inside the test body. The virtual backend then measures every sound
// against the manual clock.
class AudioEngineTest : public vt::EngineTest {
protected:
    AudioEngineTest() { setenv("VELMORA_AUDIO", "virtual", 1); }
    // Environment variables belong to the whole process, so a value left behind would reach the
    // tests that run later.
    ~AudioEngineTest() override { unsetenv("VELMORA_AUDIO"); }

    // The extension is added here, so `name` comes without one. It may hold a folder, as in
    // "sound/click", because writeTone creates the parent directories. An empty result means that
    // the file could not be opened for writing.
    std::string tone(const std::string& name, double seconds, vt::ToneFormat format = vt::ToneFormat::Wav) {
        return vt::writeTone(temp.file(name + vt::toneExtension(format)), format, seconds);
    }

    // Records the finish callback of `id`.
    void watch(int id) {
        AudioEngine::setFinishCallback(id, [this](int done, const std::string& file) {
            finished.push_back({done, file});
        });
    }

    // Runs frames of 1/60 s the way the frame loop does: time moves, then the update.
    void frames(int count) {
        // Time has to move before the update: a sound whose end falls inside this frame is then
        // reported by this frame's update and not by the next one.
        for (int i = 0; i < count; ++i) {
            clock.advanceSeconds(1.0 / 60.0);
            AudioEngine::update();
        }
    }

    std::vector<Finished> finished;
};

// WithParamInterface adds GetParam() to the common fixture, so the one test body runs once for
// each file format.
class AudioFormats : public AudioEngineTest, public ::testing::WithParamInterface<vt::ToneFormat> {};

// Counts frames up to the exact end. Half a second is 30 frames, split here into 12 before the
// pause, then 17 and 1 after it, so time counted during the pause would end the sound too early.
TEST_P(AudioFormats, SoundLastsItsDecodedDurationThroughPauseAndResume) {
    const std::string file = tone("half", 0.5, GetParam());
    ASSERT_FALSE(file.empty());
    // At the default 8000 Hz, 0.5 s is 4000 samples. The comparison is exact for all three
    // formats, so padding that a codec adds must not count towards the duration.
    EXPECT_DOUBLE_EQ(AudioEngine::getDuration(file), 0.5);

    const int id = AudioEngine::play(file);
    ASSERT_NE(id, AudioEngine::kInvalidId);
    EXPECT_EQ(AudioEngine::getBackendName(), "virtual");
    watch(id);
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::StatePlaying);

    frames(12); // 0.2 s played
    AudioEngine::pause(id);
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::StatePaused);
    clock.advanceSeconds(30.0); // a paused sound does not use up its time
    AudioEngine::update();
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::StatePaused);
    AudioEngine::resume(id);
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::StatePlaying);

    frames(17); // 0.2 + 0.2833 s: still 1/60 s to go
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::StatePlaying);
    EXPECT_TRUE(finished.empty());
    // The 30th frame played: 12 + 17 + 1 = 30, which is 0.5 s. The same update drops the sound, so
    // its id becomes unknown, and runs the callback.
    frames(1);
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::StateUnknown);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].id, id);
    EXPECT_EQ(finished[0].file, file);
}

// The lambda builds the test name suffix. GoogleTest allows only letters, digits and underscores
// there, so + 1 skips the dot: ".wav" becomes "wav".
INSTANTIATE_TEST_SUITE_P(Files, AudioFormats,
                         ::testing::Values(vt::ToneFormat::Wav, vt::ToneFormat::Ogg, vt::ToneFormat::Mp3),
                         [](const auto& info) { return std::string(vt::toneExtension(info.param) + 1); });

// Plays one file three times at once, which also shows that sounds sharing a file have separate
// ids, states and callbacks.
TEST_F(AudioEngineTest, FinishCallbackRunsOnceAndNeverAfterStop) {
    const std::string file = tone("short", 0.25);
    const int ends = AudioEngine::play(file);
    const int stopped = AudioEngine::play(file);
    const int looping = AudioEngine::play(file, true);
    for (int id : {ends, stopped, looping}) watch(id);

    // Six frames are 0.1 s of the 0.25 s, so the stop below hits a sound that is still playing.
    frames(6);
    AudioEngine::stop(stopped);
    EXPECT_EQ(AudioEngine::getState(stopped), AudioEngine::StateUnknown);

    // The end is noticed at once, but reported by the update of the frame only.
    clock.advanceSeconds(10.0);
    EXPECT_EQ(AudioEngine::getState(ends), AudioEngine::StateUnknown);
    EXPECT_TRUE(finished.empty());
    AudioEngine::update();
    frames(600); // ten more seconds of frames: a loop never ends
    // The single entry proves two things: the stopped sound never reported, and the 600 later
    // updates did not report the ended one again.
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].id, ends);
    EXPECT_EQ(AudioEngine::getState(looping), AudioEngine::StatePlaying);

    AudioEngine::stop(looping);
    // A full second of frames gives a late callback of the stopped loop time to show up; the count
    // must stay at one.
    frames(60);
    EXPECT_EQ(finished.size(), 1u);
}

// The callback calls play and setFinishCallback while update is still reporting ends, so the
// engine has to accept new sounds and callbacks in the middle of that work.
TEST_F(AudioEngineTest, CallbackMayStartTheNextSound) {
    const std::string file = tone("step", 0.1);
    int second = AudioEngine::kInvalidId;
    const int first = AudioEngine::play(file);
    // Captures the local `second` by reference, which holds because the callback runs inside the
    // frames() call below, while the test body is still active.
    AudioEngine::setFinishCallback(first, [&](int, const std::string& name) {
        second = AudioEngine::play(name);
        watch(second);
    });
    // 0.1 s is six frames, so the first sound ends in the sixth update and the second starts there
    // with its whole length ahead of it. The next six frames therefore end the second one.
    frames(6);
    ASSERT_NE(second, AudioEngine::kInvalidId);
    EXPECT_GT(second, first);
    EXPECT_EQ(AudioEngine::getState(second), AudioEngine::StatePlaying);
    frames(6);
    // Only the second sound was passed to watch(); the first has its own callback, which records
    // nothing, so one entry is expected and not two.
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].id, second);
}

// Never calls AudioEngine::update itself, so the report can only come out of the director's main
// loop.
TEST_F(AudioEngineTest, TheFrameLoopReportsEndsInTheFrameTheyHappen) {
    const std::string file = tone("frame", 0.5);
    const int id = AudioEngine::play(file);
    watch(id);
    ve::Director* director = ve::Director::getInstance();
    int frame = 0;
    // The limit of 120 frames, four times the expected 30, turns a missing report into a failed
    // check instead of an endless loop.
    while (finished.empty() && frame < 120) {
        clock.advanceSeconds(1.0 / 60.0);
        director->mainLoop(1.0f / 60.0f);
        ++frame;
    }
    EXPECT_EQ(frame, 30);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].id, id);
}

// Follows three values: a sound's own volume, the master factor, and the output volume, which is
// their product unless the sound was started with the ignore flag.
TEST_F(AudioEngineTest, MasterFactorScalesSoundsWithoutTheIgnoreFlag) {
    const std::string file = tone("bed", 1.0);
    AudioEngine::setMasterVolume(0.5f);
    // Output is 0.8 * 0.5 = 0.4, while getVolume still gives the 0.8 asked for. The music below
    // passes true as its last argument and stays at 0.6.
    const int effect = AudioEngine::play(file, true, 0.8f);
    const int music = AudioEngine::play(file, true, 0.6f, true);
    EXPECT_FLOAT_EQ(AudioEngine::getOutputVolume(effect), 0.4f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(effect), 0.8f);
    EXPECT_FLOAT_EQ(AudioEngine::getOutputVolume(music), 0.6f);

    // Setting the factor alone changes nothing that is playing, only what comes next.
    AudioEngine::setMasterVolume(0.0f);
    EXPECT_FLOAT_EQ(AudioEngine::getOutputVolume(effect), 0.4f);
    const int muted = AudioEngine::play(file, true, 1.0f);
    EXPECT_FLOAT_EQ(AudioEngine::getOutputVolume(muted), 0.0f);

    // Applied at once to every sound but the music.
    AudioEngine::applyMasterVolume(0.0f, music);
    EXPECT_FLOAT_EQ(AudioEngine::getOutputVolume(effect), 0.0f);
    EXPECT_FLOAT_EQ(AudioEngine::getOutputVolume(music), 0.6f);
    // The flag is given again with the new volume, so the music stays outside the factor of 0 and
    // comes out at 0.3.
    AudioEngine::setVolume(music, 0.3f, true);
    EXPECT_FLOAT_EQ(AudioEngine::getOutputVolume(music), 0.3f);
    // The new volume is remembered although nothing can be heard: 1.0 * 0 = 0. That remembered 1.0
    // is what comes back when the factor is applied as 1 further down.
    AudioEngine::setVolume(effect, 1.0f);
    EXPECT_FLOAT_EQ(AudioEngine::getOutputVolume(effect), 0.0f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(effect), 1.0f);

    // Applied to all (no exception): each sound at its own volume times the factor.
    AudioEngine::applyMasterVolume(1.0f);
    EXPECT_FLOAT_EQ(AudioEngine::getMasterVolume(), 1.0f);
    EXPECT_FLOAT_EQ(AudioEngine::getOutputVolume(effect), 1.0f);
    EXPECT_FLOAT_EQ(AudioEngine::getOutputVolume(muted), 1.0f);
    EXPECT_FLOAT_EQ(AudioEngine::getOutputVolume(music), 0.3f);

    // Out-of-range volumes are clamped, never passed on.
    AudioEngine::setVolume(effect, 7.0f);
    EXPECT_FLOAT_EQ(AudioEngine::getOutputVolume(effect), 1.0f);
    AudioEngine::setVolume(effect, -2.0f);
    EXPECT_FLOAT_EQ(AudioEngine::getOutputVolume(effect), 0.0f);
}

// The expected lists use the plain state numbers: 1 is playing, 2 is paused and -1 is unknown,
// which a stopped sound becomes. The clock stands still here, so no sound changes state by ending.
TEST_F(AudioEngineTest, AllExceptFormsSpareTheListedIds) {
    const std::string file = tone("many", 2.0);
    std::vector<int> ids;
    for (int i = 0; i < 4; ++i) ids.push_back(AudioEngine::play(file));
    // Asks the engine anew on each call, in the order of `ids`, so one comparison covers all four
    // sounds.
    const auto states = [&] {
        std::vector<int> now;
        for (int id : ids) now.push_back(AudioEngine::getState(id));
        return now;
    };

    AudioEngine::pauseAllExcept({ids[1]});
    EXPECT_EQ(states(), (std::vector<int>{2, 1, 2, 2}));
    // Sound 0 resumes, sound 1 was playing already, and the two listed ones stay paused.
    AudioEngine::resumeAllExcept({ids[2], ids[3]});
    EXPECT_EQ(states(), (std::vector<int>{1, 1, 2, 2}));
    AudioEngine::stopAllExcept({ids[0], ids[2]});
    EXPECT_EQ(states(), (std::vector<int>{1, -1, 2, -1}));
    AudioEngine::pauseAll();
    EXPECT_EQ(states(), (std::vector<int>{2, -1, 2, -1}));
    // Resuming all brings back only the paused sounds; the stopped ones keep -1 because their ids
    // are gone for good.
    AudioEngine::resumeAll();
    EXPECT_EQ(states(), (std::vector<int>{1, -1, 1, -1}));
    AudioEngine::stopAll();
    EXPECT_EQ(states(), (std::vector<int>{-1, -1, -1, -1}));
}

// Uses the relative name throughout, so the file has to be found through the added search path and
// the loaded entry has to be found again under that same name.
TEST_F(AudioEngineTest, PreloadAndUnloadThroughTheSearchPaths) {
    tone("sound/click", 0.3);
    ve::FileUtils::getInstance()->addSearchPath(temp.path());
    const std::string name = "sound/click.wav";

    EXPECT_FALSE(AudioEngine::isLoaded(name));
    EXPECT_TRUE(AudioEngine::preload(name));
    EXPECT_TRUE(AudioEngine::isLoaded(name));
    const int id = AudioEngine::play(name);
    watch(id);

    // Unloading stops the file's sounds, without reporting them as finished.
    AudioEngine::unload(name);
    EXPECT_FALSE(AudioEngine::isLoaded(name));
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::StateUnknown);
    // One second of frames is well past the 0.3 s length, so an end that was still pending would
    // have been reported by now.
    frames(60);
    EXPECT_TRUE(finished.empty());

    // A file unloaded while gone from the disk is still forgotten.
    const int again = AudioEngine::play(name);
    EXPECT_GT(again, id);
    // With the file gone, the name can no longer be resolved on disk, so unloading has to work
    // from what the engine itself remembers.
    std::remove(temp.file(name).c_str());
    AudioEngine::unloadAll();
    EXPECT_EQ(AudioEngine::getState(again), AudioEngine::StateUnknown);
    // The file is written again so that the check below cannot pass merely because the file is
    // missing.
    tone("sound/click", 0.3);
    EXPECT_FALSE(AudioEngine::isLoaded(name));
}

TEST_F(AudioEngineTest, MissingOrUndecodableFilesGiveTheInvalidId) {
    const std::string good = tone("good", 1.0);
    const int playing = AudioEngine::play(good);
    // Real MP3 data, of which the case list keeps only the first 100 bytes: a file that starts
    // like an MP3 but has too little to decode.
    const std::string mp3 = vt::readFile(tone("cut", 1.0, vt::ToneFormat::Mp3));
    struct Case {
        std::string file;
        const char* logged;
    } cases[] = {
        {temp.file("absent.mp3"), "play: sound file not found"},
        {"sound/nowhere.wav", "play: sound file not found"},
        {temp.write("noise.mp3", std::string(3000, '\x5a')), "play: cannot decode sound file"},
        {temp.write("empty.wav", ""), "play: cannot decode sound file"},
        {temp.write("truncated.mp3", mp3.substr(0, 100)), "play: cannot decode sound file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Cleared for every case, and counted right after play, so lines from earlier cases or
        // from the calls further down are not included.
        logs.clear();
        EXPECT_EQ(AudioEngine::play(c.file), AudioEngine::kInvalidId);
        EXPECT_EQ(logs.count(std::string("AudioEngine: ") + c.logged), 1u);
        EXPECT_FALSE(AudioEngine::preload(c.file));
        EXPECT_DOUBLE_EQ(AudioEngine::getDuration(c.file), -1.0);
        EXPECT_FALSE(AudioEngine::isLoaded(c.file));
    }
    EXPECT_EQ(AudioEngine::getState(playing), AudioEngine::StatePlaying);
    // The next id follows directly on the first one, so the five failed plays did not use up any
    // ids.
    EXPECT_EQ(AudioEngine::play(good), playing + 1);
}

// Decoders play an MP3 whose end was cut off up to its last whole frame without a word; the
// engine says so, once, and plays what is there. A whole file says nothing.
TEST_F(AudioEngineTest, AnMp3CutOffInAFramePlaysWithALogLine) {
    const std::string whole = tone("whole", 1.0, vt::ToneFormat::Mp3);
    const std::string bytes = vt::readFile(whole);
    // Makes sure that the file is long enough for the cuts below to fall inside its audio data.
    ASSERT_GT(bytes.size(), 1000u);
    logs.clear();
    EXPECT_NE(AudioEngine::play(whole), AudioEngine::kInvalidId);
    EXPECT_FALSE(logs.contains("cut short"));
    // One cut lands near the middle and the other drops just the last byte, the smallest damage
    // that must still be noticed.
    for (size_t keep : {bytes.size() / 2 + 7, bytes.size() - 1}) {
        SCOPED_TRACE(keep);
        // The length is part of the name, so each cut is a new path to the engine and cannot be
        // answered from the other one's loaded data.
        const std::string cut = temp.write("cut" + std::to_string(keep) + ".mp3", bytes.substr(0, keep));
        logs.clear();
        EXPECT_NE(AudioEngine::play(cut), AudioEngine::kInvalidId);
        EXPECT_NE(AudioEngine::play(cut), AudioEngine::kInvalidId);
        // Two plays but one line: the warning belongs to loading the file and is not repeated for
        // each sound.
        EXPECT_EQ(logs.count("play: sound file " + cut + " is cut short"), 1u);
    }
}

TEST_F(AudioEngineTest, CallsOnUnknownIdsAreIgnored) {
    for (int id : {AudioEngine::kInvalidId, 12345}) {
        AudioEngine::stop(id);
        AudioEngine::pause(id);
        AudioEngine::resume(id);
        AudioEngine::setVolume(id, 0.5f);
        // The callback must be dropped, not kept for later: FAIL() would fail the test if the
        // update at the end ran it.
        AudioEngine::setFinishCallback(id, [](int, const std::string&) { FAIL(); });
        EXPECT_EQ(AudioEngine::getState(id), AudioEngine::StateUnknown);
        EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.0f);
    }
    // None of this needed a backend.
    EXPECT_EQ(AudioEngine::getBackendName(), "");
    AudioEngine::update();
}

// A reset drops the backend and its sounds but must not restart the numbering; otherwise an old id
// still held somewhere would control a new sound.
TEST_F(AudioEngineTest, IdsAreNeverReusedAcrossResets) {
    const std::string file = tone("id", 0.1);
    const int first = AudioEngine::play(file);
    ve::resetProcessState();
    EXPECT_EQ(AudioEngine::getBackendName(), "");
    EXPECT_EQ(AudioEngine::getState(first), AudioEngine::StateUnknown);
    EXPECT_GT(AudioEngine::play(file), first);
}

TEST_F(AudioEngineTest, ManualClockChoosesTheVirtualBackend) {
    const std::string file = tone("pick", 0.1);
    struct Case {
        const char* env;
        bool logs;
    } cases[] = {{nullptr, false}, {"virtual", false}, {"loud", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.env ? c.env : "(unset)");
        // Ends the engine so that the next play chooses its backend again from the variable set
        // below.
        AudioEngine::end();
        logs.clear();
        if (c.env)
            setenv("VELMORA_AUDIO", c.env, 1);
        else
            unsetenv("VELMORA_AUDIO");
        ASSERT_NE(AudioEngine::play(file), AudioEngine::kInvalidId);
        EXPECT_EQ(AudioEngine::getBackendName(), "virtual");
        // An unknown value still falls back to the virtual backend, and only that case is expected
        // to leave a log line naming it.
        EXPECT_EQ(logs.contains("VELMORA_AUDIO=loud"), c.logs);
    }
}

} // namespace
