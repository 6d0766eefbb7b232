/*
 * Carries host requests to static Java methods through JNI and leads the class's native calls back
 * into HostChannel. The first request or an explicit start() brings up the VM, looks up the class
 * and caches its method ids; later requests convert the text, call the method, clear any Java
 * exception and drop their local references. Answers and questions from Java arrive in the two
 * exported functions and go on to HostChannel::answer and HostChannel::question. Without JNI
 * support the same methods only log, and string requests answer "".
 */
#include "engine/host/JniHost.h"

#include "engine/base/Log.h"
#include "engine/base/ProcessReset.h"
#include "engine/host/JavaRuntime.h"
#include "engine/host/Utf16.h"

namespace ve {

namespace {
const char* kTag = "Host";
std::unique_ptr<JniHost> g_instance;
} // namespace

JniHost* JniHost::getInstance() {
    if (!g_instance) {
        // Construction does not touch the VM; that waits for start(). After a process reset the
        // next call builds a new host, which has to look its class up again.
        g_instance = std::make_unique<JniHost>();
        onProcessReset([] { g_instance.reset(); });
    }
    return g_instance.get();
}

std::string JniHost::getError() const {
    return JavaRuntime::getError();
}

#ifndef VELMORA_HAVE_JNI

// The type must be complete where the destructor is defined, since unique_ptr deletes through it.
// In this build m_java stays null.
struct JniHost::Java {};

JniHost::JniHost(std::string className) : m_className(std::move(className)) {}
JniHost::~JniHost() = default;

bool JniHost::start() {
    // JavaRuntime::start() is called for its error text, which getError() then reads; the error is
    // logged on the first call only.
    if (!m_started) {
        JavaRuntime::start();
        log(LogPriority::Error, kTag, "jni: %s", getError().c_str());
    }
    m_started = true;
    return false;
}

void JniHost::actionVoid(int action, const std::string&) {
    log(LogPriority::Warn, kTag, "jni: no Java VM, action %d not sent", action);
}

void JniHost::actionVoidCallback(int action, int, const std::string&) {
    log(LogPriority::Warn, kTag, "jni: no Java VM, action %d not sent", action);
}

std::string JniHost::actionString(int action, const std::string&) {
    log(LogPriority::Warn, kTag, "jni: no Java VM, action %d not sent", action);
    return "";
}

bool JniHost::hasEntry(HostEntry) const {
    return false;
}

#else

namespace {

std::string fromJava(JNIEnv* env, jstring text) {
    if (!text) return "";
    // The length is passed on explicitly because JNI does not promise a terminating zero, and so a
    // zero inside the text survives too.
    jsize length = env->GetStringLength(text);
    const jchar* units = env->GetStringChars(text, nullptr);
    if (!units) return "";
    std::string out = utf16ToUtf8(reinterpret_cast<const char16_t*>(units), size_t(length));
    env->ReleaseStringChars(text, units);
    return out;
}

// NewString takes UTF-16. NewStringUTF would expect Java's modified UTF-8, which writes U+0000 and
// characters beyond U+FFFF differently. The caller owns the local reference returned.
jstring toJava(JNIEnv* env, const std::string& text) {
    std::u16string units = utf8ToUtf16(text);
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), jsize(units.size()));
}

// Logs and clears a pending Java exception; true when there was one.
bool clearException(JNIEnv* env, const char* during) {
    if (!env->ExceptionCheck()) return false;
    jthrowable thrown = env->ExceptionOccurred();
    // The exception is cleared before the lookups below, because JNI allows few calls while one is
    // pending.
    env->ExceptionClear();
    std::string message = "(no message)";
    jclass throwable = env->FindClass("java/lang/Throwable");
    jmethodID toString =
        throwable ? env->GetMethodID(throwable, "toString", "()Ljava/lang/String;") : nullptr;
    if (toString) {
        auto text = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        // toString() may throw as well; the placeholder message is then kept and the second
        // exception is cleared too.
        if (!env->ExceptionCheck()) message = fromJava(env, text);
        env->ExceptionClear();
        env->DeleteLocalRef(text);
    }
    env->DeleteLocalRef(throwable);
    env->DeleteLocalRef(thrown);
    log(LogPriority::Warn, kTag, "jni: %s: %s", during, message.c_str());
    return true;
}

} // namespace

} // namespace ve

// The native entries of the Java class, registered under these names.
extern "C" JNIEXPORT void JNICALL Java_wj_utils_WJUtils_cppcallback(JNIEnv* env, jclass, jint result,
                                                                    jstring data, jint action) {
    // Runs on the Java thread that made the call, possibly while a request is still inside its
    // Java method. A null `data` arrives as "".
    ve::HostChannel::answer(result, ve::fromJava(env, data), action);
}

extern "C" JNIEXPORT jstring JNICALL Java_wj_utils_WJUtils_javaActionRetString(JNIEnv* env, jclass,
                                                                               jint action) {
    return ve::toJava(env, ve::HostChannel::question(action));
}

