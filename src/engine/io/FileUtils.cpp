// FileUtils: search-path resolution, whole-file reads, atomic writes and the writable folder.
#include "engine/io/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/base/ProcessReset.h"

namespace ve {

namespace {

// Resolves names to full paths, reads whole files, and writes through a temporary file that is
// renamed into place. Reads go from fullPathForFilename() through the cache to searchFullPath();
// writes, renames, removals and listings go through resolveWritePath(), which prefixes the
// writable folder and creates it on first use. Two atomic pointers hold the singleton: a delegate,
// when set, answers before the default instance. m_mutex guards the path tables and is not
// recursive, so it is released before file-system calls and before calling other methods that
// lock.
const char* const kTag = "FileUtils";

std::mutex s_instanceMutex;
std::atomic<FileUtils*> s_default{nullptr};
std::atomic<FileUtils*> s_delegate{nullptr};
std::atomic<unsigned> s_tempCounter{0};

bool isRegularFile(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Ends with '/', so a relative path can be appended directly. When the working folder cannot be
// read, the root stands in for it.
std::string currentFolder() {
    char buffer[4096];
    if (!::getcwd(buffer, sizeof buffer)) return "/";
    std::string folder = buffer;
    if (folder.back() != '/') folder += '/';
    return folder;
}

std::string parentFolder(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// write() may accept only part of the block, so the loop advances by what was taken and goes on; a
// call interrupted by a signal is retried. Zero bytes succeed at once, even with a null pointer,
// which is how an empty block becomes an empty file.
bool writeAll(int fd, const uint8_t* bytes, size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Makes a finished rename survive a power cut, not only a crash.
void syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

void resetInstances() {
    std::lock_guard<std::mutex> lock(s_instanceMutex);
    s_delegate.store(nullptr);
    delete s_default.exchange(nullptr);
}

} // namespace

FileUtils* FileUtils::getInstance() {
    if (FileUtils* delegate = s_delegate.load()) return delegate;
    if (FileUtils* instance = s_default.load()) return instance;
    // The second check under the lock keeps two threads that both saw null from creating two
    // instances. The reset hook is registered along with the new instance.
    std::lock_guard<std::mutex> lock(s_instanceMutex);
    if (!s_default.load()) {
        s_default.store(new FileUtils());
        onProcessReset(resetInstances);
    }
    return s_default.load();
}

void FileUtils::setDelegate(FileUtils* delegate) {
    FileUtils* current = getInstance();
    if (delegate == current) return;
    FileUtils* fallback = s_default.load();
    if (delegate) {
        // Configured before it is published, so no caller gets the delegate while it still has its
        // old paths.
        delegate->copyConfigurationFrom(*current);
        s_delegate.store(delegate);
        return;
    }
    // The fallback is not null here: a delegate is installed only after getInstance() has created
    // the default. When the default is already current, the copy returns at once.
    fallback->copyConfigurationFrom(*current);
    s_delegate.store(nullptr);
}

// The empty search path stands for the resource root itself, so files directly in it are found
// without any set-up.
FileUtils::FileUtils() : m_resourceRoot(currentFolder()), m_searchPaths{""} {}

FileUtils::~FileUtils() {
    // A delegate that goes away must not leave a dangling singleton behind.
    FileUtils* self = this;
    // Clears the slot only when this object is the delegate; otherwise the exchange fails and
    // changes just the local copy. Once cleared, the default answers again with the configuration
    // it last held.
    s_delegate.compare_exchange_strong(self, nullptr);
}

void FileUtils::copyConfigurationFrom(const FileUtils& other) {
    if (&other == this) return;
    std::string root, writable;
    std::vector<std::string> paths;
    {
        // The two locks are held one after the other, never together, so two instances copying
        // from each other cannot deadlock.
        std::lock_guard<std::mutex> lock(other.m_mutex);
        root = other.m_resourceRoot;
        paths = other.m_searchPaths;
        writable = other.m_writablePath;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_resourceRoot = root;
    m_searchPaths = paths;
    m_writablePath = writable;
    m_writableCreated = false;
    m_fullPathCache.clear();
}

std::string FileUtils::withSlash(const std::string& folder) {
    // An empty folder must stay empty: a slash would turn "relative to the root" into the absolute
    // path "/".
    if (folder.empty() || folder.back() == '/') return folder;
    return folder + '/';
}

// Does not lock; the caller must hold m_mutex.
void FileUtils::clearCache() {
    m_fullPathCache.clear();
}

void FileUtils::setResourceRoot(const std::string& folder) {
    std::string root = folder.empty() ? currentFolder() : withSlash(folder);
    if (!isAbsolutePath(root)) root = currentFolder() + root;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_resourceRoot = root;
    clearCache();
}

std::string FileUtils::getResourceRoot() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_resourceRoot;
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::string entry = withSlash(path);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (std::find(m_searchPaths.begin(), m_searchPaths.end(), entry) != m_searchPaths.end()) return;
    if (front)
        m_searchPaths.insert(m_searchPaths.begin(), entry);
    else
        m_searchPaths.push_back(entry);
    clearCache();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::vector<std::string> entries;
    for (const auto& path : paths) {
        std::string entry = withSlash(path);
        if (std::find(entries.begin(), entries.end(), entry) == entries.end()) entries.push_back(entry);
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_searchPaths = entries;
    clearCache();
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_searchPaths;
}

bool FileUtils::isAbsolutePath(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

std::string FileUtils::searchFullPath(const std::string& name) const {
    std::string root;
    std::vector<std::string> paths;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        root = m_resourceRoot;
        paths = m_searchPaths;
    }
    for (const auto& path : paths) {
        // Plain joining works because the root and the non-empty entries end with '/': root
        // "/game/", entry "fonts/" and name "a.ttf" give "/game/fonts/a.ttf". The first hit wins.
        std::string candidate = (isAbsolutePath(path) ? path : root + path) + name;
        if (isRegularFile(candidate)) return candidate;
    }
    return "";
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    if (isAbsolutePath(name)) return isRegularFile(name) ? name : "";
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto found = m_fullPathCache.find(name);
        // A hit is not checked against the disk again, which is why removeFile() and renameFile()
        // empty the cache.
        if (found != m_fullPathCache.end()) return found->second;
    }
    std::string full = searchFullPath(name);
    // Only hits are remembered: a file written later must still be found.
    if (!full.empty()) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_fullPathCache[name] = full;
    }
    return full;
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !fullPathForFilename(name).empty();
}

// Takes the path as it is: neither the search paths nor the writable folder are applied, so a
// relative one counts from the process's working folder.
bool FileUtils::isDirectoryExist(const std::string& path) const {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

Data FileUtils::getDataFromFile(const std::string& name) const {
    std::string full = fullPathForFilename(name);
    if (full.empty()) {
        VE_LOGW(kTag, "file not found: %s", name.c_str());
        return Data();
    }
    FILE* file = std::fopen(full.c_str(), "rb");
    if (!file) {
        VE_LOGW(kTag, "cannot open %s: %s", full.c_str(), std::strerror(errno));
        return Data();
    }
    std::vector<uint8_t> bytes;
    // Sized from the file first: fonts and pictures are read in one go, not grown chunk by
    // chunk. Whatever the size said, reading goes on to the real end of the file.
    struct stat info;
    if (::fstat(fileno(file), &info) == 0 && info.st_size > 0)
        bytes.resize(static_cast<size_t>(info.st_size));
    size_t used = std::fread(bytes.data(), 1, bytes.size(), file);
    uint8_t chunk[64 * 1024];
    size_t got;
    bytes.resize(used);
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    // fread() returns a short count both at the end of the file and on an error; ferror() tells
    // them apart, and it must be asked before fclose().
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        VE_LOGW(kTag, "cannot read %s", full.c_str());
        return Data();
    }
    return Data(std::move(bytes));
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    return getDataFromFile(name).toString();
}

std::string FileUtils::resolveWritePath(const std::string& path) const {
    if (path.empty() || isAbsolutePath(path)) return path;
    return getWritablePath() + path;
}

bool FileUtils::writeBytesToFile(const void* bytes, size_t size, const std::string& path) const {
    std::string full = resolveWritePath(path);
    if (full.empty() || full.back() == '/') {
        VE_LOGE(kTag, "cannot write to '%s': not a file name", path.c_str());
        return false;
    }
    // The temporary file sits in the target's own folder because rename() cannot cross file
    // systems. Process id and counter keep concurrent writers apart, and O_EXCL refuses a name
    // that already exists.
    std::string temp = full + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(s_tempCounter++);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        VE_LOGE(kTag, "cannot write %s: %s", full.c_str(), std::strerror(errno));
        return false;
    }
    // Flushed before the rename, so that the final name does not come to refer to data that has
    // not reached the disk. errno is saved next because close() and unlink() may overwrite it.
    bool ok = writeAll(fd, static_cast<const uint8_t*>(bytes), size) && ::fsync(fd) == 0;
    int savedErrno = errno;
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(temp.c_str(), full.c_str()) != 0) {
        savedErrno = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        VE_LOGE(kTag, "cannot write %s: %s", full.c_str(), std::strerror(savedErrno));
        return false;
    }
    syncFolder(parentFolder(full));
    return true;
}

bool FileUtils::writeDataToFile(const Data& data, const std::string& path) const {
    return writeBytesToFile(data.getBytes(), data.getSize(), path);
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& path) const {
    return writeBytesToFile(text.data(), text.size(), path);
}

std::string FileUtils::defaultWritablePath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return withSlash(xdg) + "velmora/";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return withSlash(home) + ".local/share/velmora/";
    return "/tmp/velmora/";
}

