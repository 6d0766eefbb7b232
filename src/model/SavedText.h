// The text forms in which looks and show scenes are kept in the store. Every field ends
// with "!" and every object record with "$":
//   look         15 values "%02d!"                     00!02!-1!...
//   decorations  10 flags "%02d!"                      01!00!...
//   objects      per object: picture, tag, present, x, y, scale x, z-order, then "$"
//   prince, princess  one record in the object's field order, without "$"
// Floats are written with "%f".
//
// Stored texts are outside input: readers take what is well formed and leave the rest of
// the record as it was. They log one line for each piece they refuse.
#pragma once

#include <string>

#include "model/ShowSceneFreedomThingStruct.h"

namespace SavedText {

constexpr int kLookSize = 15;
constexpr int kDecorationCount = 10;
constexpr int kObjectCount = 20;
// Item numbers are written with three digits from 1, so an item index is at most 998.
constexpr int kLastItem = 998;

std::string writeLook(const int* look);
// The first 15 pieces must all be item indices (-1 to 998); otherwise the look is left unchanged and
// false returned. An empty text changes nothing (and is no error).
bool readLook(const std::string& text, int* look);

std::string writeDecorations(const bool* flags);
// Up to 10 flags; a piece that is not a whole number leaves its flag unchanged.
void readDecorations(const std::string& text, bool* flags);

std::string writeThing(const ShowSceneFreedomThingStruct& thing);
// A record needs all seven fields well formed (numbers finite); otherwise it is left
// unchanged and false returned.
bool readThing(const std::string& text, ShowSceneFreedomThingStruct& thing);

std::string writeObjects(const ShowSceneFreedomThingStruct* things, int count);
// Reads at most 20 records into things[0..19]; records after the last stored one and
// records that cannot be read keep their content. Returns the number of records read.
int readObjects(const std::string& text, ShowSceneFreedomThingStruct* things);

} // namespace SavedText
