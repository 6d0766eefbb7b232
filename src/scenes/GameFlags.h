// The game-wide flags the scenes hand each other for one run of the program (none is
// stored). The princess being played, g_selectPrincess, lives with the model.
#pragma once

// The selection scene is entered from the welcome scene's play button.
extern bool g_isEnterFromWlcome;
// True once princess 1, 3 or 4 has been entered from the selection scene in this run.
extern bool g_isTouchEnter001;
extern bool g_isTouchEnter003;
extern bool g_isTouchEnter004;
// The dressing scene shows its make-up and its dress-up hints the first time round.
extern bool g_isFirstShowMakeUp;
extern bool g_isFirstShowDressUp;

// Every scene calls this when it is made, so a process reset (tests) sets the flags back.
void registerGameFlagsReset();

// The entered flag of princess 1, 3 or 4; null for any other number.
bool* touchEnterFlagOf(int princess);
