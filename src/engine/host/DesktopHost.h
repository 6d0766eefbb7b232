// The desktop host: what a desktop does with each request the game sends to the device.
//
// Dialogs are answered from the queue that the autoplay script fills; with nothing queued they
// are real message boxes when a window exists, else answered with the first button. E-mails land as .eml
// files in <out>/outbox/, album pictures in <out>/album/<name>/ (the user's pictures folder
// when playing in a window), shared photos are copied into <out>/shared/. Links are logged and
// opened only when asked for. The advertising banner is simulated (visible or hidden), and
// services a desktop does not have are logged and answered as "not available". Every request
// is logged with its action and argument. docs/host.md lists every action.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "engine/host/HostChannel.h"
#include "engine/host/HostDialog.h"

struct SDL_Window;

namespace ve {

class DesktopHost : public HostChannel {
public:
    // The instance behind select("desktop") and the default host; dropped by the process reset.
    static DesktopHost* getInstance();

    DesktopHost();

    std::string getName() const override { return "desktop"; }
    void actionVoid(int action, const std::string& argument) override;
    void actionVoidCallback(int action, int value, const std::string& argument) override;
    std::string actionString(int action, const std::string& argument) override;
    bool hasEntry(HostEntry) const override { return true; }

    // Where outbox/, album/ and shared/ go (created on first use). Default "out/".
    void setOutputFolder(const std::string& folder);
    const std::string& getOutputFolder() const { return m_outputFolder; }
    // --ads visible|hidden: whether the simulated banner appears when the game shows it.
    void setAdsVisible(bool visible) { m_adsVisible = visible; }
    bool getAdsVisible() const { return m_adsVisible; }
    // The banner's size in device pixels (answer of action 102). Default 728 x 90.
    void setBannerSize(int width, int height);
    // Whether the game has the banner up (after 12, before 13) and it is visible.
    bool isBannerShown() const { return m_bannerRequested && m_adsVisible; }
    // --open-urls: links (and the store pages of rating and more-games) go to the opener.
    void setOpenUrls(bool open) { m_openUrls = open; }
    // The program that opens links; default runs xdg-open (no shell involved). Returns
    // whether the opener could be started.
    void setUrlOpener(std::function<bool(const std::string& url)> opener) { m_urlOpener = std::move(opener); }

    // The window dialogs belong to. Without one, the window of the current GL context is
    // used when SDL's video is running; with neither the host is headless.
    void setWindow(SDL_Window* window) { m_window = window; }
    bool isWindowed() const;
    // The folder of the temporary folder (action 40); default the engine's writable folder.
    void setWritableFolder(const std::string& folder);
    // Windowed album root; default the user's pictures folder.
    void setPicturesFolder(const std::string& folder);
    // The album root whether there is a window or not (--album, the tour's <out>/album/);
    // "" returns to the default.
    void setAlbumFolder(const std::string& folder);
    // The user's pictures folder as the desktop names it: $XDG_PICTURES_DIR, else the
    // XDG_PICTURES_DIR of $XDG_CONFIG_HOME/user-dirs.dirs (~/.config/ by default), else
    // ~/Pictures/; "" without a home.
    static std::string userPicturesFolder();

    // A button number (1, 2, 3) for the next dialog that asks a question, in a window too.
    void queueDialogAnswer(int button);
    size_t getQueuedDialogAnswers() const;

    // Where dialogs go that no script answers, in place of the window's message box: the web
    // shell's in-page overlay shows `dialog` and calls `answer` with the chosen button later.
    using DialogPresenter = std::function<void(const HostDialog& dialog, std::function<void(int)> answer)>;
    void setDialogPresenter(DialogPresenter presenter) { m_presenter = std::move(presenter); }
    // Told of every picture added to the album (the web shell offers it as a download).
    void setAlbumListener(std::function<void(const std::string& path)> listener) {
        m_albumListener = std::move(listener);
    }

    // A fixed answer for a string request, in place of the built-in one.
    void setFixedAnswer(int action, const std::string& answer) { m_fixedAnswers[action] = answer; }

private:
    std::string answerFor(int action, const std::string& argument);
    void runVoid(int action, const std::string& argument);
    void runDialog(int action, int value, const std::string& argument);
    int chooseButton(int action, const HostDialog& dialog);
    bool presentLater(int action, const HostDialog& dialog, std::function<void(int)> deliver);
    int showMessageBox(const HostDialog& dialog);
    void sendMail(const std::string& argument);
    void sharePhoto(const std::string& argument);
    void showBanner(const std::string& argument);
    void openUrl(const std::string& url, const char* purpose);
    void leaveGame();
    std::string albumFolder(const std::string& name);
    std::string temporaryFolder();
    std::string listFolder(const std::string& argument);
    std::string outputSubfolder(const std::string& name);

    std::string m_outputFolder = "out/";
    std::string m_writableFolder;
    std::string m_picturesFolder;
    std::string m_albumFolder;
    bool m_adsVisible = true;
    bool m_bannerRequested = false;
    int m_bannerWidth = 728;
    int m_bannerHeight = 90;
    bool m_openUrls = false;
    bool m_moreGameEvents = false;
    std::function<bool(const std::string&)> m_urlOpener;
    SDL_Window* m_window = nullptr;
    DialogPresenter m_presenter;
    std::function<void(const std::string&)> m_albumListener;
    std::map<int, std::string> m_fixedAnswers;
    mutable std::mutex m_queueMutex;
    std::deque<int> m_dialogAnswers;
    int m_mailCount = 0;
};

} // namespace ve
