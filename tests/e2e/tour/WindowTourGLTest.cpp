// The first seconds of the tour in a real window (under xvfb-run when there is no desktop),
// its touches given as mouse events through SDL's queue: the window shows frame for frame what
// the headless run shows.
#include <gtest/gtest.h>

#include <SDL.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "app/GameApplication.h"
#include "engine/base/Clock.h"
#include "engine/host/DesktopHost.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/platform/AutoplayRunner.h"
#include "engine/platform/Director.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/WindowView.h"
#include "main/BuiltInScripts.h"
#include "main/Tour.h"
#include "support/DisplayInputShield.h"
#include "support/TestSupport.h"

namespace {

// How much of the tour: the splash, the welcome scene and the way into the selection scene.
constexpr double kSeconds = 12;

// Plays a script's fingers as the mouse: finger 0 is the left button, at the window pixel of
// its design point. Everything else goes to the frame loop as the built-in runner sends it.
class MouseTarget : public ve::AutoplayTarget {
public:
    // The loop and the window are borrowed, so both must outlive this object.
    MouseTarget(ve::FrameLoop& loop, SDL_Window* window) : m_loop(loop), m_window(window) {}

    // Turns one scripted touch into one SDL mouse event and queues it through the shield. Nothing
    // reaches the game here: the press is handled when the loop next takes events from the queue.
    // More than one touch, or a finger other than 0, fails the test and sends nothing, because a
    // single mouse button cannot stand for it.
    void autoplayTouches(ve::ShellTouchPhase phase, const std::vector<ve::ShellTouch>& touches) override {
        if (touches.size() != 1 || touches[0].id != 0) {
            ADD_FAILURE() << "the first seconds of the tour use one finger";
            return;
        }
        const ve::Vec2 pixel = toWindow(touches[0].x, touches[0].y);
        SDL_Event event{};
        if (phase == ve::ShellTouchPhase::Moved) {
            event.type = SDL_MOUSEMOTION;
            event.motion.windowID = SDL_GetWindowID(m_window);
            // The held left button in the state marks the motion as a drag and not as a hover.
            event.motion.state = SDL_BUTTON_LMASK;
            event.motion.x = static_cast<int>(pixel.x);
            event.motion.y = static_cast<int>(pixel.y);
        } else {
            // Any phase other than Moved and Began ends the press, so the button cannot stay down
            // after the script's touch is over.
            event.type = phase == ve::ShellTouchPhase::Began ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            event.button.windowID = SDL_GetWindowID(m_window);
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = phase == ve::ShellTouchPhase::Began ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = static_cast<int>(pixel.x);
            event.button.y = static_cast<int>(pixel.y);
        }
        // On failure the assertion returns from this method, so only events that were really
        // queued are counted below.
        ASSERT_TRUE(vt::DisplayInputShield::push(event)) << SDL_GetError();
        ++m_mouseEvents;
    }
    void autoplayKey(const std::string& key) override { m_loop.autoplayKey(key); }
    void autoplayAnswer(int answer) override { m_loop.autoplayAnswer(answer); }
    void autoplayShot(const std::string& name) override { m_loop.autoplayShot(name); }
    void autoplayQuit() override { m_loop.quit(); }

    int getMouseEvents() const { return m_mouseEvents; }

private:
    // Design points (origin bottom left) to window pixels (origin top left) under the
    // covering policy.
    ve::Vec2 toWindow(float x, float y) const {
        ve::Director* director = ve::Director::getInstance();
        const ve::Size frame = director->getFrameSize(), design = director->getDesignResolutionSize();
        // The larger ratio makes the design area cover the whole window, with the surplus cut off
        // equally on both sides. For example, a design of 1000x500 in a frame of 1000x800 gets
        // max(1, 1.6) = 1.6, so left is (1000 - 1600) / 2 = -300 and bottom is 0. The design
        // centre (500, 250) then lands on pixel (500, 400), the window's centre.
        const float scale = std::max(frame.width / design.width, frame.height / design.height);
        const float left = (frame.width - design.width * scale) / 2,
                    bottom = (frame.height - design.height * scale) / 2;
        return ve::Vec2(left + x * scale, frame.height - (bottom + y * scale));
    }

