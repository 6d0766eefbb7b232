// The table engine: byte-wise keys, the group query's prefix rule, duplicate rows, and the
// rebuild when the language name changes, and rows freed when the program ends.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "app/ConfigLanguageSetting.h"
#include "config/ConfigDataTemplate.h"
#include "engine/base/ProcessReset.h"
#include "engine/io/FileUtils.h"
#include "support/TestSupport.h"

namespace {

// A compiled table whose texts depend on the language, counting its builds.
struct GreetingTable : ConfigDataTemplate<GreetingTable> {
    std::string key;
    std::string text;

    static int builds;
    static void InitData() {
        if (!beginLoad()) return;
        ++builds;
        bool french = lastLoadLanguage == "French";
        auto add = [](const char* key, const char* text) {
            auto* row = new GreetingTable();
            row->key = key;
            row->text = text;
            addRow(row);
        };
        add("Common:button", french ? "bouton" : "button");
        add("Common:001", "first");
        add("Common:Button", "upper case");
        add("Common:button", "duplicate, dropped");
        add("CommonX:1", "other group");
        add("Game:004", "exact");
        add("Game:004:1", "sub group");
        add("Game:004_1", "different name");
        add("Game:0041", "different name too");
    }
};
int GreetingTable::builds = 0;

// A table whose rows count themselves; only the child process of one test loads it.
struct CountedTable : ConfigDataTemplate<CountedTable> {
    static inline int alive = 0;
    std::string key;
    CountedTable() { ++alive; }
    ~CountedTable() { --alive; }
    static void InitData() {
        if (!beginLoad()) return;
        for (const char* key : {"Common:1", "Common:2", "Common:3"}) {
            auto* row = new CountedTable();
            row->key = key;
            addRow(row);
        }
    }
};

class ConfigDataTemplateTest : public vt::EngineTest {
protected:
    void SetUp() override {
        ve::FileUtils::getInstance()->setWritablePath(temp.path());
        GreetingTable::builds = 0;
    }

    static std::vector<std::string> keysOf(const std::vector<GreetingTable*>& rows) {
        std::vector<std::string> keys;
        for (auto* row : rows) keys.push_back(row->key);
        return keys;
    }
};

TEST_F(ConfigDataTemplateTest, KeysCompareByteByByteAndTheFirstRowWins) {
    ASSERT_NE(GreetingTable::Tem("Common:button"), nullptr);
    EXPECT_EQ(GreetingTable::Tem("Common:button")->text, "button");
    EXPECT_EQ(GreetingTable::Tem("Common:Button")->text, "upper case");
    EXPECT_EQ(GreetingTable::Tem("common:button"), nullptr);
    EXPECT_EQ(GreetingTable::Tem("Common:button "), nullptr);
    EXPECT_EQ(GreetingTable::Tem(""), nullptr);
    EXPECT_EQ(GreetingTable::mapdata.size(), 8u);
    EXPECT_EQ(GreetingTable::builds, 1); // loaded once, on the first query
}

TEST_F(ConfigDataTemplateTest, GroupQueryFollowsThePrefixRule) {
    struct Case {
        std::string prefix;
        std::vector<std::string> keys;
    };
    const std::vector<Case> cases = {
        // Upper case sorts before lower case, digits before both.
        {"Common", {"Common:001", "Common:Button", "Common:button"}},
        {"Common:", {"Common:001", "Common:Button", "Common:button"}},
        {"Game:004", {"Game:004", "Game:004:1"}},
        {"Game:004:", {"Game:004", "Game:004:1"}},
        {"Game", {"Game:004", "Game:0041", "Game:004:1", "Game:004_1"}},
        {"Game:004_1", {"Game:004_1"}},
        {"Gam", {}},
        {"Nothing", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(keysOf(GreetingTable::Lis(c.prefix)), c.keys) << c.prefix;
}

TEST_F(ConfigDataTemplateTest, GroupListIsSharedUntilTheNextQuery) {
    std::vector<GreetingTable*>& first = GreetingTable::Lis("Common");
    EXPECT_EQ(first.size(), 3u);
    GreetingTable::Lis("Game:004");
    EXPECT_EQ(&first, &GreetingTable::arr);
    EXPECT_EQ(first.size(), 2u);
}

TEST_F(ConfigDataTemplateTest, RebuildsWhenTheLanguageNameChanges) {
    ConfigLanguageSetting::instance()->setCurLanguage(0);
    EXPECT_EQ(GreetingTable::Tem("Common:button")->text, "button");
    EXPECT_EQ(GreetingTable::lastLoadLanguage, "English");

    ConfigLanguageSetting::instance()->setCurLanguage(2);
    EXPECT_EQ(GreetingTable::Tem("Common:button")->text, "bouton");
    EXPECT_EQ(GreetingTable::lastLoadLanguage, "French");
    EXPECT_EQ(GreetingTable::builds, 2);
    EXPECT_EQ(GreetingTable::mapdata.size(), 8u); // old rows gone, not added to

    // Dutch and an unknown number share the name "Default": no rebuild between them.
    ConfigLanguageSetting::instance()->setCurLanguage(6);
    GreetingTable::Tem("Common:001");
    ConfigLanguageSetting::instance()->setCurLanguage(42);
    GreetingTable::Tem("Common:001");
    EXPECT_EQ(GreetingTable::builds, 3);
}

TEST_F(ConfigDataTemplateTest, ProcessResetEmptiesTheTable) {
    GreetingTable::Tem("Common:001");
    EXPECT_TRUE(GreetingTable::isInstance);
    ve::resetProcessState();
    EXPECT_FALSE(GreetingTable::isInstance);
    EXPECT_TRUE(GreetingTable::mapdata.empty());
    EXPECT_TRUE(GreetingTable::lastLoadLanguage.empty());
}

TEST_F(ConfigDataTemplateTest, RowsAreFreedWhenTheProgramEnds) {
    // The child loads the table and exits normally. A handler registered before the first load
    // runs after everything made later has been destroyed, the table's rows included, and
    // reports how many are still alive.
    ConfigLanguageSetting::instance()->getCurLanguageName();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::atexit([] { _exit(CountedTable::alive); });
        if (!CountedTable::Tem("Common:2") || CountedTable::alive != 3) _exit(100);
        std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "rows still alive at exit (100: the table did not load)";
}

} // namespace
