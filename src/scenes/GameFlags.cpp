/*
 * Holds the storage behind the flags the scenes share and sets them back on a process reset. The
 * reset callback repeats the starting values given here, so a flag that is added or changed needs
 * both places.
 */
#include "scenes/GameFlags.h"

#include "engine/base/ProcessReset.h"

bool g_isEnterFromWlcome = false;
bool g_isTouchEnter001 = false;
bool g_isTouchEnter003 = false;
bool g_isTouchEnter004 = false;
bool g_isFirstShowMakeUp = true;
bool g_isFirstShowDressUp = true;

void registerGameFlagsReset() {
    // Tests start every case as a new run of the program; the game never resets.
    static bool s_registered = false;
    if (s_registered) return;
    s_registered = true;
    ve::onProcessReset([] {
        g_isEnterFromWlcome = false;
        g_isTouchEnter001 = g_isTouchEnter003 = g_isTouchEnter004 = false;
        g_isFirstShowMakeUp = g_isFirstShowDressUp = true;
        // Lets the next scene that is made register the callback again.
        s_registered = false;
    });
}

bool* touchEnterFlagOf(int princess) {
    switch (princess) {
    case 1:
        return &g_isTouchEnter001;
    case 3:
        return &g_isTouchEnter003;
    case 4:
        return &g_isTouchEnter004;
    default:
        return nullptr;
    }
}
