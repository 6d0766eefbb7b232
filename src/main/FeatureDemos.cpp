/*
 * Maps a demo's name to its scene and to the script that exercises it, and supplies the building
 * blocks the demos share. A scene normally starts with makeScene(), which brings the backdrop,
 * title and back key; labels and buttons are then added to it. Buttons are purely visual: the
 * caller keeps the returned rectangle and tests touches against it. Script coordinates are tied to
 * the layouts of the demo scenes, so the two have to change together.
 */
#include "main/FeatureDemos.h"

#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/platform/Director.h"
#include "engine/renderer/Texture.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/GradientLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"

namespace vm {

const std::vector<std::string>& featureDemoNames() {
    // A name added here also needs a branch in createFeatureDemo(), which otherwise returns null
    // for it, and one in featureDemoScript(), which otherwise returns an empty script.
    static const std::vector<std::string> names = {"shaders", "canvas", "physics", "survey"};
    return names;
}

bool isFeatureDemo(const std::string& name) {
    for (const std::string& known : featureDemoNames())
        if (known == name) return true;
    return false;
}

ve::Scene* createFeatureDemo(const std::string& name) {
    if (name == "shaders") return createShaderDemo();
    if (name == "canvas") return createCanvasDemo();
    if (name == "physics") return createPhysicsDemo();
    if (name == "survey") return createSurveyDemo();
    return nullptr;
}

std::string featureDemoScript(const std::string& name) {
    // The taps hit the recoloured sprite in cell 7 and the blurred one in cell 8.
    if (name == "shaders")
        return "wait 0.3\nshot shaders\ntap 1151 345\ntap 221 125\nwait 0.3\nshot shaders-tapped\n";
    // Draws a stroke in the starting colour, picks the blue swatch and draws again, then turns
    // smoothing on for two joined strokes. After that it switches to the two-picture pen, returns
    // to the first swatch and draws once more. The last tap is on Undo, so the two pictures show
    // the canvas before and after it.
    if (name == "canvas")
        return "wait 0.2\n"
               "drag 120 600 700 620 0.5\n"
               "tap 1250 560\n"
               "drag 150 420 600 320 0.5\n"
               "tap 1190 450\n"
               "drag 200 250 420 130 0.3\n"
               "drag 420 130 700 250 0.3\n"
               "tap 1190 90\n"
               "tap 1130 640\n"
               "drag 760 200 980 560 0.4\n"
               "wait 0.2\n"
               "shot canvas\n"
               "tap 1190 250\n"
               "wait 0.2\n"
               "shot canvas-undone\n";
    // The taps drop a ball and then a crate, and the wait gives them time to fall.
    if (name == "physics")
        return "wait 0.5\nshot physics-start\ntap 400 650\ntap 900 650\nwait 2\nshot physics\n";
    if (name == "survey")
        return "wait 0.3\nshot survey\ntap 681 330\nwait 1\ntap 555 361\ntap 681 361\nwait 0.5\nshot "
               "survey-age\n"
               "tap 808 196\nwait 1\nshot survey-answered\n";
    return "";
}

namespace demo {

// Calls `pixelAt` with x, y, width and height, row by row from y = 0, and stores the colours
// multiplied by their alpha: red 200 at alpha 128 becomes 100. A fully transparent pixel therefore
// turns to zero in every channel.
ve::Texture* makeTexture(int width, int height, ve::Color4B (*pixelAt)(int, int, int, int)) {
    std::vector<uint8_t> rgba(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            ve::Color4B c = pixelAt(x, y, width, height);
            uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
            p[0] = uint8_t(c.r * c.a / 255);
            p[1] = uint8_t(c.g * c.a / 255);
            p[2] = uint8_t(c.b * c.a / 255);
            p[3] = c.a;
        }
    auto* texture = new ve::Texture();
    return ve::created(texture, texture->initWithData(rgba.data(), width, height, true));
}

ve::Label* addLabel(ve::Node* parent, const std::string& text, float size, float x, float y,
                    const ve::Color4B& color) {
    ve::Label* label = ve::Label::createWithSystemFont(text, "", size);
    if (!label) return nullptr;
    label->setTextColor(color);
    label->setPosition(x, y);
    // One above the blocks of addButton(), so a caption stays readable on its button.
    parent->addChild(label, 5);
    return label;
}

ve::Rect addButton(ve::Node* parent, const std::string& caption, const ve::Rect& rect,
                   const ve::Color4B& color) {
    ve::ColorLayer* block = ve::ColorLayer::create(color, rect.size.width, rect.size.height);
    block->setPosition(rect.origin);
    parent->addChild(block, 4);
    // An empty caption makes a plain block of colour, as the canvas swatches use.
    if (!caption.empty())
        addLabel(parent, caption, 26, rect.origin.x + rect.size.width / 2,
                 rect.origin.y + rect.size.height / 2, ve::Color4B(255, 255, 255, 255));
    return rect;
}

// The backdrop is added at the default z order of 0, so whatever the demos add at 1 or more lies
// over it.
ve::Scene* makeScene(const std::string& title, bool dark) {
    ve::Scene* scene = ve::Scene::create();
    if (dark)
        scene->addChild(ve::ColorLayer::create(ve::Color4B(30, 26, 48, 255)));
    else
        scene->addChild(
            ve::GradientLayer::create(ve::Color4B(250, 235, 245, 255), ve::Color4B(215, 205, 245, 255)));
    addLabel(scene, title, 34, 681, 735,
             dark ? ve::Color4B(235, 225, 250, 255) : ve::Color4B(60, 30, 80, 255));
    // The back key ends the demo, as it ends the game.
    auto* keys = ve::KeyListener::create();
    keys->onKeyReleased = [](ve::KeyCode key, ve::Event*) {
        if (key == ve::KeyCode::Back) ve::Director::getInstance()->end();
    };
    ve::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
    return scene;
}

} // namespace demo

} // namespace vm
