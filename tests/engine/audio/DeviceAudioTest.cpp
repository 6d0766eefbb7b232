// One pass over the device backend through SDL's dummy audio driver, which consumes sound
// at the real rate without any hardware: playing, pausing, volumes, a stop that reports
// nothing, and an end reported on the audio thread that reaches the main thread's update.
#include <SDL.h>

#include <cstdlib>
#include <string>

#include "ToneFiles.h"
#include "engine/audio/AudioEngine.h"
#include "support/TestSupport.h"

namespace {

using ve::AudioEngine;

class DeviceAudioTest : public vt::EngineTest {
protected:
    DeviceAudioTest() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("VELMORA_AUDIO", "device", 1);
    }
    ~DeviceAudioTest() override {
        AudioEngine::end();
        unsetenv("VELMORA_AUDIO");
        unsetenv("SDL_AUDIODRIVER");
    }
};

TEST_F(DeviceAudioTest, PlaysThroughTheMixerAndReportsTheEndOnTheMainThread) {
    const std::string loop = vt::writeTone(temp.file("loop.wav"), vt::ToneFormat::Wav, 0.2);
    const std::string blip = vt::writeTone(temp.file("blip.mp3"), vt::ToneFormat::Mp3, 0.05);
    ASSERT_TRUE(AudioEngine::preload(loop));
    if (AudioEngine::getBackendName() != "device") GTEST_SKIP() << "SDL's dummy audio driver did not open";
    EXPECT_NEAR(AudioEngine::getDuration(loop), 0.2, 0.005);
    EXPECT_EQ(AudioEngine::play(temp.write("noise.mp3", std::string(3000, '\x5a'))), AudioEngine::kInvalidId);
    EXPECT_TRUE(logs.contains("AudioEngine: play: cannot decode sound file"));

    AudioEngine::setMasterVolume(0.5f);
    const int looping = AudioEngine::play(loop, true, 1.0f);
    const int music = AudioEngine::play(loop, true, 1.0f, true);
    ASSERT_NE(looping, AudioEngine::kInvalidId);
    EXPECT_NEAR(AudioEngine::getOutputVolume(looping), 0.5f, 1.0f / 128);
    EXPECT_FLOAT_EQ(AudioEngine::getOutputVolume(music), 1.0f);
    AudioEngine::pause(looping);
    EXPECT_EQ(AudioEngine::getState(looping), AudioEngine::StatePaused);
    AudioEngine::resume(looping);
    EXPECT_EQ(AudioEngine::getState(looping), AudioEngine::StatePlaying);

    int stoppedEnds = 0;
    AudioEngine::setFinishCallback(looping, [&](int, const std::string&) { ++stoppedEnds; });
    AudioEngine::stop(looping);
    AudioEngine::stop(music);
    EXPECT_EQ(AudioEngine::getState(looping), AudioEngine::StateUnknown);

    // More sounds at once than the mixer starts with: channels are added as needed.
    for (int i = 0; i < 20; ++i) ASSERT_NE(AudioEngine::play(loop, true), AudioEngine::kInvalidId);

    int ended = -1;
    std::string endedFile;
    const int id = AudioEngine::play(blip);
    ASSERT_NE(id, AudioEngine::kInvalidId);
    AudioEngine::setFinishCallback(id, [&](int done, const std::string& file) {
        ended = done;
        endedFile = file;
    });
    // The device plays on the wall; wait for its end with a generous bound, not a timing.
    const Uint32 deadline = SDL_GetTicks() + 10'000;
    while (ended < 0 && SDL_GetTicks() < deadline) {
        AudioEngine::update();
        SDL_Delay(5);
    }
    EXPECT_EQ(ended, id);
    EXPECT_EQ(endedFile, blip);
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::StateUnknown);
    EXPECT_EQ(stoppedEnds, 0);
    AudioEngine::stopAll();
    AudioEngine::update();
    EXPECT_EQ(stoppedEnds, 0);
}

} // namespace
