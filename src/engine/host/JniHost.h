// The JNI transport: requests go to the static methods of a Java class (by default
// "wj/utils/WJUtils") in the process's Java VM, and the class's native methods
// `cppcallback(result, data, action)` and `javaActionRetString(action)` lead back into
// the host channel's answer and question entries. Strings cross as UTF-16, so any text
// survives both ways. A class or method that is missing makes the request do nothing (or
// answer "") with a log line. Requests may come from any thread; threads are attached to
// the VM before use.
#pragma once

#include <memory>
#include <string>

#include "engine/host/HostChannel.h"

namespace ve {

class JniHost : public HostChannel {
public:
    static constexpr const char* kDefaultClass = "wj/utils/WJUtils";

    // The instance behind select("jni") (the default class); dropped by the process reset,
    // while the VM itself lives on.
    static JniHost* getInstance();

    explicit JniHost(std::string className = kDefaultClass);
    ~JniHost() override;

    // Starts the VM (once per process), finds the class and its methods and registers the
    // native entries. False only when the VM cannot run; a missing class or method is
    // logged and leaves that entry missing.
    bool start();
    std::string getError() const;
    const std::string& getClassName() const { return m_className; }

    std::string getName() const override { return "jni"; }
    void actionVoid(int action, const std::string& argument) override;
    void actionVoidCallback(int action, int value, const std::string& argument) override;
    std::string actionString(int action, const std::string& argument) override;
    bool hasEntry(HostEntry entry) const override;

private:
    struct Java;
    std::string m_className;
    std::unique_ptr<Java> m_java;
    bool m_started = false;
    bool m_running = false;
};

} // namespace ve
