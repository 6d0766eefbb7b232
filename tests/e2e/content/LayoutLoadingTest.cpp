// The pack through the game's own readers: every layout builds with its schema's reader and
// gives each node its scene asks for, of the framework kind the scene needs; the timelines'
// named animations have a length.
#include "ContentPackTest.h"
#include "LayoutExpectations.h"
#include "engine/base/Log.h"
#include "engine/platform/Director.h"
#include "engine/platform/FrameDriver.h"
#include "engine/scene/Scene.h"
#include "wj/base/WJButton.h"
#include "wj/layout/WJLayerJson.h"
#include "wj/layout/WJLayerJson1x.h"

namespace vt {
namespace {

// Layouts are built here by WJLayerJson::create inside a running scene and then queried through
// its typed getters. The fixture starts the scene and steps one frame before a test body runs;
// load builds a layout and attaches it to that scene. The first two tests also go through the log
// after building everything, so a problem that was merely logged fails them too.
class LayoutLoadingTest : public ContentPackTest {
protected:
    LayoutLoadingTest() {
        scene = ve::Scene::create();
        ve::Director::getInstance()->runWithScene(scene);
        driver.step(1 / 60.0f);
    }

    // A failed build returns null and adds nothing, leaving the caller to assert. Layouts are not
    // removed again, so those of one test pile up in the scene.
    WJLayerJson* load(const std::string& path) {
        WJLayerJson* layout = WJLayerJson::create(path);
        if (layout) scene->addChild(layout);
        return layout;
    }

    // Declared as a member so that it exists before the constructor body steps it.
    ve::FrameDriver driver;
    ve::Scene* scene = nullptr;
};

// The kind is tested by which getter finds the node, so a node of the right name but the wrong
// kind counts as absent.
bool hasKind(WJLayerJson* layout, const Expected& e) {
    switch (e.kind) {
    case Kind::Sprite:
        return layout->getSubSprite(e.name) != nullptr;
    case Kind::Layer:
        return layout->getSubLayer(e.name) != nullptr;
    case Kind::Skeleton:
        return layout->getSubSkeleton(e.name) != nullptr;
    case Kind::Particle:
        return layout->getSubParticle(e.name) != nullptr;
    case Kind::Label:
        return layout->getSubLabel(e.name) != nullptr;
    // Other has no getter of its own and asks just that the node exists.
    default:
        return layout->getSubNode(e.name) != nullptr;
    }
}

TEST_F(LayoutLoadingTest, EveryLayoutBuildsWithTheNodesItsSceneLooksUp) {
    for (const auto& [path, nodes] : expectations()) {
        SCOPED_TRACE(path);
        WJLayerJson* layout = load(path);
        ASSERT_TRUE(layout);
        // EXPECT rather than ASSERT, so one run lists all the missing nodes of all the layouts
        // that build.
        for (const auto& e : nodes) EXPECT_TRUE(hasKind(layout, e)) << e.name;
    }
    // nothing the layouts name is missing or unreadable
    for (const auto& line : logs.lines())
        EXPECT_LT(static_cast<int>(line.priority), static_cast<int>(ve::LogPriority::Warn))
            << line.tag << ": " << line.text;
}

TEST_F(LayoutLoadingTest, SurveyLayoutsBuildWithTheOlderReader) {
    // The textAge label is left out because this list is looked up with getSubButton.
    std::vector<std::string> age = {"btnOK", "btnCancel"};
    for (int d = 0; d <= 9; ++d) age.push_back("num" + std::to_string(d));
    const std::vector<std::pair<std::string, std::vector<std::string>>> surveys = {
        {"playerSurvey/gender/gender.json", {"btnGirl", "btnBoy"}},
        {"playerSurvey/age_pink/age_pink.json", age},   // pictures from a sprite sheet
        {"playerSurvey/age_green/age_green.json", age},
    };
    for (const auto& [path, buttons] : surveys) {
        SCOPED_TRACE(path);
        WJLayerJson* layout = load(path);
        ASSERT_TRUE(layout);
        // create is called the same way for both schemas; the cast shows that it returned the
        // reader for the older one.
        EXPECT_TRUE(dynamic_cast<WJLayerJson1x*>(layout));
        for (const auto& name : buttons) {
            WJButton* button = layout->getSubButton(name);
            ASSERT_TRUE(button) << name;
            EXPECT_GT(button->getContentSize().width, 2) << name << " shows its picture, not the placeholder";
        }
    }
    // Runs after all three layouts are built, and a line at Warn or above fails the test with its
    // tag and text.
    for (const auto& line : logs.lines())
        EXPECT_LT(static_cast<int>(line.priority), static_cast<int>(ve::LogPriority::Warn))
            << line.tag << ": " << line.text;
}

TEST_F(LayoutLoadingTest, NamedAnimationsHaveALength) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> animated = {
        {"game/json/loading.json", {"aniLoading"}},
        {"game/json/snapshot.json", {"aniFlash", "aniShow", "aniClose"}},
    };
    for (const auto& [path, names] : animated) {
        WJLayerJson* layout = load(path);
        ASSERT_TRUE(layout) << path;
        // The bound is above zero, so a name that resolves to an animation without length fails.
        for (const auto& n : names) EXPECT_GT(layout->getAnimationDuration(n), 0.1f) << path << " " << n;
    }
}

} // namespace
} // namespace vt
