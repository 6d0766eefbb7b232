#include "scenes/CacheAudit.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/ProcessReset.h"
#include "engine/platform/Director.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TexturedNode.h"
#include "engine/scheduler/Scheduler.h"
#include "scenes/Loading.h"
#include "sound/Common.h"
#include "wj/skeleton/WJSkeletonAnimation.h"
#include "wj/skeleton/WJSkeletonDataCache.h"

namespace {

const char* const kTag = "CacheAudit";

// How long a scene is on stage on its own before it is audited: a scene drops what the one
// before used 0.1 s after its fade-in, and a few frames more let the last releases land.
constexpr float kSettleSeconds = 0.5f;

struct State {
    int count = 0;
    bool started = false;
    ve::Scene* lastScene = nullptr; // compared only, never touched
    bool changing = false;          // a scene change was seen and not audited yet
    float settled = 0;
};
State g_state;
char g_frameTarget;
ve::ProcessResetOnce g_reset([] { g_state = State(); });

long residentKb() {
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// What the scene draws from: the textures of its sprites, particle systems and skeletons,
// and the skeleton files its skeletons are built on.
struct Uses {
    std::set<const ve::Texture*> textures;
    std::set<const ve::SkeletonData*> skeletons;
};

// Every node of the tree, hidden ones too, and the protected decoration (button titles,
// stretched pictures) that only the visit order holds.
void collectNodes(ve::Node* node, std::set<ve::Node*>& nodes) {
    if (!nodes.insert(node).second) return;
    for (ve::Node* child : node->getChildren()) collectNodes(child, nodes);
}

Uses usesOf(ve::Scene* scene) {
    Uses uses;
    std::set<ve::Node*> nodes;
    collectNodes(scene, nodes);
    std::vector<ve::Node*> drawn;
    scene->collectVisitOrder(drawn);
    for (ve::Node* node : drawn) collectNodes(node, nodes);
    for (ve::Node* node : nodes) {
        if (auto* textured = dynamic_cast<ve::TexturedNode*>(node))
            uses.textures.insert(textured->getTexture());
        if (auto* particles = dynamic_cast<ve::ParticleSystem*>(node))
            uses.textures.insert(particles->getTexture());
        if (auto* skeleton = dynamic_cast<WJSkeletonAnimation*>(node)) {
            uses.skeletons.insert(skeleton->getSkeletonData());
            for (ve::Texture* texture : skeleton->getPageTextures()) uses.textures.insert(texture);
        }
    }
    return uses;
}

bool contains(const std::vector<std::string>& sorted, const std::string& item) {
    return std::binary_search(sorted.begin(), sorted.end(), item);
}

void onFrame(float dt) {
    ve::Scene* scene = ve::Director::getInstance()->getRunningScene();
    if (!scene) return;
    // The scene on stage at the start is no change. A fade or the loading screen marks one
    // (a new scene may be made where the old one was, so the address alone cannot tell).
    if (!g_state.started) {
        g_state.started = true;
        g_state.lastScene = scene;
    }
    if (scene->isTransition() || Loading::isInTransition() || scene != g_state.lastScene) {
        g_state.changing = true;
        g_state.lastScene = scene;
        g_state.settled = 0;
        if (scene->isTransition() || Loading::isInTransition()) return;
    }
    if (!g_state.changing) return;
    // Settled: the new scene has been on stage on its own for a while.
    g_state.settled += dt;
    if (g_state.settled < kSettleSeconds) return;
    g_state.changing = false;
    const CacheAudit::Result result = CacheAudit::audit(scene);
    ++g_state.count;
    VE_LOGI(kTag,
            "scene change %d: %d textures, %d skeletons, %d sounds cached; %zu unused, %zu held off stage; "
            "resident %ld kB",
            g_state.count, result.textures, result.skeletons, result.sounds, result.unused.size(),
            result.heldOffStage.size(), result.residentKb);
    for (const std::string& item : result.unused) VE_LOGW(kTag, "cached but unused: %s", item.c_str());
    for (const std::string& item : result.heldOffStage)
        VE_LOGW(kTag, "cached and held, but not on stage: %s", item.c_str());
}

} // namespace

void CacheAudit::enable() {
    g_reset.arm();
    ve::Scheduler* scheduler = ve::Director::getInstance()->getScheduler();
    if (!scheduler->hasUpdate(&g_frameTarget))
        scheduler->scheduleUpdate(&g_frameTarget, 0, [](float dt) { onFrame(dt); });
}

CacheAudit::Result CacheAudit::audit(ve::Scene* scene) {
    Result result;
    const Uses uses = usesOf(scene);

    if (ve::TextureCache::hasInstance()) {
        ve::TextureCache* textures = ve::TextureCache::getInstance();
        for (const ve::CacheEntry& entry : textures->getCacheReport()) {
            ++result.textures;
            // Held by the cache alone: nothing at all uses it.
            if (entry.references <= 1)
                result.unused.push_back("texture " + entry.key);
            else if (!uses.textures.count(textures->getTextureForKey(entry.key)))
                result.heldOffStage.push_back("texture " + entry.key);
        }
    }
    WJSkeletonDataCache* skeletons = WJSkeletonDataCache::getInstance();
    for (const ve::CacheEntry& entry : skeletons->getCacheReport()) {
        ++result.skeletons;
        WJSkeletonData* data = skeletons->getSkeletonData(entry.key);
        if (entry.references <= 1)
            result.unused.push_back("skeleton " + entry.key);
        else if (!data || !uses.skeletons.count(data->getSkeletonData()))
            result.heldOffStage.push_back("skeleton " + entry.key);
    }
    // A decoded sound is used when it plays or when a key the scene plays or preloaded names it.
    const std::vector<std::string> recorded = Common::sound.getRecordedFiles();
    const std::vector<std::string> playing = ve::AudioEngine::getPlayingFiles();
    for (const std::string& file : ve::AudioEngine::getLoadedFiles()) {
        ++result.sounds;
        if (!contains(recorded, file) && !contains(playing, file)) result.unused.push_back("sound " + file);
    }
    result.residentKb = residentKb();
    return result;
}
