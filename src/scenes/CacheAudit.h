// CacheAudit: after every scene change, compares what the caches hold with what the scene on
// stage uses and logs one line with the figures (and the process's resident memory), plus a
// warning for each texture, skeleton or sound that stays cached although nothing on stage uses
// it (held by the cache alone, or by something that is not on stage). Off unless switched on
// (velmora --audit-caches): long runs read these lines to see that scene changes leave nothing
// behind.
//
// Layouts have no cache of their own: every layout file is read and parsed when a scene is
// built, so only what the layouts load (textures, skeletons) is looked at.
#pragma once

#include <string>
#include <vector>

namespace ve {
class Scene;
}

class CacheAudit {
public:
    struct Result {
        int textures = 0, skeletons = 0, sounds = 0;
        // What the cache alone holds, one entry each ("texture X").
        std::vector<std::string> unused;
        // What something holds that is not on stage (a node of a scene gone, kept alive).
        std::vector<std::string> heldOffStage;
        long residentKb = 0;
    };

    // Starts auditing: from then on each scene the director shows after the first, once it
    // has been on stage on its own for half a second, is audited.
    static void enable();
    // The audit of the scene, as enable() runs it (logging nothing).
    static Result audit(ve::Scene* scene);
};
