// The framework facilities the game's scenes do not use, each in a scene of its own so it
// can be seen and played with: `velmora --demo shaders|canvas|physics|survey`. Each demo has
// a built-in script that a headless run plays (taps, strokes and screenshots).
#pragma once

#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Rect.h"

namespace ve {
class Label;
class Node;
class Scene;
class Texture;
} // namespace ve

namespace vm {

// The demo names `--demo` accepts.
const std::vector<std::string>& featureDemoNames();
bool isFeatureDemo(const std::string& name);
// The scene of the demo; null for another name.
ve::Scene* createFeatureDemo(const std::string& name);
// The script of the demo ("" for another name).
std::string featureDemoScript(const std::string& name);

ve::Scene* createShaderDemo();
ve::Scene* createCanvasDemo();
ve::Scene* createPhysicsDemo();
ve::Scene* createSurveyDemo();

// Helpers the demo scenes share.
namespace demo {
// An autoreleased texture of the pixels (rows from the top), straight alpha made
// premultiplied.
ve::Texture* makeTexture(int width, int height, ve::Color4B (*pixelAt)(int x, int y, int w, int h));
// A label in the system font, centred on the point.
ve::Label* addLabel(ve::Node* parent, const std::string& text, float size, float x, float y,
                    const ve::Color4B& color = ve::Color4B(60, 30, 80, 255));
// A button-like colour block with a centred caption; returns its rectangle.
ve::Rect addButton(ve::Node* parent, const std::string& caption, const ve::Rect& rect,
                   const ve::Color4B& color);
// The design-size background every demo starts with (light, or dark for additive drawing),
// and its title.
ve::Scene* makeScene(const std::string& title, bool dark = false);
} // namespace demo

} // namespace vm
