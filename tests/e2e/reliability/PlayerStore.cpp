/*
 * Opens the store of a given folder inside the test process, writes or reads it by key, and resets
 * the process state again before returning. Both directions go through openStore, and no store
 * pointer outlives the function that asked for it. The rest lists files by name and builds fixed
 * sample values.
 */
#include "e2e/reliability/PlayerStore.h"

#include "engine/base/ProcessReset.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "support/TestSupport.h"

namespace vt {

namespace {

// The reset comes before the new path, and the path before getInstance, so that the store is asked
// for only once the folder is set.
ve::KeyValueStore* openStore(const std::string& dataDir) {
    ve::resetProcessState();
    ve::FileUtils::getInstance()->setWritablePath(dataDir);
    return ve::KeyValueStore::getInstance();
}

} // namespace

bool writeStore(const std::string& dataDir, const StoredValues& values) {
    ve::KeyValueStore* store = openStore(dataDir);
    for (const auto& entry : values) store->setStringForKey(entry.first, entry.second);
    // A flush that succeeds while the store has no file path still counts as false.
    const bool flushed = store->flush() && !store->getFilePath().empty();
    ve::resetProcessState();
    return flushed;
}

StoredValues readStore(const std::string& dataDir, const std::vector<std::string>& keys) {
    ve::KeyValueStore* store = openStore(dataDir);
    StoredValues values;
    for (const std::string& key : keys) values[key] = store->getStringForKey(key, "");
    ve::resetProcessState();
    return values;
}

std::vector<std::string> storesMovedAside(const std::string& dataDir) {
    std::vector<std::string> aside;
    for (const std::string& name : filesIn(dataDir))
        if (name.find(".unreadable-") != std::string::npos) aside.push_back(name);
    return aside;
}

StoredValues earlierLookAndScene(int princess) {
    // Pass only 3 or 4: another number would take the keys of 004 but put itself into the
    // picture's name.
    const std::string suffix = princess == 3 ? "003" : "004";
    const std::string object = "game/04_show/02_object/object/object00" + std::to_string(princess) + ".png";
    return {
        {"princessDressStateKey" + suffix, "03!04!05!06!07!08!02!01!09!-1!04!-1!03!02!05!"},
        {"showSceneDecorationKey" + suffix, "00!01!00!00!00!00!00!00!00!01!"},
        {"showSceneObjectKey" + suffix, object + "!1.000000!1!101.500000!333.250000!1.000000!20!$" + object +
                                            "!6.000000!1!301.500000!283.250000!-1.000000!21!$"},
        {"showScenePrinceKey" + suffix, "!2.000000!1!480.500000!120.000000!-0.850000!19!"},
        {"showScenePrincessKey" + suffix,
         "!" + std::to_string(princess) + ".000000!1!700.750000!60.000000!-0.500000!21!"},
    };
}

} // namespace vt
