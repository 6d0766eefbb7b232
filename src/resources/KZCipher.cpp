/*
 * Derives the key table from a passphrase and masks bytes in place with it, next to small helpers
 * that read the passphrase line and recognise the trailer.
 */
#include "resources/KZCipher.h"

#include <cstring>

namespace KZCipher {

void makeKeyTable(const std::string& passphrase, KeyTable& table) {
    std::memset(table, 0, sizeof table);
    if (passphrase.empty()) return;
    int64_t running = kSeed;
    size_t at = 0;
    for (int entry = 0; entry < kTableSize; ++entry) {
        // The sum itself is never reduced, only the entry: "ab" gives 131 + 97 = 228, then 326,
        // stored as 75.
        running += static_cast<signed char>(passphrase[at]);
        // Characters above 127 are negative: keep the entry within 0 .. modulus - 1.
        int64_t reduced = running % kKeyModulus;
        if (reduced < 0) reduced += kKeyModulus;
        table[entry] = static_cast<uint8_t>(reduced);
        if (++at == passphrase.size()) at = 0;
    }
}

void applyMask(uint8_t* bytes, size_t size, const KeyTable& table) {
    for (size_t i = 0; i < size; ++i)
        bytes[i] ^= static_cast<uint8_t>((i + table[tablePosition(i)]) % kMaskModulus);
}

std::string passphraseFromText(const std::string& text) {
    // Without a line break, find returns npos and the whole text is taken.
    std::string line = text.substr(0, text.find('\n'));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

bool hasTrailer(const uint8_t* bytes, size_t size) {
    // The size test comes first, so the subtraction cannot point before the buffer.
    return size >= kTrailerSize && std::memcmp(bytes + size - kTrailerSize, kTrailer, kTrailerSize) == 0;
}

} // namespace KZCipher
