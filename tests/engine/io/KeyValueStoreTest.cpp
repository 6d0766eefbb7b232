/*
 * Checks the SQLite-backed settings store: typed values and defaults, what survives a restart or a
 * kill, and what happens when its file is damaged, locked or owned by another process. The store
 * opens its file in the writable folder on first use, so the folder has to be set before
 * getInstance is called. A process reset closes the store and also forgets the folder, which is
 * why the two steps are repeated together throughout. When the file cannot be used the store works
 * from memory, reports an empty file path and lets flush fail.
 */
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <random>

#include "engine/base/ProcessReset.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "support/TestSupport.h"

namespace {

using ve::KeyValueStore;

class KeyValueStoreTest : public vt::EngineTest {
protected:
    // Runs before a test can ask for the store, so the file is created below the test's temporary
    // folder.
    KeyValueStoreTest() { useFolder(); }
    void useFolder() { ve::FileUtils::getInstance()->setWritablePath(temp.path() + "data"); }
    // Closes the store (as a restart would) and opens it again.
    KeyValueStore* reopen() {
        // Closes the store, so pointers obtained earlier must not be used any more; tests continue
        // with the returned one.
        ve::resetProcessState();
        useFolder();
        return KeyValueStore::getInstance();
    }
    std::string storePath() const { return temp.path() + "data/" + KeyValueStore::fileName(); }
    // The bytes of a store written normally, then damaged in its middle pages (a bad
    // sector, a torn copy).
    std::string damagedStore() {
        KeyValueStore* store = KeyValueStore::getInstance();
        // 400 values of 100 bytes give a file of over 40000 bytes, so it reaches beyond the part
        // damaged below.
        for (int i = 0; i < 400; ++i) store->setStringForKey("key" + std::to_string(i), std::string(100, 'v'));
        store->flush();
        // Closing the store first brings the pending write-ahead log into the main file, which is
        // the one read here.
        ve::resetProcessState();
        std::string bytes = vt::readFile(storePath());
        // Leaves the first 4096 bytes with the SQLite header intact and overwrites bytes 4096 to
        // 16383, so the file still looks like a database when opened.
        for (size_t i = 4096; i < bytes.size() && i < 4096 * 4; ++i) bytes[i] = static_cast<char>(i * 7);
        return bytes;
    }
};

TEST_F(KeyValueStoreTest, TypedValuesDefaultsAndPersistenceAfterFlush) {
    KeyValueStore* store = KeyValueStore::getInstance();
    EXPECT_FALSE(store->getBoolForKey("isEffectMute", false));
    EXPECT_TRUE(store->getBoolForKey("isEffectMute", true));
    EXPECT_EQ(store->getIntegerForKey("LanguageType", -1), -1);
    EXPECT_EQ(store->getStringForKey("princessDressStateKey001", "none"), "none");

    store->setBoolForKey("isEffectMute", true);
    store->setIntegerForKey("LanguageType", 2);
    store->setFloatForKey("volume", 0.25f);
    store->setDoubleForKey("ratio", 1.0 / 3.0);
    store->setStringForKey("princessDressStateKey001", "00!02!-1!");
    store->setStringForKey("emoji \xF0\x9F\x91\x91", "crown \xF0\x9F\x91\x91");
    // Visible to this process before any flush.
    EXPECT_EQ(store->getIntegerForKey("LanguageType", -1), 2);
    ASSERT_TRUE(store->flush());

    store = reopen();
    EXPECT_TRUE(store->getBoolForKey("isEffectMute", false));
    EXPECT_EQ(store->getIntegerForKey("LanguageType", -1), 2);
    EXPECT_FLOAT_EQ(store->getFloatForKey("volume"), 0.25f);
    EXPECT_DOUBLE_EQ(store->getDoubleForKey("ratio"), 1.0 / 3.0);
    EXPECT_EQ(store->getStringForKey("princessDressStateKey001"), "00!02!-1!");
    EXPECT_EQ(store->getStringForKey("emoji \xF0\x9F\x91\x91"), "crown \xF0\x9F\x91\x91");

    // Overwrites, conversions between kinds and removal.
    store->setIntegerForKey("LanguageType", 0);
    // A stored 0 is a value and must not be taken for a missing key, which would give -1.
    EXPECT_EQ(store->getIntegerForKey("LanguageType", -1), 0);
    EXPECT_EQ(store->getStringForKey("LanguageType"), "0");
    // Fractions are cut off when read as integers: 1/3 and 0.25 both give 0.
    EXPECT_EQ(store->getIntegerForKey("ratio"), 0);
    EXPECT_EQ(store->getIntegerForKey("volume"), 0);
    store->deleteValueForKey("LanguageType");
    EXPECT_FALSE(store->hasKey("LanguageType"));
    EXPECT_EQ(store->getIntegerForKey("LanguageType", -1), -1);
}

TEST_F(KeyValueStoreTest, KeysAndValuesNeverBecomeSql) {
    KeyValueStore* store = KeyValueStore::getInstance();
    // Pasted into a statement, this key would end it and drop the table; "other" is there to show
    // that the table survives.
    const std::string key = "k'); DROP TABLE kv; --";
    const std::string value = "v' OR '1'='1";
    store->setStringForKey(key, value);
    store->setStringForKey("other", "kept");
    ASSERT_TRUE(store->flush());
    store = reopen();
    EXPECT_EQ(store->getStringForKey(key), value);
    EXPECT_EQ(store->getStringForKey("other"), "kept");
}

TEST_F(KeyValueStoreTest, AStoredTextThatIsNoNumberReadsAsTheDefault) {
    KeyValueStore* store = KeyValueStore::getInstance();
    store->setStringForKey("count", "twelve");
    store->setStringForKey("numeric", "12");
    // The caller's default is returned, not 0, when the text does not parse. The text "12" does,
    // and also counts as true.
    EXPECT_EQ(store->getIntegerForKey("count", 5), 5);
    EXPECT_TRUE(logs.contains("value of 'count' is not a number"));
    EXPECT_DOUBLE_EQ(store->getDoubleForKey("count", 1.5), 1.5);
    EXPECT_EQ(store->getIntegerForKey("numeric"), 12);
    EXPECT_TRUE(store->getBoolForKey("numeric"));
}

TEST_F(KeyValueStoreTest, UnflushedValuesAreKeptOnACleanShutdown) {
    KeyValueStore::getInstance()->setStringForKey("late", "yes");
    // No flush is called; closing the store during the reset has to write the value.
    EXPECT_EQ(reopen()->getStringForKey("late"), "yes");
}

TEST_F(KeyValueStoreTest, ACorruptFileIsMovedAsideAndAnEmptyStoreUsed) {
    const std::string garbage(8192, '\x5a');
    const std::string damaged = damagedStore();
    // A table and its key index that disagree: a quick check passes it, every read fails.
    const std::string badIndex = vt::readFile(vt::fixturePath("io/store_bad_index.sqlite"));
    ASSERT_FALSE(badIndex.empty());
    for (const std::string& content : {garbage, damaged, badIndex}) {
        // The store must be closed before its files are removed, and the new content must be in
        // place before getInstance opens it.
        ve::resetProcessState();
        logs.clear();
        for (const auto& entry : ve::FileUtils::getInstance()->listFiles(temp.path() + "data"))
            ve::FileUtils::getInstance()->removeFile(entry);
        useFolder();
        temp.write("data/store.sqlite", content);

        KeyValueStore* store = KeyValueStore::getInstance();
        EXPECT_TRUE(logs.contains("moved aside"));
        EXPECT_EQ(store->getFilePath(), storePath());
        EXPECT_EQ(store->getIntegerForKey("LanguageType", -1), -1);
        store->setIntegerForKey("LanguageType", 4);
        ASSERT_TRUE(store->flush());
        // The replacement is a real file at the usual path, not a store in memory, so a value set
        // after the recovery survives a restart.
        EXPECT_EQ(reopen()->getIntegerForKey("LanguageType", -1), 4);

        int asideCount = 0;
        for (const auto& entry : ve::FileUtils::getInstance()->listFiles(temp.path() + "data")) {
            // Counts the main files set aside and leaves out their write-ahead logs, which may
            // accompany them.
            if (entry.find("store.sqlite.unreadable-") == std::string::npos || entry.find("-wal") != std::string::npos)
                continue;
            ++asideCount;
            EXPECT_EQ(vt::readFile(entry), content) << "the damaged file is kept as it was";
        }
        EXPECT_EQ(asideCount, 1);
    }
}

TEST_F(KeyValueStoreTest, AStoreThatCannotBeCreatedStillWorksForTheRun) {
    // The writable "folder" is a plain file, so nothing can be created under it.
    temp.write("blocked", "not a folder");
    ve::FileUtils::getInstance()->setWritablePath(temp.path() + "blocked");
    KeyValueStore* store = KeyValueStore::getInstance();
    // An empty path is how the store shows that it has no file behind it.
    EXPECT_EQ(store->getFilePath(), "");
    EXPECT_TRUE(logs.contains("values of this run will not be kept"));
    store->setStringForKey("a", "b");
    EXPECT_EQ(store->getStringForKey("a"), "b");
}

// Another program's connection to the store file, holding the lock its statements take.
class OtherConnection {
public:
    // The connection is separate from the store's own, so its locks work against the store.
    // Closing it ends an open transaction and releases them.
    explicit OtherConnection(const std::string& path) { sqlite3_open(path.c_str(), &m_db); }
    ~OtherConnection() { sqlite3_close(m_db); }
    // Runs a list of statements and is true when none of them failed; rows from a SELECT are
    // dropped.
    bool run(const char* sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

private:
    sqlite3* m_db = nullptr;
};

bool anyFileMovedAside(const std::string& folder) {
    for (const auto& entry : ve::FileUtils::getInstance()->listFiles(folder))
        if (entry.find(".unreadable-") != std::string::npos) return true;
    return false;
}

// A file another program holds (exclusively, or as a reader of the older rollback journal
// that keeps it from switching journals) is not damaged: it stays where it is, untouched,
// and this run's store lives in memory.
TEST_F(KeyValueStoreTest, AStoreLockedByAnotherProgramIsLeftAsItIs) {
    KeyValueStore::getInstance()->setStringForKey("princessDressStateKey001", "00!02!");
    ASSERT_TRUE(KeyValueStore::getInstance()->flush());
    ve::resetProcessState();

    // BEGIN alone takes no lock, so the second hold needs its SELECT to become a reader. The first
    // takes the exclusive lock at once, which shuts out readers as well.
    const char* const holds[] = {
        "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT * FROM kv;",
        "PRAGMA journal_mode=DELETE; BEGIN; SELECT * FROM kv;",
    };
    for (const char* hold : holds) {
        SCOPED_TRACE(hold);
        {
            OtherConnection other(storePath());
            ASSERT_TRUE(other.run(hold));
            // Taken after the hold is in place, because the second one changes the journal mode
            // and with it the file.
            const std::string before = vt::readFile(storePath());
            logs.clear();
            useFolder();
            KeyValueStore* store = KeyValueStore::getInstance();
            EXPECT_TRUE(logs.contains("in use by another program"));
            EXPECT_EQ(store->getFilePath(), "");
            store->setIntegerForKey("LanguageType", 3);
            EXPECT_EQ(store->getIntegerForKey("LanguageType", -1), 3);
            EXPECT_FALSE(store->flush()) << "nothing reached the disk";
            ve::resetProcessState();
            EXPECT_FALSE(anyFileMovedAside(temp.path() + "data"));
            EXPECT_TRUE(vt::readFile(storePath()) == before) << "the file is untouched";
            // Ends the transaction and returns to the write-ahead journal, so the file is left as
            // the next round expects it.
            other.run("ROLLBACK; PRAGMA journal_mode=WAL;");
        }
        // With the lock gone, the value flushed at the start is still there.
        EXPECT_EQ(reopen()->getStringForKey("princessDressStateKey001"), "00!02!");
        ve::resetProcessState();
    }
}

// A second process on the same folder (a second game started while the first runs) keeps its
// values in memory and says so; the first keeps writing, and once it is gone the file opens.
TEST_F(KeyValueStoreTest, AStoreOwnedByAnotherProcessIsUsedInMemory) {
    KeyValueStore::setOneProcessPerFile(true);
    // Turns the option off again on every way out of the test, including an ASSERT that returns
    // early.
    struct Off {
        ~Off() { KeyValueStore::setOneProcessPerFile(false); }
    } off;
    // The pipes put the two processes in step: the child reports its flushes through one and waits
    // on the other until the parent has made its checks.
    int report[2], resume[2];
    ASSERT_EQ(::pipe(report), 0);
    ASSERT_EQ(::pipe(resume), 0);
    // An SQLite connection must not be carried across a fork, so the store is closed first.
    ve::resetProcessState();
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        useFolder();
        KeyValueStore* store = KeyValueStore::getInstance();
        store->setStringForKey("princessDressStateKey001", "00!01!");
        char step = store->flush() ? 'y' : 'n';
        char go = 0;
        // The child stays here with its store open while the parent tries the same file. Its exit
        // codes differ, so the status seen by waitpid tells where it stopped.
        if (::write(report[1], &step, 1) != 1 || ::read(resume[0], &go, 1) != 1) ::_exit(2);
        store->setStringForKey("princessDressStateKey001", "00!02!");
        step = store->flush() ? 'y' : 'n';
        if (::write(report[1], &step, 1) != 1) ::_exit(3);
        ::_exit(0);
    }
    char step = 0;
    ASSERT_EQ(::read(report[0], &step, 1), 1);
    EXPECT_EQ(step, 'y');

