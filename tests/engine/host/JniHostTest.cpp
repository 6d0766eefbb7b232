// The JNI transport against the real Java host of java/ in a real VM. Skipped when the
// build or the machine has no JDK.
#include <gtest/gtest.h>

#include <thread>
#include <tuple>
#include <vector>

#include "engine/host/HostChannel.h"
#include "engine/host/JavaRuntime.h"
#include "engine/host/JniHost.h"
#include "engine/host/Utf16.h"
#include "engine/platform/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "support/TestSupport.h"

namespace {

using ve::HostChannel;
using ve::HostEntry;
using ve::JavaRuntime;
using ve::JniHost;
using Answer = std::tuple<int, std::string, int>;

#ifdef VELMORA_HAVE_JNI

// Copies a Java string into UTF-8 and deletes the local reference, so the caller must not touch
// the jstring afterwards. A null reference turns into the text "<null>", which keeps it distinct
// from an empty string in a failed comparison.
std::string fromJava(JNIEnv* env, jstring text) {
    if (!text) return "<null>";
    // The units are UTF-16 and carry no terminator to rely on, so the length has to come from
    // GetStringLength. The UTF variant of this JNI call would give modified UTF-8, which spells
    // characters outside the basic plane differently.
    const jchar* units = env->GetStringChars(text, nullptr);
    std::string out =
        ve::utf16ToUtf8(reinterpret_cast<const char16_t*>(units), size_t(env->GetStringLength(text)));
    env->ReleaseStringChars(text, units);
    env->DeleteLocalRef(text);
    return out;
}

// Returns a new local reference that the caller deletes, or a null jstring for null text. It goes
// through UTF-16 because NewStringUTF expects modified UTF-8, not the standard four-byte form used
// in kTexts.
jstring toJava(JNIEnv* env, const char* text) {
    if (!text) return nullptr;
    std::u16string units = ve::utf8ToUtf16(text);
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), jsize(units.size()));
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), which gives one per
// character. "Größe" has 7 bytes, two of them continuations, so the result is 5.
size_t codePoints(const std::string& text) {
    size_t count = 0;
    for (unsigned char c : text) count += (c & 0xC0) != 0x80;
    return count;
}

// Calls into the Java test host directly, past the transport.
class JavaTestHost {
public:
    explicit JavaTestHost(JNIEnv* env) : m_env(env), m_class(env->FindClass("wj/utils/WJUtils")) {}
    ~JavaTestHost() { m_env->DeleteLocalRef(m_class); }

    bool found() const { return m_class != nullptr; }
    void reset() {
        m_env->CallStaticVoidMethod(m_class, method("reset", "()V"));
        checked();
    }
    // A null answer reaches Java as a null reference, not as an empty string; the string request
    // test depends on that difference.
    void setAnswer(int action, const char* answer) {
        jstring text = toJava(m_env, answer);
        m_env->CallStaticVoidMethod(m_class, method("setAnswer", "(ILjava/lang/String;)V"), action, text);
        checked();
        m_env->DeleteLocalRef(text);
    }
    std::string takeRequests() {
        auto text = static_cast<jstring>(
            m_env->CallStaticObjectMethod(m_class, method("takeRequests", "()Ljava/lang/String;")));
        checked();
        return fromJava(m_env, text);
    }
    void answerFromThread(int result, const char* data, int action) {
        jstring text = toJava(m_env, data);
        m_env->CallStaticVoidMethod(m_class, method("answerFromThread", "(ILjava/lang/String;I)V"), result,
                                    text, action);
        checked();
        m_env->DeleteLocalRef(text);
    }

private:
    // Must follow each call into Java. ExceptionDescribe prints the pending exception and also
    // clears it, so the JNI calls after it may run; the test is marked failed but goes on.
    void checked() {
        if (!m_env->ExceptionCheck()) return;
        m_env->ExceptionDescribe();
        ADD_FAILURE() << "the Java test host threw";
    }

    // The signature must match the Java declaration exactly: "(ILjava/lang/String;)V" is an int
    // and a String in, nothing out.
    jmethodID method(const char* name, const char* signature) {
        return m_env->GetStaticMethodID(m_class, name, signature);
    }

