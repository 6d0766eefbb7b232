// Fuzzes JSON parsing and the lenient readers: every value of the document is visited with
// every reader.
#include <cstddef>
#include <cstdint>

#include "engine/base/Log.h"
#include "engine/io/Json.h"

namespace {

void visit(const ve::json::Value* node, int depth) {
    if (!node || depth > 64) return;
    ve::json::asString(node);
    ve::json::asInt(node);
    ve::json::asInt64(node);
    ve::json::asFloat(node);
    ve::json::asBool(node);
    ve::json::getInt(node, "x");
    ve::json::getString(node, "NAME");
    ve::json::getBool(node, "visible", true);
    int count = ve::json::size(node);
    for (int i = 0; i <= count; ++i) visit(ve::json::itemAt(node, i), depth + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (ve::setLogLevel(ve::LogPriority::Error), true);
    (void)quiet;
    auto document = ve::json::parse(reinterpret_cast<const char*>(data), size, "fuzz");
    if (document) visit(document.get(), 0);
    return 0;
}
