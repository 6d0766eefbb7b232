// Common: the game-wide helpers every scene reaches by name. The sound controller lives
// here (one for the whole game, over the sound table), with the preloading of the interface
// sounds that start-up and every scene change call. Other game-wide helpers (scene names,
// the banner) join in sections of their own, each implemented in its own file.
#pragma once

#include "config/SoundTemplate.h"
#include "sound/KZAudioControllerT.h"

class Common {
public:
    // ---------------------------------------------------------------------------------------
    // Sound (Common.cpp)
    // ---------------------------------------------------------------------------------------

    // Every sound key of the game plays through this controller.
    static KZAudioControllerT<SoundTemplate> sound;

    // Preloads every key of the group "Common".
    static void loadCommonEffect();
};