    JNIEnv* m_env;
    jclass m_class;
};

// Brings up the VM, then the Java test host, then the transport under test. The answer handler
// records the answers in order, and beside each one whether it was delivered on the main thread.
class JniHostTest : public vt::EngineTest {
protected:
    void SetUp() override {
        if (vt::kSanitizedBuild) GTEST_SKIP() << "sanitized build: the Java VM clashes with the sanitizers";
        // A VM takes its class path when it is created, so this has to come before start().
        JavaRuntime::setClassPath(std::string(VELMORA_BUILD_DIR) + "/java/classes");
        if (!JavaRuntime::start())
            GTEST_SKIP() << "no Java VM for the JNI transport: " << JavaRuntime::getError();
        java = std::make_unique<JavaTestHost>(JavaRuntime::env());
        ASSERT_TRUE(java->found()) << "the Java test host is not on " << JavaRuntime::getClassPath();
        java->reset();
        ASSERT_TRUE(host.start());
        HostChannel::setAnswerHandler([this](int result, const std::string& data, int action) {
            answers.emplace_back(result, data, action);
            onMainThread.push_back(HostChannel::isMainThread());
        });
    }

    JniHost host;
    std::unique_ptr<JavaTestHost> java;
    std::vector<Answer> answers;
    std::vector<bool> onMainThread;
};

// The third text is split after \x9F because a hex escape takes as many hex digits as follow, and
// the next letter, "e", is one.
const char* const kTexts[] = {
    "hello", "",
    "Gr\xC3\xB6\xC3\x9F"
    "e \xE2\x9C\x93 \xE6\x96\xB0\xE5\xA8\x98",                 // Latin-1, symbols, CJK
    "crown \xF0\x9F\x91\x91 and \xF0\x9F\x98\x80|field,comma", // outside the basic plane
};

// The Java side reports the text together with its own character count, so damage in either
// direction shows. For "hello" the line is "void 12 hello [5]"; requests are separated by a
// newline, with none before the first.
TEST_F(JniHostTest, VoidRequestsArriveWithTheirTextWhole) {
    std::string expected;
    for (const char* text : kTexts) {
        host.actionVoid(12, text);
        if (!expected.empty()) expected += "\n";
        expected += "void 12 " + std::string(text) + " [" + std::to_string(codePoints(text)) + "]";
    }
    EXPECT_EQ(java->takeRequests(), expected);
}

// The Java host answers with the text it was sent, and the answer is already recorded when
// actionVoidCallback returns: no scheduler tick runs here.
TEST_F(JniHostTest, CallbackRequestIsAnsweredFromInsideTheRequestOnTheMainThread) {
    for (const char* text : kTexts) {
        SCOPED_TRACE(text);
        answers.clear();
        host.actionVoidCallback(27, 5656, text);
        EXPECT_EQ(java->takeRequests(),
                  "callback 27 5656 " + std::string(text) + " [" + std::to_string(codePoints(text)) + "]");
        EXPECT_EQ(answers, std::vector<Answer>{Answer(5656, text, 27)});
    }
    // Unlike answers, onMainThread is not cleared in the loop, so it ends with one entry per text.
    EXPECT_EQ(onMainThread, std::vector<bool>(std::size(kTexts), true));
}

// An answer set for the action wins. Without one the question is passed to the native question
// handler, and with no handler either the result is "".
TEST_F(JniHostTest, StringRequestsAnswerFromTheJavaTableOrByAskingTheNativeSide) {
    for (const char* text : kTexts) {
        SCOPED_TRACE(text);
        java->setAnswer(33, text);
        EXPECT_EQ(host.actionString(33, text), text);
    }
    java->setAnswer(40, nullptr); // a null answer is ""
    EXPECT_EQ(host.actionString(40, ""), "");

    // No row: the Java host asks javaActionRetString, inside the request.
    HostChannel::setQuestionHandler(
        [](int action) { return "native " + std::to_string(action) + " \xF0\x9F\x98\x80"; });
    EXPECT_EQ(host.actionString(99, "q"), "native 99 \xF0\x9F\x98\x80");
    HostChannel::setQuestionHandler(nullptr);
    EXPECT_EQ(host.actionString(99, "q"), "");
}

