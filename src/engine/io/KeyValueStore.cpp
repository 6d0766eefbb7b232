// KeyValueStore: typed values in SQLite. Sets open (or extend) one write transaction, so they
// are visible to this connection at once and cost no disk sync; flush() commits it.
#include "engine/io/KeyValueStore.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/ProcessReset.h"
#include "engine/io/FileUtils.h"

namespace ve {

namespace {

// Keeps one SQLite connection with three prepared statements and serves typed reads and writes
// through them. Opening tries the real file, sets a damaged one aside and tries again, and finally
// falls back to a database in memory, marked by an empty m_path. Setters meet in setValue, which
// starts the write transaction through beginIfNeeded; getters call find and read the column it
// leaves ready. Both hold m_mutex for the whole exchange, because the statements are shared.
// Changes that could not be written set m_unsaved, which the next flush reports.
const char* const kTag = "KeyValueStore";

// Guards both s_instance and s_oneProcessPerFile.
std::mutex s_instanceMutex;
std::unique_ptr<KeyValueStore> s_instance;
bool s_oneProcessPerFile = false;

// How long opening waits for another program's lock on the file to go, and how long a
// write waits for another connection's write transaction. Writes run on the main thread,
// so their wait is short, and once a write could not start the next ones do not wait.
constexpr int kOpenWaitMs = 2000;
constexpr int kWriteWaitMs = 200;

// Runs one statement without parameters and hands back the first column of its first row.
// `code` receives SQLite's result (SQLITE_BUSY, SQLITE_NOTADB, ...) on failure.
bool execute(sqlite3* db, const char* sql, std::string* firstColumn = nullptr, std::string* error = nullptr,
             int* code = nullptr) {
    // Stays null when preparing fails, which sqlite3_finalize accepts, so one cleanup path serves
    // both outcomes.
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        // Only one step is taken, so later rows are not read.
        if (rc == SQLITE_ROW && firstColumn) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            *firstColumn = text ? reinterpret_cast<const char*>(text) : "";
        }
    }
    bool ok = rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE;
    if (!ok && error) *error = sqlite3_errmsg(db);
    // The low byte is the primary result code. An extended code such as 517 (SQLITE_BUSY_SNAPSHOT)
    // becomes 5, SQLITE_BUSY, so callers can compare against the plain constants.
    if (!ok && code) *code = rc & 0xff;
    sqlite3_finalize(statement);
    return ok;
}

// Only these mean the file itself is damaged; anything else (a lock, a full disk, a folder
// that cannot be written) leaves the player's file as it is.
bool isDamage(int code) { return code == SQLITE_NOTADB || code == SQLITE_CORRUPT; }

// Accepts text only when the number runs to its end: "12" passes, "12.7" and "12 " do not. errno
// is cleared first because strtoll sets it on overflow but does not reset it. `out` is untouched
// on failure.
bool parseInteger(const std::string& text, int64_t& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = value;
    return true;
}

bool parseReal(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (*end != '\0') return false;
    out = value;
    return true;
}

// Values outside int stop at the nearest limit, so a stored 3000000000 reads as 2147483647 and
// does not wrap to a negative number.
int clampToInt(int64_t value) {
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// The range is tested before the cast, which would be undefined for a double that int cannot hold.
// NaN compares false with both limits, so it needs its own test.
int truncateToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// Tells setValue which of its value parameters to bind; the others are ignored.
enum BindKind { BindInteger, BindReal, BindText };

} // namespace

// The first call opens the store while holding s_instanceMutex, so concurrent callers wait and get
// the same object. The pointer stays owned here and dangles after a process reset; a later call
// then builds a new store.
KeyValueStore* KeyValueStore::getInstance() {
    std::lock_guard<std::mutex> lock(s_instanceMutex);
    if (!s_instance) {
        std::string path = FileUtils::getInstance()->getWritablePath() + fileName();
        s_instance.reset(new KeyValueStore(path));
        onProcessReset([] {
            std::lock_guard<std::mutex> lock(s_instanceMutex);
            s_instance.reset();
        });
    }
    return s_instance.get();
}