namespace ve {

// The method ids hold only while the class stays loaded, which the global reference ensures. A
// null id marks a missing entry.
struct JniHost::Java {
    jclass cls = nullptr; // global reference
    jmethodID actionVoid = nullptr;
    jmethodID actionVoidCallback = nullptr;
    jmethodID actionString = nullptr;
};

JniHost::JniHost(std::string className)
    : m_className(std::move(className)), m_java(std::make_unique<Java>()) {}

JniHost::~JniHost() {
    if (!m_java->cls) return;
    // env() also attaches the destroying thread if necessary, as releasing a global reference
    // needs an environment.
    if (JNIEnv* env = JavaRuntime::env()) env->DeleteGlobalRef(m_java->cls);
}

namespace {

jmethodID findStatic(JNIEnv* env, jclass cls, const std::string& className, const char* name,
                     const char* signature) {
    jmethodID method = env->GetStaticMethodID(cls, name, signature);
    if (method) return method;
    // A failed lookup leaves a NoSuchMethodError pending, which would disturb the next JNI call.
    env->ExceptionClear();
    log(LogPriority::Warn, kTag, "jni: %s has no static method %s %s; those requests do nothing",
        className.c_str(), name, signature);
    return nullptr;
}

// Binds one native method by address, so a class with another name than the one in the exported
// symbols gets the same functions. Registering them one by one lets one be missing without losing
// the other.
void registerNative(JNIEnv* env, jclass cls, const std::string& className, const char* name,
                    const char* signature, void* function) {
    JNINativeMethod method{const_cast<char*>(name), const_cast<char*>(signature), function};
    if (env->RegisterNatives(cls, &method, 1) == 0) return;
    env->ExceptionClear();
    log(LogPriority::Warn, kTag, "jni: %s has no native method %s %s", className.c_str(), name, signature);
}

} // namespace

bool JniHost::start() {
    if (m_started) return m_running;
    // Marked before the work, so a failure is remembered and later calls just return m_running.
    m_started = true;
    if (!JavaRuntime::start()) return false;
    JNIEnv* env = JavaRuntime::env();
    if (!env) return false;
    // Set before the class lookup: true means that the VM can be used, not that the class was
    // found.
    m_running = true;
    jclass local = env->FindClass(m_className.c_str());
    if (!local) {
        env->ExceptionClear();
        log(LogPriority::Warn, kTag, "jni: class %s not found on %s; every request does nothing",
            m_className.c_str(), JavaRuntime::getClassPath().c_str());
        return true;
    }
    // FindClass returns a local reference, tied to this thread and call; the global one can be
    // used later and from other threads.
    m_java->cls = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    jclass cls = m_java->cls;
    m_java->actionVoid = findStatic(env, cls, m_className, "cpp_actionvoid", "(ILjava/lang/String;)V");
    m_java->actionVoidCallback =
        findStatic(env, cls, m_className, "cpp_actionvoid_callback", "(IILjava/lang/String;)V");
    m_java->actionString =
        findStatic(env, cls, m_className, "cpp_action_retstring", "(ILjava/lang/String;)Ljava/lang/String;");
    // The signature must match the C++ parameters after the class: int result, String data, int
    // action, returning void.
    registerNative(env, cls, m_className, "cppcallback", "(ILjava/lang/String;I)V",
                   reinterpret_cast<void*>(&Java_wj_utils_WJUtils_cppcallback));
    registerNative(env, cls, m_className, "javaActionRetString", "(I)Ljava/lang/String;",
                   reinterpret_cast<void*>(&Java_wj_utils_WJUtils_javaActionRetString));
    return true;
}

// Answers from the cached ids without starting the VM, so each entry counts as missing until
// start() has run.
bool JniHost::hasEntry(HostEntry entry) const {
    switch (entry) {
    case HostEntry::ActionVoid:
        return m_java->actionVoid != nullptr;
    case HostEntry::ActionVoidCallback:
        return m_java->actionVoidCallback != nullptr;
    case HostEntry::ActionString:
        return m_java->actionString != nullptr;
    }
    return false;
}

void JniHost::actionVoid(int action, const std::string& argument) {
    // Cheap after the first request, since start() then returns its stored result; its failure
    // shows below as a null environment or id.
    start();
    JNIEnv* env = JavaRuntime::env();
    if (!env || !m_java->actionVoid) {
        log(LogPriority::Warn, kTag, "jni: no cpp_actionvoid, action %d not sent", action);
        return;
    }
    jstring text = toJava(env, argument);
    env->CallStaticVoidMethod(m_java->cls, m_java->actionVoid, jint(action), text);
    clearException(env, "cpp_actionvoid threw");
    // A thread attached from native code keeps its local references until it is detached, so they
    // would pile up with each request.
    env->DeleteLocalRef(text);
}

void JniHost::actionVoidCallback(int action, int value, const std::string& argument) {
    start();
    JNIEnv* env = JavaRuntime::env();
    if (!env || !m_java->actionVoidCallback) {
        log(LogPriority::Warn, kTag, "jni: no cpp_actionvoid_callback, action %d not sent", action);
        return;
    }
    jstring text = toJava(env, argument);
    env->CallStaticVoidMethod(m_java->cls, m_java->actionVoidCallback, jint(action), jint(value), text);
    clearException(env, "cpp_actionvoid_callback threw");
    env->DeleteLocalRef(text);
}

std::string JniHost::actionString(int action, const std::string& argument) {
    start();
    JNIEnv* env = JavaRuntime::env();
    if (!env || !m_java->actionString) {
        log(LogPriority::Warn, kTag, "jni: no cpp_action_retstring, action %d answers \"\"", action);
        return "";
    }
    jstring text = toJava(env, argument);
    auto answer = static_cast<jstring>(
        env->CallStaticObjectMethod(m_java->cls, m_java->actionString, jint(action), text));
    std::string result;
    // After an exception the returned value must not be used, so the result stays "".
    if (!clearException(env, "cpp_action_retstring threw")) result = fromJava(env, answer);
    env->DeleteLocalRef(answer);
    env->DeleteLocalRef(text);
    return result;
}

#endif

} // namespace ve
