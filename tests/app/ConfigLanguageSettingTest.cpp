// The language singleton: names by number, the stored choice over the device's language,
// and the store written (and flushed) when the language is set.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "app/ConfigLanguageSetting.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/platform/Application.h"
#include "support/TestSupport.h"

namespace {

// Checks how the current language is chosen: a stored "LanguageType" number comes first, then the
// device's language. Each test works on a store in its temporary folder and sets the device
// language itself, and TearDown puts that back to -1. The device language has to be set before the
// first query, because the singleton keeps the answer it found.
class ConfigLanguageSettingTest : public vt::EngineTest {
protected:
    void SetUp() override { ve::FileUtils::getInstance()->setWritablePath(temp.path()); }
    void TearDown() override { ve::Application::setDeviceLanguage(-1); }
};

TEST_F(ConfigLanguageSettingTest, NamesFollowTheLanguageNumbers) {
    const std::vector<std::pair<int, const char*>> cases = {
        {0, "English"}, {1, "Chinese"},  {2, "French"},     {3, "Italian"},
        {4, "German"},  {5, "Spanish"},  {6, "Default"},    {7, "Russian"},
        {8, "Korean"},  {9, "Japanese"}, {10, "Hungarian"}, {11, "Portuguese"},
        {12, "Arabic"}, {13, "Default"}, {-1, "Default"},   {99, "Default"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConfigLanguageSetting::calcLanguageName(c.first), c.second) << c.first;
}

TEST_F(ConfigLanguageSettingTest, WithoutAStoredChoiceTheDeviceLanguageIsUsed) {
    ve::Application::setDeviceLanguage(9);
    ConfigLanguageSetting* setting = ConfigLanguageSetting::instance();
    EXPECT_EQ(setting->getCurLanguage(), 9);
    EXPECT_EQ(setting->getCurLanguageName(), "Japanese");
    EXPECT_FALSE(ve::KeyValueStore::getInstance()->hasKey("LanguageType")); // asking stores nothing
}

TEST_F(ConfigLanguageSettingTest, TheStoredChoiceWinsOverTheDevice) {
    ve::Application::setDeviceLanguage(9);
    // Written straight into the store before the singleton is first asked, so 2 has to come from
    // reading the store and not from an earlier setCurLanguage().
    ve::KeyValueStore::getInstance()->setIntegerForKey("LanguageType", 2);
    EXPECT_EQ(ConfigLanguageSetting::instance()->getCurLanguage(), 2);
    EXPECT_EQ(ConfigLanguageSetting::instance()->getCurLanguageName(), "French");
}

TEST_F(ConfigLanguageSettingTest, SettingStoresTheNumberAtOnce) {
    // A child process sets the language and dies without any clean-up: only a flushed value
    // can survive that.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ve::Application::setDeviceLanguage(1);
        ConfigLanguageSetting::instance()->setCurLanguage(0);
        // _exit skips destructors and exit handlers, so nothing can write the store late. The exit
        // code carries the child's own check: 0 when the name is already "English".
        _exit(ConfigLanguageSetting::instance()->getCurLanguageName() == "English" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    // The device says 1 while the child stored 0, so an answer of 0 can only come from the store.
    // The fallback of -1 below tells a missing key from a stored 0.
    ve::Application::setDeviceLanguage(1);
    EXPECT_EQ(ve::KeyValueStore::getInstance()->getIntegerForKey("LanguageType", -1), 0);
    EXPECT_EQ(ConfigLanguageSetting::instance()->getCurLanguage(), 0);
}

TEST_F(ConfigLanguageSettingTest, ReleaseMakesTheNextInstanceQueryAgain) {
    ve::Application::setDeviceLanguage(4);
    EXPECT_EQ(ConfigLanguageSetting::instance()->getCurLanguage(), 4);
    ve::Application::setDeviceLanguage(7);
    EXPECT_EQ(ConfigLanguageSetting::instance()->getCurLanguage(), 4); // the singleton keeps its answer
    // Nothing was stored in this test, so the new instance asks the device again and finds 7
    // instead of the kept 4.
    ConfigLanguageSetting::release();
    EXPECT_EQ(ConfigLanguageSetting::instance()->getCurLanguage(), 7);
    EXPECT_EQ(ConfigLanguageSetting::instance()->getCurLanguageName(), "Russian");
}

} // namespace