void FileUtils::setWritablePath(const std::string& folder) {
    std::string path = folder.empty() ? "" : withSlash(folder);
    if (!path.empty() && !isAbsolutePath(path)) path = currentFolder() + path;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_writablePath = path;
    m_writableCreated = false;
}

std::string FileUtils::getWritablePath() const {
    std::string path;
    bool created;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_writablePath.empty()) m_writablePath = defaultWritablePath();
        path = m_writablePath;
        created = m_writableCreated;
    }
    if (!created) {
        // createDirectory() does not come back here: the path is absolute by now, so it skips
        // resolveWritePath().
        if (!createDirectory(path)) VE_LOGE(kTag, "cannot create the writable folder %s", path.c_str());
        std::lock_guard<std::mutex> lock(m_mutex);
        // Another thread may have set a different folder meanwhile; marking that one as created
        // would keep it from being made.
        if (m_writablePath == path) m_writableCreated = true;
    }
    return path;
}

bool FileUtils::createDirectory(const std::string& path) const {
    if (path.empty()) return false;
    std::string full = isAbsolutePath(path) ? path : resolveWritePath(path);
    // Starts at 1 to skip the leading '/'. For "/a/b/" the levels are "/a", "/a/b" and "/a/b/";
    // the last one has no further slash and ends the loop.
    for (size_t slash = full.find('/', 1);; slash = full.find('/', slash + 1)) {
        std::string level = full.substr(0, slash);
        if (!level.empty() && !isDirectoryExist(level) && ::mkdir(level.c_str(), 0755) != 0 &&
            errno != EEXIST) {
            VE_LOGE(kTag, "cannot create folder %s: %s", level.c_str(), std::strerror(errno));
            return false;
        }
        if (slash == std::string::npos) break;
    }
    // EEXIST is accepted above because another thread may create the level first, but it also
    // comes up when a plain file holds the name, so the result is checked.
    return isDirectoryExist(full);
}

bool FileUtils::removeFile(const std::string& path) const {
    std::string full = resolveWritePath(path);
    bool removed = !full.empty() && ::unlink(full.c_str()) == 0;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fullPathCache.clear();
    return removed;
}

bool FileUtils::renameFile(const std::string& from, const std::string& to) const {
    std::string source = resolveWritePath(from);
    std::string target = resolveWritePath(to);
    bool renamed = !source.empty() && !target.empty() && ::rename(source.c_str(), target.c_str()) == 0;
    if (!renamed)
        VE_LOGW(kTag, "cannot rename %s to %s: %s", source.c_str(), target.c_str(), std::strerror(errno));
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fullPathCache.clear();
    return renamed;
}

std::vector<std::string> FileUtils::listFiles(const std::string& folder) const {
    std::vector<std::string> entries;
    // The slash lets entry names be appended. An empty folder stays empty, fails to open and gives
    // an empty list.
    std::string base = withSlash(resolveWritePath(folder));
    DIR* dir = ::opendir(base.c_str());
    if (!dir) return entries;
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        std::string full = base + name;
        if (isDirectoryExist(full)) full += '/';
        entries.push_back(full);
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end());
    return entries;
}

} // namespace ve
