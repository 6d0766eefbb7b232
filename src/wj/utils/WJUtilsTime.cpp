// Clock, calendar, randomness and click throttling. Time always comes from the engine clock,
// so a manual clock drives all of it in tests.
#include "wj/utils/WJUtils.h"

#include <cstdlib>
#include <ctime>

#include "engine/base/Clock.h"
#include "engine/base/ProcessReset.h"
#include "engine/host/HostActions.h"
#include "engine/host/HostChannel.h"


// Reads the engine clock in milliseconds and derives from it the local date texts, the random seed
// and the click limits; the uptime alone is asked of the host, as a decimal text. The map holds
// the time of the last accepted click for each key, and a process reset clears it.
std::map<std::string, int64_t> WJUtils::s_canClickLastTimeMap;

int64_t WJUtils::millisecond() {
    return ve::Clock::nowMs();
}

static std::string formatLocalTime(const char* format) {
    time_t seconds = static_cast<time_t>(ve::Clock::nowMs() / 1000);
    struct tm local;
    if (!localtime_r(&seconds, &local)) return std::string();
    char text[32];
    size_t length = std::strftime(text, sizeof text, format, &local);
    return std::string(text, length);
}

std::string WJUtils::getSystemYMDHMS() {
    return formatLocalTime("%Y%m%d%H%M%S");
}

std::string WJUtils::getSystemYMD() {
    return formatLocalTime("%Y%m%d");
}

long long WJUtils::getSystemUptime() {
    std::string answer = ve::HostChannel::current()->actionString(ve::HostAction::kSystemUptime, "");
    if (answer.empty()) return 0;
    return std::strtoll(answer.c_str(), nullptr, 10);
}

void WJUtils::randomize() {
    srand48(static_cast<long>(ve::Clock::nowMs() / 1000));
}

int WJUtils::randomInt(int n) {
    if (n == 0) return 0;
    return static_cast<int>(lrand48() % n);
}

bool WJUtils::canClick(const std::string& key, int64_t intervalMs) {
    // An empty map means that no click has been accepted since the start or the last reset, so the
    // clearing is registered before the first entry goes in.
    if (s_canClickLastTimeMap.empty()) ve::onProcessReset([] { s_canClickLastTimeMap.clear(); });
    int64_t now = millisecond();
    auto it = s_canClickLastTimeMap.find(key);
    // The interval's end still refuses: with 500 ms and a click at 1000, 1500 fails and 1501
    // passes. A refused click leaves the stored time alone.
    if (it != s_canClickLastTimeMap.end() && now - it->second <= intervalMs) return false;
    s_canClickLastTimeMap[key] = now;
    return true;
}
