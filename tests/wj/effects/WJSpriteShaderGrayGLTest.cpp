// The grey program on a real GL context: compiled once under its name, grey pixels where a
// framework node's grey switch is on (down the tree when asked) and the picture's own
// colours when it is off again.
#include <gtest/gtest.h>

#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/renderer/ProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/ShaderProgram.h"
#include "engine/scene/NodeDrawing.h"
#include "engine/scene/Sprite.h"
#include "support/GLTestSupport.h"
#include "wj/base/WJSprite.h"
#include "wj/base/WJSpriteImageView.h"
#include "wj/effects/WJSpriteShader.h"
#include "wj/effects/WJSpriteShaderGray.h"

namespace {

using ve::Color4B;

// Luminance of opaque red: 0.299 × 255.
const Color4B kGreyOfRed(76, 76, 76, 255);
// Green and blue are 0, so the picture's own colour and its grey cannot be mistaken for each
// other.
const Color4B kRed(255, 0, 0, 255);

// The drawing tests show nodes made from a plain red picture and read single pixels back: kRed
// means the standard program drew them, kGreyOfRed the grey one.
class WJSpriteShaderGrayGLTest : public vt::GLTest {
protected:
    ve::Texture* red() {
        return vt::makeTexture(16, 16, [](int, int) { return kRed; });
    }
    template <typename T> T* place(T* node, float x, float y) {
        node->setAnchorPoint(ve::Vec2(0.5f, 0.5f));
        node->setPosition(x, y);
        return node;
    }
    // The surface is cleared first, so a pixel read afterwards comes from this draw and not from
    // an earlier one.
    void draw(ve::Node* node) {
        clearSurface();
        ve::visitNode(renderer(), node);
        renderNow();
    }
};

TEST_F(WJSpriteShaderGrayGLTest, TheProgramIsCompiledOnceUnderItsName) {
    ve::ShaderProgram* gray = WJSpriteShaderGray::getShader();
    ASSERT_NE(gray, nullptr);
    EXPECT_EQ(WJSpriteShaderGray::getShader(), gray);
    // The text could not compile, so getting the same pointer back proves that the name is looked
    // up before the source is touched.
    EXPECT_EQ(WJSpriteShader::addShader("gray", "not even a shader"), gray)
        << "the cached one, not compiled again";
    EXPECT_EQ(WJSpriteShader::getShader("gray"), gray);
    // Asking for an unknown name must not create an entry either; the size of 1 below would show
    // it.
    EXPECT_EQ(WJSpriteShader::getShader("blur"), nullptr);
    ASSERT_NE(WJSpriteShader::s_glProgramCache, nullptr);
    EXPECT_EQ(WJSpriteShader::s_glProgramCache->size(), 1u);
    // A source that fails to compile gives null and leaves nothing in the cache under its name.
    EXPECT_EQ(WJSpriteShader::addShader("broken", "void main() { nonsense }"), nullptr);
    EXPECT_EQ(WJSpriteShader::getShader("broken"), nullptr);
}

TEST_F(WJSpriteShaderGrayGLTest, TheGreySwitchRunsDownTheTreeAndBack) {
    ve::Node* root = ve::Node::create();
    WJSprite* parent = place(WJSprite::createWithTexture(red()), 40, 40);
    root->addChild(parent);
    ve::Sprite* plain = place(ve::Sprite::createWithTexture(red()), 40, 40);
    // A child's position counts from its parent's lower left corner. The parent is 16 wide and
    // centred on 40, so it starts at 32, and the child's centre lands on (32 + 48, 32 + 8) = (80,
    // 40).
    plain->setPosition(48, 8); // 40 points right of the parent's centre, in its space
    parent->addChild(plain);

    draw(root);
    EXPECT_TRUE(vt::colorNear(pixel(40, 40), kRed));
    EXPECT_TRUE(vt::colorNear(pixel(80, 40), kRed));

    // The second argument carries the switch on to the children, including nodes that are not a
    // WJSprite.
    parent->setGrayEnabled(true, true);
    EXPECT_TRUE(parent->isGrayEnabled());
    EXPECT_EQ(plain->getProgram(), WJSpriteShaderGray::getShader());
    draw(root);
    EXPECT_TRUE(vt::colorNear(pixel(40, 40), kGreyOfRed)) << vt::describe(pixel(40, 40));
    EXPECT_TRUE(vt::colorNear(pixel(80, 40), kGreyOfRed)) << "a plain sprite child";

    parent->setGrayEnabled(false, false);
    draw(root);
    EXPECT_EQ(parent->getProgramState(), ve::ProgramState::getOrCreateShared("PositionTextureColor_noMVP"));
    EXPECT_TRUE(vt::colorNear(pixel(40, 40), kRed)) << "back to the standard program";
    EXPECT_TRUE(vt::colorNear(pixel(80, 40), kGreyOfRed)) << "not recursive: the child stays grey";
}

TEST_F(WJSpriteShaderGrayGLTest, AGreySpriteAndAGreyImageView) {
    // The vector starts out zeroed, so writing red and alpha is enough for opaque red.
    std::vector<uint8_t> rgba(16 * 16 * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = 255;
        rgba[i + 3] = 255;
    }
    ve::Image* image = ve::Image::create();
    ASSERT_TRUE(image->initWithRawData(rgba.data(), 16, 16));
    ASSERT_TRUE(image->saveToFile(temp.file("red.png")));
    // create() below gets a bare file name, so the folder must be on the search paths first.
    ve::FileUtils::getInstance()->addSearchPath(temp.path(), true);

    WJSpriteShaderGray* sprite = WJSpriteShaderGray::create("red.png");
    ASSERT_NE(sprite, nullptr);
    // This class is grey from its creation, without a call to setGrayEnabled.
    EXPECT_TRUE(sprite->isGrayEnabled());
    draw(place(sprite, 100, 100));
    EXPECT_TRUE(vt::colorNear(pixel(100, 100), kGreyOfRed)) << vt::describe(pixel(100, 100));

    WJSpriteImageView* view = WJSpriteImageView::create("red.png");
    ASSERT_NE(view, nullptr);
    view->setGrayEnabled(true, true);
    draw(place(view, 100, 100));
    EXPECT_TRUE(vt::colorNear(pixel(100, 100), kGreyOfRed))
        << "the inner picture" << vt::describe(pixel(100, 100));
    // The switch is not set again after this load, so the view itself has to carry it over to the
    // new picture.
    view->loadSpriteTexture("red.png", false, true);
    draw(view);
    EXPECT_TRUE(vt::colorNear(pixel(100, 100), kGreyOfRed)) << "a new picture stays grey";
    EXPECT_EQ(WJSpriteShaderGray::create("missing.png"), nullptr);
}

} // namespace