// Read only while a store is opening, so it must be set before the first getInstance to affect
// that store.
void KeyValueStore::setOneProcessPerFile(bool on) {
    std::lock_guard<std::mutex> lock(s_instanceMutex);
    s_oneProcessPerFile = on;
}

// Gives null when no store exists, without opening the file as getInstance would.
KeyValueStore* KeyValueStore::peekInstance() {
    std::lock_guard<std::mutex> lock(s_instanceMutex);
    return s_instance.get();
}

KeyValueStore::KeyValueStore(const std::string& path) : m_path(path) { open(); }

KeyValueStore::~KeyValueStore() {
    // A clean shutdown keeps what was set even without an explicit flush.
    flush();
    // The order matters: closing drops an uncommitted transaction, so flush comes first, and
    // ownership goes last so that another process cannot claim the file while this connection is
    // still open.
    closeDatabase();
    releaseOwnership();
}

// Returns false only when another holder has the lock; true means the file may be used, even if no
// lock was obtained. The lock sits on a separate ".lock" file, so it stays in force when moveAside
// renames the database.
bool KeyValueStore::lockOwnership(const std::string& path) {
    if (!s_oneProcessPerFile) return true;
    // A folder where no lock file can be made (read-only) is left to SQLite's own locking.
    const int fd = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return true;
    // LOCK_NB makes this answer at once instead of waiting for the other holder to exit.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Taken before close, which may overwrite errno. Other errors, such as a file system
        // without flock, do not show that someone holds the file, so they let opening go on.
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return !held;
    }
    m_lockFd = fd;
    return true;
}

void KeyValueStore::releaseOwnership() {
    if (m_lockFd < 0) return;
    ::close(m_lockFd); // closing drops the lock
    // Makes a second call harmless: open may release ownership early, and the destructor releases
    // it again.
    m_lockFd = -1;
}

// The return value tells whether some database is usable, not whether values will last: the
// fallback in memory also gives true. An empty m_path is what marks that fallback for flush.
bool KeyValueStore::open() {
    if (!lockOwnership(m_path)) {
        VE_LOGW(kTag,
                "store %s belongs to another running game; this run keeps its values in memory and leaves "
                "the file as it is",
                m_path.c_str());
        m_path.clear();
        return openFile(":memory:");
    }
    if (openFile(m_path)) return true;
    // One retry on an empty file, and only for damage. A busy or unwritable file goes straight to
    // the fallback and is not renamed.
    if (isDamage(m_lastCode)) {
        moveAside(m_lastError);
        if (openFile(m_path)) return true;
    }
    closeDatabase();
    if (m_lastCode == SQLITE_BUSY)
        VE_LOGE(kTag, "store %s is in use by another program; it is left as it is and values of this run will "
                      "not be kept",
                m_path.c_str());
    else
        VE_LOGE(kTag, "cannot open a store at %s (%s); values of this run will not be kept", m_path.c_str(),
                m_lastError.c_str());
    releaseOwnership();
    // Cleared only after the log lines above have used it.
    m_path.clear();
    return openFile(":memory:");
}

// Any earlier connection is closed first, so this can be called again after a failure. On false,
// m_lastCode and m_lastError say why, and the half-open connection is left for the next
// closeDatabase.
bool KeyValueStore::openFile(const std::string& path) {
    closeDatabase();
    m_lastCode = SQLITE_OK;
    // SQLITE_OPEN_NOMUTEX turns off SQLite's own locking of the connection, so m_mutex has to keep
    // threads apart.
    int rc = sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    // A failed open usually still hands back a connection that carries the message; it is null
    // only when SQLite could not allocate one.
    if (rc != SQLITE_OK) {
        m_lastError = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        m_lastCode = rc & 0xff;
        return false;
    }
    sqlite3_busy_timeout(m_db, kOpenWaitMs);
    std::string mode, check;
    bool ok = execute(m_db, "PRAGMA journal_mode=WAL", &mode, &m_lastError, &m_lastCode) &&
              execute(m_db, "PRAGMA synchronous=FULL", nullptr, &m_lastError, &m_lastCode) &&
              // The full check: a quick one passes a key index that disagrees with its table,
              // and such a store fails every read. The store is small, so this costs little.
              execute(m_db, "PRAGMA integrity_check", &check, &m_lastError, &m_lastCode);
    // integrity_check succeeds as a statement even when it finds problems and reports them as
    // text. The result is turned into SQLITE_CORRUPT here so that isDamage recognises it and open
    // moves the file aside.
    if (ok && check != "ok") {
        m_lastError = "integrity check: " + check;
        m_lastCode = SQLITE_CORRUPT;
        ok = false;
    }
    // The value column has no declared type, so SQLite keeps each value as it was bound: integer,
    // real or text. The kinds that find reports depend on this.
    ok = ok && execute(m_db, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value)", nullptr,
                       &m_lastError, &m_lastCode);
    if (!ok || !prepareStatements()) return false;
    // The long wait is for opening only; from here on a write gives up after 200 ms.
    sqlite3_busy_timeout(m_db, kWriteWaitMs);
    return true;
}

