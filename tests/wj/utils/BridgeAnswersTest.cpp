// The host's answers to the bridge: delivery to the one callback slot a tick later, the slot
// being replaced and emptied, and the answers the bridge handles itself (memory pressure,
// host events, the app stopping, more-games and offer-wall events, host views over the sound).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/HostChannel.h"
#include "engine/host/ScriptedHost.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/platform/Director.h"
#include "engine/renderer/Texture.h"
#include "engine/renderer/TextureCache.h"
#include "support/TestSupport.h"
#include "wj/utils/WJUtils.h"

namespace {

using Answer = std::pair<int, std::string>;

// `seconds` of silence as a 8 kHz mono 16-bit WAV file.
std::string writeWav(const vt::TempDir& temp, const std::string& name, double seconds) {
    // Writes the low byte first, as the numeric fields of a WAV header need: le(8000, 4) gives the
    // bytes 40 1F 00 00 in hex, since 8000 is 0x1F40.
    auto le = [](uint32_t value, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
        return out;
    };
    const uint32_t rate = 8000;
    // The sample count is truncated before it is doubled, so the data is a whole number of 2-byte
    // samples: 30 s gives 240000 samples and 480000 bytes.
    const uint32_t dataBytes = static_cast<uint32_t>(seconds * rate) * 2;
    // The RIFF size leaves out the first 8 bytes of the file: 4 for "WAVE", 24 for the format
    // chunk and 8 for the data header make the 36 added to the samples. The byte rate is 8000 * 2
    // = 16000.
    std::string wav = "RIFF" + le(36 + dataBytes, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) +
                      le(rate, 4) + le(rate * 2, 4) + le(2, 2) + le(16, 2) + "data" + le(dataBytes, 4) +
                      std::string(dataBytes, '\0');
    return temp.write(name, wav);
}

// Puts the scripted host behind the bridge, so a test plays the host itself: it makes a request
// through WJUtils, calls deliverAnswer(result, data, action) and steps time with frame(). The
// action number decides whether an answer goes to the callback slot or is handled by the bridge.
class BridgeAnswersTest : public vt::EngineTest {
protected:
    void SetUp() override {
        // The environment belongs to the whole process, so TearDown removes the variable again, or
        // later tests in the same binary would inherit it.
        setenv("VELMORA_AUDIO", "virtual", 1);
        ve::FileUtils::getInstance()->setWritablePath(temp.path());
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with host
        // still null.
        ASSERT_TRUE(ve::HostChannel::select("scripted"));
        host = ve::ScriptedHost::getInstance();
        WJUtils::listenToHost();
    }
    void TearDown() override { unsetenv("VELMORA_AUDIO"); }

    // Moves the test clock and the main loop by the same 0.05 s, so a delay of a tenth of a second
    // is still open after one frame and over after three.
    void frame() {
        clock.advanceSeconds(0.05);
        ve::Director::getInstance()->mainLoop(0.05f);
    }

    // The callback holds a reference to the vector, which must therefore outlive its registration.
    // The text is copied into a std::string because the bridge drops its data pointer after
    // delivery; data must not be null here.
    WJUtils::ActionCallback recorder(std::vector<Answer>& into) {
        return [&into](int result, const char* data) { into.emplace_back(result, data); };
    }

    // Payloads of a custom event, read as text.
    std::vector<std::string>& listenText(const std::string& name) {
        // The payload is read as a zero-terminated string and copied during the dispatch.
        // Listeners for different names share one events vector, so a test that reuses it has to
        // clear it.
        ve::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            name,
            [this](ve::EventCustom* e) { events.push_back(static_cast<const char*>(e->getUserData())); });
        return events;
    }

    ve::ScriptedHost* host = nullptr;
    std::vector<std::string> events;
};

// Follows one answer through the bridge's static fields: deliverAnswer fills s_callbackResult and
// s_callbackData at once, the next tick calls the callback, and the data pointer is null
// afterwards.
TEST_F(BridgeAnswersTest, AnAnswerReachesTheCallbackOneTickLater) {
    std::vector<Answer> answers;
    WJUtils::showMessageYesNo(nullptr, "Leave?", 5, recorder(answers));
    // The 3 is the action number of the yes/no request, and 1 and "yes" are what the callback
    // gets. The 5 given with the request plays no part in the delivery.
    host->deliverAnswer(1, "yes", 3);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(WJUtils::s_callbackResult, 1);
    ASSERT_NE(WJUtils::s_callbackData, nullptr);
    EXPECT_STREQ(WJUtils::s_callbackData, "yes");

    frame();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], Answer(1, "yes"));
    EXPECT_EQ(WJUtils::s_callbackData, nullptr);
    // A second tick without a new answer shows that the first one is not delivered twice.
    frame();
    EXPECT_EQ(answers.size(), 1u);

    // The callback stays registered for later answers.
    host->deliverAnswer(2, "no", 3);
    frame();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1], Answer(2, "no"));
}

