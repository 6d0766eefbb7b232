// Path cutting, the writable folders, and file copying and listing.
#include "wj/utils/WJUtils.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/host/HostActions.h"
#include "engine/host/HostChannel.h"
#include "engine/io/FileUtils.h"
#include "wj/utils/NumberText.h"

// Works on paths as plain text and on files through C and POSIX calls. The suffix methods build on
// each other: adding one first removes an old one. getWritableFolderPath checks a subfolder,
// creates its levels and returns a path ending in "/". getFolderFiles picks between reading a
// directory itself and asking the host, then orders the result; both listings append full paths to
// the caller's vector.
static const char* kTag = "WJUtils";

std::string WJUtils::getFilePath(const std::string& path) {
    size_t slash = path.rfind('/');
    // The slash stays on the folder, so "a/b.png" gives "a/" and getFileName gives the rest,
    // "b.png"; the two joined are the path again.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string WJUtils::getFileName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int WJUtils::getFileNameNo(const std::string& path) {
    size_t slash = path.rfind('/');
    size_t dot = path.rfind('.');
    // A "." in a folder name ("v1.2/12") is not the file's extension.
    if (slash == std::string::npos || dot == std::string::npos || dot < slash) return -1;
    // "img/12.png" passes "12" on. A bare "12.png" has no slash and has already given -1.
    return leadingInt(path.substr(slash + 1, dot - slash - 1).c_str());
}

std::string WJUtils::removeFileSuffix(const std::string& path, const std::string& suffix) {
    if (suffix.empty()) return path;
    // The last occurrence counts, and everything from it up to the last dot goes: "a/b-hd2.png"
    // without "-hd" is "a/b.png". Losing the "2" as well is what lets addFileSuffix replace an
    // earlier number.
    size_t at = path.rfind(suffix);
    size_t dot = path.rfind('.');
    size_t slash = path.rfind('/');
    // The suffix has to start before the extension and, by the next test, after the last slash; a
    // match inside a folder name leaves the path unchanged.
    if (at == std::string::npos || dot == std::string::npos || dot < at) return path;
    if (slash != std::string::npos && slash >= at) return path;
    return path.substr(0, at) + path.substr(dot);
}

std::string WJUtils::addFileSuffix(const std::string& path, const std::string& suffix,
                                   const std::string& extra) {
    // Removing first keeps suffixes from piling up: "a/b-hd2.png" with "-hd" and 3 becomes
    // "a/b-hd3.png", not "a/b-hd2-hd3.png".
    std::string result = removeFileSuffix(path, suffix);
    size_t dot = result.rfind('.');
    size_t slash = result.rfind('/');
    // Without an extension in the file name there is no place to insert, so no suffix is added.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return result;
    return result.insert(dot, suffix + extra);
}

std::string WJUtils::addFileSuffix(const std::string& path, const std::string& suffix, int number) {
    return addFileSuffix(path, suffix, std::to_string(number));
}

bool WJUtils::fileExists(const std::string& path) {
    return ve::FileUtils::getInstance()->isFileExist(path);
}

// A subfolder may only go down from the writable folder.
static bool isSafeSubfolder(const std::string& subfolder) {
    // front() needs a non-empty string; the caller has returned for an empty subfolder before
    // this.
    if (subfolder.front() == '/') return false;
    std::vector<std::string> levels;
    WJUtils::split(subfolder, "/", levels);
    // Only a whole level equal to ".." is refused, so a folder called "..a" passes.
    return std::none_of(levels.begin(), levels.end(), [](const std::string& level) { return level == ".."; });
}

std::string WJUtils::getWritableFolderPath(const std::string& subfolder) {
    std::string root = ve::FileUtils::getInstance()->getWritablePath();
    if (root.empty() || root.back() != '/') root += '/';
    if (subfolder.empty()) return root;
    if (!isSafeSubfolder(subfolder)) {
        VE_LOGE(kTag, "%s: subfolder \"%s\" leaves the writable folder, refused", "getWritableFolderPath",
                subfolder.c_str());
        return root;
    }
    // The trailing slash added next also makes the loop below reach the last level. For root "/w/"
    // and subfolder "a/b" it creates "/w/a" and then "/w/a/b".
    std::string path = root + subfolder;
    if (path.back() != '/') path += '/';
    // Create each missing level below the root, shallowest first.
    for (size_t slash = path.find('/', root.size()); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        std::string level = path.substr(0, slash);
        // A level that is already there is the normal case, not an error. Other failures are
        // logged and the path is still returned, so the caller learns of them when it opens a
        // file.
        if (::mkdir(level.c_str(), 0755) != 0 && errno != EEXIST)
            VE_LOGE(kTag, "%s: cannot create %s", "getWritableFolderPath", level.c_str());
    }
    return path;
}

