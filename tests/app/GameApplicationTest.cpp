// The application on the manual clock: the start in its order (host requests and log lines
// in one record), the language and its folder on first and later runs, the session rule of
// background and foreground at 59.999 s and 60 s, and the more-games event payloads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/ConfigLanguageSetting.h"
#include "app/GameApplication.h"
#include "app/SessionTimer.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/host/ScriptedHost.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/platform/Director.h"
#include "engine/platform/FrameDriver.h"
#include "engine/platform/NoneView.h"
#include "engine/scene/FontAtlasCache.h"
#include "engine/scene/Scene.h"
#include "scenes/Splash.h"
#include "sound/Common.h"
#include "support/TestSupport.h"
#include "wj/utils/WJUtils.h"

namespace {

// The scripted host, writing each request into the log with what the game had done by then,
// so requests and log lines form one ordered record.
class RecordingHost : public ve::ScriptedHost {
public:
    void actionVoid(int action, const std::string& argument) override {
        note(action);
        ScriptedHost::actionVoid(action, argument);
    }
    void actionVoidCallback(int action, int value, const std::string& argument) override {
        note(action);
        ScriptedHost::actionVoidCallback(action, value, argument);
    }
    std::string actionString(int action, const std::string& argument) override {
        note(action);
        return ScriptedHost::actionString(action, argument);
    }

private:
    static void note(int action) {
        ve::Director* director = ve::Director::getInstance();
        bool splash = false;
        if (ve::Scene* next = director->getNextScene())
            splash = next->getChildrenCount() == 1 && dynamic_cast<Splash*>(next->getChildren().at(0));
        VE_LOGI("Order", "action %d splash %d sounds %d", action, splash ? 1 : 0,
                Common::sound.hasConParam("Common:button") ? 1 : 0);
    }
};

class GameApplicationTest : public vt::EngineTest {
protected:
    void SetUp() override {
        setenv("VELMORA_AUDIO", "virtual", 1);
        ve::FileUtils* files = ve::FileUtils::getInstance();
        files->setWritablePath(temp.path());
        files->setResourceRoot(VELMORA_CONTENT_DIR);
        ve::HostChannel::setCurrent(&host);
        ve::Director::getInstance()->setView(&view);
    }
    void TearDown() override {
        ve::Director::getInstance()->setView(nullptr);
        ve::Application::setDeviceLanguage(-1);
        ve::HostChannel::select("desktop");
    }

    // "Order" lines and the game's own log lines, in the order they came.
    std::vector<std::string> record() const {
        std::vector<std::string> out;
        for (const vt::LogLine& line : logs.lines())
            if (line.tag == "Order" || line.tag == "WJUtils") out.push_back(line.tag + ": " + line.text);
        return out;
    }
    std::string frontSearchPath() const { return ve::FileUtils::getInstance()->getSearchPaths().front(); }
    int requests(int action) const {
        int n = 0;
        for (const ve::HostRequest& request : host.getRequests()) n += request.action == action;
        return n;
    }