// Must run after the table exists, since SQLite resolves table names while preparing. The primary
// key makes the upsert replace a key's row, so a key has at most one value, and setting it again
// may change its type.
bool KeyValueStore::prepareStatements() {
    const char* select = "SELECT value FROM kv WHERE key = ?1";
    const char* upsert = "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)";
    const char* remove = "DELETE FROM kv WHERE key = ?1";
    bool ok = sqlite3_prepare_v2(m_db, select, -1, &m_select, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(m_db, upsert, -1, &m_upsert, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(m_db, remove, -1, &m_delete, nullptr) == SQLITE_OK;
    if (!ok) {
        m_lastError = sqlite3_errmsg(m_db);
        m_lastCode = sqlite3_errcode(m_db) & 0xff;
    }
    return ok;
}

// Statements are finalized before their connection is closed. Null handles are accepted and the
// members are cleared, so repeated calls do nothing. An open transaction is rolled back, not
// committed.
void KeyValueStore::closeDatabase() {
    sqlite3_finalize(m_select);
    sqlite3_finalize(m_upsert);
    sqlite3_finalize(m_delete);
    m_select = m_upsert = m_delete = nullptr;
    if (m_db) sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_inTransaction = false;
}

void KeyValueStore::moveAside(const std::string& reason) {
    // The connection must let go of the file before it is renamed.
    closeDatabase();
    FileUtils* files = FileUtils::getInstance();
    // The time in milliseconds keeps names of separate incidents apart: "a.db" becomes
    // "a.db.unreadable-" followed by the number.
    std::string aside = m_path + ".unreadable-" + std::to_string(Clock::nowMs());
    bool moved = files->renameFile(m_path, aside);
    // The journal belongs to the damaged file; the shared-memory index is rebuilt anyway.
    if (moved && ::access((m_path + "-wal").c_str(), F_OK) == 0) files->renameFile(m_path + "-wal", aside + "-wal");
    files->removeFile(m_path + "-shm");
    if (moved)
        VE_LOGW(kTag, "store %s is unusable (%s); moved aside to %s, starting an empty store", m_path.c_str(),
                reason.c_str(), aside.c_str());
    else
        VE_LOGW(kTag, "store %s is unusable (%s) and cannot be moved aside", m_path.c_str(), reason.c_str());
}

// Expects m_mutex to be held and a database to be open. The first change after a flush starts the
// transaction, and later ones join it until the next flush.
bool KeyValueStore::beginIfNeeded() {
    if (m_inTransaction) return true;
    std::string error;
    // After a write that could not start, the next ones only try: a lock held elsewhere must
    // not cost the main thread a wait on every set.
    if (m_writeBlocked) sqlite3_busy_timeout(m_db, 0);
    // IMMEDIATE takes the write lock now, so a competing writer shows up here and not halfway
    // through a set.
    bool begun = execute(m_db, "BEGIN IMMEDIATE", nullptr, &error);
    // m_writeBlocked has not changed since the timeout was lowered, so this restores it in exactly
    // those cases.
    if (m_writeBlocked) sqlite3_busy_timeout(m_db, kWriteWaitMs);
    if (!begun) {
        // Logged for the first failure only; further sets stay quiet until a write starts or flush
        // clears the flag.
        if (!m_writeBlocked) VE_LOGE(kTag, "cannot start writing: %s", error.c_str());
        m_writeBlocked = true;
        return false;
    }
    m_writeBlocked = false;
    m_inTransaction = true;
    return true;
}

// On a found key the statement is left standing on its row, and the caller reads column 0 from it.
// Callers must hold m_mutex and reset m_select when done, or the read stays open. A failed read is
// logged and looks like a missing key.
KeyValueStore::Kind KeyValueStore::find(const std::string& key) {
    if (!m_select) return Kind::Missing;
    sqlite3_reset(m_select);
    sqlite3_bind_text(m_select, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(m_select);
    if (rc == SQLITE_DONE) return Kind::Missing;
    if (rc != SQLITE_ROW) {
        VE_LOGE(kTag, "cannot read '%s': %s", key.c_str(), sqlite3_errmsg(m_db));
        return Kind::Missing;
    }
    switch (sqlite3_column_type(m_select, 0)) {
    case SQLITE_INTEGER: return Kind::Integer;
    case SQLITE_FLOAT: return Kind::Real;
    case SQLITE_TEXT: return Kind::Text;
    default: return Kind::Other;
    }
}

// Nothing is returned to the setter: a failure marks m_unsaved, and the caller learns of it from
// flush. `text` must not be null when `kind` is BindText, and is unused otherwise.
void KeyValueStore::setValue(const std::string& key, int kind, int64_t integer, double real, const std::string* text) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_upsert || !beginIfNeeded()) {
        m_unsaved = true;
        return;
    }
    sqlite3_reset(m_upsert);
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the binding does not depend on how long
    // `key` lives.
    sqlite3_bind_text(m_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (kind == BindInteger)
        sqlite3_bind_int64(m_upsert, 2, integer);
    else if (kind == BindReal)
        sqlite3_bind_double(m_upsert, 2, real);
    else
        sqlite3_bind_text(m_upsert, 2, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
    if (sqlite3_step(m_upsert) != SQLITE_DONE) {
        VE_LOGE(kTag, "cannot store '%s': %s", key.c_str(), sqlite3_errmsg(m_db));
        m_unsaved = true;
    }
    // Ends the statement at once so that it is not still active when flush commits.
    sqlite3_reset(m_upsert);
}

// Any nonzero number is true, including 0.5. Text may be "true", "false" in lower case or a whole
// number, so "2" is true, while "yes" is logged and gives the fallback.
bool KeyValueStore::getBoolForKey(const std::string& key, bool fallback) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Kind kind = find(key);
    bool result = fallback;
    if (kind == Kind::Integer) result = sqlite3_column_int64(m_select, 0) != 0;
    if (kind == Kind::Real) result = sqlite3_column_double(m_select, 0) != 0.0;
    if (kind == Kind::Text) {
        std::string text = reinterpret_cast<const char*>(sqlite3_column_text(m_select, 0));
        int64_t number = 0;
        if (text == "true")
            result = true;
        else if (text == "false")
            result = false;
        else if (parseInteger(text, number))
            result = number != 0;
        else
            VE_LOGW(kTag, "value of '%s' is not a boolean: '%s'", key.c_str(), text.c_str());
    }
    sqlite3_reset(m_select);
    return result;
}

int KeyValueStore::getIntegerForKey(const std::string& key, int fallback) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Kind kind = find(key);
    int result = fallback;
    if (kind == Kind::Integer) result = clampToInt(sqlite3_column_int64(m_select, 0));
    if (kind == Kind::Real) result = truncateToInt(sqlite3_column_double(m_select, 0));
    if (kind == Kind::Text) {
        std::string text = reinterpret_cast<const char*>(sqlite3_column_text(m_select, 0));
        int64_t number = 0;
        double real = 0.0;
        // Whole numbers are tried first so that they do not pass through a double. "12.7" fails
        // there, is read as a real and gives 12; a digit string too long for int64_t also goes
        // that way and is clamped.
        if (parseInteger(text, number))
            result = clampToInt(number);
        else if (parseReal(text, real))
            result = truncateToInt(real);
        else
            VE_LOGW(kTag, "value of '%s' is not a number: '%s'", key.c_str(), text.c_str());
    }
    sqlite3_reset(m_select);
    return result;
}

double KeyValueStore::getDoubleForKey(const std::string& key, double fallback) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Kind kind = find(key);
    double result = fallback;
    // SQLite converts a stored integer to double itself, so both numeric kinds share one read.
    if (kind == Kind::Integer || kind == Kind::Real) result = sqlite3_column_double(m_select, 0);
    if (kind == Kind::Text) {
        std::string text = reinterpret_cast<const char*>(sqlite3_column_text(m_select, 0));
        if (!parseReal(text, result)) {
            result = fallback;
            VE_LOGW(kTag, "value of '%s' is not a number: '%s'", key.c_str(), text.c_str());
        }
    }
    sqlite3_reset(m_select);
    return result;
}

