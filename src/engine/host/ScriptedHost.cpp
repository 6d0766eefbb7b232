/*
 * Stands in for a real host: requests are recorded in order, and prepared tables supply the
 * results. String requests read m_answers, while callback requests look in m_replies and may be
 * answered before they return. Entries listed in m_missing are refused before anything is
 * recorded.
 */
#include "engine/host/ScriptedHost.h"

#include <memory>

#include "engine/base/Log.h"
#include "engine/base/ProcessReset.h"

namespace ve {

namespace {
std::unique_ptr<ScriptedHost> g_instance;
} // namespace

ScriptedHost* ScriptedHost::getInstance() {
    if (!g_instance) {
        g_instance = std::make_unique<ScriptedHost>();
        onProcessReset([] { g_instance.reset(); });
    }
    return g_instance.get();
}

void ScriptedHost::actionVoid(int action, const std::string& argument) {
    if (!hasEntry(HostEntry::ActionVoid)) return;
    m_requests.push_back({HostEntry::ActionVoid, action, 0, argument});
}

void ScriptedHost::actionVoidCallback(int action, int value, const std::string& argument) {
    if (!hasEntry(HostEntry::ActionVoidCallback)) return;
    // Recorded before the reply goes out, so a handler that looks at the requests finds this one,
    // and those it sends itself come after it.
    m_requests.push_back({HostEntry::ActionVoidCallback, action, value, argument});
    auto reply = m_replies.find(action);
    if (reply == m_replies.end()) return;
    // Copy first: the handler may change the replies through the test's own code.
    Reply answerNow = reply->second;
    HostChannel::answer(answerNow.result, answerNow.data, action);
}

std::string ScriptedHost::actionString(int action, const std::string& argument) {
    if (!hasEntry(HostEntry::ActionString)) return "";
    m_requests.push_back({HostEntry::ActionString, action, 0, argument});
    auto row = m_answers.find(action);
    return row == m_answers.end() ? std::string() : row->second;
}

void ScriptedHost::setAnswerOnRequest(int action, int result, const std::string& data) {
    // A second call for the same action replaces the earlier reply, and the reply stays in place
    // for later requests.
    m_replies[action] = Reply{result, data};
}

void ScriptedHost::setMissing(HostEntry entry, bool missing) {
    if (missing) {
        m_missing.insert(entry);
    } else {
        m_missing.erase(entry);
    }
}

std::vector<HostRequest> ScriptedHost::takeRequests() {
    std::vector<HostRequest> taken;
    taken.swap(m_requests);
    return taken;
}

// Also lifts the missing marks, so every entry is available again.
void ScriptedHost::clear() {
    m_requests.clear();
    m_answers.clear();
    m_replies.clear();
    m_missing.clear();
}

} // namespace ve
