// The process's Java VM, for the JNI transport. The VM comes from the JDK on the machine:
// libjvm is opened at run time (the JDK's home is JAVA_HOME when that holds one, otherwise
// two levels above the real path of `javac`), so nothing links against Java at build time.
// A process can create one VM only: it starts on the first start() and lives until exit.
#pragma once

#include <string>

#ifdef VELMORA_HAVE_JNI
#include <jni.h>
#endif

namespace ve {

class JavaRuntime {
public:
    // Class path of the VM when it starts; default $VELMORA_JAVA_CLASSPATH, else the folder
    // java/classes beside the running executable (where the build puts the Java host).
    // Once the VM runs, getClassPath() is the one it was started with.
    static void setClassPath(const std::string& classPath);
    static std::string getClassPath();

    // Starts the VM if needed; false with getError() saying why (no JDK, no libjvm, the VM
    // refused to start, the build had no JDK). A failure is final for the process.
    static bool start();
    static bool isRunning();
    static std::string getError();

    // The JDK home that start() uses, "" when none is found.
    static std::string findJdkHome();

#ifdef VELMORA_HAVE_JNI
    // The calling thread's JNI environment, attaching the thread first when needed (it is
    // detached again when the thread ends). Null when the VM is not running.
    static JNIEnv* env();
#endif
};

} // namespace ve
