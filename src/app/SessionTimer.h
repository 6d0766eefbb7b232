// The host's session services, run two seconds after start and after a long absence: the
// more-games data and the rating prompt, and at start also the start-up interstitial. The
// object only serves as the target of the two one-shot scheduler callbacks.
#pragma once

#include "engine/base/RefCounted.h"

class SessionTimer : public ve::RefCounted {
public:
    static constexpr float kDelaySeconds = 2.0f;

    static SessionTimer* create();
    ~SessionTimer() override;

    // Each schedules its callback once, kDelaySeconds later.
    void sessionStart();
    void sessionResume();

    void onSessionStartTimer(float elapsed);
    void onSessionResumeTimer(float elapsed);

private:
    SessionTimer() = default;
    // The steps both callbacks share.
    void updateSession();
};