// An answer from a foreign thread is held back until the scheduler ticks, so the list must still
// be empty before the tick. A single tick has to deliver it, which requires it to be queued by the
// time answerFromThread returns.
TEST_F(JniHostTest, AnswerFromAJavaThreadArrivesOnTheMainThreadAtTheNextTick) {
    java->answerFromThread(1, "later \xF0\x9F\x91\x91", 3);
    EXPECT_TRUE(answers.empty());
    ve::Director::getInstance()->getScheduler()->tick(1.0f / 60);
    EXPECT_EQ(answers, std::vector<Answer>{Answer(1, "later \xF0\x9F\x91\x91", 3)});
    EXPECT_EQ(onMainThread, std::vector<bool>{true});
}

// A thread the VM does not know has no JNIEnv until it is attached. Joining before takeRequests
// makes sure the request has been made.
TEST_F(JniHostTest, RequestsFromAnotherThreadAttachItFirst) {
    std::thread worker([this] { host.actionVoid(43, "from a worker"); });
    worker.join();
    EXPECT_EQ(java->takeRequests(), "void 43 from a worker [13]");
}

TEST_F(JniHostTest, MissingMethodsMakeRequestsDoNothingWithALogLine) {
    JniHost partial("wj/utils/WJUtilsPartial");
    ASSERT_TRUE(partial.start());
    EXPECT_TRUE(partial.hasEntry(HostEntry::ActionVoid));
    EXPECT_FALSE(partial.hasEntry(HostEntry::ActionVoidCallback));
    EXPECT_FALSE(partial.hasEntry(HostEntry::ActionString));
    EXPECT_TRUE(logs.contains("WJUtilsPartial has no static method cpp_action_retstring"));
    EXPECT_TRUE(logs.contains("WJUtilsPartial has no native method cppcallback"));

    // A request without its Java method gives an empty string or no answer at all, and the entry
    // that does exist keeps working.
    EXPECT_EQ(partial.actionString(33, ""), "");
    partial.actionVoidCallback(3, 1, "Leave?");
    partial.actionVoid(1, "sent");
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(logs.contains("no cpp_actionvoid_callback, action 3 not sent"));

    JNIEnv* env = JavaRuntime::env();
    jclass cls = env->FindClass("wj/utils/WJUtilsPartial");
    ASSERT_NE(cls, nullptr);
    // A count of 1 matches the single actionVoid call: the callback request was not sent as a
    // plain void request instead.
    EXPECT_EQ(env->CallStaticIntMethod(cls, env->GetStaticMethodID(cls, "takeVoidRequests", "()I")), 1);
    EXPECT_FALSE(env->ExceptionCheck());
    env->DeleteLocalRef(cls);

    // Even a class that cannot be found leaves start() successful; the transport then has no
    // entries and answers with empty strings.
    JniHost absent("wj/utils/NoSuchHost");
    EXPECT_TRUE(absent.start());
    EXPECT_FALSE(absent.hasEntry(HostEntry::ActionVoid));
    EXPECT_EQ(absent.actionString(33, ""), "");
    EXPECT_TRUE(logs.contains("class wj/utils/NoSuchHost not found"));
}

// The channel's host and the fixture's own host reach the same Java class, so an answer set
// through the fixture is seen by the selected one.
TEST_F(JniHostTest, SelectStartsTheJavaHost) {
    ASSERT_TRUE(HostChannel::select("jni"));
    EXPECT_EQ(HostChannel::current()->getName(), "jni");
    java->setAnswer(78, "Store");
    EXPECT_EQ(HostChannel::current()->actionString(78, ""), "Store");
}

#else

// Stands in for the tests above, so that a build without a JDK reports a skip and not silence.
TEST(JniHost, NeedsAJdk) {
    GTEST_SKIP() << "built without a JDK: the JNI transport is not tested";
}

#endif

} // namespace