std::string WJUtils::getCachesFolderPath(const std::string& subfolder) {
    // Caches share the writable folder, so equal subfolder names in both calls mean the same
    // place.
    return getWritableFolderPath(subfolder);
}

std::string WJUtils::getTemporaryFolderPath() {
    return ve::HostChannel::current()->actionString(ve::HostAction::kTemporaryFolder, "");
}

int WJUtils::deleteFile(const std::string& path) {
    // Gives 0 on success and another value on failure, the reverse of a bool.
    return std::remove(path.c_str());
}

bool WJUtils::copyFile(const std::string& source, const std::string& destination) {
    FILE* in = std::fopen(source.c_str(), "rb");
    if (!in) {
        VE_LOGE(kTag, "%s: cannot read %s", "copyFile", source.c_str());
        return false;
    }
    // Opening the destination truncates it: a copy onto the source itself (under any spelling
    // of its path) would empty it, so that copy is already done.
    struct stat from, to;
    // Device and inode together identify a file, so links and different spellings are recognised.
    // If the destination does not exist, stat fails and the copy goes on.
    if (::fstat(::fileno(in), &from) == 0 && ::stat(destination.c_str(), &to) == 0 &&
        from.st_dev == to.st_dev && from.st_ino == to.st_ino) {
        std::fclose(in);
        return true;
    }
    FILE* out = std::fopen(destination.c_str(), "wb");
    if (!out) {
        std::fclose(in);
        VE_LOGE(kTag, "%s: cannot write %s", "copyFile", destination.c_str());
        return false;
    }
    char buffer[64 * 1024];
    bool ok = true;
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
        if (std::fwrite(buffer, 1, n, out) != n) {
            ok = false;
            break;
        }
    }
    // fread returns 0 at the end of the file and on a read error alike; ferror tells them apart.
    if (std::ferror(in)) ok = false;
    std::fclose(in);
    // Buffered bytes may be written only at this point, so a full disk can first show up in the
    // result of fclose.
    if (std::fclose(out) != 0) ok = false;
    if (!ok) VE_LOGE(kTag, "%s: copying %s to %s failed", "copyFile", source.c_str(), destination.c_str());
    return ok;
}

// The host's answer is a list of names, each followed by "|".
static void listFolderThroughHost(const std::string& folder, std::vector<std::string>& out,
                                  const std::string& suffix) {
    std::string answer = ve::HostChannel::current()->actionString(ve::HostAction::kListFolder, folder + "|" + suffix);
    size_t start = 0;
    // "a.png|b.png|" gives two names. Text after the last bar is not taken, and an empty name
    // between two bars is skipped.
    for (size_t bar = answer.find('|'); bar != std::string::npos; bar = answer.find('|', start)) {
        std::string name = answer.substr(start, bar - start);
        start = bar + 1;
        if (!name.empty()) out.push_back(folder + "/" + name);
    }
}

static void listFolderDirectly(const std::string& folder, std::vector<std::string>& out,
                               const std::string& suffix) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        // Drops "." and ".." along with hidden files.
        if (name.empty() || name[0] == '.') continue;
        std::string path = folder + "/" + name;
        struct stat info;
        // stat follows links, so a link to a folder is left out like a folder, and an entry that
        // cannot be examined is skipped.
        if (::stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) continue;
        if (name.size() < suffix.size() ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        out.push_back(path);
    }
    ::closedir(dir);
}

// The app's private storage: the device's app data folder, or on the desktop the engine's
// writable folder. Anything else belongs to the host.
static bool isPrivateStorage(const std::string& folder) {
    if (WJUtils::startWith(folder, "/data/data/")) return true;
    std::string writable = ve::FileUtils::getInstance()->getWritablePath();
    if (writable.empty()) return false;
    // The slash is taken off so that the folder itself matches without one, then put back for the
    // prefix test: with "/w/files" writable, "/w/files/a" matches and "/w/files2" does not.
    if (writable.back() == '/') writable.pop_back();
    return folder == writable || WJUtils::startWith(folder, writable + "/");
}

void WJUtils::getFolderFiles(const std::string& folder, std::vector<std::string>& out,
                             const std::string& suffix, int order) {
    if (isPrivateStorage(folder))
        listFolderDirectly(folder, out, suffix);
    else
        listFolderThroughHost(folder, out, suffix);
    // Sorting and reversing cover the whole vector, including entries the caller had in it before.
    // Order 2 reverses the listing order, it does not sort downwards; other values leave the order
    // as found.
    if (order == 1) std::sort(out.begin(), out.end());
    if (order == 2) std::reverse(out.begin(), out.end());
}
