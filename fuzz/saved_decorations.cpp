// Fuzzes the stored decoration flags: any bytes set at most the ten flags, and the flags
// written are read back the same.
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
    // One guard flag past the ten must never be touched.
    bool flags[SavedText::kDecorationCount + 1] = {};
    SavedText::readDecorations(text, flags);
    if (flags[SavedText::kDecorationCount]) std::abort();
    bool again[SavedText::kDecorationCount] = {};
    SavedText::readDecorations(SavedText::writeDecorations(flags), again);
    for (int i = 0; i < SavedText::kDecorationCount; ++i)
        if (again[i] != flags[i]) std::abort();
    return 0;
}