// Goes through the double getter, which does the locking; a float fallback survives the trip
// unchanged.
float KeyValueStore::getFloatForKey(const std::string& key, float fallback) {
    return static_cast<float>(getDoubleForKey(key, fallback));
}

std::string KeyValueStore::getStringForKey(const std::string& key, const std::string& fallback) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Kind kind = find(key);
    std::string result = fallback;
    // Numbers are readable as text too: a stored 42 gives "42". Kinds other than these three give
    // the fallback.
    if (kind == Kind::Integer || kind == Kind::Real || kind == Kind::Text) {
        const unsigned char* text = sqlite3_column_text(m_select, 0);
        // Asked after sqlite3_column_text, because that call may convert the value and the length
        // must be that of the converted text. Using the length also keeps zero bytes inside a
        // string.
        int length = sqlite3_column_bytes(m_select, 0);
        result.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(length));
    }
    sqlite3_reset(m_select);
    return result;
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) {
    setValue(key, BindInteger, value ? 1 : 0, 0.0, nullptr);
}

void KeyValueStore::setIntegerForKey(const std::string& key, int value) { setValue(key, BindInteger, value, 0.0, nullptr); }

void KeyValueStore::setFloatForKey(const std::string& key, float value) { setValue(key, BindReal, 0, value, nullptr); }

