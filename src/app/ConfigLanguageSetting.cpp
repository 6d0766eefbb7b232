// The language singleton. Its number follows the engine's language numbering; its name is
// what the tables reload on. Dutch has a resource folder but shares the name "Default" with
// every language that has no name of its own.
#include "app/ConfigLanguageSetting.h"

#include "engine/base/Log.h"
#include "engine/base/ProcessReset.h"
#include "engine/io/KeyValueStore.h"
#include "engine/platform/Application.h"

// Keeps the current language number and the name derived from it, updating both together so that
// they agree. The first instance() call registers release() for the process reset and loads the
// number, so the language is read anew after a reset. setCurLanguage() is the path that writes to
// the store.
static const char* kLanguageKey = "LanguageType";

ConfigLanguageSetting* ConfigLanguageSetting::s_instance = nullptr;

ConfigLanguageSetting* ConfigLanguageSetting::instance() {
    if (s_instance) return s_instance;
    s_instance = new ConfigLanguageSetting();
    ve::onProcessReset([] { release(); });
    s_instance->queryUsedLanguage();
    return s_instance;
}

void ConfigLanguageSetting::release() {
    // Deleting null does nothing, so this may run when no instance exists.
    delete s_instance;
    s_instance = nullptr;
}

void ConfigLanguageSetting::queryUsedLanguage() {
    int language = ve::KeyValueStore::getInstance()->getIntegerForKey(kLanguageKey, -1);
    // -1 stands for no choice made. The device's number is not stored, so the next query asks the
    // device again.
    if (language == -1) language = ve::Application::getDeviceLanguage();
    m_language = language;
    m_languageName = calcLanguageName(language);
}

std::string ConfigLanguageSetting::calcLanguageName(int language) {
    switch (language) {
    case 0:
        return "English";
    case 1:
        return "Chinese";
    case 2:
        return "French";
    case 3:
        return "Italian";
    case 4:
        return "German";
    case 5:
        return "Spanish";
    case 7:
        return "Russian";
    case 8:
        return "Korean";
    case 9:
        return "Japanese";
    case 10:
        return "Hungarian";
    case 11:
        return "Portuguese";
    case 12:
        return "Arabic";
    default:
        return "Default"; // Dutch (6) and every further language
    }
}

std::string ConfigLanguageSetting::calcResourceFolder(int language) {
    // Indexed by language number, so the order must match calcLanguageName(). The 13 entries cover
    // 0 to 12: 6 gives "nl-nl/", while 13 fails the range check and gives "".
    static const char* const folders[] = {"",       "",       "fr-fr/", "it-it/", "de-de/",
                                          "es-es/", "nl-nl/", "ru-ru/", "ko-kr/", "ja-jp/",
                                          "hu-hu/", "pt-pt/", "ar-sa/"};
    if (language < 0 || language >= static_cast<int>(sizeof folders / sizeof folders[0])) return "";
    return folders[language];
}

void ConfigLanguageSetting::setCurLanguage(int language) {
    ve::KeyValueStore* store = ve::KeyValueStore::getInstance();
    store->setIntegerForKey(kLanguageKey, language);
    // A failed save is only logged; the switch below still happens.
    if (!store->flush()) VE_LOGE("ConfigLanguageSetting", "language %d could not be saved", language);
    m_language = language;
    m_languageName = calcLanguageName(language);
}
