// Environment variables a test changes (HOME, XDG_CONFIG_HOME, ...), put back as they were,
// set or unset, when the guard goes.
#pragma once

#include <string>
#include <vector>

namespace vt {

class SavedEnvironment {
public:
    explicit SavedEnvironment(const std::vector<std::string>& names);
    ~SavedEnvironment();
    SavedEnvironment(const SavedEnvironment&) = delete;
    SavedEnvironment& operator=(const SavedEnvironment&) = delete;

    // `value` null unsets the variable.
    static void set(const std::string& name, const char* value);

private:
    struct Saved {
        std::string name;
        std::string value;
        bool had;
    };
    std::vector<Saved> m_saved;
};

} // namespace vt