    logs.clear();
    useFolder();
    KeyValueStore* store = KeyValueStore::getInstance();
    EXPECT_EQ(logs.count("belongs to another running game"), 1u);
    EXPECT_EQ(store->getFilePath(), "");
    // The child has already flushed "00!01!", yet the parent must not see it: its store in memory
    // starts empty.
    EXPECT_EQ(store->getStringForKey("princessDressStateKey001"), "") << "a store of its own";
    store->setStringForKey("princessDressStateKey001", "99!");
    EXPECT_EQ(store->getStringForKey("princessDressStateKey001"), "99!");
    EXPECT_FALSE(store->flush());

    // Lets the child go on to its second value, which it must still be able to save while the
    // parent uses a store of its own.
    ASSERT_EQ(::write(resume[1], "g", 1), 1);
    ASSERT_EQ(::read(report[0], &step, 1), 1);
    EXPECT_EQ(step, 'y') << "the first process keeps saving";
    int status = 0;
    // The child's hold on the file has to end before the parent reopens it below.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int fd : {report[0], report[1], resume[0], resume[1]}) ::close(fd);

    logs.clear();
    KeyValueStore* after = reopen();
    EXPECT_FALSE(logs.contains("belongs to another running game"));
    EXPECT_EQ(after->getFilePath(), storePath());
    // This is the child's second value; the "99!" the parent kept in memory never reached the
    // file.
    EXPECT_EQ(after->getStringForKey("princessDressStateKey001"), "00!02!");
    EXPECT_FALSE(anyFileMovedAside(temp.path() + "data"));
}

// While another connection holds a write transaction, sets cannot be written: flush says
// so, and the sets do not each wait for the lock. Once it is gone, writing works again.
TEST_F(KeyValueStoreTest, FlushSaysWhenValuesCouldNotBeWritten) {
    KeyValueStore* store = KeyValueStore::getInstance();
    store->setIntegerForKey("LanguageType", 1);
    ASSERT_TRUE(store->flush());
    {
        OtherConnection other(storePath());
        // Takes the write lock at once, without waiting for the first write; other connections can
        // still read.
        ASSERT_TRUE(other.run("BEGIN IMMEDIATE;"));
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 20; ++i) store->setIntegerForKey("LanguageType", 2);
        store->deleteValueForKey("isFirstPlay");
        // One short wait at most, far from a wait on every set.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_FALSE(store->flush());
        other.run("ROLLBACK;");
    }
    // The refused sets are dropped and not queued, so the last value that was written is read
    // back.
    EXPECT_EQ(store->getIntegerForKey("LanguageType", -1), 1);
    store->setIntegerForKey("LanguageType", 4);
    // A failed flush does not stick: after a set that succeeds, the next one is true again.
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(reopen()->getIntegerForKey("LanguageType", -1), 4);
}

