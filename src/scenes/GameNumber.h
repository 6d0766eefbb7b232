// The numbers of the game's scenes. Scenes are reached by number only (Loading::gotoScene),
// so a scene never needs the header of the scene it leads to.
#pragma once

enum GameNumber {
    GameNumberP001Welcome = 1,
    GameNumberP002Select = 2,
    GameNumberP003Dress = 3,
    GameNumberP004Show = 4,
};
