// The vocabulary of a princess's look, shared by the model, the selection panel, the saved
// records and the scenes: the fifteen parts in look order, the two placements of the model,
// the category names, the princess folders and the princess being played.
#pragma once

#include <string>

// Index into a look; each value is an item index from 0, or -1 for nothing worn.
enum ModelStateSequence {
    ModelStateEyeBrow = 0,
    ModelStateEye = 1,
    ModelStateEyeShadow = 2,
    ModelStateMascara = 3,
    ModelStateLip = 4,
    ModelStateHair = 5,
    ModelStateTiara = 6,
    ModelStateVeil = 7,
    ModelStateEarings = 8,
    ModelStateNecklace = 9,
    ModelStateBracelet = 10,
    ModelStateDressLong = 11,
    ModelStateDressShort = 12,
    ModelStateShoe = 13,
    ModelStateBouquet = 14,
};

// Values in a look.
constexpr int kModelStateCount = 15;
// Make-up parts (eyebrow to hair) come first; dress-up parts follow.
constexpr int kModelMakeUpCount = 6;

enum ModelSize {
    ModelSizeSmall = 0, // full figure
    ModelSizeBig = 1,   // close-up
};

// The fifteen part names in look order, then the five show-scene categories "decoration",
// "object", "music", "prince", "particle".
constexpr int kModelCategoryCount = 20;
extern const char* const g_modelCategoryNames[kModelCategoryCount];

// Folder names of princesses 1 to 4 (2 has a folder but no princess).
extern const char* const g_princessFolderNames[4];
// The folder of a princess number; "" (logged) for a number outside 1 to 4.
std::string princessFolderName(int princess);
// Princesses 1, 3 and 4 are played.
bool isPlayablePrincess(int princess);
// 0, 1 and 2 for princesses 1, 3 and 4 (their order on the selection strip and in the
// records); -1 for any other number.
int playablePrincessSlot(int princess);

// The princess being played (1 at start), set by the princess selection scene.
extern int g_selectPrincess;
// The developer's model test mode (off at start).
extern bool g_isTestModelAni;
