// Fuzzes the property-list reader; whatever it accepts as a dictionary is written back and
// read again, which must succeed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/io/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (ve::setLogLevel(ve::LogPriority::Error), true);
    (void)quiet;
    ve::ValueDict dict = ve::readPropertyListFromData(data, size, "fuzz");
    if (dict.empty()) return 0;
    std::string xml = ve::propertyListToXml(dict);
    ve::Value again;
    if (!ve::parsePropertyList(reinterpret_cast<const uint8_t*>(xml.data()), xml.size(), again)) std::abort();
    return 0;
}
