// Without any GL context (the none view) the drawable nodes still run their frames:
// nothing is uploaded or drawn, nothing crashes, and what needs a GPU says so.
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/io/Image.h"
#include "engine/platform/Director.h"
#include "engine/platform/NoneView.h"
#include "engine/platform/ScreenCapture.h"
#include "engine/renderer/GLContext.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/GradientLayer.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ShapeNode.h"
#include "engine/scene/Sprite.h"
#include "support/TestSupport.h"

using namespace ve;

namespace {

// Puts a sprite, a nine-slice panel, a colour layer, a gradient layer and a shape into one scene
// and runs it through the director's main loop. Afterwards it checks that frames were counted and
// geometry built while the renderer's queue and batch count stayed at zero. Two requests that
// depend on a GPU, a render texture and a node capture, must return null.
class DrawableNodesTest : public vt::EngineTest {};

TEST_F(DrawableNodesTest, NoneViewRunsFramesOfDrawableNodesWithoutGL) {
    // The rest proves nothing if another test left a context current.
    ASSERT_FALSE(GLContext::isCurrent());
    NoneView view(Size(1363, 768));
    Director* director = Director::getInstance();
    director->setView(&view);
    director->setDesignResolutionSize(1363, 768, ResolutionPolicy::NoBorder);
    // Hooks the renderer up as the scene drawer, so the frames below take the real drawing path
    // and not an empty one.
    Director::drawWithRenderer();

    std::vector<uint8_t> rgba(16 * 16 * 4, 200);
    Texture* texture = new Texture();
    ASSERT_TRUE(texture->initWithData(rgba.data(), 16, 16, true));

    Scene* scene = Scene::create();
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(100, 100);
    scene->addChild(sprite);
    NineSliceSprite* panel = NineSliceSprite::createWithTexture(texture, Rect(4, 4, 8, 8));
    panel->setPreferredSize(Size(200, 50));
    scene->addChild(panel);
    scene->addChild(ColorLayer::create(Color4B(10, 20, 30, 255)));
    scene->addChild(GradientLayer::create(Color4B::RED, Color4B::BLUE));
    ShapeNode* shapes = ShapeNode::create();
    shapes->drawSolidCircle(Vec2(50, 50), 20, 0, 16, Color4F(1, 1, 1, 1));
    scene->addChild(shapes);
    director->runWithScene(scene);

    // Five loops must give exactly five counted frames.
    for (int frame = 0; frame < 5; ++frame) director->mainLoop(1.0f / 60);

    EXPECT_EQ(director->getRunningScene(), scene);
    EXPECT_EQ(director->getTotalFrames(), 5u);
    EXPECT_FALSE(texture->isUploaded());
    EXPECT_NE(texture->getImage(), nullptr) << "pictures stay on the CPU";
    EXPECT_EQ(texture->getName(), 0u);
    EXPECT_EQ(Renderer::getInstance()->getQueuedCommandCount(), 0u);
    EXPECT_EQ(Renderer::getInstance()->getDrawnBatches(), 0u);
    // The inner rectangle leaves a border of 4 on each side of the 16x16 picture, which gives
    // three columns by three rows.
    EXPECT_EQ(panel->getQuadCount(), 9u);

    EXPECT_EQ(RenderTexture::create(64, 64), nullptr);
    EXPECT_TRUE(logs.contains("no GL context"));
    EXPECT_EQ(ScreenCapture::captureNode(scene, 64, 64), nullptr);
    texture->release();
    // The drawer outlives process resets; leave none behind for other tests.
    director->setSceneDrawer(nullptr);
    // The view is a local of this test, so the director has to let go of it before the function
    // returns.
    director->setView(nullptr);
}

} // namespace
