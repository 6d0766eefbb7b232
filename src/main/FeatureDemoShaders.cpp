// The shader sprites: one picture drawn through every program, with a mask picture for
// the blends. A tap on the recoloured cell changes its colour; on the blur cell, its radius.
#include <cmath>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/platform/Director.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "main/FeatureDemos.h"
#include "wj/effects/WJSpriteShaderBlur.h"
#include "wj/effects/WJSpriteShaderBlurQuick.h"
#include "wj/effects/WJSpriteShaderColor.h"
#include "wj/effects/WJSpriteShaderColorHSL.h"
#include "wj/effects/WJSpriteShaderGray.h"
#include "wj/effects/WJSpriteShaderHue.h"
#include "wj/effects/WJSpriteShaderLuminosity.h"
#include "wj/effects/WJSpriteShaderMultiply.h"
#include "wj/effects/WJSpriteShaderOverlay.h"
#include "wj/effects/WJSpriteShaderSaturation.h"
#include "wj/effects/WJSpriteShaderScreen.h"

namespace vm {

namespace {

// Four columns and three rows, just enough for the twelve cells placed below. A thirteenth would
// be centred at y -110, under the bottom edge.
const float kCellWidth = 310, kCellHeight = 220;
const float kLeft = 66, kTop = 700;

// A rainbow from left to right that fades to white at the top, with a dark ring.
ve::Color4B picture(int x, int y, int w, int h) {
    // Runs from 0 to 6 across the width; each channel is a clamped triangle wave over that range,
    // shifted by its offset. At hue 0 red comes to |0 - 3| - 1 = 2, clamped to 1, while green and
    // blue are 0. At hue 2 green is 1 and the others 0.
    float hue = float(x) / float(w) * 6.0f;
    auto channel = [&](float offset) {
        float v = std::fabs(std::fmod(hue + offset, 6.0f) - 3.0f) - 1.0f;
        return std::min(std::max(v, 0.0f), 1.0f);
    };
    // Strongest in the first row at 0.6 and near zero in the last. Each channel moves that share
    // of its remaining distance to 1.
    float white = float(h - y) / float(h) * 0.6f;
    float r = channel(0) + (1 - channel(0)) * white, g = channel(4) + (1 - channel(4)) * white,
          b = channel(2) + (1 - channel(2)) * white;
    float dx = x - w / 2.0f, dy = y - h / 2.0f, d = std::sqrt(dx * dx + dy * dy);
    // For a height of 150 the ring has a radius of 45 and is 12 pixels wide.
    if (std::fabs(d - h * 0.3f) < 6) r = g = b = 0.15f;
    return ve::Color4B(uint8_t(r * 255), uint8_t(g * 255), uint8_t(b * 255), 255);
}

// The mask: magenta to teal from top to bottom, transparent down its left quarter.
ve::Color4B mask(int x, int y, int w, int h) {
    // For a width of 240 this clears the first 60 columns, so each blend can be compared with and
    // without the mask's colour.
    if (x < w / 4) return ve::Color4B(0, 0, 0, 0);
    float t = float(y) / float(h);
    return ve::Color4B(uint8_t(230 * (1 - t) + 20 * t), uint8_t(40 * (1 - t) + 200 * t),
                       uint8_t(200 * (1 - t) + 180 * t), 255);
}

// Cells count from the left, then downwards. Index 7 is column 3, row 1, centred at (1151, 330).
// The demo's script taps the sprites of cells 7 and 8 by coordinate, so changing the grid or the
// order of cells means changing the script as well.
ve::Vec2 cellCentre(int index) {
    int column = index % 4, row = index / 4;
    return ve::Vec2(kLeft + kCellWidth * (column + 0.5f), kTop - 40 - kCellHeight * (row + 0.5f));
}

// Writes the name even when the sprite could not be made, so a failure leaves a labelled gap and
// the later cells keep their places. The sprite sits 15 above the centre to leave room for the
// label below.
void place(ve::Scene* scene, ve::Sprite* sprite, int index, const std::string& name) {
    ve::Vec2 centre = cellCentre(index);
    if (sprite) {
        sprite->setPosition(centre + ve::Vec2(0, 15));
        scene->addChild(sprite, 2);
    }
    demo::addLabel(scene, name, 24, centre.x, centre.y - 92);
}

} // namespace

ve::Scene* createShaderDemo() {
    ve::Scene* scene = demo::makeScene("Shader sprites: blends with a mask, recolouring, blurs and grey");
    ve::Texture* texture = demo::makeTexture(240, 150, picture);
    ve::Texture* maskTexture = demo::makeTexture(240, 150, mask);

    struct Blend {
        const char* name;
        WJSpriteShader* sprite;
    };
    const Blend blends[] = {{"hue", WJSpriteShaderHue::createWithTexture(texture)},
                            {"saturation", WJSpriteShaderSaturation::createWithTexture(texture)},
                            {"color", WJSpriteShaderColor::createWithTexture(texture)},
                            {"luminosity", WJSpriteShaderLuminosity::createWithTexture(texture)},
                            {"screen", WJSpriteShaderScreen::createWithTexture(texture)},
                            {"multiply", WJSpriteShaderMultiply::createWithTexture(texture)},
                            {"overlay", WJSpriteShaderOverlay::createWithTexture(texture)}};
    // Carries on past the loop, so the sprites added afterwards take the next free cells.
    int index = 0;
    for (const Blend& blend : blends) {
        if (blend.sprite) blend.sprite->setMaskTexture(maskTexture);
        place(scene, blend.sprite, index++, blend.name);
    }
    WJSpriteShaderColorHSL* recolour = WJSpriteShaderColorHSL::createWithTexture(texture);
    if (recolour) recolour->setMaskColor(ve::Color3B(40, 120, 255));
    place(scene, recolour, index++, "colorhsl (tap)");
    WJSpriteShaderBlur* blur = WJSpriteShaderBlur::createWithTexture(texture);
    place(scene, blur, index++, "blur (tap)");
    place(scene, WJSpriteShaderBlurQuick::createWithTexture(texture), index++, "blurQuick");
    WJSprite* grey = WJSprite::createWithTexture(texture);
    if (grey) grey->setGrayEnabled(true, true);
    place(scene, grey, index++, "gray");

    // The picture taken from a white panel (one minus each channel): its complement.
    ve::Vec2 centre = cellCentre(index);
    ve::ColorLayer* panel = ve::ColorLayer::create(ve::Color4B(255, 255, 255, 255), 260, 170);
    // The panel reaches from -70 to 100 around the cell's centre, so its middle is at +15, the
    // same lift place() gives the sprite. That leaves a white margin of 10 around the 240 by 150
    // picture.
    panel->setPosition(centre + ve::Vec2(-130, -70));
    scene->addChild(panel, 1);
    WJSpriteBlendEquation* subtract = WJSpriteBlendEquation::createWithTexture(texture);
    if (subtract) {
        // The result is what is already drawn minus the sprite. With both factors at ONE nothing
        // is scaled first, so pure red over the white panel leaves cyan. The panel has to be drawn
        // before the sprite, hence its lower z order.
        subtract->setBlendGlFuncReverseSutract();
        subtract->setBlendFunc(ve::BlendFunc{ve::BlendFactor::ONE, ve::BlendFactor::ONE});
    }
    place(scene, subtract, index, "reverse subtract");

    auto* listener = ve::TouchListener::create();
    auto step = std::make_shared<int>(0);
    listener->onTouchBegan = [recolour, blur, step](ve::Touch* touch, ve::Event*) {
        ve::Vec2 at = touch->getLocation();
        const ve::Color3B colours[] = {{255, 80, 40}, {60, 200, 90}, {40, 120, 255}};
        // The recoloured sprite starts with the last colour of this list, so the first tap already
        // shows a change.
        if (recolour && recolour->getBoundingBox().containsPoint(at))
            recolour->setMaskColor(colours[(*step)++ % 3]);
        if (blur && blur->getBoundingBox().containsPoint(at))
            blur->setBlurRadius(blur->getBlurRadius() >= 12 ? 3 : blur->getBlurRadius() + 4);
        return true;
    };
    ve::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                              scene);
    return scene;
}

} // namespace vm
