// The requests of the host bridge: what each service sends (entry, action, value, argument),
// the string answers read back, the design-to-device conversions, the services that need
// start(), advertising switched off, and interstitial pacing with the first-run records.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/ProcessReset.h"
#include "engine/host/HostChannel.h"
#include "engine/host/ScriptedHost.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/platform/Director.h"
#include "support/TestSupport.h"
#include "wj/utils/WJUtils.h"

namespace {

using ve::HostEntry;
using ve::HostRequest;

// Makes a failed comparison readable. A yes/no request prints its entry number followed by #3 (5)
// "Leave?", that is action, value and argument.
std::string describe(const HostRequest& request) {
    return std::to_string(static_cast<int>(request.entry)) + " #" + std::to_string(request.action) + " (" +
           std::to_string(request.value) + ") \"" + request.argument + "\"";
}

// A request without a callback carries the value 0, so a stray value in one of these makes the
// comparison fail.
HostRequest plain(int action, const std::string& argument) {
    return {HostEntry::ActionVoid, action, 0, argument};
}

// The value is the number the caller passes along with its callback, such as the 5 in
// showMessageYesNo(nullptr, "Leave?", 5, callback). Plain messages use this entry too, with -1.
HostRequest withCallback(int action, int value, const std::string& argument) {
    return {HostEntry::ActionVoidCallback, action, value, argument};
}

// Questions go through the entry that returns a string, and their value is 0 as well.
HostRequest question(int action, const std::string& argument) {
    return {HostEntry::ActionString, action, 0, argument};
}

// Records what the bridge sends instead of acting on it. The screen is set up so that scale and
// viewport offset both show in the numbers, and relaunch() lets a test follow records that outlive
// the process.
class BridgeRequestsTest : public vt::EngineTest {
protected:
    void SetUp() override {
        ve::FileUtils::getInstance()->setWritablePath(temp.path());
        ASSERT_TRUE(ve::HostChannel::select("scripted"));
        host = ve::ScriptedHost::getInstance();
        // Scale 2; the design area overflows the frame by 100 pixels on the left and right.
        ve::Director* director = ve::Director::getInstance();
        // NoBorder takes the larger ratio: 2526 / 1363 is about 1.85 and 1536 / 768 is 2, so the
        // scale is 2. The design area is then 2726 pixels wide, 200 more than the frame, half of
        // it on either side.
        director->setDesignResolutionSize(1363, 768, ve::ResolutionPolicy::NoBorder);
        director->setFrameSize(2526, 1536);
    }

    // A second launch of the app: everything but the store on disk is new.
    void relaunch() {
        // The reset comes first because it discards the engine's state, so path, host selection
        // and host pointer have to be set up again. The same temp folder is what lets the new
        // launch find the old store. The screen size is not set again, so tests that relaunch
        // should not check coordinates.
        ve::resetProcessState();
        ve::FileUtils::getInstance()->setWritablePath(temp.path());
        ASSERT_TRUE(ve::HostChannel::select("scripted"));
        host = ve::ScriptedHost::getInstance();
    }

    // Taking the requests also empties the host's list, so a call returns just what was sent since
    // the call before it.
    std::vector<HostRequest> requests() { return host->takeRequests(); }

