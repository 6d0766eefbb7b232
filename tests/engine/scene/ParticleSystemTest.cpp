/*
 * Covers the particle node from its description file to the quads it would draw. Most tests write
 * a small property list to a temporary folder, create a system from it and step it by hand with
 * update(). Parsed descriptions are cached by path, so tests that need different content in one
 * run give each file its own name. That sharing has a test of its own, which rewrites a file on
 * purpose and then purges the cache.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/Base64.h"
#include "engine/io/Image.h"
#include "engine/io/PropertyList.h"
#include "engine/platform/Director.h"
#include "engine/renderer/Texture.h"
#include "engine/scene/ParticleDescriptionCache.h"
#include "engine/scene/ParticleDescriptionReader.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "support/TestSupport.h"

namespace {

class ParticleSystemTest : public vt::EngineTest {
protected:
    // Wraps the entries in a minimal property list and returns the path of the file. Calls that
    // leave out the name write to the same path and replace what was there.
    std::string writeDescription(const std::string& entries, const std::string& name = "fx/sparkle.plist") {
        return temp.write(name, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" +
                                    entries + "</dict></plist>\n");
    }
};

// Rate × life is 20 × 0.5 = 10 live particles once settled, well below the maximum of 40.
const char* kFountain =
    "<key>maxParticles</key><integer>40</integer><key>emissionRate</key><real>20</real>"
    "<key>life</key><real>0.5</real><key>duration</key><real>-1</real><key>speed</key><real>50</real>"
    "<key>startColor</key><dict><key>r</key><real>1</real><key>g</key><real>0.5</real><key>b</key><real>0</"
    "real>"
    "<key>a</key><real>1</real></dict>"
    "<key>blendSource</key><integer>770</integer><key>blendDestination</key><integer>1</integer>";

// Fixed steps of 1/60 s; the margin keeps rounding in the sum from adding an extra one.
void run(ve::ParticleSystem* s, float seconds) {
    for (float t = 0; t < seconds - 1e-6f; t += 1.0f / 60) s->update(1.0f / 60);
}

TEST_F(ParticleSystemTest, ReadsItsDescriptionFile) {
    auto* system = ve::ParticleSystem::create(writeDescription(kFountain));
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getTotalParticles(), 40);
    EXPECT_FLOAT_EQ(system->getDuration(), -1);
    EXPECT_EQ(system->getBlendFunc().src, 770u);
    EXPECT_EQ(system->getBlendFunc().dst, 1u);
    ASSERT_NE(system->getTexture(), nullptr); // the soft dot stands in for a missing picture
    system->setRandomSeed(3);
    run(system, 0.26f);
    // 0.26 s at 20 a second is 5.2 births, so five particles, and none has yet reached its life of
    // 0.5 s.
    EXPECT_EQ(system->getParticleCount(), 5);
    // Duration -1 never stops; the count settles at rate × life.
    run(system, 10.0f);
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 10);
}

TEST_F(ParticleSystemTest, PictureBesideTheDescriptionOrEmbedded) {
    uint8_t red[4 * 4 * 4];
    for (int i = 0; i < 16; ++i)
        red[i * 4] = 255, red[i * 4 + 1] = 0, red[i * 4 + 2] = 0, red[i * 4 + 3] = 255;
    auto* image = ve::Image::create();
    ASSERT_TRUE(image->initWithRawData(red, 4, 4));
    // The folder has to exist before the picture is saved into it.
    std::filesystem::create_directories(temp.file("fx"));
    ASSERT_TRUE(image->saveToFile(temp.file("fx/star.png")));
    // The texture is given as a bare file name, so it has to be looked up in the folder of the
    // description, not in the working directory.
    auto* beside =
        ve::ParticleSystem::create(writeDescription("<key>texture</key><string>star.png</string>"));
    ASSERT_NE(beside, nullptr);
    EXPECT_EQ(beside->getTexture()->getPixelsWide(), 4);

    const std::string png = vt::readFile(temp.file("fx/star.png"));
    const std::string b64 = ve::encodeBase64(png);
    // The same PNG bytes, encoded as text inside the description. The file has another name
    // because the reading of the first one may still be cached under its path.
    auto* embedded = ve::ParticleSystem::create(
        writeDescription("<key>textureData</key><data>" + b64 + "</data>", "fx/e.plist"));
    ASSERT_NE(embedded, nullptr);
    EXPECT_EQ(embedded->getTexture()->getPixelsWide(), 4);
}

TEST_F(ParticleSystemTest, BadFilesGiveNoSystemAndALogLine) {
    // Each file fails for one reason, and the log has to name it. The two blend factors, -60 and
    // 5e9, lie below and above the range of an unsigned 32-bit number, so they have to be refused,
    // not wrapped round.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {temp.file("absent.plist"), "no such particle file"},
        {temp.write("junk.plist", "not a plist at all"), "not a particle description"},
        {writeDescription("<key>mode</key><string>spiral</string>", "m.plist"), "unknown mode"},
        {writeDescription("<key>maxParticles</key><integer>99999999</integer>", "n.plist"), "maxParticles"},
        {writeDescription("<key>positionType</key><string>sideways</string>", "p.plist"), "positionType"},
        {writeDescription("<key>blendSource</key><integer>-60</integer>", "b.plist"), "blend factor"},
        {writeDescription("<key>blendDestination</key><real>5e9</real>", "d.plist"), "blend factor"},
    };
    for (const auto& [file, reason] : cases) {
        // Emptied for each case, so that a line from an earlier failure cannot match.
        logs.clear();
        EXPECT_EQ(ve::ParticleSystem::create(file), nullptr) << reason;
        EXPECT_TRUE(logs.contains(reason)) << reason;
    }
}

TEST_F(ParticleSystemTest, StopFinishesLiveParticlesThenAutoRemoves) {
    auto* parent = ve::Node::create();
    // The parent belongs to no scene, so the test holds it until the last check.
    parent->retain();
    auto* system = ve::ParticleSystem::create(writeDescription(kFountain));
    ASSERT_NE(system, nullptr);
    parent->addChild(system);
    system->setAutoRemoveOnFinish(true);
    run(system, 1.0f);
    system->stopSystem();
    EXPECT_FALSE(system->isActive());
    EXPECT_GT(system->getParticleCount(), 0);
    EXPECT_EQ(system->getParent(), parent); // still finishing
    // Particles live 0.5 s, so 0.6 s outlasts the youngest, and the system may then take itself
    // out of its parent.
    run(system, 0.6f);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    parent->release();
}

TEST_F(ParticleSystemTest, ResetRestartsAndFiniteDurationStops) {
    auto* system = ve::ParticleSystem::create(writeDescription(kFountain));
    ASSERT_NE(system, nullptr);
    // Replaces the endless duration of the file; 0.3 s runs past it.
    system->setDuration(0.2f);
    run(system, 0.3f);
    EXPECT_FALSE(system->isActive());
    // Starts over with no particles and a fresh duration, so the next 0.1 s has births again.
    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 0);
    run(system, 0.1f);
    EXPECT_GT(system->getParticleCount(), 0);
}

TEST_F(ParticleSystemTest, FreeParticlesStayBehindWhenTheNodeMoves) {
    // A single particle with no speed and a long life stays where it was born, so a change in its
    // place can come only from the node.
    const std::string still =
        "<key>maxParticles</key><integer>1</integer><key>emissionRate</key><real>100</real>"
        "<key>life</key><real>10</real><key>speed</key><real>0</real>";
    struct Case {
        const char* type;
        // Born with the node at 100 and seen with it at 130, the particle is at 100 - 130 = -30 if
        // it stayed behind, or at 0 if it travels with the node. The node has no parent here, so
        // "relative" gives the same as "free".
        float expectedX; // the particle's x in the node's space after the node moved by +30
    } cases[] = {{"free", -30}, {"relative", -30}, {"grouped", 0}};
    for (const auto& c : cases) {
        auto* system = ve::ParticleSystem::create(
            writeDescription(still + "<key>positionType</key><string>" + c.type + "</string>",
                             std::string("fx/") + c.type + ".plist"));
        ASSERT_NE(system, nullptr) << c.type;
        system->setPosition(100, 100);
        system->update(0.02f);
        ASSERT_EQ(system->getParticleCount(), 1) << c.type;
        system->setPosition(130, 100);
        // Called directly, without an update, so the particle has not aged or moved between the
        // two positions.
        system->buildQuads();
        const auto& q = system->getQuads()[0];
        // The midpoint of the two top corners is the x of the particle's centre, whatever its
        // size.
        EXPECT_NEAR((q.tl.position.x + q.tr.position.x) / 2, c.expectedX, 1e-3) << c.type;
    }
}

// Systems of one file share its parsed description: each is what a fresh read would give, a
// change to one stays its own, and a purge of cached data reads the file again.
TEST_F(ParticleSystemTest, SystemsOfOneFileShareItsParsedDescription) {
    ve::Director::getInstance();
    const std::string file = writeDescription(kFountain);
    auto* first = ve::ParticleSystem::create(file);
    ASSERT_NE(first, nullptr);
    // These changes belong to the first system. If they reached the shared description, the second
    // would show a duration of 0.1 and the grouped type.
    first->setDuration(0.1f);
    first->setPositionType(ve::ParticlePositionType::Grouped);

    // A different file under the same path: the cached reading still answers.
    writeDescription("<key>maxParticles</key><integer>7</integer>");
    // Gets 40 particles, not the 7 now in the file, which proves that the file was not read again.
    auto* second = ve::ParticleSystem::create(file);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(ve::ParticleDescriptionCache::getInstance()->size(), 1u);
    EXPECT_EQ(second->getTotalParticles(), 40);
    EXPECT_FLOAT_EQ(second->getDuration(), -1);
    EXPECT_EQ(second->getPositionType(), ve::ParticlePositionType::Free);
    EXPECT_EQ(second->getBlendFunc().src, 770u);
    EXPECT_EQ(second->getTexture(), first->getTexture());

    // Same seed, same simulation as a system made from a description read afresh.
    ve::ParticleDescription fresh;
    std::string error;
    const std::string original =
        std::string("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>") + kFountain + "</dict></plist>";
    ASSERT_TRUE(ve::readParticleDescription(
        ve::readPropertyListFromData(reinterpret_cast<const uint8_t*>(original.data()), original.size()),
        fresh, error));
    auto* reference = ve::ParticleSystem::createWithDescription(fresh, second->getTexture());
    ASSERT_NE(reference, nullptr);
    // Seeded before the first update, so both systems draw the same random numbers from the first
    // birth on.
    second->setRandomSeed(9);
    reference->setRandomSeed(9);
    run(second, 0.5f);
    run(reference, 0.5f);
    second->buildQuads();
    reference->buildQuads();
    ASSERT_EQ(second->getQuads().size(), reference->getQuads().size());
    // Without this check the loop below would pass on two empty lists.
    ASSERT_FALSE(second->getQuads().empty());
    for (size_t i = 0; i < second->getQuads().size(); ++i) {
        EXPECT_FLOAT_EQ(second->getQuads()[i].tl.position.x, reference->getQuads()[i].tl.position.x);
        EXPECT_FLOAT_EQ(second->getQuads()[i].br.position.y, reference->getQuads()[i].br.position.y);
        EXPECT_EQ(second->getQuads()[i].tl.color.r, reference->getQuads()[i].tl.color.r);
    }

    // The Director's purge has to empty this cache too; the next create() then reads the rewritten
    // file and finds 7.
    ve::Director::getInstance()->purgeCachedData();
    EXPECT_EQ(ve::ParticleDescriptionCache::getInstance()->size(), 0u);
    auto* afterPurge = ve::ParticleSystem::create(file);
    ASSERT_NE(afterPurge, nullptr);
    EXPECT_EQ(afterPurge->getTotalParticles(), 7);
}

} // namespace
