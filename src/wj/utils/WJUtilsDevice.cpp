// Device facts. The model name comes from the host once and is kept; the checks derived from
// it are computed once too.
#include "wj/utils/WJUtils.h"

#include "engine/base/ProcessReset.h"
#include "engine/host/HostActions.h"
#include "engine/host/HostChannel.h"


// Answers questions about the device by comparing the host's model name with fixed names.
// getDeviceType fetches and keeps the name, and the other checks go through it. Two of them also
// keep their result in an int, where -2 means not worked out yet, 0 no and 1 yes. The reset puts
// all three statics back together, since the flags depend on the name.
std::string WJUtils::s_deviceType;
int WJUtils::s_isIPhone5 = -2;
int WJUtils::s_isLowPerformanceDevice = -2;

static ve::ProcessResetOnce g_reset([] {
    WJUtils::s_deviceType.clear();
    WJUtils::s_isIPhone5 = -2;
    WJUtils::s_isLowPerformanceDevice = -2;
});

std::string WJUtils::getDeviceType() {
    // An empty answer does not count as kept, so the host is asked again on the next call.
    if (!s_deviceType.empty()) return s_deviceType;
    g_reset.arm();
    s_deviceType = ve::HostChannel::current()->actionString(ve::HostAction::kDeviceType, "");
    return s_deviceType;
}

bool WJUtils::isSmallScreen() {
    return startWith(getDeviceType(), "iPhone");
}

bool WJUtils::isIPhone5() {
    if (s_isIPhone5 == -2) {
        g_reset.arm();
        s_isIPhone5 = getDeviceType() == "iPhone5" ? 1 : 0;
    }
    return s_isIPhone5 == 1;
}

bool WJUtils::isLowPerformanceDevice() {
    if (s_isLowPerformanceDevice == -2) {
        g_reset.arm();
        std::string type = getDeviceType();
        // "iPhone" must match exactly, so "iPhone5" is not low performance, while any name
        // beginning with "Android" is.
        s_isLowPerformanceDevice = (type == "iPhone" || startWith(type, "Android")) ? 1 : 0;
    }
    return s_isLowPerformanceDevice == 1;
}

bool WJUtils::isIosLowPerformanceDevice() {
    std::string type = getDeviceType();
    return type == "iPad1" || type == "iPhone";
}

bool WJUtils::isIosLowPerformanceDeviceIPad2() {
    std::string type = getDeviceType();
    return type == "iPhone" || type == "iPad1" || type == "iPad2";
}

bool WJUtils::isIosLowPerformanceDeviceIPad2Mini1() {
    std::string type = getDeviceType();
    return type == "iPhone" || type == "iPad1" || type == "iPad2" || type == "iPadMini1";
}