    ve::ScriptedHost* host = nullptr;
};

TEST_F(BridgeRequestsTest, EachServiceSendsItsActionAndArgument) {
    // The banner and more-games data rows need this: both services refuse to send before start().
    WJUtils::start("com.example.velmora");
    auto callback = [](int, const char*) {};
    // One row of the table: the name labels a failure, the call runs one service, and expected is
    // the single request it must send. std::function is needed because the lambdas differ in type.
    struct Case {
        const char* name;
        std::function<void()> call;
        HostRequest expected;
    };
    // The argument is one text with fields split by "|" or ",", depending on the service. A null
    // text mostly leaves an empty field, so positions stay fixed, but missing trailing buttons are
    // dropped: "|t|A". Booleans become 1 or 0, and floats get six decimals. The banner position
    // 53, the character code of '5', is sent as "5". Its x of 10 becomes -80, 20 or -180 by
    // alignment, sizes are doubled (30 to 60), and negative markers such as -1, -2 and -3 pass
    // unscaled.
    const std::vector<Case> cases = {
        {"yes/no without title", [&] { WJUtils::showMessageYesNo(nullptr, "Leave?", 5, callback); },
         withCallback(3, 5, "Leave?")},
        {"yes/no with title", [&] { WJUtils::showMessageYesNo("Title", "Leave?", 5, callback); },
         withCallback(3, 5, "Title|Leave?")},
        {"yes/no short form", [&] { WJUtils::showMessageYesNo("Leave?", 6, callback); },
         withCallback(3, 6, "Leave?")},
        {"message", [] { WJUtils::showMessage("Saved"); }, withCallback(7, -1, "Saved")},
        {"message with title", [] { WJUtils::showMessage("Photo", "Saved"); },
         withCallback(7, -1, "Photo|Saved")},
        {"three buttons, one given",
         [&] { WJUtils::showMessage3Button(nullptr, "t", "A", nullptr, nullptr, 5656, callback); },
         withCallback(27, 5656, "|t|A")},
        {"three buttons, all given",
         [&] { WJUtils::showMessage3Button("T", "t", "A", "B", "C", 1, callback); },
         withCallback(27, 1, "T|t|A|B|C")},
        {"three buttons, short form", [&] { WJUtils::showMessage3Button("t", 2, callback); },
         withCallback(27, 2, "|t|")},
        {"e-mail, second only", [] { WJUtils::sendEMail(nullptr, "subject", nullptr, nullptr); },
         plain(2, "|subject||")},
        {"e-mail, all", [] { WJUtils::sendEMail("to", "subject", "body", "shot.png"); },
         plain(2, "to|subject|body|shot.png")},
        {"url", [] { WJUtils::openURL("https://example.org/app"); }, plain(1, "https://example.org/app")},
        {"share", [] { WJUtils::sharePhoto("shot.png", nullptr, "social"); }, plain(8, "social|shot.png|")},
        {"upload", [] { WJUtils::facebookUploadPhoto("shot.png", "look", nullptr); },
         plain(8, "|shot.png|look")},
        {"banner at markers", [] { WJUtils::showAds("unit", 53, -2, -1, 0, 0, 0, ve::Vec2::ZERO); },
         plain(12, "5,-2,-1,0,0,unit,0,0")},
        {"banner centred",
         [] { WJUtils::showAds("unit", 53, 10, 20, 30, 40, WJAlignmentCenter, ve::Vec2(5, 6)); },
         plain(12, "5,-80,40,60,80,unit,10,12")},
        {"banner from the left",
         [] { WJUtils::showAds("unit", 49, 10, 20, 0, -3, WJAlignmentLeftBottom, ve::Vec2::ZERO); },
         plain(12, "1,20,40,0,-3,unit,0,0")},
        {"banner from the right",
         [] { WJUtils::showAds(nullptr, 53, 10, 20, 1, 1, WJAlignmentRightTop, ve::Vec2::ZERO); },
         plain(12, "5,-180,40,2,2,,0,0")},
        {"hide banner", [] { WJUtils::hideAds(); }, plain(13, "")},
        {"more-games button", [] { WJUtils::showMoreGameButton(-1, -1, 74, 74, "app", "search", 0, 49); },
         plain(19, "-1,-1,148,148,1,app,search")},
        {"more-games button from the right",
         [] { WJUtils::showMoreGameButton(10, 0, 74, 74, "app", nullptr, WJAlignmentRightTop, 49); },
         plain(19, "-180,0,148,148,1,app,")},
        {"hide more-games button", [] { WJUtils::hideMoreGameButton(); }, plain(20, "")},
        {"more-games data", [] { WJUtils::updateMoreGameData("games", false, "app42"); },
         plain(21, "games,0,app42")},
        {"rating at start", [] { WJUtils::checkRatingOnStartup(nullptr, "", "market://app", false); },
         plain(22, ",,market://app,0")},
        {"rating now", [] { WJUtils::promptForRating("a", "b", "market://app", true); },
         plain(23, "a,b,market://app,1")},
        {"more-games folder", [] { WJUtils::setMoreGameFolder("games"); }, plain(24, "games")},
        {"more-games panel", [] { WJUtils::showMoreGameDialog("app", "search"); }, plain(25, "app,search")},
        {"award", [] { WJUtils::showAwardDialog("a", nullptr); }, plain(29, "a|")},
        {"camera",
         [&] { WJUtils::showARCamera(4, "smile", true, false, true, false, callback, true, nullptr); },
         withCallback(30, 4, "smile|1|0|1|0|1|")},
        {"album picker", [&] { WJUtils::selectPhotoFromDeviceAlbum(6, callback, true); },
         withCallback(30, 6, "|0|0|0|0|0|OPEN_ALBUM,1")},
        {"camera picker", [&] { WJUtils::selectPhotoFromDeviceCamera(7, callback, false); },
         withCallback(30, 7, "|0|0|0|0|0|OPEN_CAMERA,0")},
        {"interstitial", [] { WJUtils::showChartboost(2); }, plain(31, "2")},
        {"full-screen ad", [] { WJUtils::prepareAdsFullScreen("unit"); }, plain(41, "unit")},
        {"show full-screen ad", [] { WJUtils::showAdsFullScreen(); }, plain(42, "")},
        {"analytics", [] { WJUtils::umengEvent("gender", {"girl"}); }, plain(43, "gender,girl")},
        {"analytics, several values",
         [] {
             // The empty middle value keeps its place, giving "look,1,,3", so the values after it
             // do not move up.
             WJUtils::umengEvent("look", {"1", "", "3"});
         },
         plain(43, "look,1,,3")},
        {"analytics, name only", [] { WJUtils::umengEvent("start"); }, plain(43, "start")},
        {"record", [&] { WJUtils::talkingStartRecord(1, 2.5f, 3, true, 4, 7, callback); },
         withCallback(45, 7, "1.000000,2.500000,3.000000,1,4.000000")},
        {"stop recording", [] { WJUtils::talkingStopRecord(); }, plain(46, "")},
        {"play recording", [&] { WJUtils::talkingStartPlayLast(1.5f, 8, callback); },
         withCallback(47, 8, "1.500000")},
        {"stop playing", [] { WJUtils::talkingStopPlaying(true); }, plain(48, "1")},
        {"clear notifications", [] { WJUtils::clearAllLocalNotifications(); }, plain(49, "")},
        {"notification", [] { WJUtils::addLocalNotification("Come back", 2.5f, true, nullptr); },
         plain(50, "Come back|2.500000|1|")},
        {"for parents", [] { WJUtils::showForParentDialog("a", "b"); }, plain(63, "a|b")},
        {"click callbacks", [] { WJUtils::setMoreGameDialogClickCallbackEnabled(false); }, plain(83, "0")},
        {"rate callbacks", [] { WJUtils::setRateClickCallbackEnabled(true); }, plain(86, "1")},
        {"more-games events", [] { WJUtils::setMoreGameEventCallbackEnabled(); }, plain(89, "")},
        {"video",
         [&] {
             // The rectangles are scaled by 2 but not shifted by the viewport: x 10 becomes 20,
             // not the -80 of a centred banner. The null text between callback and rectangles
             // leaves the empty field after the file name.
             WJUtils::playVideo("intro.mp4", callback, nullptr, ve::Rect(10, 20, 30, 40),
                                ve::Rect(0, 0, 1, 1));
         },
         withCallback(90, 0, "intro.mp4||20,40,60,80|0,0,2,2")},
        {"offer wall", [] { WJUtils::showOfferwall(); }, plain(92, "")},
        {"offer-wall reward", [] { WJUtils::checkOfferwallRewardOnStartup(); }, plain(96, "")},
        {"parental control", [] { WJUtils::setChartboostParentControlEnabled(); }, plain(97, "")},
        {"raw request", [] { WJUtils::callaction_void(16, nullptr); }, plain(16, "")},
    };
    for (const Case& c : cases) {
        // Throws away what came before, so the count below belongs to this row alone.
        requests();
        c.call();
        std::vector<HostRequest> sent = requests();
        // Fatal because sent[0] would not exist for an empty list. The comparison after it is not,
        // so one wrong argument does not hide the rows that follow.
        ASSERT_EQ(sent.size(), 1u) << c.name;
        EXPECT_EQ(sent[0], c.expected) << c.name << ": sent " << describe(sent[0]);
    }
}

// The host answers in text and each service has its own reading: "1" is true for the back key, "Y"
// for the ad and network questions. Values are set per action before the calls, so the order of
// the setAnswer lines does not matter.
TEST_F(BridgeRequestsTest, StringAnswersAreReadAsTheirMeaning) {
    host->setAnswer(32, "1");
    host->setAnswer(36, "Y");
    host->setAnswer(57, "N");
    host->setAnswer(64, "Y");
    host->setAnswer(93, "0");
    host->setAnswer(104, "yes");
    host->setAnswer(102, "728,90");
    EXPECT_TRUE(WJUtils::backPressed());
    EXPECT_TRUE(WJUtils::isAdsVisible());
    EXPECT_FALSE(WJUtils::isAdsReallyVisible());
    EXPECT_TRUE(WJUtils::isNetworkAvailable());
    EXPECT_FALSE(WJUtils::isOfferwallReady());
    EXPECT_FALSE(WJUtils::isWifiNetworkAvailable());       // only "Y" means true
    // 728 / 2 = 364 and 90 / 2 = 45.
    EXPECT_EQ(WJUtils::getAdsSize(53), ve::Size(364, 45)); // device pixels back to design units
    // No answer was set for 18, so the result is an empty string, and the null argument goes out
    // as an empty one.
    EXPECT_EQ(WJUtils::callaction_retstr(18, nullptr), "");
    std::vector<HostRequest> sent = requests();
    // Six yes/no questions, the banner size and the raw question make eight, with the last two at
    // index 6 and 7.
    ASSERT_EQ(sent.size(), 8u);
    EXPECT_EQ(sent[6], question(102, "5"));
    EXPECT_EQ(sent[7], question(18, ""));

    // More games are on unless the host says "0", even with no answer at all.
    EXPECT_TRUE(WJUtils::isMoreGameEnabled());
    host->setAnswer(79, "0");
    EXPECT_FALSE(WJUtils::isMoreGameEnabled());
    // A size answer that cannot be split into two numbers gives a zero size, and not the 364 by 45
    // read before.
    host->setAnswer(102, "");
    EXPECT_EQ(WJUtils::getAdsSize(53), ve::Size(0, 0));
}

// Three calls send two requests: the empty first answer is not kept, so the second call asks
// again, and the name it gets is then returned without asking. The changed answer is therefore not
// seen.
TEST_F(BridgeRequestsTest, TheStoreNameIsKeptOnceTheHostGaveOne) {
    EXPECT_EQ(WJUtils::getPlatformStoreName(), "");
    host->setAnswer(78, "Huawei_InTouch");
    EXPECT_EQ(WJUtils::getPlatformStoreName(), "Huawei_InTouch");
    host->setAnswer(78, "Other");
    EXPECT_EQ(WJUtils::getPlatformStoreName(), "Huawei_InTouch");
    EXPECT_EQ(requests().size(), 2u);
}

TEST_F(BridgeRequestsTest, MissingTransportEntriesSendNothing) {
    // With the entry missing, the "Y" set for action 36 is not reached and the question falls back
    // to false.
    host->setMissing(HostEntry::ActionString);
    host->setAnswer(36, "Y");
    EXPECT_FALSE(WJUtils::isAdsVisible());
    host->setMissing(HostEntry::ActionVoidCallback);
    bool called = false;
    WJUtils::showMessageYesNo("Leave?", 3, [&](int, const char*) { called = true; });
    // The request is noted as the last one even though it could not be sent, so this value alone
    // does not prove that the host got anything.
    EXPECT_EQ(WJUtils::getLastActionCallbackType(), 3);
    EXPECT_TRUE(requests().empty());
    // A tick is run before the check because a callback would come one tick late; checking at once
    // would prove nothing.
    ve::Director::getInstance()->mainLoop(0.1f);
    EXPECT_FALSE(called);
}

TEST_F(BridgeRequestsTest, BannerAndMoreGamesDataRefuseToRunBeforeStart) {
    WJUtils::showAds("unit", 53, -2, 100, 0, 0, 0, ve::Vec2::ZERO);
    EXPECT_TRUE(logs.contains("WJUtils: showAds: please call ::start"));
    // The refusal comes before the position is stored, so the 100 passed above is not kept.
    // Disabled advertising behaves differently and does keep it.
    EXPECT_EQ(WJUtils::getAdsLastPosY(), 0);
    WJUtils::updateMoreGameData("", true, "app");
    EXPECT_TRUE(logs.contains("WJUtils: updateMoreGameData: please call ::start"));
    EXPECT_TRUE(requests().empty());
    // The end of the app shows after a pass of the main loop, so one is run before asking.
    ve::Director::getInstance()->mainLoop(0.1f);
    EXPECT_TRUE(ve::Director::getInstance()->isEnded()); // the app ends
}

TEST_F(BridgeRequestsTest, AMissingAppIdIsShownBeforeTheDataIsSent) {
    WJUtils::start("com.example.velmora");
    // The placeholder and the empty id both count as missing.
    for (const char* appId : {"debug_appid", ""}) {
        WJUtils::updateMoreGameData("", true, appId);
        std::vector<HostRequest> sent = requests();
        // The error message is the first request and the data the second: the warning does not
        // hold the data back. With an empty folder and true, the argument for "debug_appid" is
        // ",1,debug_appid".
        ASSERT_EQ(sent.size(), 2u) << appId;
        EXPECT_EQ(sent[0], withCallback(7, -1, "ERROR|please set APPID"));
        EXPECT_EQ(sent[1], plain(21, std::string(",1,") + appId));
    }
}

// The switch is tested after start(), so the silence is due to the switch and not to the refusal
// before start.
TEST_F(BridgeRequestsTest, DisabledAdvertisingSendsNothingButKeepsTheBannerPosition) {
    WJUtils::start("com.example.velmora");
    WJUtils::setAdsDisabled(true);
    EXPECT_TRUE(WJUtils::isAdsDisabled());
    WJUtils::showAds("unit", 53, -2, 120, 0, 0, 0, ve::Vec2::ZERO);
    WJUtils::prepareAdsFullScreen("unit");
    WJUtils::showAdsFullScreen();
    WJUtils::showChartboost(1);
    // Not even the call with both flags set gets past the switch.
    WJUtils::showChartboost(1, true, true, 1);
    EXPECT_TRUE(requests().empty());
    // The y of 120 is stored as passed, in design units, before the switch stops the request, so
    // layout code can still ask for it.
    EXPECT_EQ(WJUtils::getAdsLastPosY(), 120);

    WJUtils::setAdsDisabled(false);
    // The same call as above now sends its request, which shows that the switch can be turned
    // back.
    WJUtils::showAds("unit", 53, -2, 120, 0, 0, 0, ve::Vec2::ZERO);
    EXPECT_EQ(requests().size(), 1u);
}

TEST_F(BridgeRequestsTest, DesignUnitsBecomeDevicePixelsByAlignment) {
    // Scale 2, viewport origin (-100, 0).
    EXPECT_EQ(WJUtils::design2RuntimeX(10, WJAlignmentCenter), -80);
    // Left alignment leaves the viewport origin out: 10 * 2 = 20. Centred adds it once, 20 - 100 =
    // -80, and right alignment twice, 20 - 200 = -180.
    EXPECT_EQ(WJUtils::design2RuntimeX(10, WJAlignmentLeftBottom), 20);
    EXPECT_EQ(WJUtils::design2RuntimeX(10, WJAlignmentRightTop), -180);
    // The vertical origin is 0, so just the scale counts: 10.9 * 2 = 21.8, cut to 21.
    EXPECT_EQ(WJUtils::design2RuntimeY(10.9f, WJAlignmentCenter), 21);
    EXPECT_EQ(WJUtils::design2RuntimeW(10.3f), 20); // truncated
    EXPECT_EQ(WJUtils::design2RuntimeH(3), 6);
    // The way back truncates as well: 7 / 2 = 3.5 gives 3, so an odd pixel count does not survive
    // a round trip.
    EXPECT_EQ(WJUtils::runtime2DesignW(7), 3);
    EXPECT_EQ(WJUtils::runtime2DesignH(90), 45);
}

// The answer changes at the second start() after installation, not at the first. The first start
// already writes false to the store for later, while the running process goes on answering true.
TEST_F(BridgeRequestsTest, FirstRunRecordsOverTwoStarts) {
    ve::KeyValueStore* store = ve::KeyValueStore::getInstance();
    EXPECT_TRUE(WJUtils::isFirstRunAfterInstall());
    WJUtils::start("com.example.velmora");
    EXPECT_TRUE(WJUtils::isStarted());
    EXPECT_TRUE(WJUtils::isFirstRunAfterInstall()); // the whole first run
    // The default passed is true, so a key that was never written would fail this check.
    EXPECT_FALSE(store->getBoolForKey("isFirstRunAfterInstall2", true));
    // If a repeated start() counted as a second run, the first run would end early and the next
    // line would fail.
    WJUtils::start("com.example.velmora"); // once per process
    EXPECT_TRUE(WJUtils::isFirstRunAfterInstall());

    relaunch();
    EXPECT_FALSE(WJUtils::isStarted());
    // The new process still answers true until its own start() has moved the record on.
    EXPECT_TRUE(WJUtils::isFirstRunAfterInstall());
    WJUtils::start("com.example.velmora");
    EXPECT_FALSE(WJUtils::isFirstRunAfterInstall());

    relaunch();
    // Asked before start() in the third launch, so the false can only come from the store on disk.
    EXPECT_FALSE(WJUtils::isFirstRunAfterInstall()); // flushed for good
}

TEST_F(BridgeRequestsTest, InterstitialsArePacedByTheCounter) {
    // Boils the requests since the last look down to one text: the location of a single
    // interstitial, "" for nothing sent, and "?" for something else, so that an extra or wrong
    // request cannot pass as silence.
    auto shown = [this] {
        std::vector<HostRequest> sent = requests();
        return sent.size() == 1 && sent[0].action == 31 ? sent[0].argument
                                                        : std::string(sent.empty() ? "" : "?");
    };
    // With an interval of 3 the third and sixth calls show, so the count starts again after a
    // showing. The "2" is the resume location as sent to the host.
    const std::vector<const char*> everyThird = {"", "", "2", "", "", "2"};
    for (size_t i = 0; i < everyThird.size(); ++i) {
        WJUtils::showChartboost(3, false, false, WJChartboostLocationResume);
        EXPECT_EQ(shown(), everyThird[i]) << "call " << i + 1;
    }
    // Sends nothing but leaves the count at one, so the forced call after it starts from a count
    // that is under way. The check that follows covers both calls and accepts a single request.
    WJUtils::showChartboost(3, false, false, 2);
    WJUtils::showChartboost(3, true, false, 1); // forced: shows and starts the count again
    EXPECT_EQ(shown(), "1");
    // Comes right after the count was started again, so the interval of 3 is not reached: the
    // third argument lets it show anyway.
    WJUtils::showChartboost(3, false, true, 1);
    EXPECT_EQ(shown(), "1");
    // The 1 here is the interval, so this call is due at once; the location is not passed, and the
    // request carries "2" for resuming.
    WJUtils::showChartboostOnAppResume(false, false, 1);
    EXPECT_EQ(shown(), "2");
}

TEST_F(BridgeRequestsTest, StartupInterstitialWaitsForTheSecondRun) {
    WJUtils::start("com.example.velmora");
    // Sends nothing on the first run, although the same arguments send an interstitial on the
    // second run below.
    WJUtils::showChartboostOnAppStartup(false, true, true, 1);
    EXPECT_TRUE(requests().empty()); // first run after installation

    relaunch();
    // Needed after the relaunch: without its own start() the new process would still count as the
    // first run.
    WJUtils::start("com.example.velmora");
    // Differs from the next call in the first argument alone, so that argument is what skips the
    // interstitial. Skipping does not use up the chance, as the call after it still shows.
    WJUtils::showChartboostOnAppStartup(true, true, true, 1);
    EXPECT_TRUE(requests().empty()); // skipped
    WJUtils::showChartboostOnAppStartup(false, true, true, 1);
    std::vector<HostRequest> sent = requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], plain(31, "1"));
}

// Two records work together: a stored one keeps the very first play free, and one for the running
// process limits later runs to their first press.
TEST_F(BridgeRequestsTest, PlayButtonInterstitialNeverOnTheFirstPlayAndOncePerRun) {
    ve::KeyValueStore* store = ve::KeyValueStore::getInstance();
    WJUtils::showChartboostOnPlayButton(true, true, true, 1);
    EXPECT_TRUE(requests().empty());
    // The first press writes the record although nothing is shown; that lets the press after the
    // relaunch show.
    EXPECT_FALSE(store->getBoolForKey("isFirstPlay", true));

    relaunch();
    WJUtils::showChartboostOnPlayButton(true, true, true, 1);
    // Also empties the list, so the last check of this test covers the two later presses alone.
    EXPECT_EQ(requests().size(), 1u);
    clock.advanceMs(1000);
    WJUtils::showChartboostOnPlayButton(true, true, true, 1); // within 3 s
    // Now 6 s after the interstitial, so the 3 s limit no longer explains the silence and the
    // once-per-run rule has to.
    clock.advanceMs(5000);
    WJUtils::showChartboostOnPlayButton(true, true, true, 1); // not the first press of the run
    EXPECT_TRUE(requests().empty());
}

} // namespace
