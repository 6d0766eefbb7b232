// KZDecryptFileUtils: reading enciphered resources as if they were plain. Once enabled with
// the passphrase, its file utilities take the engine's place, and every file read as data (or
// as text, which reads data first) is checked for the cipher's trailer and deciphered in memory
// before anyone sees it; plain files pass through unchanged, so both kinds can be mixed.
// Disabled (the default), the engine's own file utilities read every file as it is.
//
// Threads: deciphering only reads the key table, so workers may read files while the main
// thread does. Enabling or disabling while files are being read is not supported.
#pragma once

#include <string>

#include "engine/io/Data.h"
#include "resources/KZCipher.h"

namespace ve {
class FileUtils;
}

class KZDecryptFileUtils {
public:
    // Created with its file utilities on the first call and kept for the process.
    static KZDecryptFileUtils* getInstance();

    // Enabled: the key table from the passphrase, and these file utilities in the engine's
    // place. Disabled: the engine's default file utilities again (the passphrase is ignored).
    void setDecryptEnabled(bool enabled, const std::string& passphrase);
    bool isDecryptEnabled();

    // Deciphers in place when the data ends with the trailer (and drops the trailer).
    void decryptData(ve::Data& data) const;

    const KZCipher::KeyTable& getKeyTable() const { return m_keyTable; }
    virtual ve::FileUtils* getFileUtilsInstance() = 0;

protected:
    KZDecryptFileUtils() = default;
    virtual ~KZDecryptFileUtils() = default;

    KZCipher::KeyTable m_keyTable = {};
};
