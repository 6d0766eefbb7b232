// Fuzzes the XML table reader: any bytes must give a table or an empty one, never a crash,
// and every row read must answer its conversions.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "config/XmlTable.h"
#include "engine/base/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (ve::setLogLevel(ve::LogPriority::Error), true);
    (void)quiet;
    XmlTable table;
    table.parseText(reinterpret_cast<const char*>(data), size, "fuzz");
    if (static_cast<size_t>(table.getRowCount()) != table.queryAttributes().size()) std::abort();
    for (const auto& row : table.queryAttributes()) {
        if (table.queryAttribute(row.first) != row.second) std::abort();
        for (const auto& attribute : row.second->values()) {
            row.second->convertToInt(attribute.first);
            row.second->convertToFloat(attribute.first);
            row.second->convertToBool(attribute.first);
        }
    }
    return 0;
}