TEST_F(BridgeAnswersTest, AnAnswerGivenInsideTheRequestWaitsForTheNextTick) {
    std::vector<Answer> answers;
    // Makes the scripted host answer action 27 from inside the request, before showMessage3Button
    // returns. The callback has to be in its slot by then, yet must not run until the tick.
    host->setAnswerOnRequest(27, 2, "2");
    WJUtils::showMessage3Button(nullptr, "Reset?", "Yes", "No", nullptr, 5656, recorder(answers));
    EXPECT_TRUE(answers.empty());
    frame();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], Answer(2, "2"));
}

// There is a single slot for the whole bridge, not one per action: the camera request takes it
// over from the yes/no request, whose callback then gets nothing.
TEST_F(BridgeAnswersTest, EachRequestWithACallbackReplacesTheSlot) {
    std::vector<Answer> first, second;
    WJUtils::showMessageYesNo("One?", 1, recorder(first));
    WJUtils::showARCamera(9, "", false, false, false, false, recorder(second), false, nullptr);
    EXPECT_EQ(WJUtils::getLastActionCallbackType(), 30);
    host->deliverAnswer(0, "/photo.png", 30);
    frame();
    EXPECT_TRUE(first.empty());
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0], Answer(0, "/photo.png"));

    // A plain message empties the slot; so does clearing it.
    WJUtils::showMessage("Saved");
    // The last type follows a request without a callback too: 7 is the action of a plain message.
    // The answer sent for it reaches neither recorder.
    EXPECT_EQ(WJUtils::getLastActionCallbackType(), 7);
    host->deliverAnswer(1, "1", 7);
    frame();
    WJUtils::showMessageYesNo("Two?", 2, recorder(first));
    // The slot is emptied between request and answer, so an answer that is already on its way
    // finds no callback. Because `first` is registered twice and still ends empty, it covers both
    // ways of losing the slot.
    WJUtils::clearActionCallback();
    host->deliverAnswer(1, "1", 3);
    frame();
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second.size(), 1u);
}

// Both answers come before the tick although s_callbackData holds only one pointer, so the second
// must not overwrite the text that the first callback is still to get.
TEST_F(BridgeAnswersTest, AnswersOfOneTickAllArriveInOrder) {
    std::vector<Answer> answers;
    WJUtils::showMessageYesNo("Leave?", 1, recorder(answers));
    host->deliverAnswer(1, "first", 3);
    host->deliverAnswer(2, "second", 3);
    frame();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0], Answer(1, "first"));
    EXPECT_EQ(answers[1], Answer(2, "second"));
}

// A host answering from a thread of its own: the answers are posted to the main thread and
// reach the callback there, in order (run this one under the thread sanitizer too).
TEST_F(BridgeAnswersTest, AnswersFromTheHostsThreadReachTheCallbackOnTheMainThread) {
    std::vector<Answer> answers;
    std::vector<std::thread::id> threads;
    // Notes the thread next to the answer, so the test can tell where the callback ran and not
    // just that it ran.
    WJUtils::showMessageYesNo("Leave?", 1, [&](int result, const char* data) {
        answers.emplace_back(result, data);
        threads.push_back(std::this_thread::get_id());
    });
    std::thread worker([this] {
        host->deliverAnswer(1, "first", 3);
        host->deliverAnswer(2, "second", 3);
    });
    // Joining first means that both answers have been handed over before the main thread looks,
    // which makes the check below independent of thread timing.
    worker.join();
    EXPECT_EQ(WJUtils::s_callbackData, nullptr); // nothing handled on the host's thread
    // Posting to the main thread may cost a tick on top of the usual one, so up to three are
    // allowed. The bound makes a lost answer fail the comparison below instead of looping forever.
    for (int i = 0; i < 3 && answers.size() < 2; ++i) frame();
    EXPECT_EQ(answers, (std::vector<Answer>{{1, "first"}, {2, "second"}}));
    EXPECT_EQ(threads, std::vector<std::thread::id>(2, std::this_thread::get_id()));
}

