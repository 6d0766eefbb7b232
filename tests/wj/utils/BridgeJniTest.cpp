// The bridge over the JNI transport, against the Java test host of java/ in a real VM: a
// request with a callback goes to Java, Java answers through the native entry from inside
// the request, and the answer reaches the callback one tick later. Skipped without a JDK
// and in sanitized builds.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/host/HostChannel.h"
#include "engine/host/JavaRuntime.h"
#include "engine/host/JniHost.h"
#include "engine/platform/Director.h"
#include "support/TestSupport.h"
#include "wj/utils/WJUtils.h"

namespace {

class BridgeJniTest : public vt::EngineTest {
protected:
    void SetUp() override {
#ifdef VELMORA_HAVE_JNI
        if (vt::kSanitizedBuild) GTEST_SKIP() << "sanitized build: the Java VM clashes with the sanitizers";
        ve::JavaRuntime::setClassPath(std::string(VELMORA_BUILD_DIR) + "/java/classes");
        if (!ve::JavaRuntime::start())
            GTEST_SKIP() << "no Java VM for the JNI transport: " << ve::JavaRuntime::getError();
        if (!ve::HostChannel::select("jni") ||
            !ve::HostChannel::current()->hasEntry(ve::HostEntry::ActionVoidCallback))
            GTEST_SKIP() << "the Java test host is not on " << ve::JavaRuntime::getClassPath();
#else
        GTEST_SKIP() << "built without a JDK: no JNI transport";
#endif
    }
};

TEST_F(BridgeJniTest, AJavaAnswerReachesTheCallbackOneTickLater) {
    std::vector<std::pair<int, std::string>> answers;
    // The test host answers with the request's value and argument.
    WJUtils::showMessage3Button("Reset \xF0\x9F\x91\x91", "Sure?", "Yes", "No", nullptr, 5656,
                                [&](int result, const char* data) { answers.emplace_back(result, data); });
    EXPECT_TRUE(answers.empty());
    ve::Director::getInstance()->mainLoop(0.05f);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].first, 5656);
    EXPECT_EQ(answers[0].second, "Reset \xF0\x9F\x91\x91|Sure?|Yes|No");
}

} // namespace
