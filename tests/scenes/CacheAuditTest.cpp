// The audit of the caches against a scene: what the scene draws counts as used, what only the
// cache holds is unused, what something off stage holds is reported as such.
#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "scenes/CacheAudit.h"
#include "support/TestSupport.h"
#include "wj/skeleton/WJSkeletonAnimation.h"
#include "wj/skeleton/WJSkeletonDataCache.h"

namespace {

class CacheAuditTest : public vt::EngineTest {
protected:
    CacheAuditTest() {
        ve::FileUtils::getInstance()->addSearchPath(vt::fixturePath("wj/skeleton"));
        ve::FileUtils::getInstance()->addSearchPath(vt::fixturePath("io"));
    }
};

TEST_F(CacheAuditTest, OnlyWhatTheSceneDrawsCountsAsUsed) {
    ve::Scene* scene = ve::Scene::create();
    scene->addChild(ve::Sprite::create("rgb_3x1.png"));
    WJSkeletonAnimation* doll = WJSkeletonAnimation::createWithFile("doll.json", "doll.atlas");
    ASSERT_NE(doll, nullptr);
    doll->setVisible(false); // hidden is still on stage
    scene->addChild(doll);
    CacheAudit::Result clean = CacheAudit::audit(scene);
    EXPECT_EQ(clean.textures, 2); // the sprite's picture and the doll's page
    EXPECT_EQ(clean.skeletons, 1);
    EXPECT_TRUE(clean.unused.empty());
    EXPECT_TRUE(clean.heldOffStage.empty());
    EXPECT_GT(clean.residentKb, 0);

    ve::TextureCache* textures = ve::TextureCache::getInstance();
    ASSERT_NE(textures->addImage("rgba_2x2.png"), nullptr);
    // The same files by another name are another entry, which nothing uses.
    const std::string dollByPath = vt::fixturePath("wj/skeleton/doll.json");
    ASSERT_NE(WJSkeletonDataCache::getInstance()->addSkeletonData(dollByPath,
                                                                  vt::fixturePath("wj/skeleton/doll.atlas")),
              nullptr);
    // A node of a scene gone, kept alive by something.
    ve::Retained<ve::Sprite> kept(ve::Sprite::create("palette_trns_2x1.png"));
    ve::Retained<ve::Node> keptDoll(WJSkeletonAnimation::createWithFile("doll.json", "doll.atlas"));
    doll->removeFromParent();

    const CacheAudit::Result leftovers = CacheAudit::audit(scene);
    const std::string io = vt::fixturePath("io/");
    EXPECT_EQ(leftovers.unused,
              (std::vector<std::string>{"texture " + io + "rgba_2x2.png", "skeleton " + dollByPath}));
    EXPECT_EQ(leftovers.heldOffStage,
              (std::vector<std::string>{"texture " + io + "palette_trns_2x1.png",
                                        "texture " + vt::fixturePath("wj/skeleton/doll.png"),
                                        "skeleton doll.json"}));
}

TEST_F(CacheAuditTest, ADecodedSoundNothingPlaysOrNamesIsUnused) {
    const std::string file =
        temp.write("tone.wav", std::string("RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01"
                                           "\x00\x40\x1f\x00\x00\x80\x3e\x00\x00\x02\x00\x10\x00"
                                           "data\x00\x00\x00\x00",
                                           44));
    ASSERT_TRUE(ve::AudioEngine::preload(file)) << "a WAV without samples";
    const CacheAudit::Result result = CacheAudit::audit(ve::Scene::create());
    EXPECT_EQ(result.sounds, 1);
    EXPECT_EQ(result.unused, (std::vector<std::string>{"sound " + file}));
}

} // namespace
