// Fuzzes deciphering: any bytes, with or without the trailer, under a passphrase taken from
// the input's first bytes, must decipher in place and round-trip through the cipher.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "resources/KZCipher.h"
#include "resources/KZDecryptFileUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    // An empty passphrase is warned about at every input otherwise.
    static bool quiet = (ve::setLogLevel(ve::LogPriority::Error), true);
    (void)quiet;
    size_t keyLength = size > 0 ? bytes[0] % 16 : 0;
    if (keyLength + 1 > size) keyLength = 0;
    const std::string passphrase(reinterpret_cast<const char*>(bytes) + (size > 0 ? 1 : 0), keyLength);
    const size_t skip = size > 0 ? 1 + keyLength : 0;
    KZDecryptFileUtils* decrypt = KZDecryptFileUtils::getInstance();
    decrypt->setDecryptEnabled(true, passphrase);

    ve::Data data(bytes + skip, size - skip);
    decrypt->decryptData(data);
    if (data.getSize() > size - skip) __builtin_trap();

    // What the tool writes for these bytes reads back as them.
    std::vector<uint8_t> file(bytes + skip, bytes + size);
    KZCipher::applyMask(file.data(), file.size(), decrypt->getKeyTable());
    file.insert(file.end(), KZCipher::kTrailer, KZCipher::kTrailer + KZCipher::kTrailerSize);
    ve::Data back(file.data(), file.size());
    decrypt->decryptData(back);
    if (back.getSize() != size - skip ||
        (back.getSize() && std::memcmp(back.getBytes(), bytes + skip, back.getSize())))
        __builtin_trap();
    decrypt->setDecryptEnabled(false, "");
    return 0;
}
