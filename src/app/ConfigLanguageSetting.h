// The language the game runs in: a process-wide singleton holding the language number (the
// engine's numbering) and its name, which every configuration table compares against. The
// number chosen explicitly is kept under "LanguageType" in the key/value store; until then the
// device's language is used.
#pragma once

#include <string>

class ConfigLanguageSetting {
public:
    // The singleton, created (and its language queried) on the first call.
    static ConfigLanguageSetting* instance();
    // Destroys the singleton; the next instance() creates and queries a new one.
    static void release();

    // "LanguageType" from the store, or the device's language when it was never set.
    void queryUsedLanguage();
    // "English", "Chinese", ... for numbers with a name of their own, else "Default".
    static std::string calcLanguageName(int language);
    // The folder of localised resources ("fr-fr/"), "" for English, Chinese and unknown numbers.
    static std::string calcResourceFolder(int language);

    int getCurLanguage() const { return m_language; }
    std::string getCurLanguageName() const { return m_languageName; }
    // Stores the number under "LanguageType" (flushed at once), then switches to it.
    void setCurLanguage(int language);

private:
    ConfigLanguageSetting() = default;

    int m_language = 0;
    std::string m_languageName = "English";

    static ConfigLanguageSetting* s_instance;
};
