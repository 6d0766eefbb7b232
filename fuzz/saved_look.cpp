// Fuzzes the stored look text: any bytes give a look of 15 numbers or leave the look as it
// was, and what was read is written and read back the same.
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
    int look[SavedText::kLookSize];
    for (int& value : look) value = 12345;
    bool read = SavedText::readLook(text, look);
    if (!read || text.empty()) {
        for (int value : look)
            if (value != 12345) std::abort();
        return 0;
    }
    int again[SavedText::kLookSize];
    if (!SavedText::readLook(SavedText::writeLook(look), again)) std::abort();
    for (int i = 0; i < SavedText::kLookSize; ++i)
        if (again[i] != look[i]) std::abort();
    return 0;
}
