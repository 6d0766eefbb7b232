// The cipher of the game's enciphered resources, shared by the game (which deciphers) and the
// velmora_encipher tool (which enciphers), so the two always agree. A file is enciphered by an
// exclusive-or of every byte with a mask, followed by a three-byte trailer that marks it.
//
// The key table (256 bytes) comes from a passphrase: a running value starts at kSeed, each
// character (a signed byte) is added to it, and the next entry is that value reduced by
// kKeyModulus, walking the passphrase again and again until the table is full. Byte i of a
// file is combined with (i + table[i mod (i mod kDivisor + kOffset)]) mod kMaskModulus.
//
// The passphrase is never part of the program: it is given where decryption is enabled.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace KZCipher {

// Ends no PNG (which ends with the IEND chunk's CRC), JPEG (FF D9), layout, table, atlas or
// property list (text), and no sound of the content pack (a test checks the pack).
constexpr uint8_t kTrailer[3] = {0x9E, 0x4B, 0x5A};
constexpr size_t kTrailerSize = sizeof kTrailer;
constexpr int kTableSize = 256;

constexpr int kSeed = 131;
constexpr int kKeyModulus = 251;
constexpr int kDivisor = 7;
constexpr int kOffset = 249;
constexpr int kMaskModulus = 256;

// The table position i mod (i mod kDivisor + kOffset) needs a divisor of at least 1 and lies
// in 0 .. kDivisor - 2 + kOffset, inside the table.
static_assert(kDivisor >= 1 && kOffset >= 1, "the table position must never divide by 0");
static_assert(kDivisor + kOffset <= kTableSize + 1, "every table position must lie inside the table");
static_assert(kKeyModulus >= 1 && kKeyModulus <= kTableSize, "a key entry must fit a byte");
static_assert(kMaskModulus >= 1 && kMaskModulus <= 256, "a mask must fit a byte");

using KeyTable = uint8_t[kTableSize];

// Fills the table from the passphrase; an empty passphrase leaves it all zero.
void makeKeyTable(const std::string& passphrase, KeyTable& table);
// The table position of byte i.
inline size_t tablePosition(size_t i) {
    return i % (i % kDivisor + kOffset);
}
// Enciphers or deciphers (the same operation) `size` bytes in place, counting from byte 0 of
// the file.
void applyMask(uint8_t* bytes, size_t size, const KeyTable& table);
// The passphrase a passphrase file or standard input holds: its first line, without the line
// break.
std::string passphraseFromText(const std::string& text);
// True when the last three of `size` bytes are the trailer.
bool hasTrailer(const uint8_t* bytes, size_t size);

} // namespace KZCipher
