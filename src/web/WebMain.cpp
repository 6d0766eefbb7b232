// velmora for the web: the game in the page's canvas. The browser owns the loop: main() mounts
// the browser's storage, and once what an earlier visit kept is read back, the game launches
// and every animation frame of the page runs one frame of the game (real time, like a
// window). The content pack and the fonts are preloaded into the program's file system; the
// writable folder (the store) lives in IndexedDB and is copied there after every flush of
// the store, so what a player made survives reloads. Dialogs are overlays on the page,
// photographs are offered as downloads, links open in a new tab.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <memory>

#include "app/GameApplication.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/host/DesktopHost.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/platform/Director.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/NoneView.h"
#include "engine/platform/web/WebInput.h"
#include "engine/platform/web/WebView.h"
#include "web/WebPage.h"

namespace {

const char* const kTag = "WebShell";
// Where things live in the program's file system (velmora.data and IndexedDB).
const char* const kContentFolder = "/content/";
const char* const kWritableFolder = "/velmora/";
const char* const kOutputFolder = "/tmp/velmora-out/";

struct Game {
    GameApplication app;
    std::unique_ptr<ve::View> view;
    std::unique_ptr<ve::FrameLoop> loop;
    double lastMs = 0;
};

Game* g_game = nullptr;

void endTheGame() {
    ve::KeyValueStore* store = ve::KeyValueStore::peekInstance();
    if (store && !store->flush() && !store->getFilePath().empty())
        VE_LOGW(kTag, "the store could not be written to %s", store->getFilePath().c_str());
    vw::syncStorage();
    ve::AudioEngine::end();
    ve::WebInput::detach();
    VE_LOGI(kTag, "the game ended: the store flushed, the music stopped");
    vw::showEnded();
}

void frame() {
    Game& game = *g_game;
    const double now = emscripten_get_now();
    // A tab that was hidden comes back as one slow frame, not a jump.
    const double wall = std::min(0.25, (now - game.lastMs) / 1000.0);
    game.lastMs = now;
    game.loop->runFrame(wall);
    if (game.loop->isFinished()) {
        emscripten_cancel_main_loop();
        endTheGame();
    }
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (!g_game || !g_game->loop) return EM_FALSE;
    // A hidden tab is an app in the background: the game stores what it must and pauses.
    if (event->hidden)
        g_game->loop->enterBackground();
    else
        g_game->loop->enterForeground();
    return EM_FALSE;
}

void setUpHost() {
    ve::DesktopHost* host = ve::DesktopHost::getInstance();
    host->setOutputFolder(kOutputFolder);
    host->setAlbumFolder(std::string(kOutputFolder) + "album/");
    host->setOpenUrls(true);
    host->setUrlOpener(vw::openLink);
    host->setAlbumListener(vw::offerDownload);
    host->setDialogPresenter([](const ve::HostDialog& dialog, std::function<void(int)> answer) {
        std::vector<std::pair<int, std::string>> buttons;
        for (const ve::HostDialogButton& button : dialog.buttons)
            buttons.emplace_back(button.number, button.label);
        vw::showDialog(dialog.title, dialog.text, buttons, std::move(answer));
    });
}

void launch() {
    ve::FileUtils* files = ve::FileUtils::getInstance();
    files->setResourceRoot(kContentFolder);
    files->setWritablePath(kWritableFolder);
    ve::KeyValueStore::setFlushListener(vw::syncStorage);
    setUpHost();

    g_game = new Game();
    int width = static_cast<int>(GameApplication::kDesignWidth);
    int height = static_cast<int>(GameApplication::kDesignHeight);
    vw::requestedSize(width, height);
    std::string error;
    g_game->view = ve::WebView::create(width, height, g_game->app.requestContextAttributes(), &error);
    if (!g_game->view) {
        VE_LOGE(kTag, "no canvas to draw on (%s); the game runs without drawing", error.c_str());
        g_game->view =
            std::make_unique<ve::NoneView>(ve::Size(static_cast<float>(width), static_cast<float>(height)));
    }
    ve::FrameLoopOptions options;
    options.outDir = kOutputFolder;
    options.quitWhenScriptEnds = false;
    options.paceRealTime = false; // the browser paces the frames
    g_game->loop = std::make_unique<ve::FrameLoop>(g_game->view.get(), options);
    if (!g_game->loop->launch(g_game->app)) {
        VE_LOGE(kTag, "the game did not launch");
        vw::showEnded();
        return;
    }
    ve::WebInput::attach(g_game->loop.get());
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
    g_game->lastMs = emscripten_get_now();
    VE_LOGI(kTag, "the game runs in a %d x %d canvas", width, height);
    EM_ASM({ Module.velmoraRunning = true; });
    emscripten_set_main_loop(frame, 0, 0);
}

} // namespace

extern "C" {

// What the page's tests read: a value of the store as the game sees it ("" when missing).
EMSCRIPTEN_KEEPALIVE const char* velmora_store_string(const char* key) {
    static std::string value;
    value = ve::KeyValueStore::getInstance()->getStringForKey(key, "");
    return value.c_str();
}

// Whether the game holds finger `id` down (the mouse's are 0 and 1, a touch screen's from 2).
EMSCRIPTEN_KEEPALIVE int velmora_finger_down(int id) {
    return g_game && g_game->loop && g_game->loop->getInput().isFingerDown(id) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE double velmora_frame_count() {
    return g_game && g_game->loop ? static_cast<double>(g_game->loop->getFrameCount()) : 0;
}
}

int main() {
    vw::mountStorage(kWritableFolder, launch);
    return 0;
}
