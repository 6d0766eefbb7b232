// What the sound controller remembers of one sound key: the last start's sound id, the
// timing of the current request and where it stands.
#pragma once

#include <string>

struct ConParam {
    enum State {
        StateNew = 0,
        StateWaiting = 1, // waiting for its delay
        StateTimed = 2,   // playing, to be stopped when its duration is up
        StateStarted = 3, // started, or stopped, or cancelled
    };

    int soundId = -1;      // from WJUtils::playEffect for the last start
    float duration = 0.0f; // seconds; above 0 the sound is stopped this long after it starts
    float delay = 0.0f;    // seconds; above 0 the sound starts this long after the request
    std::string effectKey = "none";
    bool loop = true;
    int state = StateNew;
    float volume = 1.0f;
};
