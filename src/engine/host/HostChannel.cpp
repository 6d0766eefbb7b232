/*
 * Keeps the process-wide link between the game and its current host, and carries answers and
 * questions back to the game. One mutex guards a single state object with the chosen host and the
 * two handlers. Answers end in deliver(), either directly or through the main scheduler, while
 * questions run the handler on the spot. Handlers are copied under the lock and called after it is
 * released.
 */
#include "engine/host/HostChannel.h"

#include <mutex>
#include <thread>

#include "engine/base/Log.h"
#include "engine/base/ProcessReset.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/JniHost.h"
#include "engine/host/ScriptedHost.h"
#include "engine/scheduler/MainScheduler.h"
#include "engine/scheduler/Scheduler.h"

namespace ve {

namespace {

const char* kTag = "Host";

// Taken while the process starts, before main(), so it is the thread main() runs on.
std::thread::id g_mainThread = std::this_thread::get_id();

// The host pointer is borrowed, not owned; null stands for the desktop host.
struct ChannelState {
    std::mutex mutex;
    HostChannel* current = nullptr;
    HostChannel::AnswerHandler answerHandler;
    HostChannel::QuestionHandler questionHandler;
};

// Never destroyed: a host that goes away at exit still looks here (see ~HostChannel).
ChannelState& state() {
    static ChannelState* s = new ChannelState();
    return *s;
}

// Armed whenever the state leaves its initial form.
ProcessResetOnce g_reset([] {
    ChannelState& st = state();
    std::lock_guard<std::mutex> lock(st.mutex);
    st.current = nullptr;
    st.answerHandler = nullptr;
    st.questionHandler = nullptr;
});

// The handler is looked up at delivery, not when the answer was posted. If it is replaced between
// the two, the new one receives the answer.
void deliver(int result, const std::string& data, int action) {
    HostChannel::AnswerHandler handler;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        // Copied so that the call below runs without the lock. The mutex is not recursive, so a
        // handler that called setAnswerHandler() or current() under it would deadlock; the copy
        // also survives being replaced during its own call.
        handler = state().answerHandler;
    }
    if (!handler) {
        log(LogPriority::Warn, kTag, "answer %d \"%s\" for action %d dropped: nobody listens", result,
            data.c_str(), action);
        return;
    }
    handler(result, data, action);
}

} // namespace

const char* hostEntryName(HostEntry entry) {
    switch (entry) {
    case HostEntry::ActionVoid:
        return "void request";
    case HostEntry::ActionVoidCallback:
        return "request with callback";
    case HostEntry::ActionString:
        return "string request";
    }
    return "request";
}

HostChannel::~HostChannel() {
    // A host that is gone is never the current one: whatever asks the host afterwards (a scene
    // leaving the stage while the process is reset) reaches the default host instead.
    std::lock_guard<std::mutex> lock(state().mutex);
    // Only the current host clears the slot; destroying another one leaves the selection alone.
    if (state().current == this) state().current = nullptr;
}

HostChannel* HostChannel::current() {
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        if (state().current) return state().current;
    }
    // Runs after the inner scope has released the mutex, so the default host is fetched without
    // holding it.
    return DesktopHost::getInstance();
}

void HostChannel::setCurrent(HostChannel* host) {
    ChannelState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.current = host;
    // Without this the reset would not be armed for this change, and the chosen host could outlast
    // it.
    g_reset.arm();
}

bool HostChannel::select(const std::string& name) {
    HostChannel* host = nullptr;
    if (name == "desktop") {
        host = DesktopHost::getInstance();
    } else if (name == "scripted") {
        host = ScriptedHost::getInstance();
    } else if (name == "jni") {
        JniHost* jni = JniHost::getInstance();
        // The start comes before setCurrent(), so a failure returns with the previous host still
        // in place.
        if (!jni->start()) {
            log(LogPriority::Error, kTag, "the jni host cannot start: %s", jni->getError().c_str());
            return false;
        }
        host = jni;
    } else {
        log(LogPriority::Error, kTag, "no host named \"%s\" (desktop, jni or scripted)", name.c_str());
        return false;
    }
    // setCurrent() takes the mutex itself, so it must not be held here.
    setCurrent(host);
    log(LogPriority::Info, kTag, "host: %s", name.c_str());
    return true;
}

void HostChannel::setAnswerHandler(AnswerHandler handler) {
    ChannelState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.answerHandler = std::move(handler);
    g_reset.arm();
}

void HostChannel::setQuestionHandler(QuestionHandler handler) {
    ChannelState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.questionHandler = std::move(handler);
    g_reset.arm();
}

void HostChannel::answer(int result, const std::string& data, int action) {
    if (!isMainThread()) {
        postAnswer(result, data, action);
        return;
    }
    deliver(result, data, action);
}

void HostChannel::postAnswer(int result, const std::string& data, int action) {
    // The lambda copies the text, because the caller's reference may be gone by the time it runs.
    MainScheduler::get()->performFunctionInMainThread(
        [result, data, action] { deliver(result, data, action); });
}

std::string HostChannel::question(int action) {
    QuestionHandler handler;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        handler = state().questionHandler;
    }
    // An empty std::function would throw when called, hence the test.
    return handler ? handler(action) : std::string();
}

bool HostChannel::isMainThread() {
    return std::this_thread::get_id() == g_mainThread;
}

void HostChannel::setMainThreadToCurrent() {
    // From here on, answers from the previously recorded thread are posted instead of delivered
    // directly.
    g_mainThread = std::this_thread::get_id();
}

} // namespace ve
