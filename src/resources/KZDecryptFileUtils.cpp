/*
 * Puts a deciphering object in the place of the engine's file utilities and takes it out again.
 * The key table is filled before the object is installed, so reads through it find the key ready.
 * Each data read goes through the engine's own operation and then decryptData.
 */
#include "resources/KZDecryptFileUtils.h"

#include "engine/base/Log.h"
#include "engine/base/ProcessReset.h"
#include "resources/KZDecryptFileUtilsImpl.h"

namespace {

KZDecryptFileUtilsImpl* s_instance = nullptr;

} // namespace

KZDecryptFileUtils* KZDecryptFileUtils::getInstance() {
    if (s_instance) return s_instance;
    // The default file utilities first: the delegate takes its configuration from them, and
    // their reset runs after ours.
    ve::FileUtils::getInstance();
    s_instance = new KZDecryptFileUtilsImpl();
    ve::onProcessReset([] {
        // Withdrawn before the object is deleted, so the engine keeps no dangling pointer.
        ve::FileUtils::setDelegate(nullptr);
        delete s_instance;
        s_instance = nullptr;
    });
    return s_instance;
}

void KZDecryptFileUtils::setDecryptEnabled(bool enabled, const std::string& passphrase) {
    if (!enabled) {
        if (isDecryptEnabled()) ve::FileUtils::setDelegate(nullptr);
        return;
    }
    if (passphrase.empty()) VE_LOGW("KZDecryptFileUtils", "empty passphrase: the key table stays zero");
    KZCipher::makeKeyTable(passphrase, m_keyTable);
    ve::FileUtils::setDelegate(getFileUtilsInstance());
}

bool KZDecryptFileUtils::isDecryptEnabled() {
    return ve::FileUtils::getInstance() == getFileUtilsInstance();
}

void KZDecryptFileUtils::decryptData(ve::Data& data) const {
    const size_t size = data.getSize();
    if (size <= 2 || !KZCipher::hasTrailer(data.getBytes(), size)) return;
    // The trailer was added after masking, so it is left out: of 103 bytes, 100 are deciphered and
    // kept.
    const size_t content = size - KZCipher::kTrailerSize;
    KZCipher::applyMask(data.getBytes(), content, m_keyTable);
    data.truncate(content);
}

ve::Data KZDecryptFileUtilsImpl::getDataFromFile(const std::string& name) const {
    // The qualified name calls the base version; an unqualified call would recurse.
    ve::Data data = ve::FileUtils::getDataFromFile(name);
    decryptData(data);
    return data;
}
