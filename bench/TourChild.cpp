#include <GLES2/gl2.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <thread>

#include "BenchSupport.h"
#include "ChildModes.h"
#include "ChildProcess.h"
#include "RawReplay.h"
#include "app/GameApplication.h"
#include "engine/base/Log.h"
#include "engine/platform/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "main/BuiltInScripts.h"
#include "main/Shell.h"

namespace vb {

namespace {

using Clock = std::chrono::steady_clock;

// The tour says this when the show scene holds twenty objects, the prince, the princess and
// running particles; the show scene is measured in the frame after.
const char* const kShowSceneReady = "tour: an object dragged";
constexpr int kShowFrames = 120;

// What makes up the resident memory at a moment: anonymous and file-backed pages, and the
// heap's bytes in use, free but held, and in separate mappings (all arenas).
struct MemoryParts {
    double anonymous = 0, files = 0, heapInUse = 0, heapFree = 0, heapMapped = 0;
    static MemoryParts now() {
        MemoryParts parts;
        parts.anonymous = statusBytes("RssAnon:");
        parts.files = statusBytes("RssFile:");
        const struct mallinfo2 heap = mallinfo2();
        parts.heapInUse = double(heap.uordblks + heap.hblkhd);
        parts.heapFree = double(heap.fordblks);
        parts.heapMapped = double(heap.hblkhd);
        return parts;
    }
};

double residentBytes() {
    std::ifstream in("/proc/self/statm");
    double pages = 0, resident = 0;
    in >> pages >> resident;
    return resident * double(sysconf(_SC_PAGESIZE));
}

// Samples the resident memory every millisecond and keeps the bytes of live textures at
// the highest sample.
class MemorySampler {
public:
    MemorySampler() : m_thread([this] { run(); }) {}
    ~MemorySampler() { stop(); }
    void stop() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
    }
    double peak = 0, texturesAtPeak = 0, mostTextures = 0;
    MemoryParts parts; // near the peak (within 1 %)
    double partsTakenAt = 0;

private:
    void run() {
        while (!m_stop) {
            const double textures = double(ve::Texture::getLiveBytes());
            const double resident = residentBytes();
            if (resident > peak) {
                peak = resident;
                texturesAtPeak = textures;
                // Only at a new peak: it walks every arena of the heap under their locks.
                if (resident > partsTakenAt * 1.01) {
                    parts = MemoryParts::now();
                    partsTakenAt = resident;
                }
            }
            mostTextures = std::max(mostTextures, textures);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// A frame of the scene as the director draws it with the renderer.
void drawScene(ve::Scene* scene) {
    ve::Director* director = ve::Director::getInstance();
    ve::Renderer* renderer = ve::Renderer::getInstance();
    const ve::FrameGeometry frame{director->getFrameSize(), director->getViewportRect(),
                                  director->getWinSize()};
    renderer->drawFrame(frame, [scene, renderer] { scene->visit(renderer, ve::Mat4::IDENTITY, 0); });
}

// The game, with the show scene measured once the tour has filled it.
class MeasuredGame : public GameApplication {
public:
    explicit MeasuredGame(std::map<std::string, double>& results) : m_results(results) {}

    bool didFinishLaunching() override {
        if (!GameApplication::didFinishLaunching()) return false;
        ve::setLogCapture([this](ve::LogPriority, const std::string& tag, const std::string& text) {
            if (tag == "Autoplay" && text.compare(0, std::strlen(kShowSceneReady), kShowSceneReady) == 0)
                m_armed = true;
        });
        ve::Director::getInstance()->setSceneDrawer([this](ve::Scene* scene) {
            if (m_armed.exchange(false)) measureShowScene(scene);
            drawScene(scene);
        });
        return true;
    }

private:
    // Frames of the scene as the game plays them (the scheduler's update, the visit and the
    // drawing, to the end of glFinish), each followed by the plain GL replay of one logged
    // frame; medians of the frames.
    void measureShowScene(ve::Scene* scene) {
        ve::Renderer* renderer = ve::Renderer::getInstance();
        ve::Director* director = ve::Director::getInstance();
        const ve::Size frame = director->getFrameSize();
        ve::DrawCallLog log;
        renderer->setDrawCallLog(&log);
        drawScene(scene);
        glFinish();
        renderer->setDrawCallLog(nullptr);
        RawReplay replay(log);
        std::vector<double> update, draw, whole, raw;
        for (int i = 0; i < kShowFrames; ++i) {
            const auto start = Clock::now();
            director->getScheduler()->tick(1.0f / 60);
            const auto updated = Clock::now();
            drawScene(scene);
            glFinish();
            const auto drawn = Clock::now();
            replay.draw(int(frame.width), int(frame.height));
            glFinish();
            const auto replayed = Clock::now();
            renderer->getState().invalidate();
            update.push_back(seconds(updated - start));
            draw.push_back(seconds(drawn - updated));
            whole.push_back(seconds(drawn - start));
            raw.push_back(seconds(replayed - drawn));
        }
        size_t vertices = 0, ownValues = 0;
        for (const auto& flush : log.flushes) {
            vertices += flush.vertices.size();
            for (const auto& d : flush.draws) ownValues += d.ownValues;
        }
        m_results["show_update_ms"] = median(update) * 1000;
        m_results["show_draw_ms"] = median(draw) * 1000;
        m_results["show_frame_ms"] = median(whole) * 1000;
        m_results["show_replay_ms"] = median(raw) * 1000;
        m_results["show_update_share"] = median(update) / median(whole);
        m_results["show_frame_ratio"] = median(whole) / median(raw);
        m_results["show_draw_ratio"] = median(draw) / median(raw);
        m_results["show_draw_calls"] = double(log.drawCount());
        m_results["show_flushes"] = double(log.flushes.size());
        m_results["show_vertices"] = double(vertices);
        m_results["show_custom_commands"] = log.customCommands;
        m_results["show_group_commands"] = log.groupCommands;
        m_results["show_draws_with_own_values"] = double(ownValues);
    }

    std::map<std::string, double>& m_results;
    std::atomic<bool> m_armed{false};
};

} // namespace

int runTourChild(const std::string& resultFile, const std::string& scratch) {
    // The tour's script as an autoplay file: the same frames, without the contact sheet that
    // `--tour` makes of the shots after the game has ended.
    const std::string script = scratch + "tour.txt";
    std::ofstream(script) << vm::tourScript();
    vm::Options options;
    options.headless = true;
    options.fixedStep = true;
    options.autoplay = script;
    options.outDir = scratch + "out";
    options.outDirGiven = true;
    options.dataDir = scratch + "data";
    options.resources = contentFolder();
    std::map<std::string, double> results;
    int code = 0;
    {
        MeasuredGame game(results);
        MemorySampler memory;
        code = vm::runShell(options, &game);
        // Nothing may reach the game's hooks once it is gone.
        ve::clearLogCapture();
        if (ve::Director* director = ve::Director::peekInstance()) director->setSceneDrawer(nullptr);
        memory.stop();
        results["peak_rss_bytes"] = statusBytes("VmHWM:");
        results["sampled_peak_rss_bytes"] = memory.peak;
        results["textures_at_peak_bytes"] = memory.texturesAtPeak;
        results["most_texture_bytes"] = memory.mostTextures;
        results["peak_anonymous_bytes"] = memory.parts.anonymous;
        results["peak_file_bytes"] = memory.parts.files;
        results["peak_heap_in_use_bytes"] = memory.parts.heapInUse;
        results["peak_heap_free_bytes"] = memory.parts.heapFree;
        results["peak_heap_mapped_bytes"] = memory.parts.heapMapped;
    }
    return writeResults(resultFile, results) ? code : 1;
}

} // namespace vb
