/*
 * Tracks the current application object and works out the device's language. A language query
 * returns the override if one is set, otherwise it reads a locale from the environment and maps
 * its leading letters to a number through a table. The override is file-level state behind a
 * mutex, so it works with no application object, and setting it arms a reset that puts it back to
 * -1.
 */
#include "engine/platform/Application.h"

#include <cctype>
#include <cstdlib>
#include <mutex>

#include "engine/base/ProcessReset.h"

namespace ve {

Application* Application::s_instance = nullptr;

namespace {

std::mutex g_languageMutex;
int g_languageOverride = -1;
ProcessResetOnce g_languageReset([] {
    // Takes the same non-recursive mutex that setDeviceLanguage holds while calling arm(), so this
    // must not run from inside arm().
    std::lock_guard<std::mutex> lock(g_languageMutex);
    g_languageOverride = -1;
});

const char* environment(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to nothing counts as unset, so an empty LC_ALL lets LANG decide.
    return (value && *value) ? value : nullptr;
}

} // namespace

Application::Application() {
    s_instance = this;
}

Application::~Application() {
    // An older object destroyed after a newer one was made must not clear the newer one's pointer.
    if (s_instance == this) s_instance = nullptr;
}

Application* Application::getInstance() {
    return s_instance;
}

int Application::getDeviceLanguage() {
    {
        std::lock_guard<std::mutex> lock(g_languageMutex);
        if (g_languageOverride >= 0) return g_languageOverride;
    }
    return languageFromLocale(desktopLocale());
}

void Application::setDeviceLanguage(int language) {
    std::lock_guard<std::mutex> lock(g_languageMutex);
    g_languageOverride = language < 0 ? -1 : language;
    g_languageReset.arm();
}

int Application::languageFromLocale(const std::string& locale) {
    // The language part: letters before '_', '-', '.' or '@'.
    std::string code;
    for (char c : locale) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    static const struct {
        const char* code;
        LanguageType language;
    } table[] = {
        {"en", LanguageType::English},  {"zh", LanguageType::Chinese},   {"fr", LanguageType::French},
        {"it", LanguageType::Italian},  {"de", LanguageType::German},    {"es", LanguageType::Spanish},
        {"nl", LanguageType::Dutch},    {"ru", LanguageType::Russian},   {"ko", LanguageType::Korean},
        {"ja", LanguageType::Japanese}, {"hu", LanguageType::Hungarian}, {"pt", LanguageType::Portuguese},
        {"ar", LanguageType::Arabic},
    };
    // The whole code must match: "fr_CA" gives "fr" and French, but "fra" falls through to
    // English.
    for (const auto& entry : table)
        if (code == entry.code) return static_cast<int>(entry.language);
    return static_cast<int>(LanguageType::English);
}

std::string Application::desktopLocale() {
    // LANGUAGE is a list of preferences ("fr:en"); the first one counts.
    if (const char* list = environment("LANGUAGE")) {
        std::string first(list);
        first = first.substr(0, first.find(':'));
        if (!first.empty()) return first;
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = environment(name)) return value;
    return "";
}

} // namespace ve