TEST_F(BridgeAnswersTest, ACallbackMayAskAgain) {
    std::vector<Answer> answers;
    host->setAnswerOnRequest(3, 1, "1");
    int asked = 0;
    // Declared as a std::function with its type written out because the lambda refers to itself by
    // name, which auto would not allow. It is captured by reference and so has to live until the
    // last answer.
    std::function<void(int, const char*)> askAgain = [&](int result, const char* data) {
        answers.emplace_back(result, data);
        // The callback fills the slot again while it is being called from it. The counter goes 1,
        // 2, 3 and the third answer asks no more, so the five ticks below leave two in which
        // nothing may arrive.
        if (++asked < 3) WJUtils::showMessageYesNo("Again?", asked, askAgain);
    };
    WJUtils::showMessageYesNo("Again?", 0, askAgain);
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(answers.size(), 3u); // one answer per tick, each to the callback asking then
}

// Without a callback the tick does not clear the data pointer, unlike after a delivery: the text
// stays readable until another answer replaces it.
TEST_F(BridgeAnswersTest, AnAnswerWithoutCallbackIsDropped) {
    host->deliverAnswer(4, "kept", 3);
    EXPECT_STREQ(WJUtils::s_callbackData, "kept"); // until the next answer
    frame();
    EXPECT_STREQ(WJUtils::s_callbackData, "kept");
    host->deliverAnswer(5, "next", 3);
    EXPECT_STREQ(WJUtils::s_callbackData, "next");
}

TEST_F(BridgeAnswersTest, MemoryPressureDropsUnusedTextures) {
    std::vector<Answer> answers;
    WJUtils::showMessageYesNo("Leave?", 1, recorder(answers));
    const uint8_t pixel[4] = {255, 0, 0, 255};
    ve::Image* image = ve::Image::create();
    ASSERT_TRUE(image->initWithRawData(pixel, 1, 1));
    ve::TextureCache* cache = ve::TextureCache::getInstance();
    cache->addImage(image, "unused");
    ve::Texture* held = cache->addImage(image, "held");
    // The extra reference marks this texture as in use; "unused" is left with no such reference,
    // and that difference decides which one the purge drops.
    held->retain();
    frame();

    // Action 0 with result 15 is the memory warning. It works inside deliverAnswer, before any
    // tick, and leaves the registered callback alone.
    host->deliverAnswer(15, "", 0);
    EXPECT_EQ(cache->getTextureForKey("unused"), nullptr);
    EXPECT_EQ(cache->getTextureForKey("held"), held);
    frame();
    EXPECT_TRUE(answers.empty()); // nothing else happens
    // Balances the retain above. The checks in between are EXPECTs, which do not leave the test
    // early, so the release is reached even when one fails.
    held->release();
}

// Action 56 splits its text at the first comma: "rewarded,30,gold" becomes the event "rewarded"
// with the payload "30,gold", later commas included. The listener has run when deliverAnswer
// returns.
TEST_F(BridgeAnswersTest, HostEventsAreDispatchedAtOnce) {
    std::vector<Answer> answers;
    WJUtils::showMessageYesNo("Leave?", 1, recorder(answers));
    listenText("rewarded");
    host->deliverAnswer(0, "rewarded,30,gold", 56);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], "30,gold");
    // An empty name before the comma, or a text with no comma, brings the listener nothing.
    host->deliverAnswer(0, ",30", 56);
    host->deliverAnswer(0, "rewarded", 56);
    frame();
    EXPECT_EQ(events.size(), 1u);
    EXPECT_TRUE(answers.empty());
}

TEST_F(BridgeAnswersTest, AnswerSixteenEndsTheApp) {
    std::vector<Answer> answers;
    WJUtils::showMessageYesNo("Leave?", 1, recorder(answers));
    // The action number 16 decides here, not the result: the answer is not stored for the
    // callback, and the director reports its end after the next tick.
    host->deliverAnswer(1, "1", 16);
    EXPECT_EQ(WJUtils::s_callbackData, nullptr);
    frame();
    EXPECT_TRUE(ve::Director::getInstance()->isEnded());
    EXPECT_TRUE(answers.empty());
}

