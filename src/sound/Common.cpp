// The game's one sound controller and the preloading of the interface sounds.
#include "sound/Common.h"

#include <vector>

KZAudioControllerT<SoundTemplate> Common::sound;

void Common::loadCommonEffect() {
    // A copy: the table's list buffer is shared and may be refilled while we preload.
    std::vector<SoundTemplate*> rows = SoundTemplate::Lis("Common");
    for (SoundTemplate* row : rows) sound.preloadOne(row->key);
}
