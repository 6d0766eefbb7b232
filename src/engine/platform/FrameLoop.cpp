#include "engine/platform/FrameLoop.h"

#include <algorithm>
#include <chrono>
#include <thread>

#ifndef __EMSCRIPTEN__
#include <SDL.h>
#endif

#include "engine/base/BackgroundWork.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/host/DesktopHost.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/Application.h"
#include "engine/platform/Director.h"
#include "engine/platform/FrameShot.h"
#ifndef __EMSCRIPTEN__
#include "engine/platform/WindowView.h"
#endif
#include "engine/renderer/Renderer.h"

namespace ve {

namespace {

FrameLoop* g_current = nullptr;

// Game time and --seconds are sums of float frame times: allow for their rounding.
constexpr double kTimeSlack = 1e-6;
// A worker that takes longer than this (wall time) for one frame's jobs is not waited for.
constexpr double kBackgroundWaitSeconds = 30;

TouchPhase toTouchPhase(ShellTouchPhase phase) {
    switch (phase) {
    case ShellTouchPhase::Began:
        return TouchPhase::Began;
    case ShellTouchPhase::Moved:
        return TouchPhase::Moved;
    case ShellTouchPhase::Ended:
        return TouchPhase::Ended;
    case ShellTouchPhase::Cancelled:
        return TouchPhase::Cancelled;
    }
    return TouchPhase::Cancelled;
}

} // namespace

FrameLoop* FrameLoop::getInstance() {
    return g_current;
}

FrameLoop::FrameLoop(View* view, FrameLoopOptions options)
    : m_view(view), m_captureView(*this), m_options(std::move(options)),
      m_input(
          [this](int id, float x, float y) {
              Vec2 design = Director::getInstance()->convertFramePointToDesign(
                  Vec2(x * m_pixelScaleX, y * m_pixelScaleY));
              return ShellTouch{id, design.x, design.y};
          },
          [this](ShellTouchPhase phase, const std::vector<ShellTouch>& touches) {
              sendTouches(phase, touches);
          },
          [this](DesktopKey key) {
              // Ctrl+Q ends the run the way closing the window does.
              if (key == DesktopKey::Quit) {
                  VE_LOGI("Shell", "Ctrl+Q: the player quits");
                  m_playerQuit = true;
                  quit();
                  return;
              }
              Director::getInstance()->queueKey(key == DesktopKey::Back ? KeyCode::Back : KeyCode::Menu);
          }),
      m_answerSink([](int answer) { DesktopHost::getInstance()->queueDialogAnswer(answer); }) {
    if (!m_options.outDir.empty() && m_options.outDir.back() != '/') m_options.outDir += '/';
    g_current = this;
    attachWindow();
}

// A window hands every SDL event over: the mouse and keys become fingers and phone keys,
// minimising and restoring become background and foreground.
// In a browser the page's events reach the input through the web shell (engine/platform/web/WebInput).
void FrameLoop::attachWindow() {
#ifndef __EMSCRIPTEN__
    auto* window = dynamic_cast<WindowView*>(m_view);
    if (!window) return;
    // The mouse stays the mouse: fingers made up from it would count it twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    window->setEventHandler([this, window](const SDL_Event& event) {
        if (event.type == SDL_WINDOWEVENT) {
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) enterBackground();
            if (event.window.event == SDL_WINDOWEVENT_RESTORED) enterForeground();
        }
        int w = 0, h = 0;
        SDL_GetWindowSize(window->getWindow(), &w, &h);
        if (w > 0 && h > 0) {
            const Size frame = window->getFrameSize();
            m_pixelScaleX = frame.width / static_cast<float>(w);
            m_pixelScaleY = frame.height / static_cast<float>(h);
            m_input.setWindowSize(static_cast<float>(w), static_cast<float>(h));
        }
        m_input.handleEvent(event);
    });
#endif
}

FrameLoop::~FrameLoop() {
#ifndef __EMSCRIPTEN__
    if (auto* window = dynamic_cast<WindowView*>(m_view)) window->setEventHandler(nullptr);
#endif
    Director* director = Director::peekInstance();
    if (director && director->getView() == &m_captureView) director->setView(nullptr);
    if (g_current == this) g_current = nullptr;
}

void FrameLoop::setAutoplay(AutoplayScript script) {
    m_runner = std::make_unique<AutoplayRunner>(std::move(script), *this);
}

bool FrameLoop::launch(Application& app) {
    m_app = &app;
    Director::getInstance()->setView(&m_captureView);
    if (!app.didFinishLaunching()) {
        VE_LOGE("Shell", "the application did not launch");
        m_quit = true;
        return false;
    }
    return true;
}

