/*
 * Finds a JDK on the machine, loads its libjvm at run time and keeps the one Java VM of the
 * process. The settings, the VM pointer, the error text and the mark of a first attempt sit in one
 * shared state behind a mutex. start() does its work through createVm() while holding that mutex;
 * env() only copies the VM pointer out under it, then finds or attaches the calling thread. A
 * class path has to be set before start() to have an effect, because a running VM keeps the one it
 * was created with.
 */
#include "engine/host/JavaRuntime.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <sstream>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/ProcessReset.h"

namespace ve {

namespace {

const char* kTag = "Host";

struct RuntimeState {
    std::mutex mutex;
    std::string classPath;   // the setting
    std::string runningPath; // what the running VM was started with
    // Set before the first attempt and left alone by the process reset, so a failed start is not
    // repeated.
    bool tried = false;
    std::string error;
#ifdef VELMORA_HAVE_JNI
    // Non-null once JNI_CreateJavaVM has succeeded; isRunning() and env() take it as the sign of a
    // running VM.
    JavaVM* vm = nullptr;
#endif
};

RuntimeState& state() {
    static RuntimeState s;
    return s;
}

bool fileExists(const std::string& path) {
    return access(path.c_str(), R_OK) == 0;
}

// Follows symbolic links to the real file. A path that cannot be resolved gives "", which
// parentOf() passes on as "".
std::string realPath(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

// "/opt/jdk/bin/javac" gives "/opt/jdk/bin", "/javac" gives "/", and a path without a slash gives
// "".
std::string parentOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return "";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The first `javac` on PATH.
std::string javacOnPath() {
    const char* path = std::getenv("PATH");
    if (!path) return "";
    std::stringstream folders(path);
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // An empty PATH entry would otherwise turn into "/javac" in the root folder.
        if (folder.empty()) continue;
        std::string candidate = folder + "/javac";
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}

std::string defaultClassPath() {
    if (const char* env = std::getenv("VELMORA_JAVA_CLASSPATH"); env && *env) return env;
    std::string exe = realPath("/proc/self/exe");
    // When the executable's path cannot be read, the default is relative to the working directory.
    return exe.empty() ? std::string("java/classes") : parentOf(exe) + "/java/classes";
}

} // namespace

void JavaRuntime::setClassPath(const std::string& classPath) {
    RuntimeState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.classPath = classPath;
    // Only the setting is reset: the VM, once started, lives as long as the process.
    static ProcessResetOnce reset([] {
        std::lock_guard<std::mutex> lock(state().mutex);
        state().classPath.clear();
    });
    reset.arm();
}

std::string JavaRuntime::getClassPath() {
    RuntimeState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.runningPath.empty()) return s.runningPath;
    return s.classPath.empty() ? defaultClassPath() : s.classPath;
}

std::string JavaRuntime::findJdkHome() {
    const std::string libjvm = "/lib/server/libjvm.so";
    // A JAVA_HOME without libjvm is passed over, and the search goes on with javac.
    if (const char* home = std::getenv("JAVA_HOME"); home && *home && fileExists(std::string(home) + libjvm))
        return home;
    std::string javac = javacOnPath();
    if (javac.empty()) return "";
    // <home>/bin/javac, found through the alternatives links.
    std::string home = parentOf(parentOf(realPath(javac)));
    // An unresolved javac leaves `home` empty here, so the result is "" and not a path built from
    // nothing.
    return !home.empty() && fileExists(home + libjvm) ? home : std::string();
}

bool JavaRuntime::isRunning() {
#ifdef VELMORA_HAVE_JNI
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().vm != nullptr;
#else
    return false;
#endif
}

std::string JavaRuntime::getError() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().error;
}

#ifndef VELMORA_HAVE_JNI

bool JavaRuntime::start() {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().error = "this build has no JNI support (no JDK was found when it was configured)";
    return false;
}

#else

namespace {

using CreateJavaVM = jint (*)(JavaVM**, void**, void*);

// Detaches a thread that start() or env() attached, when that thread ends.
struct ThreadAttachment {
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment t_attachment;

// Runs with s.mutex held by start(), so it must not call a method that locks it again, such as
// getClassPath(). On failure it leaves the reason in s.error and s.vm null.
bool createVm(RuntimeState& s) {
    std::string home = JavaRuntime::findJdkHome();
    if (home.empty()) {
        s.error = "no JDK found (no JAVA_HOME with lib/server/libjvm.so and no javac on PATH)";
        return false;
    }
    std::string library = home + "/lib/server/libjvm.so";
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!handle) {
        s.error = "cannot open " + library + ": " + dlerror();
        return false;
    }
    auto create = reinterpret_cast<CreateJavaVM>(dlsym(handle, "JNI_CreateJavaVM"));
    if (!create) {
        s.error = library + " has no JNI_CreateJavaVM";
        return false;
    }
    // The rule of getClassPath() is repeated here because calling that method would lock the mutex
    // a second time.
    std::string classPath = s.classPath.empty() ? defaultClassPath() : s.classPath;
    std::string classPathOption = "-Djava.class.path=" + classPath;
    // -Xrs leaves the process's signals (Ctrl-C) to the game; a small serial heap keeps the
    // VM light beside the engine.
    std::vector<std::string> texts = {classPathOption, "-Xrs", "-XX:+UseSerialGC", "-Xmx64m",
                                      "-Djava.awt.headless=true"};
    std::vector<JavaVMOption> options(texts.size());
    // The options point into the strings of `texts`, so that vector must stay unchanged and alive
    // until the create call returns.
    for (size_t i = 0; i < texts.size(); ++i) options[i].optionString = texts[i].data();
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = jint(options.size());
    args.options = options.data();
    // An option the VM does not know makes the creation fail instead of being skipped.
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    jint status = create(&s.vm, reinterpret_cast<void**>(&env), &args);
    if (status != JNI_OK) {
        s.vm = nullptr;
        s.error = "JNI_CreateJavaVM failed with " + std::to_string(status);
        return false;
    }
    s.runningPath = classPath;
    // The creating thread stays attached for the life of the process.
    log(LogPriority::Info, kTag, "jni: Java VM started from %s, class path %s", home.c_str(),
        classPath.c_str());
    return true;
}

} // namespace

bool JavaRuntime::start() {
    RuntimeState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.vm) return true;
    if (s.tried) return false;
    s.tried = true;
    if (createVm(s)) return true;
    log(LogPriority::Error, kTag, "jni: %s", s.error.c_str());
    return false;
}

JNIEnv* JavaRuntime::env() {
    JavaVM* vm = nullptr;
    {
        // The lock covers only the copy of the pointer; once a start has succeeded the VM is not
        // replaced, so the copy stays valid. The environment returned below belongs to the calling
        // thread and must not be handed to another.
        std::lock_guard<std::mutex> lock(state().mutex);
        vm = state().vm;
    }
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8);
    if (status == JNI_OK) return env;
    if (status != JNI_EDETACHED) return nullptr;
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        log(LogPriority::Error, kTag, "jni: cannot attach the thread to the Java VM");
        return nullptr;
    }
    // Set only after an attach made here. A thread that was attached already, such as the one that
    // created the VM or one of Java's own, keeps a null `vm` and is not detached by the
    // destructor.
    t_attachment.vm = vm;
    return env;
}

#endif

} // namespace ve