    ve::FrameLoop& m_loop;
    SDL_Window* m_window;
    int m_mouseEvents = 0;
};

class WindowTourGL : public vt::EngineTest {};

// Lets the built executable play the same seconds headless in a child process while this process
// plays them in a window, then compares the two sets of shots file by file.
TEST_F(WindowTourGL, TheFirstSecondsWithTheMouseLookAsTheyDoHeadless) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        GTEST_SKIP() << "GL test skipped: no display (run under xvfb-run to open a window)";
    // The headless run, by the executable, as the reference.
    const std::string reference = temp.file("headless/"), out = temp.file("window/");
    const std::string seconds = std::to_string(kSeconds);
    // The fork comes before this test opens its window, so the child inherits neither that window
    // nor its GL context.
    const pid_t child = fork();
    if (child == 0) {
        // The child's output is dropped so that it does not mix with the test's own report.
        const int nullFd = open("/dev/null", O_WRONLY);
        dup2(nullFd, STDOUT_FILENO);
        dup2(nullFd, STDERR_FILENO);
        // The list of arguments is variadic, so its end has to be a null of pointer type.
        execl(VELMORA_EXECUTABLE, VELMORA_EXECUTABLE, "--headless", "--fixed-step", "--tour", "--seconds",
              seconds.c_str(), "--out", reference.c_str(), static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit leaves without running the exit handlers or flushing
        // the buffers copied from the test process, and the status 127 fails the exit check
        // further down.
        _exit(127);
    }

    setenv("XDG_PICTURES_DIR", temp.file("pictures").c_str(), 1);
    ve::Clock::useManual(ve::FrameLoop::kFixedStepStartMs); // as the shell's fixed steps
    std::string error;
    std::unique_ptr<ve::WindowView> view =
        ve::WindowView::create(GameApplication::kWindowTitle, 1363, 768, ve::ContextAttributes(), &error);
    if (!view) {
        // The child is waited for even when the test is skipped, so it is not left as a zombie or
        // still writing into the temporary folder.
        waitpid(child, nullptr, 0);
        GTEST_SKIP() << "GL test skipped: no window (" << error << ")";
    }
    vt::DisplayInputShield shield; // other tests' windows must not move or lift the tour's presses
    ve::FileUtils* files = ve::FileUtils::getInstance();
    files->setResourceRoot(VELMORA_CONTENT_DIR);
    files->setWritablePath(temp.file("data/"));
    ve::DesktopHost::getInstance()->setOutputFolder(out);
    ve::DesktopHost::getInstance()->setWindow(view->getWindow());
    ve::FrameLoopOptions options;
    options.fixedStep = true;
    options.seconds = kSeconds;
    options.outDir = out;
    options.quitWhenScriptEnds = false;
    {
        // The inner scope destroys the runner, the mouse, the loop and the app, in that order,
        // while the view they draw to still exists.
        GameApplication app;
        ve::FrameLoop loop(view.get(), options);
        ve::AutoplayScript script;
        ASSERT_TRUE(ve::parseAutoplayScript(vm::tourScript(), script).ok);
        vm::numberTourShots(script);
        MouseTarget mouse(loop, view->getWindow());
        ve::AutoplayRunner runner(std::move(script), mouse);
        ASSERT_TRUE(loop.launch(app));
        while (!loop.isFinished()) {
            // The runner goes first, so the mouse events it queues are already waiting when the
            // frame runs. It advances by the fixed frame length and not by real time, which keeps
            // it in step with the loop on a slow machine.
            runner.frame(static_cast<float>(ve::FrameLoop::kFrameSeconds));
            loop.runFrame();
        }
        EXPECT_EQ(loop.getFailedShotCount(), 0);
        EXPECT_GT(mouse.getMouseEvents(), 0) << "the tour's first seconds press the play button";
        // The host and the director are singletons and live on after this test, so their pointers
        // to the window and the view are cleared before the view is destroyed.
        ve::DesktopHost::getInstance()->setWindow(nullptr);
        if (ve::Director* director = ve::Director::peekInstance()) director->setView(nullptr);

        int status = 0;
        // The child has been running alongside the window. Its shots can be read only once it has
        // ended, when every file is complete.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the headless run failed";
        ASSERT_FALSE(loop.getShots().empty());
        for (const std::string& path : loop.getShots()) {
            // Cutting off the output folder leaves the shot's relative name, which is then looked
            // up under the reference folder. Both folder strings end in a slash, so plain
            // concatenation gives a valid path.
            const std::string name = path.substr(out.size());
            ve::Image window, headless;
            ASSERT_TRUE(window.initWithImageFile(path)) << name;
            ASSERT_TRUE(headless.initWithImageFile(reference + name)) << name << " was not taken headless";
            // Equal sizes must be established first, because the loop below indexes both images by
            // the length of the window's data.
            ASSERT_EQ(window.getWidth(), headless.getWidth()) << name;
            ASSERT_EQ(window.getHeight(), headless.getHeight()) << name;
            // Counts bytes, not pixels. A difference of up to 2 is ignored as rounding between
            // renderers, and fewer than one byte in a thousand may exceed it: in 4,000,000 bytes,
            // at most 3,999.
            size_t different = 0;
            for (size_t i = 0; i < window.getDataLen(); ++i)
                if (std::abs(window.getData()[i] - headless.getData()[i]) > 2) ++different;
            EXPECT_LT(different, window.getDataLen() / 1000) << name << " looks different in the window";
        }
    }
    // Looks only at what this process logged; a failure of the headless child shows up through its
    // exit status instead.
    for (const vt::LogLine& line : logs.lines())
        EXPECT_NE(line.priority, ve::LogPriority::Error) << line.tag << ": " << line.text;
}

} // namespace
