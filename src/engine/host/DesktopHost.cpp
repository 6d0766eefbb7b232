/*
 * Answers on a desktop or web page the numbered actions a phone shell would carry out. Requests
 * come in three forms: plain ones go to runVoid, those with a callback answer through HostChannel,
 * and string ones return their answer directly. Dialogs are answered by a script's queued button,
 * a presenter, an SDL message box or the first button. Mail, shared photos and albums become files
 * in folders created on demand. Folder members are kept either empty or with a trailing slash,
 * because paths are built by plain concatenation.
 */
#include "engine/host/DesktopHost.h"

#ifndef __EMSCRIPTEN__
#include <SDL.h>
#endif
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/ProcessReset.h"
#include "engine/base/Split.h"
#include "engine/host/HostActions.h"
#include "engine/host/HostMail.h"
#include "engine/io/FileUtils.h"

// POSIX leaves it to the program to declare this variable; posix_spawnp needs it to pass the
// environment on.
extern char** environ;

namespace fs = std::filesystem;

namespace ve {

namespace {

const char* kTag = "Host";
std::unique_ptr<DesktopHost> g_instance;

// Empty stays empty instead of becoming "/", so an unset folder can still be told from the root of
// the file system.
std::string withSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// Exactly `count` fields: the last keeps the rest of the text, missing ones are empty.
std::vector<std::string> fields(const std::string& text, char separator, size_t count) {
    // The resize lets callers index up to count - 1 without checking: "a,b" asked for 3 fields
    // gives "a", "b" and "".
    std::vector<std::string> out = split(text, std::string(1, separator), count);
    out.resize(count);
    return out;
}

// Binary mode keeps the bytes exact. An empty file counts as read: the result is true with empty
// bytes, and only a failed open or a broken stream gives false.
bool readWholeFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    bytes = buffer.str();
    return !in.bad();
}

bool writeWholeFile(const std::string& path, const std::string& bytes) {
    // Written beside and renamed, so a reader never meets half a file.
    std::string partial = path + ".part";
    {
        // The inner block closes the stream, and so flushes it, before the rename below puts the
        // file under its final name.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), std::streamsize(bytes.size()));
        if (!out) return false;
    }
    std::error_code error;
    fs::rename(partial, path, error);
    if (error) fs::remove(partial, error);
    return !error;
}

// "name.ext", then "name-2.ext", "name-3.ext"... whichever is free in `folder`.
std::string freeFileName(const std::string& folder, const std::string& name) {
    // The number goes before the last dot: a taken "cat.jpg" becomes "cat-2.jpg" and "a.tar.gz"
    // becomes "a.tar-2.gz". A name whose only dot comes first, such as ".cat", counts as having no
    // extension and becomes ".cat-2". The folder must end in a slash. The name is only found free,
    // not reserved.
    if (!fs::exists(folder + name)) return folder + name;
    size_t dot = name.rfind('.');
    std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    std::string ext = dot == std::string::npos || dot == 0 ? "" : name.substr(dot);
    for (int n = 2;; ++n) {
        std::string candidate = folder + stem + "-" + std::to_string(n) + ext;
        if (!fs::exists(candidate)) return candidate;
    }
}

std::string baseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The size test comes first because the subtraction would wrap around for a text shorter than the
// suffix. An empty suffix matches every text, which listFolder relies on when no filter is given.
bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Runs xdg-open without a shell, so nothing in the link is ever read as a command, and
// reaps it on a side thread.
bool openWithDesktop(const std::string& url) {
#ifdef __EMSCRIPTEN__
    // A page starts no programs: the web shell installs an opener of its own.
    (void)url;
    return false;
#else
    std::string program = "xdg-open";
    // The list must end in a null pointer. The cast is needed because the call takes non-const
    // strings.
    std::vector<char*> argv = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // The call returns an error number, not -1, so anything but 0 is a failure. True means only
    // that the opener was started, not that a page appeared.
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    // Without waitpid the finished child would stay a zombie until the game exits. The thread
    // copies pid because this function returns before the child ends.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
#endif
}

// The album name as one folder level: no separators, never "." or "..".
std::string albumLevel(const std::string& name) {
    // "a/b" becomes "ab" and "../x" becomes "..x", so the result cannot climb out of the root. The
    // check for dots comes after the separators are dropped, since "./." turns into ".." only
    // then. An empty result makes albumFolder use the root itself.
    std::string level;
    for (char c : name) {
        if (c != '/' && c != '\\') level += c;
    }
    if (level == "." || level == "..") return "";
    return level;
}

// CLOCK_BOOTTIME also counts the time the machine was suspended and ignores changes of the wall
// clock. Seconds are widened before multiplying: 12 s and 345678901 ns give 12345.
int64_t uptimeMs() {
    struct timespec now;
    clock_gettime(CLOCK_BOOTTIME, &now);
    return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

} // namespace

// Created on first use and owned by g_instance, so callers only borrow the pointer. A process
// reset destroys the object, which makes kept pointers invalid; the next call builds a new one and
// registers the reset again.
DesktopHost* DesktopHost::getInstance() {
    if (!g_instance) {
        g_instance = std::make_unique<DesktopHost>();
        onProcessReset([] { g_instance.reset(); });
    }
    return g_instance.get();
}

DesktopHost::DesktopHost() : m_urlOpener(openWithDesktop) {}

// An empty name falls back to "out/", so output never lands directly in the file system's root.
void DesktopHost::setOutputFolder(const std::string& folder) {
    m_outputFolder = withSlash(folder.empty() ? std::string("out") : folder);
}

// Negative sizes become 0, so the answer to kAdsSize never holds a negative number.
void DesktopHost::setBannerSize(int width, int height) {
    m_bannerWidth = std::max(0, width);
    m_bannerHeight = std::max(0, height);
}

// Left empty, temporaryFolder asks FileUtils for the writable path instead.
void DesktopHost::setWritableFolder(const std::string& folder) {
    m_writableFolder = withSlash(folder);
}

// Used by albumFolder only when there is a window and no album folder is set; empty means the
// user's own pictures folder.
void DesktopHost::setPicturesFolder(const std::string& folder) {
    m_picturesFolder = withSlash(folder);
}

// A folder set here wins over every other album root, with or without a window.
void DesktopHost::setAlbumFolder(const std::string& folder) {
    m_albumFolder = folder.empty() ? "" : withSlash(folder);
}

// What `xdg-user-dir PICTURES` answers, read the same way without starting it: the line
// XDG_PICTURES_DIR="$HOME/..." or "/..." of user-dirs.dirs (other forms are not valid there).
std::string DesktopHost::userPicturesFolder() {
    // Only an absolute path is accepted from the environment; a relative one is ignored and the
    // search goes on.
    if (const char* env = std::getenv("XDG_PICTURES_DIR"); env && *env == '/') return withSlash(env);
    const char* home = std::getenv("HOME");
    if (!home || !*home) return "";
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    std::string config = configHome && *configHome == '/' ? configHome : std::string(home) + "/.config";
    std::ifstream dirs(config + "/user-dirs.dirs");
    std::string line;
    while (std::getline(dirs, line)) {
        if (!startsWith(line, "XDG_PICTURES_DIR=")) continue;
        // The key and its equals sign are 17 characters long, so the value starts at index 17.
        std::string value = line.substr(17);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // "$HOME" is 5 characters, so with a home of "/home/me" the value "$HOME/Pics" becomes
        // "/home/me/Pics". The slash in the test keeps a name such as "$HOMEX" from matching.
        if (value == "$HOME" || startsWith(value, "$HOME/")) value = std::string(home) + value.substr(5);
        if (!value.empty() && value.front() == '/') return withSlash(value);
    }
    // Reached when the file is missing or has no usable line.
    return std::string(home) + "/Pictures/";
}

// Tells whether a message box can be shown. A window given to the host counts at once; otherwise
// SDL is asked for its current GL window, but only after its video part is known to be running.
bool DesktopHost::isWindowed() const {
    if (m_window) return true;
#ifdef __EMSCRIPTEN__
    return false;
#else
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GL_GetCurrentWindow() != nullptr;
#endif
}

// Answers are used first in, first out, one for each question. The lock lets them be queued from
// another thread than the one asking.
void DesktopHost::queueDialogAnswer(int button) {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_dialogAnswers.push_back(button);
}

size_t DesktopHost::getQueuedDialogAnswers() const {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    return m_dialogAnswers.size();
}

void DesktopHost::actionVoid(int action, const std::string& argument) {
    log(LogPriority::Info, kTag, "desktop: action %d %s \"%s\"", action, hostActionName(action),
        argument.c_str());
    runVoid(action, argument);
}

void DesktopHost::actionVoidCallback(int action, int value, const std::string& argument) {
    log(LogPriority::Info, kTag, "desktop: action %d %s value %d \"%s\"", action, hostActionName(action),
        value, argument.c_str());
    switch (action) {
    case HostAction::kShowMessageYesNo:
    case HostAction::kShowMessage:
    case HostAction::kShowMessage3Button:
        runDialog(action, value, argument);
        return;
    case HostAction::kShowCamera: // camera and album picker
    case HostAction::kTalkingStartRecord: // voice recording
    case HostAction::kTalkingStartPlayLast: // playing the recording back
    case HostAction::kPlayVideo: // video
        // Nothing of the kind on the desktop: answered at once as cancelled, so the game
        // never waits for it.
        log(LogPriority::Info, kTag, "desktop: %s not available, answered 0", hostActionName(action));
        HostChannel::answer(0, "", action);
        return;
    default:
        // Other actions run like plain ones: the value is dropped and the caller gets no answer
        // unless the action itself sends one.
        runVoid(action, argument);
    }
}

std::string DesktopHost::actionString(int action, const std::string& argument) {
    // A fixed answer replaces the computed one entirely, so answerFor does not run and its side
    // effects, such as creating a folder, do not happen.
    auto fixed = m_fixedAnswers.find(action);
    std::string answer = fixed != m_fixedAnswers.end() ? fixed->second : answerFor(action, argument);
    log(LogPriority::Info, kTag, "desktop: action %d %s \"%s\" -> \"%s\"", action, hostActionName(action),
        argument.c_str(), answer.c_str());
    return answer;
}

void DesktopHost::runVoid(int action, const std::string& argument) {
    switch (action) {
    case HostAction::kOpenURL:
        openUrl(argument, "link");
        return;
    case HostAction::kSendEMail:
        sendMail(argument);
        return;
    case HostAction::kSharePhoto:
        sharePhoto(argument);
        return;
    case HostAction::kShowAds:
        showBanner(argument);
        return;
    case HostAction::kHideAds:
        m_bannerRequested = false;
        return;
    case HostAction::kLeaveGame:
        leaveGame();
        return;
    case HostAction::kAddToAlbum:
        if (!fs::exists(argument))
            log(LogPriority::Warn, kTag, "desktop: album picture %s is missing", argument.c_str());
        else
            log(LogPriority::Info, kTag, "desktop: album picture %s registered", argument.c_str());
        // The listener hears only of pictures that exist, so it can open the path it gets.
        if (m_albumListener && fs::exists(argument)) m_albumListener(argument);
        return;
    case HostAction::kPromptForRating: {
        // a, b, store address, flag: the address is what lies between the second and the
        // last comma, so an address with commas stays whole.
        std::string rest = fields(argument, ',', 3)[2];
        // For "a,b,page,x,1" the rest is "page,x,1" and the address "page,x". A rest without a
        // comma has no flag and is used whole.
        size_t flag = rest.rfind(',');
        openUrl(flag == std::string::npos ? rest : rest.substr(0, flag), "rating page");
        return;
    }
    case HostAction::kShowMoreGameDialog:
        // Everything after the first comma is the address, further commas included.
        openUrl(fields(argument, ',', 2)[1], "more games");
        if (m_moreGameEvents) {
            // The panel is a browser page on the desktop: it opens and is closed at once.
            HostChannel::answer(0, "", HostAction::kMoreGameShown);
            HostChannel::answer(0, "", HostAction::kMoreGameClosed);
        }
        return;
    case HostAction::kMoreGameEventCallback:
        m_moreGameEvents = true;
        return;
    default:
        // Known actions that need nothing here pass silently; only numbers without a name are
        // warned about. The std::string makes this compare the text, not two pointers.
        if (std::string(hostActionName(action)) == "unknown")
            log(LogPriority::Warn, kTag, "desktop: no action %d on the desktop", action);
    }
}

void DesktopHost::runDialog(int action, int value, const std::string& argument) {
    HostDialog dialog = HostDialog::fromRequest(action, argument);
    // The dialog is captured by copy because a presenter may call this long after runDialog has
    // returned. The answer carries the button both as number and as text, with the action it
    // belongs to.
    auto deliver = [action, value, dialog](int button) {
        log(LogPriority::Info, kTag, "desktop: dialog \"%s\" (tag %d) answered %d (%s)", dialog.text.c_str(),
            value, button, dialog.labelOf(button).c_str());
        HostChannel::answer(button, std::to_string(button), action);
    };
    // Either the presenter takes over the answer or it is given right here, never both, so a
    // request is not answered twice.
    if (!presentLater(action, dialog, deliver)) deliver(chooseButton(action, dialog));
}

// A presenter shows what no script answers; its answer comes later, from the page.
bool DesktopHost::presentLater(int action, const HostDialog& dialog, std::function<void(int)> deliver) {
    if (!m_presenter) return false;
    // A queued answer beats the presenter, so a script is not held up by it. A plain message goes
    // to the presenter even then, since it takes nothing from the queue.
    if (action != HostAction::kShowMessage && getQueuedDialogAnswers() > 0) return false;
    m_presenter(dialog, std::move(deliver));
    return true;
}

int DesktopHost::chooseButton(int action, const HostDialog& dialog) {
    // The dialog must have at least one button; the first is the fallback throughout.
    int first = dialog.buttons.front().number;
    // A plain message asks nothing: it is acknowledged without using the script's answers.
    if (action == HostAction::kShowMessage) return isWindowed() ? showMessageBox(dialog) : first;
    int queued = 0;
    bool answered = false;
    {
        // An answer the script queued is the player's, in a window too: a script playing in a
        // window is never left waiting on a box nobody clicks.
        std::lock_guard<std::mutex> lock(m_queueMutex);
        // The lock covers only the queue and is released before a message box opens, as a box can
        // stay up for long and queueDialogAnswer needs the same lock.
        if (!m_dialogAnswers.empty()) {
            queued = m_dialogAnswers.front();
            m_dialogAnswers.pop_front();
            answered = true;
        }
    }
    if (!answered) return isWindowed() ? showMessageBox(dialog) : first;
    // An answer that does not fit is still used up: a queued 3 for a dialog with buttons 1 and 2
    // gives 1, and the next dialog takes the next answer.
    if (dialog.hasButton(queued)) return queued;
    log(LogPriority::Warn, kTag, "desktop: dialog has no button %d, answered %d", queued, first);
    return first;
}

int DesktopHost::showMessageBox(const HostDialog& dialog) {
#ifdef __EMSCRIPTEN__
    return dialog.buttons.front().number;
#else
    std::vector<SDL_MessageBoxButtonData> buttons;
    // The loop must go by reference: SDL gets bare pointers to the label texts, which have to stay
    // valid until the box is closed.
    for (const HostDialogButton& button : dialog.buttons) {
        SDL_MessageBoxButtonData data{};
        data.buttonid = button.number;
        data.text = button.label.c_str();
        // Return picks the first button and Escape the cancel button; one button can carry both
        // flags.
        if (button.number == dialog.buttons.front().number)
            data.flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (button.number == dialog.cancelNumber) data.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        buttons.push_back(data);
    }
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.window = m_window ? m_window : SDL_GL_GetCurrentWindow();
    box.title = dialog.title.empty() ? "Velmora Dream" : dialog.title.c_str();
    box.message = dialog.text.c_str();
    box.numbuttons = int(buttons.size());
    box.buttons = buttons.data();
    // SDL leaves or sets -1 when the box is closed without a button, which counts as cancelling
    // below. A box that could not be shown counts as the first button instead.
    int chosen = -1;
    if (SDL_ShowMessageBox(&box, &chosen) != 0) {
        log(LogPriority::Warn, kTag, "desktop: message box failed (%s), answered the first button",
            SDL_GetError());
        return dialog.buttons.front().number;
    }
    return chosen < 0 ? dialog.cancelNumber : chosen;
#endif
}

void DesktopHost::leaveGame() {
    HostDialog dialog;
    dialog.title = "Velmora Dream";
    dialog.text = "Leave the game?";
    // The order matters: with no window, presenter or queued answer the first button is taken, so
    // the game leaves. Escape or closing the box means staying.
    dialog.buttons = {{1, "Leave"}, {2, "Stay"}};
    dialog.cancelNumber = 2;
    auto deliver = [](int button) {
        log(LogPriority::Info, kTag, "desktop: leave the game? %s", button == 1 ? "leave" : "stay");
        // The answer to 16 ends the game; staying needs no answer.
        if (button == 1) HostChannel::answer(1, "1", HostAction::kLeaveGame);
    };
    if (!presentLater(HostAction::kLeaveGame, dialog, deliver)) deliver(chooseButton(16, dialog));
}

void DesktopHost::sendMail(const std::string& argument) {
    HostMail mail = HostMail::fromArgument(argument);
    std::string attachment;
    if (!mail.attachmentPath.empty() && !readWholeFile(mail.attachmentPath, attachment)) {
        log(LogPriority::Warn, kTag, "desktop: e-mail attachment %s cannot be read, sent without it",
            mail.attachmentPath.c_str());
        // An attachment that cannot be read does not stop the mail; the path is cleared so the
        // mail no longer names a file whose bytes are not there.
        mail.attachmentPath.clear();
    }
    std::string outbox = outputSubfolder("outbox");
    if (outbox.empty()) return;
    std::string path;
    int sequence = m_mailCount;
    // Counting goes on from the last number used and skips files already there. With a count of 0
    // and mail-001 and mail-002 left from an earlier run, this one becomes mail-003 and the count
    // 3.
    do {
        char name[32];
        std::snprintf(name, sizeof name, "mail-%03d.eml", ++sequence);
        path = outbox + name;
    } while (fs::exists(path));
    // Stored before writing, so a failed write uses up its number too.
    m_mailCount = sequence;
    if (!writeWholeFile(path, mail.compose(Clock::nowMs(), sequence, attachment))) {
        log(LogPriority::Error, kTag, "desktop: cannot write e-mail %s", path.c_str());
        return;
    }
    log(LogPriority::Info, kTag, "desktop: e-mail to \"%s\" written to %s", mail.to.c_str(), path.c_str());
}

void DesktopHost::sharePhoto(const std::string& argument) {
    // Target, photo path and text. The text comes last and keeps its own bars:
    // "x|/p/cat.jpg|hi|you" gives "hi|you".
    std::vector<std::string> parts = fields(argument, '|', 3);
    const std::string& target = parts[0];
    const std::string& photo = parts[1];
    std::string bytes;
    if (photo.empty() || !readWholeFile(photo, bytes)) {
        log(LogPriority::Warn, kTag, "desktop: photo to share \"%s\" cannot be read", photo.c_str());
        return;
    }
    std::string shared = outputSubfolder("shared");
    if (shared.empty()) return;
    // The photo is copied under its own name and earlier copies stay: sharing cat.jpg twice leaves
    // cat.jpg and cat-2.jpg.
    std::string path = freeFileName(shared, baseName(photo));
    if (!writeWholeFile(path, bytes)) {
        log(LogPriority::Error, kTag, "desktop: cannot write shared photo %s", path.c_str());
        return;
    }
    log(LogPriority::Info, kTag, "desktop: photo shared to \"%s\" with \"%s\" as %s", target.c_str(),
        parts[2].c_str(), path.c_str());
}

void DesktopHost::showBanner(const std::string& argument) {
    // kind, x, y, width, height, ad unit, offset x, offset y
    std::vector<std::string> parts = fields(argument, ',', 8);
    // Only the request is remembered; kind, unit and place are just logged. It is noted even while
    // ads are hidden.
    m_bannerRequested = true;
    log(LogPriority::Info, kTag, "desktop: banner kind %s unit \"%s\" at (%s, %s) %s", parts[0].c_str(),
        parts[5].c_str(), parts[1].c_str(), parts[2].c_str(), m_adsVisible ? "shown" : "kept hidden");
}

void DesktopHost::openUrl(const std::string& url, const char* purpose) {
    if (!m_openUrls) {
        log(LogPriority::Info, kTag, "desktop: %s %s (not opened; --open-urls opens it)", purpose,
            url.c_str());
        return;
    }
    // Only web pages go to the opener: anything else could start an arbitrary handler.
    if (!startsWith(url, "http://") && !startsWith(url, "https://")) {
        log(LogPriority::Warn, kTag, "desktop: %s \"%s\" is not a web address, not opened", purpose,
            url.c_str());
        return;
    }
    // An opener that is not set counts as a failure to open, because calling an empty
    // std::function would throw.
    bool started = m_urlOpener && m_urlOpener(url);
    log(started ? LogPriority::Info : LogPriority::Warn, kTag, "desktop: %s %s %s", purpose, url.c_str(),
        started ? "opened" : "could not be opened");
}

std::string DesktopHost::answerFor(int action, const std::string& argument) {
    switch (action) {
    case HostAction::kAlbumFolder:
        return albumFolder(argument);
    case HostAction::kAppDescription:
        return std::string(VELMORA_VERSION) + " (Desktop)";
    case HostAction::kListFolder:
        return listFolder(argument);
    case HostAction::kBackPressed:
        return "0"; // the game handles the back key itself
    case HostAction::kDeviceType:
    case HostAction::kPlatformStoreName:
        return "Desktop";
    case HostAction::kIsAdsVisible:
    case HostAction::kIsAdsReallyVisible:
        return isBannerShown() ? "Y" : "N";
    case HostAction::kTemporaryFolder:
        return temporaryFolder();
    case HostAction::kIsNetworkAvailable:
    case HostAction::kIsWifiNetworkAvailable:
        return "Y";
    case HostAction::kIsMoreGameEnabled:
        return "1"; // more games open the maker's page in the browser
    case HostAction::kSystemUptime:
        return std::to_string(uptimeMs());
    case HostAction::kIsOfferwallReady:
        return "0";
    case HostAction::kAdsSize:
        // The size depends on whether ads are visible, not on whether a banner was requested. A
        // 320 by 50 banner gives "320,50".
        if (!m_adsVisible) return "0,0";
        return std::to_string(m_bannerWidth) + "," + std::to_string(m_bannerHeight);
    default:
        log(LogPriority::Warn, kTag, "desktop: no answer for action %d on the desktop", action);
        return "";
    }
}

// Gives the folder with its trailing slash, or "" when it cannot be made; callers must stop on "",
// or they would write to the file system's root.
std::string DesktopHost::outputSubfolder(const std::string& name) {
    std::string folder = m_outputFolder + name + "/";
    std::error_code error;
    fs::create_directories(folder, error);
    if (error || !fs::is_directory(folder)) {
        log(LogPriority::Error, kTag, "desktop: cannot create folder %s", folder.c_str());
        return "";
    }
    return folder;
}

std::string DesktopHost::albumFolder(const std::string& name) {
    // The root is the album folder if set, then, with a window, the pictures folder. Without a
    // window, or when no home folder is known, it is "album" in the output folder, so a run
    // without a window leaves the user's pictures alone.
    std::string root = m_albumFolder;
    if (root.empty() && isWindowed())
        root = m_picturesFolder.empty() ? userPicturesFolder() : m_picturesFolder;
    if (root.empty()) root = outputSubfolder("album");
    if (root.empty()) return "";
    std::string level = albumLevel(name);
    std::string folder = level.empty() ? root : root + level + "/";
    std::error_code error;
    fs::create_directories(folder, error);
    if (error || !fs::is_directory(folder)) {
        log(LogPriority::Error, kTag, "desktop: cannot create album folder %s", folder.c_str());
        return "";
    }
    return folder;
}

std::string DesktopHost::temporaryFolder() {
    std::string writable =
        m_writableFolder.empty() ? FileUtils::getInstance()->getWritablePath() : m_writableFolder;
    // The slash is added here too because the path from FileUtils has not been through a setter:
    // "/data" and "/data/" both give "/data/tmp/".
    std::string folder = withSlash(writable) + "tmp/";
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        log(LogPriority::Error, kTag, "desktop: cannot create temporary folder %s", folder.c_str());
        return "";
    }
    return folder;
}

std::string DesktopHost::listFolder(const std::string& argument) {
    // The last bar splits folder from suffix, so a folder name may contain bars: "/a|b|.png" lists
    // the .png files of "/a|b". Without a bar, files of every ending are listed.
    size_t bar = argument.rfind('|');
    std::string folder = bar == std::string::npos ? argument : argument.substr(0, bar);
    std::string suffix = bar == std::string::npos ? "" : argument.substr(bar + 1);
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error) {
        log(LogPriority::Warn, kTag, "desktop: folder %s cannot be listed", folder.c_str());
        return "";
    }
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : entries) {
        std::string name = entry.path().filename().string();
        // Hidden files, subfolders and entries whose kind cannot be read are left out. Passing the
        // error code keeps this check from throwing.
        if (startsWith(name, ".") || !entry.is_regular_file(error)) continue;
        if (endsWith(name, suffix)) names.push_back(name);
    }
    // A directory gives its entries in no fixed order; sorting makes the answer the same each
    // time.
    std::sort(names.begin(), names.end());
    std::string answer;
    // Each name is followed by a bar, the last one too: "a.png|b.png|". An empty answer can mean
    // no match or a folder that could not be listed.
    for (const std::string& name : names) answer += name + "|";
    return answer;
}

} // namespace ve