TEST_F(BridgeAnswersTest, LeavingThroughTheDesktopHostEndsTheApp) {
    ve::DesktopHost::getInstance()->setOutputFolder(temp.path());
    // SetUp called listenToHost while the scripted host was selected, so this test also relies on
    // the bridge hearing a host that is selected later.
    ASSERT_TRUE(ve::HostChannel::select("desktop"));
    WJUtils::callaction_void(16, ""); // the back key: the host asks, "Leave" answers 16
    frame();
    EXPECT_TRUE(ve::Director::getInstance()->isEnded());
}

TEST_F(BridgeAnswersTest, MoreGamesEventsFollowAfterATenthOfASecond) {
    std::vector<Answer> answers;
    WJUtils::showMessageYesNo("Leave?", 1, recorder(answers));
    listenText("kzMoreGameEvent");
    const std::vector<std::pair<int, const char*>> cases = {{68, "show"}, {69, "close"}, {70, "selected"}};
    for (const auto& c : cases) {
        // Emptied for each case, so the count of one below belongs to the current action alone.
        events.clear();
        host->deliverAnswer(0, "", c.first);
        frame();
        EXPECT_TRUE(events.empty()) << c.first;
        // Three frames make 0.15 s, clear of the 0.1 s limit, so rounding in the summed steps
        // cannot decide the outcome.
        frame();
        frame();
        ASSERT_EQ(events.size(), 1u) << c.first;
        EXPECT_EQ(events[0], c.second);
    }
    EXPECT_TRUE(answers.empty());
}

TEST_F(BridgeAnswersTest, OfferWallEventCarriesTheResult) {
    std::vector<int> values;
    // This event's payload points to an int, not to text, so listenText cannot be used. The value
    // is copied out during the dispatch.
    ve::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        "kzOfferwallNotifi",
        [&](ve::EventCustom* e) { values.push_back(*static_cast<int*>(e->getUserData())); });
    host->deliverAnswer(250, "", 91);
    frame();
    EXPECT_TRUE(values.empty());
    frame();
    frame();
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0], 250);
}

TEST_F(BridgeAnswersTest, HostViewsSilenceEverythingAndGiveBackWhatIsNotMuted) {
    using ve::AudioEngine;
    ve::FileUtils::getInstance()->addSearchPath(temp.path());
    writeWav(temp, "music.wav", 30);
    writeWav(temp, "sound/pop.wav", 30);
    int music = WJUtils::playBackgroundMusic("music.wav", 0.6f);
    // The effect is added by its path but played as "pop", without folder and extension.
    WJUtils::addEffect("sound/pop.wav");
    int effect = WJUtils::playEffect("pop", false, 0.5f);
    ASSERT_NE(music, AudioEngine::kInvalidId);
    ASSERT_NE(effect, AudioEngine::kInvalidId);

    // Action 94 silences both sounds, and 95 and 76 each end that. Going round twice also shows
    // that the first return leaves the bridge able to silence again.
    for (int closing : {95, 76}) {
        host->deliverAnswer(0, "", 94);
        EXPECT_FLOAT_EQ(AudioEngine::getOutputVolume(music), 0.0f) << closing;
        EXPECT_FLOAT_EQ(AudioEngine::getOutputVolume(effect), 0.0f) << closing;
        host->deliverAnswer(0, "", closing);
        EXPECT_FLOAT_EQ(AudioEngine::getOutputVolume(music), 0.6f) << closing;
        EXPECT_FLOAT_EQ(AudioEngine::getOutputVolume(effect), 0.5f) << closing;
    }

    // With both mutes on, the closing answer must not bring back the 0.6 and 0.5 of the loop
    // above: the user's mute outlasts the host view.
    WJUtils::setIsBGMusicMute(true);
    WJUtils::setIsEffectMute(true);
    host->deliverAnswer(0, "", 94);
    host->deliverAnswer(0, "", 95);
    EXPECT_FLOAT_EQ(AudioEngine::getOutputVolume(music), 0.0f);
    EXPECT_FLOAT_EQ(AudioEngine::getOutputVolume(effect), 0.0f);
}

TEST_F(BridgeAnswersTest, TheHostsQuestionsAreAnsweredEmpty) {
    EXPECT_EQ(host->ask(5), "");
    EXPECT_EQ(host->ask(18), "");
}

} // namespace
