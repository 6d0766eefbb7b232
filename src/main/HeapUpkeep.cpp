#include "main/HeapUpkeep.h"

#include <malloc.h>

#include "engine/platform/Director.h"
#include "engine/scheduler/MainScheduler.h"
#include "engine/scheduler/Scheduler.h"

namespace vm {

namespace {

// The scheduler's target for the check; the scene is only compared, never used (a new scene
// at the old one's address costs one missed trim, nothing more).
struct SceneWatch {
    const void* lastScene = nullptr;
};
SceneWatch s_watch;

} // namespace

void configureHeap() {
#ifdef __GLIBC__
    // With the heap's moving threshold, pictures come from the heap after the first one was
    // freed, and the heap keeps what they leave (about 40 MB over the tour); a fixed
    // threshold maps each one on its own and gives it back when the GPU has the pixels.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // Every thread that allocates gets a heap of its own, and the GL driver alone starts a
    // rasterizer thread per core: over forty heaps on the tour, each keeping pages it once
    // used (about 3 MB at the tour's peak). With two, the main thread still does not wait
    // for the loaders' allocations.
    mallopt(M_ARENA_MAX, 2);
#endif
}

void trimHeapAfterSceneChanges() {
#ifdef __GLIBC__
    s_watch.lastScene = nullptr;
    ve::MainScheduler::get()->schedule(
        [](float) {
            ve::Director* director = ve::Director::peekInstance();
            const void* scene = director ? director->getRunningScene() : nullptr;
            if (scene == s_watch.lastScene) return;
            s_watch.lastScene = scene;
            // Nodes freed with the old scene leave holes all through the heap: pages that stay
            // resident until the next scene happens to fill them. Under 2 ms a change.
            malloc_trim(0);
        },
        &s_watch, 0, false, "trim the heap after a scene change");
#endif
}

} // namespace vm
