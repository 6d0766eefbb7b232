// The sound keys ("<group>:<name>"): the files a key plays, how one of several is chosen, its
// timing, looping, the keys it must not overlap with, and its volume. Groups: "Common"
// (preloaded at start), "BGM", "HomePage", "Main" and "Game".
#pragma once

#include <string>

#include "config/ConfigDataTemplate.h"

struct SoundTemplate : ConfigDataTemplate<SoundTemplate> {
    std::string key;
    std::string files;     // sound file paths joined by ":"
    std::string mode;      // how one of several files is chosen
    float duration = 0.0f; // seconds; 0 plays to the end
    float delay = 0.0f;    // seconds; 0 starts at once
    bool loop = false;
    std::string exclusiveKeys; // sound keys joined by ","; while one plays, this key waits
    float volume = 1.0f;

    static void InitData();
};
