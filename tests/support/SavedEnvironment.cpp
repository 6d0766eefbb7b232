/*
 * Copies the named variables on construction and writes them back on destruction, so tests can
 * change them freely in between.
 */
#include "support/SavedEnvironment.h"

#include <cstdlib>

namespace vt {

SavedEnvironment::SavedEnvironment(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        const char* value = std::getenv(name.c_str());
        // The flag tells a variable set to an empty string from an unset one.
        m_saved.push_back({name, value ? value : "", value != nullptr});
    }
}

SavedEnvironment::~SavedEnvironment() {
    for (const Saved& saved : m_saved) set(saved.name, saved.had ? saved.value.c_str() : nullptr);
}

void SavedEnvironment::set(const std::string& name, const char* value) {
    if (value)
        setenv(name.c_str(), value, 1);
    else
        unsetenv(name.c_str());
}

} // namespace vt
