// Writing a princess's records to the persistent store and reading them back. Every write
// is one key, flushed at once.
#include "model/PrincessSaves.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/ProcessReset.h"
#include "engine/io/KeyValueStore.h"
#include "model/ModelLayer.h"
#include "model/PrincessRecords.h"
#include "model/SavedText.h"

namespace {

// These names are part of what is on disk: changing one makes the text stored under the old name
// unreachable.
const char* const kLookKey = "princessDressStateKey";
const char* const kDecorationKey = "showSceneDecorationKey";
const char* const kObjectKey = "showSceneObjectKey";
const char* const kPrinceKey = "showScenePrinceKey";
const char* const kPrincessKey = "showScenePrincessKey";

// The suffix is turned into a std::string first, because two C strings cannot be joined with +.
std::string keyOf(const char* family, int princess) {
    return family + std::string(PrincessRecords::keySuffix(princess));
}

// The debug lines say what is being saved and when it is on disk, so a run killed at any
// moment can be checked against what it had saved.
void store(const std::string& key, const std::string& text) {
    ve::KeyValueStore* values = ve::KeyValueStore::getInstance();
    ve::log(ve::LogPriority::Debug, "WJUtils", "%s: %s", "store", ("saving " + key + " = " + text).c_str());
    // The value has to be set before the flush, which is what brings it to disk. A failed flush is
    // only logged: callers get no result and carry on with the next key.
    values->setStringForKey(key, text);
    if (values->flush())
        ve::log(ve::LogPriority::Debug, "WJUtils", "%s: %s", "flush", ("on disk: " + key).c_str());
    else
        ve::log(ve::LogPriority::Warn, "WJUtils", "%s: %s", "flush", ("not on disk: " + key).c_str());
}

// A key that was never written reads as an empty text, which the readers in SavedText take as
// nothing to change.
std::string stored(const std::string& key) {
    return ve::KeyValueStore::getInstance()->getStringForKey(key, "");
}

} // namespace

// The look is held by ModelLayer, not by PrincessRecords, so it has its own null test and is saved
// apart from the show scene.
void PrincessSaves::savedPrincessMakeAndDressToUserDefault(int princess) {
    if (const int* look = ModelLayer::savedLookOf(princess))
        store(keyOf(kLookKey, princess), SavedText::writeLook(look));
}

void PrincessSaves::savedShowSceneDecorationToUserDefault(int princess) {
    if (PrincessRecords* records = PrincessRecords::forPrincess(princess))
        store(keyOf(kDecorationKey, princess), SavedText::writeDecorations(records->decorations));
}

// The number of records comes from the live object list, but their content comes from the
// princess's records. The records must therefore be brought in line with the list before this is
// called.
void PrincessSaves::savedShowSceneObjectToUserDefault(int princess) {
    PrincessRecords* records = PrincessRecords::forPrincess(princess);
    if (!records) return;
    // The list can hold more than one princess's objects (the selection scene shows all
    // three pages), but her records keep only 20.
    int count = static_cast<int>(std::min<size_t>(m_objectList.size(), SavedText::kObjectCount));
    // With 27 objects in the list, count is 20; with 3, only objects[0] to objects[2] are written.
    store(keyOf(kObjectKey, princess), SavedText::writeObjects(records->objects, count));
}

void PrincessSaves::savedShowScenePrinceToUserDefault(int princess) {
    if (PrincessRecords* records = PrincessRecords::forPrincess(princess))
        store(keyOf(kPrinceKey, princess), SavedText::writeThing(records->prince));
}

void PrincessSaves::savedShowScenePrincessToUserDefault(int princess) {
    if (PrincessRecords* records = PrincessRecords::forPrincess(princess))
        store(keyOf(kPrincessKey, princess), SavedText::writeThing(records->princess));
}

// Four keys are written and flushed one after the other, so a run that ends in between leaves the
// first ones new and the others old. The look is not among them and needs
// savedPrincessMakeAndDressToUserDefault.
void PrincessSaves::savedShowSceneAllThingToUserDefault(int princess) {
    savedShowSceneDecorationToUserDefault(princess);
    savedShowSceneObjectToUserDefault(princess);
    savedShowScenePrinceToUserDefault(princess);
    savedShowScenePrincessToUserDefault(princess);
}

// Unlike the saving counterpart above, this also reads the look. Each part is read on its own, so
// an unreadable one does not keep the others from loading.
void PrincessSaves::setAllThingFromUserDefault(int princess) {
    setPrincessMakeAndDressFromUserDefault(princess);
    setShowSceneDecorationFromUserDefault(princess);
    setShowSceneObjectFromUserDefault(princess);
    setShowScenePrinceFromUserDefault(princess);
    setShowScenePrincessFromUserDefault(princess);
}

// The array is filled in place and stays as it is when readLook refuses the text.
void PrincessSaves::setPrincessMakeAndDressFromUserDefault(int princess) {
    if (int* look = ModelLayer::savedLookOf(princess))
        SavedText::readLook(stored(keyOf(kLookKey, princess)), look);
}

// Flags are replaced one by one, so a damaged text can still update part of the decorations.
void PrincessSaves::setShowSceneDecorationFromUserDefault(int princess) {
    if (PrincessRecords* records = PrincessRecords::forPrincess(princess))
        SavedText::readDecorations(stored(keyOf(kDecorationKey, princess)), records->decorations);
}

void PrincessSaves::setShowSceneObjectFromUserDefault(int princess) {
    if (PrincessRecords* records = PrincessRecords::forPrincess(princess))
        SavedText::readObjects(stored(keyOf(kObjectKey, princess)), records->objects);
}

// Without records the text stays empty, so the test on the text also keeps the null pointer from
// being dereferenced.
void PrincessSaves::setShowScenePrinceFromUserDefault(int princess) {
    PrincessRecords* records = PrincessRecords::forPrincess(princess);
    std::string text = records ? stored(keyOf(kPrinceKey, princess)) : "";
    if (!text.empty()) SavedText::readThing(text, records->prince);
}

// The same pattern as for the prince: an empty text stands for no records as well as for nothing
// stored, and leaves the record alone.
void PrincessSaves::setShowScenePrincessFromUserDefault(int princess) {
    PrincessRecords* records = PrincessRecords::forPrincess(princess);
    std::string text = records ? stored(keyOf(kPrincessKey, princess)) : "";
    if (!text.empty()) SavedText::readThing(text, records->princess);
}

// Returns true only for the call that does the loading. A second load would overwrite changes made
// in memory since the first with the older stored texts.
bool PrincessSaves::loadAllPrincessesOnce() {
    // From then on the records are the truth and the store is only written.
    static bool s_loaded = false;
    if (s_loaded) return false;
    s_loaded = true;
    // The flag outlives any single scene, so the reset handler clears it and the next call loads
    // again.
    ve::onProcessReset([] { s_loaded = false; });
    // The princess numbers are not consecutive: there is no 2, so a plain counting loop would not
    // do.
    for (int princess : {1, 3, 4}) setAllThingFromUserDefault(princess);
    return true;
}
