// The persistent key/value store: typed values under string keys, kept in one SQLite file
// in the writable folder.
//
// A set is visible at once to this process; flush() commits it durably (WAL journal,
// synchronous FULL), so a value set and flushed survives the process being killed at any
// moment after flush returns. A store file that SQLite finds damaged (not a database, or
// corrupt) is moved aside with a log line and a new, empty store takes its place. A file
// that stays locked by another program, or cannot be opened at all, is left untouched and
// the store runs in memory for this run, with a log line: the game keeps running.
//
// The game lets one process at a time own a store file (setOneProcessPerFile): opening takes
// an advisory lock on a companion file (store.sqlite.lock), held until the store closes or the
// process dies. A second game on the same data folder gets an in-memory store (and says so),
// so it never competes with the first for the write lock and the first keeps saving.
// Keys and values only ever reach SQLite as bound parameters.
#pragma once

#include <mutex>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace ve {

class KeyValueStore {
public:
    static KeyValueStore* getInstance();
    // The store when something has opened it, else nullptr (opens nothing).
    static KeyValueStore* peekInstance();
    // File name of the store inside the writable folder.
    static const char* fileName() { return "store.sqlite"; }
    // On in the game (before the store first opens): a store file another process owns is not
    // opened, this run's values stay in memory. Off by default, so tools and tests may open a
    // file other processes have open, as SQLite allows.
    static void setOneProcessPerFile(bool on);

    bool getBoolForKey(const std::string& key, bool fallback = false);
    int getIntegerForKey(const std::string& key, int fallback = 0);
    float getFloatForKey(const std::string& key, float fallback = 0.0f);
    double getDoubleForKey(const std::string& key, double fallback = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& fallback = "");

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key);
    void deleteValueForKey(const std::string& key);

    // Commits everything set so far; true when it reached the disk. False when anything set
    // or deleted since the last flush could not be written (another connection holding the
    // file, a read-only file) or when the store runs in memory.
    bool flush();

    // Path of the file in use ("" when only an in-memory store could be opened).
    const std::string& getFilePath() const { return m_path; }

    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

private:
    explicit KeyValueStore(const std::string& path);

    bool open();
    bool openFile(const std::string& path);
    bool prepareStatements();
    void closeDatabase();
    // Takes the owner's lock beside the file; false when another process holds it.
    bool lockOwnership(const std::string& path);
    void releaseOwnership();
    void moveAside(const std::string& reason);
    bool beginIfNeeded();

    enum class Kind { Missing, Integer, Real, Text, Other };
    // Runs the select for `key`; the statement stays on the row until reset.
    Kind find(const std::string& key);
    void setValue(const std::string& key, int kind, int64_t integer, double real, const std::string* text);

    std::mutex m_mutex;
    std::string m_path;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_select = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    bool m_inTransaction = false;
    bool m_writeBlocked = false; // the last write could not start
    bool m_unsaved = false;      // something set since the last flush was not written
    std::string m_lastError;
    int m_lastCode = 0; // SQLite's primary result code of the last failure
    int m_lockFd = -1;  // the owner's lock, -1 when not held
};

} // namespace ve
