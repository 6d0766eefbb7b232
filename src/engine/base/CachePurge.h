// Caches register what they can let go of when the game asks for memory back (a scene
// change, a large picture on its way); purge() runs every handler. The director's
// purgeCachedData() is the same call. Handlers are forgotten at a process reset.
#pragma once

#include <functional>

namespace ve {

class CachePurge {
public:
    // The id to remove the handler with; -1 (nothing registered) for an empty handler.
    static int add(std::function<void()> handler);
    static void remove(int id);
    static void purge();
};

} // namespace ve
