// The device language: desktop locales mapped to the game's numbers, the override of the
// --language option, and its reset between tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "engine/base/ProcessReset.h"
#include "engine/platform/Application.h"
#include "support/TestSupport.h"

namespace {

// Sets locale variables for one test and puts the old values back.
class LocaleEnvironment {
public:
    // All four variables are cleared before the test's own are set, so the locale of the machine
    // running the tests cannot leak in. A variable that the test does not name stays unset.
    explicit LocaleEnvironment(std::initializer_list<std::pair<const char*, const char*>> values) {
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* old = std::getenv(name);
            if (old) m_saved[name] = old;
            unsetenv(name);
        }
        for (const auto& v : values) setenv(v.first, v.second, 1);
    }
    ~LocaleEnvironment() {
        // Clearing first matters for a variable the test set but the machine did not have: it is
        // not in m_saved, so the loop below would leave it behind.
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(name);
        for (const auto& v : m_saved) setenv(v.first.c_str(), v.second.c_str(), 1);
    }

private:
    // Copies, since the pointer from getenv may go stale once the environment changes. A variable
    // that was unset has no entry, which differs from one saved as an empty string.
    std::map<std::string, std::string> m_saved;
};

class AppLanguage : public vt::EngineTest {};

TEST_F(AppLanguage, MapsLocalesToLanguageNumbers) {
    // Region, codeset and modifier do not count and neither does letter case, so "fr",
    // "fr_FR.UTF-8" and "FR-fr" all give 2. An unknown language gives 0, the same as English.
    // "frr_DE" shows that the whole language part is compared: matching two letters would wrongly
    // give 2.
    const std::vector<std::pair<const char*, int>> cases = {
        {"en_US.UTF-8", 0},  {"zh_CN.UTF-8", 1},
        {"fr_FR.UTF-8", 2},  {"fr", 2},
        {"it_IT", 3},        {"de_DE@euro", 4},
        {"es_ES.UTF-8", 5},  {"nl_NL.UTF-8", 6},
        {"ru_RU", 7},        {"ko_KR.UTF-8", 8},
        {"ja_JP.UTF-8", 9},  {"hu_HU", 10},
        {"pt_BR.UTF-8", 11}, {"ar_SA", 12},
        {"FR-fr", 2},        {"C", 0},
        {"POSIX", 0},        {"", 0},
        {"pl_PL", 0},        {"frr_DE", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ve::Application::languageFromLocale(c.first), c.second) << c.first;
}

TEST_F(AppLanguage, DesktopLocaleFollowsTheUsualPrecedence) {
    {
        LocaleEnvironment env({{"LANG", "de_DE.UTF-8"}});
        EXPECT_EQ(ve::Application::getDeviceLanguage(), 4);
    }
    {
        // LC_MESSAGES wins over LANG, so the answer is 3 and not the 4 of German.
        LocaleEnvironment env({{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "it_IT.UTF-8"}});
        EXPECT_EQ(ve::Application::getDeviceLanguage(), 3);
    }
    {
        // LANGUAGE wins even over LC_ALL, and of its colon-separated list the first entry is used.
        LocaleEnvironment env({{"LANG", "de_DE"}, {"LC_ALL", "ja_JP"}, {"LANGUAGE", "ko:en"}});
        EXPECT_EQ(ve::Application::desktopLocale(), "ko");
        EXPECT_EQ(ve::Application::getDeviceLanguage(), 8);
    }
    {
        LocaleEnvironment env({});
        EXPECT_EQ(ve::Application::getDeviceLanguage(), 0);
    }
}

TEST_F(AppLanguage, OptionOverridesTheLocaleUntilReset) {
    LocaleEnvironment env({{"LANG", "fr_FR.UTF-8"}});
    ve::Application::setDeviceLanguage(7);
    EXPECT_EQ(ve::Application::getDeviceLanguage(), 7);
    // A negative number takes the override away, and the French locale shows through again.
    ve::Application::setDeviceLanguage(-1);
    EXPECT_EQ(ve::Application::getDeviceLanguage(), 2);
    ve::Application::setDeviceLanguage(12);
    // The environment is still French here, so a 12 that survived the reset would show up as a
    // wrong answer.
    ve::resetProcessState();
    EXPECT_EQ(ve::Application::getDeviceLanguage(), 2);
}

} // namespace
