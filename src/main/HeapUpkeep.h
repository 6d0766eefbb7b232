// How the game's process uses the C library's heap (glibc's; elsewhere these do nothing).
// Pictures of megabytes are decoded on loader threads and freed once the GPU has them, and
// a scene's nodes, layouts and skeletons are freed together when the next scene runs. Left
// to its defaults the heap keeps much of what they leave, and the tour's peak of resident
// memory holds it on top of the textures.
#pragma once

namespace vm {

// Before the game allocates anything large or starts a thread.
void configureHeap();

// From the next frame on, the frame after the running scene changed (the old scene and
// what only it used are gone by then) hands the heap's free pages back to the system.
void trimHeapAfterSceneChanges();

} // namespace vm
