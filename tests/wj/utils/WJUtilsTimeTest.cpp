// Clock, calendar, randomness, click throttling and device facts, all on the manual clock and
// the scripted host.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "engine/base/Clock.h"
#include "engine/base/ProcessReset.h"
#include "engine/host/ScriptedHost.h"
#include "support/TestSupport.h"
#include "wj/utils/WJUtils.h"

namespace {

// Runs each test with the scripted host as the current host channel and detaches it afterwards. A
// test sets an answer under an action number, calls the utility, and can then read the recorded
// requests to see what was asked. Time moves only when a test advances or sets the clock, so
// intervals and seeds are exact.
class WJUtilsTimeTest : public vt::EngineTest {
protected:
    void SetUp() override { ve::HostChannel::setCurrent(ve::ScriptedHost::getInstance()); }
    void TearDown() override { ve::HostChannel::setCurrent(nullptr); }
};

TEST_F(WJUtilsTimeTest, MillisecondAndDatesFollowTheEngineClock) {
    EXPECT_EQ(WJUtils::millisecond(), clock.nowMs());
    clock.advanceMs(1234);
    EXPECT_EQ(WJUtils::millisecond(), clock.nowMs());

    const char* oldZone = std::getenv("TZ");
    // The value is copied into a string because changing the environment may invalidate the
    // pointer getenv returned.
    std::string saved = oldZone ? oldZone : "";
    // The expected texts hold only for a fixed zone; tzset makes the C library take up the change.
    setenv("TZ", "UTC", 1);
    tzset();
    // The 999 milliseconds are dropped and not rounded, so the seconds stay at 20.
    ve::Clock::setMs(1'700'000'000'999); // 2023-11-14 22:13:20.999 UTC
    EXPECT_EQ(WJUtils::getSystemYMDHMS(), "20231114221320");
    EXPECT_EQ(WJUtils::getSystemYMD(), "20231114");
    // An unset TZ differs from an empty one, so a variable that was absent is removed again.
    if (oldZone)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(WJUtilsTimeTest, CanClickGuardsEachKey) {
    EXPECT_TRUE(WJUtils::canClick("next", 500));
    clock.advanceMs(300);
    // A refused click must not become the new record. If it did, the click at 501 ms would be only
    // 201 ms after it and would be refused as well.
    EXPECT_FALSE(WJUtils::canClick("next", 500));
    EXPECT_TRUE(WJUtils::canClick("back", 500)); // another key has its own record
    clock.advanceMs(200);
    EXPECT_FALSE(WJUtils::canClick("next", 500)); // exactly 500 ms: not more than the interval
    clock.advanceMs(1);
    EXPECT_TRUE(WJUtils::canClick("next", 500));  // 501 ms after the accepted click
    EXPECT_FALSE(WJUtils::canClick("next", 500)); // and that click is the new record
    // No time has passed since the last accepted click, but 0 is more than -1, so a negative
    // interval lets the click through.
    EXPECT_TRUE(WJUtils::canClick("next", -1));
}

TEST_F(WJUtilsTimeTest, RandomIntStaysInRangeAndRepeatsForTheSameSeed) {
    // A limit of 0 leaves no valid range, and the call answers 0.
    EXPECT_EQ(WJUtils::randomInt(0), 0);
    WJUtils::randomize();
    std::vector<int> first;
    for (int i = 0; i < 200; ++i) {
        int value = WJUtils::randomInt(7);
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 7);
        first.push_back(value);
    }
    // The upper limit is excluded, so a limit of 1 can only give 0. This extra draw also shows
    // that seeding restarts the sequence wherever it stood.
    EXPECT_EQ(WJUtils::randomInt(1), 0);
    WJUtils::randomize(); // same clock second, same seed
    std::vector<int> second;
    for (int i = 0; i < 200; ++i) second.push_back(WJUtils::randomInt(7));
    EXPECT_EQ(first, second);
}

TEST_F(WJUtilsTimeTest, UptimeComesFromTheHost) {
    ve::ScriptedHost* host = ve::ScriptedHost::getInstance();
    // With no answer set the uptime reads as 0, so callers cannot tell a silent host from a zero
    // uptime.
    EXPECT_EQ(WJUtils::getSystemUptime(), 0);
    host->setAnswer(80, "86400123");
    EXPECT_EQ(WJUtils::getSystemUptime(), 86400123);
    EXPECT_EQ(host->getRequests().back().action, 80);
}

TEST_F(WJUtilsTimeTest, DeviceFactsComeFromTheDeviceType) {
    struct Case {
        const char* type;
        bool small, iphone5, low, iosLow, iosLowIPad2, iosLowMini;
    };
    // Types are told apart as whole names: "iPhone5" begins with "iPhone" but is in none of the
    // low groups. The last three columns widen step by step: iPad1 is in all three, iPad2 joins at
    // the second and iPadMini1 only at the third. The tablet counts as low only in the general
    // check.
    const std::vector<Case> cases = {
        {"iPhone", true, false, true, true, true, true},
        {"iPhone5", true, true, false, false, false, false},
        {"iPad1", false, false, false, true, true, true},
        {"iPad2", false, false, false, false, true, true},
        {"iPadMini1", false, false, false, false, false, true},
        {"Android-Tablet", false, false, true, false, false, false},
        {"Desktop", false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        // The device type is kept once known, so without this reset the later cases would still
        // see "iPhone". The host is made current again before its answer is set.
        ve::resetProcessState();
        ve::HostChannel::setCurrent(ve::ScriptedHost::getInstance());
        ve::ScriptedHost::getInstance()->setAnswer(33, c.type);
        EXPECT_EQ(WJUtils::getDeviceType(), c.type);
        EXPECT_EQ(WJUtils::isSmallScreen(), c.small) << c.type;
        EXPECT_EQ(WJUtils::isIPhone5(), c.iphone5) << c.type;
        EXPECT_EQ(WJUtils::isLowPerformanceDevice(), c.low) << c.type;
        EXPECT_EQ(WJUtils::isIosLowPerformanceDevice(), c.iosLow) << c.type;
        EXPECT_EQ(WJUtils::isIosLowPerformanceDeviceIPad2(), c.iosLowIPad2) << c.type;
        EXPECT_EQ(WJUtils::isIosLowPerformanceDeviceIPad2Mini1(), c.iosLowMini) << c.type;
    }
}

TEST_F(WJUtilsTimeTest, DeviceTypeIsAskedUntilTheHostAnswers) {
    ve::ScriptedHost* host = ve::ScriptedHost::getInstance();
    EXPECT_EQ(WJUtils::getDeviceType(), "");
    host->setAnswer(33, "Pixel");
    EXPECT_EQ(WJUtils::getDeviceType(), "Pixel");
    host->setAnswer(33, "Other");
    EXPECT_EQ(WJUtils::getDeviceType(), "Pixel"); // kept once known
    // Three calls lead to two requests: the empty first reply is not kept, the second call asks
    // again and gets "Pixel", and the third uses the kept value.
    size_t asked = 0;
    for (const auto& request : host->getRequests()) asked += request.action == 33;
    EXPECT_EQ(asked, 2u);
    // No answers are set for these, so the values are what callers get from a silent host.
    EXPECT_EQ(WJUtils::getDeviceOSVersion(), 0);
    EXPECT_EQ(WJUtils::getDeviceOrientation(), "0");
    EXPECT_TRUE(WJUtils::isIosRetina());
}

} // namespace
