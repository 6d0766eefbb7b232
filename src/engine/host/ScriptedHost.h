// The host that tests script: it records every request in order, answers string requests
// from a table, can answer a callback request from inside the request (as a real host that
// shows nothing would), and lets a test deliver answers and ask questions when it likes.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/host/HostChannel.h"

namespace ve {

struct HostRequest {
    HostEntry entry = HostEntry::ActionVoid;
    int action = 0;
    int value = 0; // only for ActionVoidCallback
    std::string argument;

    bool operator==(const HostRequest& other) const {
        return entry == other.entry && action == other.action && value == other.value &&
               argument == other.argument;
    }
};

class ScriptedHost : public HostChannel {
public:
    // The instance behind select("scripted"); dropped by the process reset.
    static ScriptedHost* getInstance();

    std::string getName() const override { return "scripted"; }
    void actionVoid(int action, const std::string& argument) override;
    void actionVoidCallback(int action, int value, const std::string& argument) override;
    std::string actionString(int action, const std::string& argument) override;
    bool hasEntry(HostEntry entry) const override { return m_missing.count(entry) == 0; }

    // String answers by action; an action without a row answers "".
    void setAnswer(int action, const std::string& answer) { m_answers[action] = answer; }
    // Every callback request with this action is answered at once, from inside the request.
    void setAnswerOnRequest(int action, int result, const std::string& data);
    // Pretends the transport lacks the entry: requests to it are not recorded and do nothing.
    void setMissing(HostEntry entry, bool missing = true);

    // Answer or question as the host, now (see HostChannel::answer and ::question).
    void deliverAnswer(int result, const std::string& data, int action) {
        HostChannel::answer(result, data, action);
    }
    std::string ask(int action) { return HostChannel::question(action); }

    const std::vector<HostRequest>& getRequests() const { return m_requests; }
    // The recorded requests, handed over and forgotten.
    std::vector<HostRequest> takeRequests();
    void clear();

private:
    struct Reply {
        int result = 0;
        std::string data;
    };

    std::vector<HostRequest> m_requests;
    std::map<int, std::string> m_answers;
    std::map<int, Reply> m_replies;
    std::set<HostEntry> m_missing;
};

} // namespace ve
