/*
 * Checks both directions of the link between the engine and its host. Requests go to a
 * ScriptedHost, which records them and answers from a table, and answers return through the single
 * handler slot of HostChannel. An answer delivered on the main thread reaches the handler at once;
 * one that comes from another thread or is posted waits for the next scheduler tick. The handlers
 * and the current host are shared by the whole process.
 */
#include <gtest/gtest.h>

#include <thread>
#include <tuple>
#include <vector>

#include "engine/base/ProcessReset.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/HostChannel.h"
#include "engine/host/ScriptedHost.h"
#include "engine/platform/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "support/TestSupport.h"

namespace {

using ve::HostChannel;
using ve::HostEntry;
using ve::HostRequest;
using ve::ScriptedHost;

using Answer = std::tuple<int, std::string, int>;

class HostChannelTest : public vt::EngineTest {
protected:
    HostChannelTest() {
        HostChannel::setAnswerHandler([this](int result, const std::string& data, int action) {
            answers.emplace_back(result, data, action);
        });
    }

    // The tests call this object directly, so it works without being the channel's current host.
    ScriptedHost host;
    std::vector<Answer> answers;
};

TEST_F(HostChannelTest, ScriptedHostRecordsRequestsInOrderAndAnswersFromItsTable) {
    host.setAnswer(33, "Phone");
    host.actionVoid(12, "5,-2,-1,0,0,unit,0,0");
    host.actionVoidCallback(3, 5, "Leave?");
    EXPECT_EQ(host.actionString(33, ""), "Phone");
    EXPECT_EQ(host.actionString(40, "x"), "");

    std::vector<HostRequest> expected = {
        {HostEntry::ActionVoid, 12, 0, "5,-2,-1,0,0,unit,0,0"},
        {HostEntry::ActionVoidCallback, 3, 5, "Leave?"},
        {HostEntry::ActionString, 33, 0, ""},
        {HostEntry::ActionString, 40, 0, "x"},
    };
    // Taking the requests hands over the record and empties it. A request without a prepared
    // answer, such as 40, is recorded all the same.
    EXPECT_EQ(host.takeRequests(), expected);
    EXPECT_TRUE(host.getRequests().empty());
}

TEST_F(HostChannelTest, MissingEntryDoesNothingAndAnswersEmpty) {
    host.setAnswer(33, "Phone");
    // A missing entry outranks the answer table: 33 now gives an empty string, and the calls are
    // not recorded either.
    host.setMissing(HostEntry::ActionString);
    host.setMissing(HostEntry::ActionVoid);
    EXPECT_FALSE(host.hasEntry(HostEntry::ActionString));
    EXPECT_TRUE(host.hasEntry(HostEntry::ActionVoidCallback));
    EXPECT_EQ(host.actionString(33, ""), "");
    host.actionVoid(1, "https://example.org");
    EXPECT_TRUE(host.getRequests().empty());
}

TEST_F(HostChannelTest, AnswerDuringARequestReachesTheHandlerBeforeTheRequestReturns) {
    host.setAnswerOnRequest(27, 2, "2");
    host.actionVoidCallback(27, 5656, "|Reset?|Yes|No");
    // No tick has run, so the answer must have arrived inside the request itself.
    EXPECT_EQ(answers, (std::vector<Answer>{{2, "2", 27}}));
}

TEST_F(HostChannelTest, AnswersFromAnotherThreadArriveOnTheMainThreadAtTheNextTick) {
    std::vector<bool> onMainThread;
    HostChannel::setAnswerHandler([&](int result, const std::string& data, int action) {
        answers.emplace_back(result, data, action);
        onMainThread.push_back(HostChannel::isMainThread());
    });
    std::thread host([] {
        HostChannel::answer(1, "from the host's thread", 3);
        HostChannel::answer(2, "second", 3);
    });
    // Joining first makes sure both answers have been handed in, so the empty list shows that they
    // are waiting and not merely late.
    host.join();
    EXPECT_TRUE(answers.empty());

    // Posting from the main thread also waits for the tick.
    HostChannel::postAnswer(3, "posted", 27);
    EXPECT_TRUE(answers.empty());

    ve::Director::getInstance()->getScheduler()->tick(1.0f / 60);
    // One tick delivers all three in the order they were handed in, whichever thread they came
    // from.
    EXPECT_EQ(answers,
              (std::vector<Answer>{{1, "from the host's thread", 3}, {2, "second", 3}, {3, "posted", 27}}));
    EXPECT_EQ(onMainThread, std::vector<bool>(3, true));
}

TEST_F(HostChannelTest, HandlersHaveOneSlotAndAnswersWithoutOneAreDroppedWithALogLine) {
    std::vector<int> second;
    // Setting a handler replaces the fixture's, so only the new one hears the answer.
    HostChannel::setAnswerHandler([&](int result, const std::string&, int) { second.push_back(result); });
    host.deliverAnswer(7, "x", 3);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(second, std::vector<int>{7});

    HostChannel::setAnswerHandler(nullptr);
    host.deliverAnswer(8, "lost", 3);
    EXPECT_EQ(second, std::vector<int>{7});
    EXPECT_TRUE(logs.contains("dropped"));
}

TEST_F(HostChannelTest, QuestionsGoToTheQuestionHandler) {
    // With no question handler set, a question gets an empty string.
    EXPECT_EQ(host.ask(18), "");
    HostChannel::setQuestionHandler([](int action) { return "asked " + std::to_string(action); });
    EXPECT_EQ(host.ask(18), "asked 18");
}

TEST_F(HostChannelTest, SelectChoosesTheCurrentHostByNameAndResetReturnsToTheDesktop) {
    EXPECT_EQ(HostChannel::current(), ve::DesktopHost::getInstance());
    ASSERT_TRUE(HostChannel::select("scripted"));
    EXPECT_EQ(HostChannel::current(), ScriptedHost::getInstance());
    // A failed choice leaves the scripted host current and logs the unknown name.
    EXPECT_FALSE(HostChannel::select("android"));
    EXPECT_EQ(HostChannel::current()->getName(), "scripted");
    EXPECT_TRUE(logs.contains("no host named \"android\""));

    HostChannel::setCurrent(&host);
    EXPECT_EQ(HostChannel::current(), &host);
    ve::resetProcessState();
    EXPECT_EQ(HostChannel::current()->getName(), "desktop");
}

} // namespace