int FrameLoop::run(Application& app) {
    if (!launch(app)) return 1;
    using Steady = std::chrono::steady_clock;
    const auto frame =
        std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(kFrameSeconds));
    auto last = Steady::now();
    auto next = last;
    while (!isFinished()) {
        const auto now = Steady::now();
        // A long stall (a debugger, a dragged window) counts as one slow frame, not a jump.
        const double wall = std::min(0.25, std::chrono::duration<double>(now - last).count());
        last = now;
        runFrame(wall);
        if (m_options.fixedStep || !m_options.paceRealTime) continue;
        next += frame;
        if (next < now - frame * 15) next = now; // fell far behind: start the rhythm afresh
        std::this_thread::sleep_until(next);
    }
    return 0;
}

void FrameLoop::runFrame(double wallSeconds) {
    if (isFinished()) return;
    m_view->pollEvents();
    if (m_view->shouldClose()) {
        VE_LOGI("Shell", "the window was closed");
        m_playerQuit = true;
        quit();
    }
    // Closing the window and Ctrl+Q end the run before another frame is played.
    if (m_quit) return;
    if (m_background || !m_animating) return;
    const float dt = static_cast<float>(m_options.fixedStep ? kFrameSeconds : std::max(0.0, wallSeconds));
    // With fixed steps, what the worker threads were given is ready before the next frame, so
    // their results arrive in the same frame on every run, on a busy machine too.
    if (m_options.fixedStep && !BackgroundWork::waitUntilIdle(kBackgroundWaitSeconds))
        VE_LOGW("Shell", "background work still running after %.0f s; the run may differ from others",
                kBackgroundWaitSeconds);
    if (m_options.fixedStep && Clock::isManual()) Clock::advanceSeconds(dt);
    if (m_runner) {
        m_runner->frame(dt);
        if (m_runner->isFinished() && m_options.quitWhenScriptEnds) m_quit = true;
    }
    Director* director = Director::getInstance();
    director->mainLoop(dt);
    if (!m_pendingShots.empty()) {
        for (const std::string& name : m_pendingShots)
            VE_LOGW("Shell", "shot %s: nothing was drawn in this frame", name.c_str());
        m_pendingShots.clear();
    }
    m_gameTime += dt;
    ++m_frames;
    if (m_options.seconds >= 0 && m_gameTime + kTimeSlack >= m_options.seconds) m_quit = true;
    if (director->isEnded() && !m_quit) {
        VE_LOGI("Shell", "the game ended");
        m_quit = true;
    }
}

bool FrameLoop::isFinished() const {
    if (m_quit) return true;
    Director* director = Director::peekInstance();
    return director && director->isEnded();
}

void FrameLoop::enterBackground() {
    if (m_background) return;
    m_background = true;
    m_input.cancelAll();
    if (m_app) m_app->didEnterBackground();
}

void FrameLoop::enterForeground() {
    if (!m_background) return;
    m_background = false;
    if (m_app) m_app->willEnterForeground();
}

void FrameLoop::sendTouches(ShellTouchPhase phase, const std::vector<ShellTouch>& touches) {
    std::vector<TouchInput> inputs;
    inputs.reserve(touches.size());
    for (const ShellTouch& t : touches) inputs.push_back(TouchInput{t.id, t.x, t.y});
    Director::getInstance()->queueTouches(toTouchPhase(phase), inputs);
}

void FrameLoop::autoplayTouches(ShellTouchPhase phase, const std::vector<ShellTouch>& touches) {
    sendTouches(phase, touches);
}

void FrameLoop::autoplayKey(const std::string& key) {
    Director::getInstance()->queueKey(key == "menu" ? KeyCode::Menu : KeyCode::Back);
}

void FrameLoop::autoplayAnswer(int answer) {
    if (m_answerSink) m_answerSink(answer);
}

void FrameLoop::autoplayShot(const std::string& name) {
    m_pendingShots.push_back(name);
}

void FrameLoop::CaptureView::swapBuffers() {
    m_loop.takePendingShots();
    m_loop.m_view->swapBuffers();
}

// The frame is finished but not shown yet: what the screen is about to show is read back.
void FrameLoop::takePendingShots() {
    if (m_pendingShots.empty()) return;
    std::vector<std::string> names;
    names.swap(m_pendingShots);
    const Size frame = m_view->getFrameSize();
    const int width = static_cast<int>(frame.width), height = static_cast<int>(frame.height);
    // One picture of the frame, whatever number of names asked for it.
    bool readable = true;
    const std::vector<uint8_t> png = FrameShot::encode(width, height, readable);
    if (!readable) {
        for (const std::string& name : names)
            VE_LOGE("Shell", "shot %s: the screen cannot be read", name.c_str());
        m_failedShots += static_cast<int>(names.size());
        return;
    }
    FileUtils* files = FileUtils::getInstance();
    files->createDirectory(m_options.outDir);
    for (const std::string& name : names) {
        const std::string path = m_options.outDir + name + ".png";
        if (!png.empty() && files->writeBytesToFile(png.data(), png.size(), path)) {
            m_shots.push_back(path);
            VE_LOGI("Shell", "shot %s", path.c_str());
        } else {
            VE_LOGE("Shell", "shot %s could not be written", path.c_str());
            ++m_failedShots;
        }
    }
}

} // namespace ve
