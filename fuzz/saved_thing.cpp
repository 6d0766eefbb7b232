// Fuzzes the stored prince and princess records: any bytes give a whole record of finite
// numbers or leave the record as it was.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "model/SavedText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (ve::setLogLevel(ve::LogPriority::Error), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    ShowSceneFreedomThingStruct thing;
    thing.picture = "before";
    thing.zOrder = 77;
    if (!SavedText::readThing(text, thing)) {
        if (thing.picture != "before" || thing.zOrder != 77 || thing.present) std::abort();
        return 0;
    }
    if (!std::isfinite(thing.tag) || !std::isfinite(thing.x) || !std::isfinite(thing.y) ||
        !std::isfinite(thing.scaleX))
        std::abort();
    if (thing.picture.find('!') != std::string::npos) std::abort();
    ShowSceneFreedomThingStruct again;
    if (!SavedText::readThing(SavedText::writeThing(thing), again) && !thing.picture.empty()) {
        // Only a picture can fail to come back: the numbers are always written readable.
        ShowSceneFreedomThingStruct bare = thing;
        bare.picture.clear();
        if (!SavedText::readThing(SavedText::writeThing(bare), again)) std::abort();
    }
    return 0;
}
