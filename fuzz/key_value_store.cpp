// Fuzzes the key/value store's file: the bytes become the store file of a fresh folder, which
// is opened, read, written, flushed and closed. A garbage or truncated file must give a
// working store (the file moved aside or left alone), never a crash, and a value set and
// flushed must read back.
//
// With VELMORA_FUZZ_SEED_DIR set, the target first writes seed files there: a healthy store
// with the game's keys and copies of it cut short.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/ProcessReset.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"

namespace {

std::string g_folder;

void clearFolder() {
    ve::FileUtils* files = ve::FileUtils::getInstance();
    for (const std::string& entry : files->listFiles(g_folder)) files->removeFile(entry);
}

ve::KeyValueStore* openFresh() {
    ve::resetProcessState();
    ve::FileUtils::getInstance()->setWritablePath(g_folder);
    return ve::KeyValueStore::getInstance();
}

void writeSeeds(const std::string& seeds) {
    ve::KeyValueStore* store = openFresh();
    store->setIntegerForKey("LanguageType", 2);
    store->setBoolForKey("isBGMusicMute", true);
    store->setStringForKey("princessDressStateKey001", "0!1!2!3!4!5!-1!7!8!9!10!11!-1!13!14!");
    store->setDoubleForKey("volume", 0.75);
    store->flush();
    ve::resetProcessState();
    ve::FileUtils* files = ve::FileUtils::getInstance();
    files->setWritablePath(g_folder);
    std::string bytes = files->getStringFromFile(g_folder + ve::KeyValueStore::fileName());
    files->createDirectory(seeds);
    files->writeStringToFile(bytes, seeds + "/seed-healthy.sqlite");
    files->writeStringToFile(bytes.substr(0, bytes.size() / 2), seeds + "/seed-half.sqlite");
    files->writeStringToFile(bytes.substr(0, 100), seeds + "/seed-header.sqlite");
    clearFolder();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ve::setLogLevel(ve::LogPriority::Error);
    // In memory when the system offers it: every flush syncs the file.
    std::string pattern = access("/dev/shm", W_OK) == 0 ? "/dev/shm/velmora-fuzz-store-XXXXXX"
                                                        : "/tmp/velmora-fuzz-store-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    g_folder = pattern + "/";
    if (const char* seeds = std::getenv("VELMORA_FUZZ_SEED_DIR")) writeSeeds(seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    clearFolder();
    ve::FileUtils* files = ve::FileUtils::getInstance();
    files->writeStringToFile(std::string(reinterpret_cast<const char*>(data), size),
                             g_folder + ve::KeyValueStore::fileName());
    ve::KeyValueStore* store = openFresh();
    for (const char* key : {"LanguageType", "isBGMusicMute", "princessDressStateKey001", "volume"}) {
        store->getIntegerForKey(key, -1);
        store->getBoolForKey(key, false);
        store->getDoubleForKey(key, 0.5);
        store->getStringForKey(key, "");
        store->hasKey(key);
    }
    store->setStringForKey("princessDressStateKey003", "fuzz");
    store->deleteValueForKey("volume");
    const bool flushed = store->flush();
    if (flushed && store->getStringForKey("princessDressStateKey003") != "fuzz") std::abort();
    ve::resetProcessState();
    return 0;
}