// Child: counts up from what is stored, flushing each step and reporting it afterwards.
[[noreturn]] void countForever(int reportFd) {
    KeyValueStore* store = KeyValueStore::getInstance();
    // Continues from the stored number, so the count rises across the rounds even though each
    // child is killed.
    for (int64_t n = store->getIntegerForKey("counter", 0) + 1;; ++n) {
        store->setIntegerForKey("counter", static_cast<int>(n));
        store->setStringForKey("text", "value-" + std::to_string(n));
        // The three keys change together in one step, which lets the parent see whether a kill
        // left a step half written.
        store->setDoubleForKey("half", n / 2.0);
        if (!store->flush()) ::_exit(3);
        // Reported after the flush, so a number in the pipe is already stored. Pipe writes this
        // small are not split, so the parent never reads part of one.
        if (::write(reportFd, &n, sizeof n) != sizeof n) ::_exit(4);
    }
}

TEST_F(KeyValueStoreTest, NothingFlushedIsLostWhenTheProcessIsKilled) {
    // The fixed seed repeats the same sequence of waits, although the exact moment of each kill
    // still depends on timing.
    std::mt19937 random(20240611);
    int64_t lastFlushed = 0;
    for (int round = 0; round < 100; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            countForever(fds[1]);
        }
        ::close(fds[1]);
        // Let the child flush a few times, then kill it somewhere inside its next step.
        int wanted = 1 + static_cast<int>(random() % 3);
        int64_t reported = 0;
        for (int i = 0; i < wanted; ++i) ASSERT_EQ(::read(fds[0], &reported, sizeof reported), (ssize_t)sizeof reported);
        // Burns a varying amount of time so that the kill falls at different points of a step;
        // volatile keeps the empty loop from being removed.
        for (volatile unsigned spin = random() % 200000; spin > 0; --spin) {
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // The child must have died from the signal; an exit of its own means that a flush or a
        // report failed.
        ASSERT_TRUE(WIFSIGNALED(status)) << "child stopped by itself with " << WEXITSTATUS(status);
        // The child may have reported more steps before it died. Reading stops at end of file,
        // which arrives because the child is gone and the parent has closed its own write end.
        int64_t more;
        while (::read(fds[0], &more, sizeof more) == sizeof more) reported = more;
        ::close(fds[0]);
        ASSERT_GT(reported, lastFlushed);

        KeyValueStore* store = KeyValueStore::getInstance();
        int64_t stored = store->getIntegerForKey("counter", 0);
        ASSERT_GE(stored, reported) << "round " << round << ": a flushed value was lost";
        // One more than reported is allowed, as the kill can fall between the flush and the
        // report: after a report of 7 the store may hold 7 or 8. Whichever it is, the other two
        // keys must belong to the same step.
        ASSERT_LE(stored, reported + 1) << "round " << round;
        ASSERT_EQ(store->getStringForKey("text"), "value-" + std::to_string(stored)) << "round " << round;
        ASSERT_DOUBLE_EQ(store->getDoubleForKey("half"), stored / 2.0) << "round " << round;
        // The next child starts at this value plus one, so its first report has to be greater.
        lastFlushed = stored;
        // The parent's connection must be closed before the next child opens the file.
        ve::resetProcessState();
        useFolder();
    }
}

} // namespace