    RecordingHost host;
    ve::NoneView view{ve::Size(1363, 768)};
    ve::FrameDriver driver;
};

TEST_F(GameApplicationTest, StartsInItsOrder) {
    view.setFrameSize(ve::Size(1000, 768)); // narrower than the design: its sides are cut off
    ve::Director::getInstance()->setView(&view);
    ve::Application::setDeviceLanguage(2);
    GameApplication app;
    ASSERT_TRUE(app.didFinishLaunching());
    const std::vector<std::string> expected = {
        "Order: action 78 splash 0 sounds 0", // the store name, before the splash
        "WJUtils: start: com.velmora.dream",  // the bridge, after the splash
        "Order: action 89 splash 1 sounds 1", // more-games events, after the sounds
        "WJUtils: didFinishLaunching: -- APP TARGET Google --",
    };
    EXPECT_EQ(record(), expected);
    ve::Director* director = ve::Director::getInstance();
    EXPECT_EQ(director->getDesignResolutionSize(), ve::Size(1363, 768));
    EXPECT_EQ(director->getResolutionPolicy(), ve::ResolutionPolicy::NoBorder);
    EXPECT_FLOAT_EQ(TO_SCALE_WIDTH, 1000.0f / 1363.0f);
    EXPECT_FLOAT_EQ(TO_SCALE_HEIGHT, 1.0f);
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_EQ(frontSearchPath(), "fr-fr/");
    EXPECT_FALSE(ve::KeyValueStore::getInstance()->hasKey("LanguageType"));
    EXPECT_FALSE(WJUtils::isAdsDisabled());

    // Two seconds later, once: the more-games data and the rating check with the deployment's
    // values (the defaults here); the start-up interstitial is skipped on its first call.
    driver.advance(1.9);
    EXPECT_EQ(requests(21), 0);
    driver.advance(0.2);
    ASSERT_EQ(requests(21), 1);
    ASSERT_EQ(requests(22), 1);
    driver.advance(5);
    EXPECT_EQ(requests(21), 1);
    for (const ve::HostRequest& request : host.getRequests()) {
        if (request.action == 21) {
            EXPECT_EQ(request.argument, ",1,com.velmora.dream");
        }
        if (request.action == 22) {
            EXPECT_EQ(request.argument, ",,market://details?id=com.velmora.dream,0");
        }
    }
}

TEST_F(GameApplicationTest, AStoreWithoutAdsSwitchesThemOff) {
    host.setAnswer(78, "Huawei_InTouch");
    GameApplication app;
    ASSERT_TRUE(app.didFinishLaunching());
    EXPECT_TRUE(WJUtils::isAdsDisabled());
}

TEST_F(GameApplicationTest, FirstRunsAndStoredLanguages) {
    struct Case {
        const char* name;
        int device;
        int stored; // -1: nothing stored
        int language;
        const char* front; // "" : no folder in front
        int storedAfter;   // -1: still nothing stored
        bool koreanFont;
    };
    const Case cases[] = {
        {"French device, first run", 2, -1, 2, "fr-fr/", -1, false},
        {"Chinese device, first run", 1, -1, 0, "", 0, false},
        {"Chinese device, later run", 1, 0, 0, "", 0, false},
        {"stored Dutch", 0, 6, 6, "nl-nl/", 6, false},
        {"Korean device", 8, -1, 8, "ko-kr/", -1, true},
        {"unknown stored number", 0, 40, 40, "", 40, false},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ve::resetProcessState();
        SetUp();
        // A store of its own: every case is a machine of its own.
        ve::FileUtils::getInstance()->setWritablePath(temp.file("machine" + std::to_string(++run)));
        ve::Application::setDeviceLanguage(c.device);
        if (c.stored >= 0) ve::KeyValueStore::getInstance()->setIntegerForKey("LanguageType", c.stored);
        const std::vector<std::string> before = ve::FileUtils::getInstance()->getSearchPaths();
        GameApplication app;
        ASSERT_TRUE(app.didFinishLaunching());
        EXPECT_EQ(ConfigLanguageSetting::instance()->getCurLanguage(), c.language);
        std::vector<std::string> paths = ve::FileUtils::getInstance()->getSearchPaths();
        if (*c.front) {
            ASSERT_EQ(paths.size(), before.size() + 1);
            EXPECT_EQ(paths.front(), c.front);
        } else {
            EXPECT_EQ(paths, before);
        }
        EXPECT_EQ(ve::KeyValueStore::getInstance()->getIntegerForKey("LanguageType", -1), c.storedAfter);
        EXPECT_EQ(ve::FontAtlasCache::getInstance()->getFallbackFontFile() == VELMORA_KOREAN_FONT,
                  c.koreanFont);
        TearDown();
    }
}

TEST_F(GameApplicationTest, OnlyAnAbsenceOfAMinuteStartsANewSession) {
    GameApplication app;
    ASSERT_TRUE(app.didFinishLaunching());
    driver.advance(3);
    host.clear();
    logs.clear();

    app.didEnterBackground();
    clock.advanceMs(59999);
    app.willEnterForeground();
    EXPECT_TRUE(logs.contains("WJUtils: willEnterForeground: session resume less than: 60000"));
    driver.advance(3);
    EXPECT_EQ(requests(21), 0);

    logs.clear();
    app.didEnterBackground();
    clock.advanceMs(60000);
    app.willEnterForeground();
    EXPECT_FALSE(logs.contains("session resume less than"));
    driver.advance(1.9);
    EXPECT_EQ(requests(21), 0);
    driver.advance(0.2);
    EXPECT_EQ(requests(21), 1); // the resume callback, two seconds later
    EXPECT_EQ(requests(22), 1);
}

TEST_F(GameApplicationTest, MoreGameEventsPlayTheirSounds) {
    GameApplication app;
    ASSERT_TRUE(app.didFinishLaunching());
    struct Case {
        const char* payload; // nullptr: an event without a text
        const char* key;     // nullptr: nothing plays
    };
    const Case cases[] = {{"show", "Common:popup"}, {"close", "Common:close"}, {"selected", "Common:button"},
                          {"hide", nullptr},        {nullptr, nullptr},        {"", nullptr}};
    const char* const keys[] = {"Common:popup", "Common:close", "Common:button"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload ? c.payload : "(none)");
        for (const char* key : keys) Common::sound.getFreeConParam(key)->soundId = -1;
        std::string text = c.payload ? c.payload : "";
        ve::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
            GameApplication::kMoreGameEvent, c.payload ? &text[0] : nullptr);
        for (const char* key : keys) {
            const bool played = Common::sound.getFreeConParam(key)->soundId >= 0;
            EXPECT_EQ(played, c.key && std::string(c.key) == key) << key;
        }
    }
}

} // namespace
