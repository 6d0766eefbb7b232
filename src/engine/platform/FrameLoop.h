// The desktop frame loop around the director. It launches the application, then runs
// frames until something ends the run: in real time (60 frames a second, paced by the
// wall) or in fixed steps of 1/60 s of virtual time, the manual clock moving with every
// frame so that a run is the same every time. Each frame: the view's events (the mouse, the
// touch screen and keys as fingers and phone keys, minimise and restore as background and
// foreground), the autoplay script's part of the frame, the director's frame (input, timers,
// actions, drawing); screenshots are read from the finished frame just before it is shown.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/AutoplayRunner.h"
#include "engine/platform/DesktopInput.h"
#include "engine/platform/View.h"

namespace ve {

class Application;

struct FrameLoopOptions {
    bool fixedStep = false;      // virtual time: every frame lasts exactly 1/60 s
    double seconds = -1;         // >= 0: end after this much game time
    std::string outDir = "out/"; // where shots go (ends with '/')
    bool quitWhenScriptEnds = true;
    bool paceRealTime = true; // real-time mode sleeps to hold the frame rate
};

class FrameLoop : public AutoplayTarget {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    // The loop that is running (or was made last), null when none exists.
    static FrameLoop* getInstance();

    // `view` is not owned and outlives the loop.
    FrameLoop(View* view, FrameLoopOptions options);
    ~FrameLoop() override;
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    void setAutoplay(AutoplayScript script);
    // Where `answer N` goes; by default the desktop host's dialog answers.
    void setAnswerSink(std::function<void(int)> sink) { m_answerSink = std::move(sink); }

    // Launches the application and runs frames until the end. 0 when the run ended
    // normally, 1 when launching failed.
    int run(Application& app);

    // Launch only (tests drive the frames themselves); false when the application refused.
    bool launch(Application& app);
    // One frame; the frame time is 1/60 s with fixed steps, else the given wall time.
    void runFrame(double wallSeconds = kFrameSeconds);
    // True once anything asked the run to end.
    bool isFinished() const;
    double getGameTime() const { return m_gameTime; }
    uint64_t getFrameCount() const { return m_frames; }
    // Files written by shots, in order.
    const std::vector<std::string>& getShots() const { return m_shots; }
    // Shots of a drawn frame that could not be read or written (each with a log line).
    int getFailedShotCount() const { return m_failedShots; }

    // Going to the background stops the frames (events are still read) and tells the
    // application; coming back restarts them.
    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return m_background; }
    // The application's own switch for its frames (what it asks for when it goes to the
    // background on a phone).
    void stopAnimation() { m_animating = false; }
    void startAnimation() { m_animating = true; }
    bool isAnimating() const { return m_animating; }

    DesktopInput& getInput() { return m_input; }
    View* getView() const { return m_view; }

    // AutoplayTarget
    void autoplayTouches(ShellTouchPhase phase, const std::vector<ShellTouch>& touches) override;
    void autoplayKey(const std::string& key) override;
    void autoplayAnswer(int answer) override;
    void autoplayShot(const std::string& name) override;
    void autoplayQuit() override { m_quit = true; }

    // Ends the run after this frame, as closing the window does (Ctrl+Q, the script's quit).
    void quit() { m_quit = true; }

private:
    // Stands between the director and the real view: shots are read before the frame is
    // shown.
    class CaptureView : public View {
    public:
        explicit CaptureView(FrameLoop& loop) : m_loop(loop) {}
        Size getFrameSize() const override { return m_loop.m_view->getFrameSize(); }
        bool canDraw() const override { return m_loop.m_view->canDraw(); }
        void swapBuffers() override;
        void pollEvents() override { m_loop.m_view->pollEvents(); }
        bool shouldClose() const override { return m_loop.m_view->shouldClose(); }

    private:
        FrameLoop& m_loop;
    };

    void takePendingShots();
    void attachWindow();
    void sendTouches(ShellTouchPhase phase, const std::vector<ShellTouch>& touches);

    View* m_view;
    CaptureView m_captureView;
    FrameLoopOptions m_options;
    std::unique_ptr<AutoplayRunner> m_runner;
    DesktopInput m_input;
    std::function<void(int)> m_answerSink;
    Application* m_app = nullptr;
    std::vector<std::string> m_pendingShots;
    std::vector<std::string> m_shots;
    int m_failedShots = 0;
    double m_gameTime = 0;
    uint64_t m_frames = 0;
    bool m_quit = false;
    bool m_background = false;
    bool m_animating = true;
    // Window pixels per mouse unit (SDL reports the mouse in window units, which differ
    // from drawable pixels on high-density screens).
    float m_pixelScaleX = 1;
    float m_pixelScaleY = 1;
};

} // namespace ve
