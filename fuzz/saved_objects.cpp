// Fuzzes the stored show-scene objects: any bytes fill at most the twenty records with
// finite numbers, and what was read is written and read back the same.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "model/SavedText.h"

namespace {

bool same(const ShowSceneFreedomThingStruct& a, const ShowSceneFreedomThingStruct& b) {
    return a.picture == b.picture && a.tag == b.tag && a.present == b.present && a.x == b.x && a.y == b.y &&
           a.scaleX == b.scaleX && a.zOrder == b.zOrder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (ve::setLogLevel(ve::LogPriority::Error), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // A guard record past the twenty must never be touched.
    ShowSceneFreedomThingStruct things[SavedText::kObjectCount + 1];
    things[SavedText::kObjectCount].picture = "guard";
    int read = SavedText::readObjects(text, things);
    if (read < 0 || read > SavedText::kObjectCount) std::abort();
    if (things[SavedText::kObjectCount].picture != "guard") std::abort();
    for (const auto& thing : things)
        if (!std::isfinite(thing.tag) || !std::isfinite(thing.x) || !std::isfinite(thing.y) ||
            !std::isfinite(thing.scaleX))
            std::abort();

    // A picture holding a separator cannot be written back; "%f" rounds to six decimals.
    for (int i = 0; i < SavedText::kObjectCount; ++i) {
        if (things[i].picture.find_first_of("!$") != std::string::npos) return 0;
    }
    std::string written = SavedText::writeObjects(things, SavedText::kObjectCount);
    ShowSceneFreedomThingStruct once[SavedText::kObjectCount];
    SavedText::readObjects(written, once);
    ShowSceneFreedomThingStruct twice[SavedText::kObjectCount];
    SavedText::readObjects(SavedText::writeObjects(once, SavedText::kObjectCount), twice);
    for (int i = 0; i < SavedText::kObjectCount; ++i)
        if (!same(once[i], twice[i])) std::abort();
    return 0;
}
