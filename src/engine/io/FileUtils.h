// The file utilities: where resources are found and where the game may write.
//
// A resource name is resolved through the search paths in order (a language folder added to
// the front shadows the same name further down); relative search paths count from the
// resource root. Writes go to a temporary file that is renamed into place, so a crash never
// leaves half a file behind. Another object derived from FileUtils can take the singleton's
// place (setDelegate) so that, for example, every read can be deciphered on the way in.
//
// Safe for concurrent use from worker threads; the lock covers only the path tables, never
// the file I/O itself.
#pragma once

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/io/Data.h"

namespace ve {

class FileUtils {
public:
    // The delegate when one is installed, otherwise the default instance.
    static FileUtils* getInstance();
    // Makes `delegate` answer every getInstance() call from now on; null restores the default.
    // The configuration (resource root, search paths, writable folder) moves along, so the
    // search paths the game set up before keep working. The delegate is not owned.
    static void setDelegate(FileUtils* delegate);

    FileUtils();
    virtual ~FileUtils();
    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

    // Folder that relative search paths count from; ends with '/'. Defaults to the working
    // folder. The desktop shell sets it from --resources.
    virtual void setResourceRoot(const std::string& folder);
    virtual std::string getResourceRoot() const;

    virtual void addSearchPath(const std::string& path, bool front = false);
    virtual void setSearchPaths(const std::vector<std::string>& paths);
    virtual std::vector<std::string> getSearchPaths() const;

    // Absolute paths pass through (when the file exists); relative names resolve to the first
    // search path holding a regular file of that name. "" when nothing is found.
    virtual std::string fullPathForFilename(const std::string& name) const;
    virtual bool isFileExist(const std::string& name) const;
    virtual bool isDirectoryExist(const std::string& path) const;
    static bool isAbsolutePath(const std::string& path);

    // The whole file; null data (with a log line) when it is missing or cannot be read.
    virtual Data getDataFromFile(const std::string& name) const;
    virtual std::string getStringFromFile(const std::string& name) const;

    // Atomic replace of the file at `path` (relative paths count from the writable folder).
    virtual bool writeDataToFile(const Data& data, const std::string& path) const;
    virtual bool writeStringToFile(const std::string& text, const std::string& path) const;
    bool writeBytesToFile(const void* bytes, size_t size, const std::string& path) const;

    // The folder for the store and saved pictures; ends with '/' and exists once asked for.
    // Defaults to $XDG_DATA_HOME/velmora/ (or ~/.local/share/velmora/).
    virtual void setWritablePath(const std::string& folder);
    virtual std::string getWritablePath() const;

    // Relative paths given to the calls below count from the writable folder, like writes.
    // Creates every missing level (mode 0755); true when the folder exists afterwards.
    virtual bool createDirectory(const std::string& path) const;
    virtual bool removeFile(const std::string& path) const;
    virtual bool renameFile(const std::string& from, const std::string& to) const;
    // Entries of a folder as full paths, sorted by name; folders end with '/'. "." and ".."
    // are left out. Empty when the folder cannot be opened.
    virtual std::vector<std::string> listFiles(const std::string& folder) const;

protected:
    // Takes over another instance's configuration (used when a delegate is swapped in or out).
    void copyConfigurationFrom(const FileUtils& other);
    // Resolves a name without the cache; derived classes may add their own rules.
    virtual std::string searchFullPath(const std::string& name) const;
    std::string resolveWritePath(const std::string& path) const;

private:
    static std::string withSlash(const std::string& folder);
    static std::string defaultWritablePath();
    void clearCache();

    mutable std::mutex m_mutex;
    std::string m_resourceRoot;
    std::vector<std::string> m_searchPaths;
    mutable std::string m_writablePath;
    mutable bool m_writableCreated = false;
    mutable std::unordered_map<std::string, std::string> m_fullPathCache;
};

} // namespace ve
