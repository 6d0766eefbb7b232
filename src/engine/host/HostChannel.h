// The host channel: the one road from the game to the device host and back.
//
// The game sends three kinds of numbered requests (nothing back, nothing back but a value
// for the answer to come, an answer string). The host talks back through two entry points:
// an answer or event (result, data, action) and a question by action number. The game's
// bridge installs the handlers behind those entry points; every answer reaches its handler
// on the engine's main thread, so a host that answers from a thread of its own has its
// answer posted to the main thread and delivered at the next scheduler tick.
//
// The process has one current host: the desktop host unless another one is selected
// ("desktop", "jni" or "scripted").
#pragma once

#include <functional>
#include <string>

namespace ve {

// The three entries a transport offers; a transport may lack one (a Java class without the
// method, say). A request to a missing entry does nothing, or answers "".
enum class HostEntry { ActionVoid, ActionVoidCallback, ActionString };

const char* hostEntryName(HostEntry entry);

class HostChannel {
public:
    using AnswerHandler = std::function<void(int result, const std::string& data, int action)>;
    using QuestionHandler = std::function<std::string(int action)>;

    virtual ~HostChannel();

    // "desktop", "jni", "scripted".
    virtual std::string getName() const = 0;

    virtual void actionVoid(int action, const std::string& argument) = 0;
    virtual void actionVoidCallback(int action, int value, const std::string& argument) = 0;
    virtual std::string actionString(int action, const std::string& argument) = 0;

    // False when the transport has no such entry.
    virtual bool hasEntry(HostEntry entry) const = 0;

    // The current host; the desktop host when none was chosen. Never null.
    static HostChannel* current();
    // Makes `host` current (not owned; null returns to the default). The caller keeps it
    // alive until it is replaced or the process state is reset.
    static void setCurrent(HostChannel* host);
    // Chooses a built-in host by name; false (and the current host unchanged) for an unknown
    // name or a host that cannot start, with a log line saying why.
    static bool select(const std::string& name);

    // Entry points for hosts. Single slot each: setting replaces, an empty function clears.
    static void setAnswerHandler(AnswerHandler handler);
    static void setQuestionHandler(QuestionHandler handler);

    // An answer or event from the host. On the main thread it reaches the handler at once;
    // from any other thread it is posted and delivered on the main thread at the next tick.
    // Dropped with a log line when no handler is installed at delivery.
    static void answer(int result, const std::string& data, int action);
    // Always posted to the main thread's next tick, whichever thread calls.
    static void postAnswer(int result, const std::string& data, int action);
    // A question from the host; "" when no handler is installed. It runs on the caller's
    // thread: the host waits for the reply, and the main thread may be waiting for the host.
    static std::string question(int action);

    // The thread that answers are delivered on: the one that started the process unless
    // the engine says otherwise.
    static bool isMainThread();
    static void setMainThreadToCurrent();
};

} // namespace ve
