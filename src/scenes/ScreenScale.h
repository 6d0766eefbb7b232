// Visible size ÷ design size, written once at start by the application (each at most 1 under
// the game's policy); the scene base scales the application icon of the photograph view by
// them.
#pragma once

extern float TO_SCALE_WIDTH;
extern float TO_SCALE_HEIGHT;
