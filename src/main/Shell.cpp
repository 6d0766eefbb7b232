#include "main/Shell.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/GameApplication.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/HostChannel.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/platform/Application.h"
#include "engine/platform/AutoplayScript.h"
#include "engine/platform/Director.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/HeadlessView.h"
#include "engine/platform/NoneView.h"
#include "engine/platform/WindowView.h"
#include "main/BuiltInScripts.h"
#include "main/FeatureDemoApplication.h"
#include "main/FeatureDemos.h"
#include "main/HeapUpkeep.h"
#include "main/Tour.h"
#include "resources/KZDecryptFileUtils.h"
#include "scenes/CacheAudit.h"

namespace vm {

namespace {

// Folders given on the command line count from the working folder, not from the engine's
// writable folder.
std::string absoluteFolder(const std::string& folder) {
    std::string out = folder;
    if (!ve::FileUtils::isAbsolutePath(out)) {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd)) out = std::string(cwd) + "/" + out;
    }
    if (!out.empty() && out.back() != '/') out += '/';
    return out;
}

std::unique_ptr<ve::View> makeView(const Options& options, const ve::ContextAttributes& attributes,
                                   bool& headless) {
    const ve::Size size(static_cast<float>(options.width), static_cast<float>(options.height));
    std::string error;
    if (!options.noRender && !options.headless) {
        if (auto window = ve::WindowView::create(GameApplication::kWindowTitle, options.width, options.height,
                                                 attributes, &error)) {
            // A resized window keeps the shape of the design area, so nothing is cut off.
            window->setKeptAspect(ve::Size(GameApplication::kDesignWidth, GameApplication::kDesignHeight));
            headless = false;
            return window;
        }
        VE_LOGW("Shell", "no window (%s); running headless", error.c_str());
    }
    headless = true;
    if (!options.noRender) {
        if (auto view = ve::HeadlessView::create(options.width, options.height, &error)) return view;
        VE_LOGW("Shell", "no headless surface (%s); running without drawing", error.c_str());
    }
    return std::make_unique<ve::NoneView>(size);
}

void setUpHost(const Options& options, const std::string& outDir, ve::View* view) {
    if (options.host != "desktop" && !ve::HostChannel::select(options.host))
        VE_LOGW("Shell", "host %s is not available; using the desktop host", options.host.c_str());
    ve::DesktopHost* desktop = ve::DesktopHost::getInstance();
    desktop->setOutputFolder(outDir);
    desktop->setAdsVisible(options.ads == "visible");
    desktop->setOpenUrls(options.openUrls);
    // Photographs go to --album, else on the tour to <out>/album/ (what the tour leaves stays
    // together), else the host's choice: the pictures folder in a window, <out>/album/ without.
    if (!options.album.empty())
        desktop->setAlbumFolder(absoluteFolder(options.album));
    else if (options.tour && options.autoplay.empty())
        desktop->setAlbumFolder(outDir + "album/");
    else
        desktop->setAlbumFolder("");
    if (auto* window = dynamic_cast<ve::WindowView*>(view)) desktop->setWindow(window->getWindow());
}

bool readPassphrase(const std::string& path, std::string& passphrase, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the passphrase file " + path;
        return false;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    passphrase = KZCipher::passphraseFromText(bytes.str());
    if (passphrase.empty()) {
        error = "the passphrase file " + path + " holds no passphrase";
        return false;
    }
    return true;
}

// An installed game finds its content pack from its own folder (<prefix>/bin ->
// <prefix>/share/velmora/content/), so it runs from wherever it was installed; the game in
// the build tree plays the pack generated beside it.
std::string defaultResources() {
#ifdef VELMORA_INSTALLED_CONTENT
    char exe[4096];
    const ssize_t length = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (length > 0) {
        std::string folder(exe, static_cast<size_t>(length));
        folder = folder.substr(0, folder.rfind('/') + 1) + VELMORA_INSTALLED_CONTENT;
        // The generator writes its marker last: only a whole pack counts.
        struct stat marker;
        if (::stat((folder + ".velmora-content").c_str(), &marker) == 0) return folder;
    }
#endif
#ifdef VELMORA_CONTENT_DIR
    return VELMORA_CONTENT_DIR;
#else
    return "content/";
#endif
}

// The player who closes the window (or quits with Ctrl+Q) ends the game as a phone ends an
// app: the scenes leave the stage, which stores what the player made, before the store is
// flushed.
void leaveTheStage() {
    ve::Director* director = ve::Director::peekInstance();
    if (!director || director->isEnded()) return;
    director->end();
    director->mainLoop(0);
}

// The tour plays the game's first run in a store of its own, so that it is the same every time
// and never touches the princesses the player keeps.
std::string freshTourStore(const std::string& outDir) {
    const std::string folder = outDir + "tour-data/";
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return folder;
}

// Every way out of a run ends here, whatever ended it (the window closed, Ctrl+Q, the leave
// dialog, the script's end or --seconds): what the game set in the store reaches the disk, and
// the music stops and the sound device closes before the window goes.
void endTheGame() {
    ve::KeyValueStore* store = ve::KeyValueStore::peekInstance();
    if (store && !store->flush() && !store->getFilePath().empty())
        VE_LOGW("Shell", "the store could not be written to %s", store->getFilePath().c_str());
    ve::AudioEngine::end();
    VE_LOGI("Shell", "the game ended: the store flushed, the music stopped");
}

} // namespace