void KeyValueStore::setDoubleForKey(const std::string& key, double value) { setValue(key, BindReal, 0, value, nullptr); }

void KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
    setValue(key, BindText, 0, 0.0, &value);
}

// A value of Kind::Other counts as present here, though the getters answer it with their fallback.
bool KeyValueStore::hasKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(m_mutex);
    bool found = find(key) != Kind::Missing;
    sqlite3_reset(m_select);
    return found;
}

// Joins the same transaction as the setters, so a deletion also lasts only once flush commits.
// Deleting an absent key is not an error.
void KeyValueStore::deleteValueForKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_delete || !beginIfNeeded()) {
        m_unsaved = true;
        return;
    }
    sqlite3_reset(m_delete);
    sqlite3_bind_text(m_delete, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(m_delete) != SQLITE_DONE) {
        VE_LOGE(kTag, "cannot delete '%s': %s", key.c_str(), sqlite3_errmsg(m_db));
        m_unsaved = true;
    }
    sqlite3_reset(m_delete);
}

bool KeyValueStore::flush() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Changes that never made it into the transaction are gone: say so once, then start
    // afresh (the next set tries the file again).
    const bool lost = m_unsaved;
    m_unsaved = false;
    m_writeBlocked = false;
    // A store in memory reports false on each flush, since nothing in it will outlast the run.
    if (!m_db || m_path.empty()) return false;
    // With no transaction there is nothing to commit, yet the answer is still false if a change
    // was dropped since the last flush.
    if (!m_inTransaction) return !lost;
    std::string error;
    if (execute(m_db, "COMMIT", nullptr, &error)) {
        m_inTransaction = false;
        return !lost;
    }
    // A failed commit may have rolled the transaction back already.
    if (sqlite3_get_autocommit(m_db)) {
        // SQLite is back in autocommit mode, so no transaction is left; clearing the flag lets the
        // next set begin a new one.
        m_inTransaction = false;
        VE_LOGE(kTag, "flush failed, unsaved values were lost: %s", error.c_str());
    } else {
        // m_inTransaction stays true here, so later sets join the same transaction and the next
        // flush tries the commit again.
        VE_LOGE(kTag, "flush failed, values stay pending: %s", error.c_str());
    }
    return false;
}

} // namespace ve