bool chooseScript(const Options& options, std::string& text, std::string& source, std::string& error) {
    text.clear();
    source.clear();
    if (!options.autoplay.empty()) {
        // A folder opens as a stream on Linux and reads as nothing: only a file is a script.
        struct stat info;
        std::ifstream in(options.autoplay, std::ios::binary);
        if (::stat(options.autoplay.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || !in) {
            error = "cannot read the autoplay script " + options.autoplay;
            return false;
        }
        std::ostringstream bytes;
        bytes << in.rdbuf();
        if (in.bad()) {
            error = "cannot read the autoplay script " + options.autoplay;
            return false;
        }
        text = bytes.str();
        source = options.autoplay;
        return true;
    }
    if (!options.demo.empty() && (options.headless || options.noRender)) {
        text = featureDemoScript(options.demo);
        source = "the " + options.demo + " demo script";
        return true;
    }
    if (options.tour) {
        text = tourScript();
        source = "the tour";
    } else if (options.headless || options.noRender) {
        text = startScript();
        source = "the start script";
    }
    return true;
}

int runShell(const Options& options, ve::Application* app) {
    configureHeap();
    std::string scriptText, scriptSource, error;
    if (!chooseScript(options, scriptText, scriptSource, error)) {
        std::fprintf(stderr, "velmora: %s\n", error.c_str());
        return kExitBadScript;
    }
    ve::AutoplayScript script;
    ve::AutoplayParseResult parsed = ve::parseAutoplayScript(scriptText, script);
    if (!parsed.ok) {
        std::fprintf(stderr, "velmora: autoplay script %s, line %d: %s\n", scriptSource.c_str(),
                     parsed.errorLine, parsed.error.c_str());
        return kExitBadScript;
    }
    const bool tour = options.tour && options.autoplay.empty() && options.demo.empty();
    if (tour) numberTourShots(script);

    // The same moment in every run: timers measured in milliseconds (the splash's three seconds)
    // end on the same frame, the random generator gets the same seed, and photographs and mails
    // get the same names and dates, so runs give the same pictures.
    if (options.fixedStep) ve::Clock::useManual(ve::FrameLoop::kFixedStepStartMs);
    ve::FileUtils* files = ve::FileUtils::getInstance();
    // Without --resources the game plays the content pack generated into the build tree.
    files->setResourceRoot(
        absoluteFolder(options.resources.empty() ? defaultResources() : options.resources));
    VE_LOGI("Shell", "resources from %s", files->getResourceRoot().c_str());
    if (!options.dataDir.empty()) files->setWritablePath(absoluteFolder(options.dataDir));
    std::string outDir = absoluteFolder(options.outDir);
    auto writable = [files](const std::string& folder) {
        return files->createDirectory(folder) && ::access(folder.c_str(), W_OK) == 0;
    };
    // A game started from the desktop's menu may run in a folder it cannot write (the root):
    // without --out its files go to the writable folder instead.
    if (!options.outDirGiven && !writable(outDir)) {
        const std::string fallback = files->getWritablePath() + "out/";
        VE_LOGW("Shell", "%s cannot be written; the output folder is %s", outDir.c_str(), fallback.c_str());
        outDir = fallback;
    }
    // Checked before the first frame, so a run never plays for nothing.
    if (!writable(outDir)) {
        std::fprintf(stderr, "velmora: cannot write to the output folder %s\n", outDir.c_str());
        return kExitFailed;
    }
    if (tour && options.dataDir.empty()) files->setWritablePath(freshTourStore(outDir));
    if (options.language >= 0) ve::Application::setDeviceLanguage(options.language);
    // Last: the deciphering file utilities take over the configuration made above.
    if (!options.passphraseFile.empty()) {
        std::string passphrase;
        if (!readPassphrase(options.passphraseFile, passphrase, error)) {
            std::fprintf(stderr, "velmora: %s\n", error.c_str());
            return kExitBadScript;
        }
        KZDecryptFileUtils::getInstance()->setDecryptEnabled(true, passphrase);
    }

    std::unique_ptr<ve::Application> own;
    if (!app) {
        if (options.demo.empty())
            own = std::make_unique<GameApplication>();
        else
            own = std::make_unique<FeatureDemoApplication>(options.demo);
        app = own.get();
    }
    bool headless = true;
    std::unique_ptr<ve::View> view = makeView(options, app->requestContextAttributes(), headless);
    setUpHost(options, outDir, view.get());
    if (options.auditCaches) CacheAudit::enable();

    ve::FrameLoopOptions loopOptions;
    loopOptions.fixedStep = options.fixedStep;
    loopOptions.seconds = options.seconds;
    loopOptions.outDir = outDir;
    loopOptions.quitWhenScriptEnds = headless;
    int code = kExitOk;
    {
        ve::FrameLoop loop(view.get(), loopOptions);
        if (!scriptText.empty()) loop.setAutoplay(std::move(script));
        trimHeapAfterSceneChanges();
        code = loop.run(*app) == 0 ? kExitOk : kExitFailed;
        if (loop.didPlayerQuit()) leaveTheStage();
        if (loop.getFailedShotCount() > 0) {
            std::fprintf(stderr, "velmora: %d screenshot(s) could not be written to %s\n",
                         loop.getFailedShotCount(), outDir.c_str());
            code = kExitFailed;
        }
        if (tour && !loop.getShots().empty() && !finishTour(loop.getShots(), outDir)) code = kExitFailed;
        ve::DesktopHost::getInstance()->setWindow(nullptr);
    }
    endTheGame();
    return code;
}

} // namespace vm
