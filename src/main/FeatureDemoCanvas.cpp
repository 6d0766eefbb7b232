// The painting canvas: draw with a finger (the mouse), pick a colour, switch smoothing,
// discarding and the two-picture pen, undo and clear.
#include <memory>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/platform/Director.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "main/FeatureDemos.h"
#include "wj/paint/WJCanvas.h"
#include "wj/paint/WJPen.h"
#include "wj/paint/WJPenDouble.h"

namespace vm {

namespace {

// Shared by the white paper and the canvas, so both have the same origin and size; the swatches
// and buttons start at x 1080, right of its edge at 1040.
const ve::Rect kCanvasRect(40, 80, 1000, 600);

// A soft round brush, white so the pen's colour shows.
std::string writeBrush(const std::string& name, int size, float hardness) {
    std::vector<uint8_t> rgba(size_t(size) * size * 4);
    float r = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Half a pixel is added to measure from the pixel's centre, which keeps the brush
            // symmetric for an even size.
            float dx = x + 0.5f - r, dy = y + 0.5f - r;
            float d = std::sqrt(dx * dx + dy * dy) / r;
            // Opaque out to `hardness`, then a linear fall to zero at the rim. With hardness 0.5,
            // a pixel at d = 0.75 gets (1 - 0.75) / 0.5 = 0.5, stored as 127. A hardness of 1
            // never divides by zero, because d >= 1 and d <= 1 are both caught first.
            float a = d >= 1 ? 0 : d <= hardness ? 1 : (1 - d) / (1 - hardness);
            uint8_t* p = &rgba[(size_t(y) * size + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = uint8_t(a * 255);
        }
    ve::FileUtils* files = ve::FileUtils::getInstance();
    std::string folder = files->getWritablePath() + "demo/";
    // The folder has to exist before the picture is saved into it. A failed save is reported as an
    // empty path.
    files->createDirectory(folder);
    ve::Image* image = ve::Image::create();
    if (!image->initWithRawData(rgba.data(), size, size, true) || !image->saveToFile(folder + name))
        return "";
    return folder + name;
}

// What the buttons change, kept apart from the canvas. The handlers share one instance through a
// shared_ptr, so it outlives createCanvasDemo(). Changing a field has no effect by itself: the
// touch flags need apply(), the colour and the pen type need makePen().
struct CanvasDemo {
    WJCanvas* canvas = nullptr;
    ve::Label* status = nullptr;
    std::string brush;
    std::string outline;
    bool smooth = false;
    bool discard = false;
    bool twin = false;
    ve::Color3B color{220, 40, 120};

    void apply() {
        // Sends the flags again on each call, changed or not, so callers need not track what
        // differs. The status line is rebuilt at the same time and reads the undo count from the
        // canvas.
        canvas->setTouchDrawEnabled(true, discard, smooth);
        if (status)
            status->setString(std::string("smooth ") + (smooth ? "on" : "off") + ", discard " +
                              (discard ? "on" : "off") + ", " +
                              (twin ? "two-picture pen" : "one-picture pen") + ", undo " +
                              std::to_string(canvas->getUndoSize()));
    }
    // Builds a fresh pen from the current state instead of altering the one in use, so a new
    // colour and a switch of pen type take the same path.
    void makePen() {
        WJPen* pen = nullptr;
        if (twin) {
            auto* double_ = WJPenDouble::create(outline, 255, brush);
            if (double_) {
                // The double pen itself keeps a fixed dark colour; the chosen colour goes to the
                // inner pen, which is made smaller so the dark edge shows around it.
                double_->setPenColor(ve::Color3B(40, 30, 60));
                double_->getInnerPen()->setPenColor(color);
                double_->getInnerPen()->setPenSize(0.6f);
            }
            pen = double_;
        } else {
            pen = WJPen::create(brush);
            if (pen) pen->setPenColor(color);
        }
        // When no pen could be made, the canvas keeps the one it had.
        if (!pen) return;
        pen->setDrawStep(3);
        canvas->setPen(pen);
    }
};

} // namespace

ve::Scene* createCanvasDemo() {
    ve::Scene* scene = demo::makeScene("Painting canvas: draw, then try the buttons");
    auto state = std::make_shared<CanvasDemo>();
    state->brush = writeBrush("brush.png", 24, 0.5f);
    state->outline = writeBrush("outline.png", 34, 0.8f);
    ve::ColorLayer* paper = ve::ColorLayer::create(ve::Color4B(255, 255, 255, 255), kCanvasRect.size.width,
                                                   kCanvasRect.size.height);
    paper->setPosition(kCanvasRect.origin);
    scene->addChild(paper, 1);
    state->canvas = WJCanvas::create(int(kCanvasRect.size.width), int(kCanvasRect.size.height));
    // Without a canvas the scene is returned with just its title and paper. The touch listener is
    // not yet attached, so nothing can reach the null pointer.
    if (!state->canvas) return scene;
    state->canvas->setPosition(kCanvasRect.origin);
    state->canvas->setEnableUndo(true, 10);
    scene->addChild(state->canvas, 2);
    state->makePen();
    state->status = demo::addLabel(scene, "", 22, 540, 45);
    // Strokes change the undo count without passing through the button handler, so the canvas has
    // to trigger the refresh itself.
    state->canvas->setOnUndoChanged([state](WJCanvas*, CanvasUndoType) { state->apply(); });
    // Turns touch drawing on for the first time and fills the label, which was created empty.
    state->apply();

    struct Swatch {
        ve::Color3B color;
        ve::Rect rect;
    };
    std::vector<Swatch> swatches;
    const ve::Color3B colours[] = {{220, 40, 120}, {250, 150, 30}, {40, 170, 90}, {40, 110, 230}};
    for (int i = 0; i < 4; ++i) {
        // Two columns 120 apart and two rows 80 apart: i = 3 gives x 1200 and y 530.
        ve::Rect rect(1080 + (i % 2) * 120, 610 - (i / 2) * 80, 100, 60);
        demo::addButton(scene, "", rect, ve::Color4B(colours[i], 255));
        swatches.push_back(Swatch{colours[i], rect});
    }
    const ve::Rect smooth =
        demo::addButton(scene, "Smooth", ve::Rect(1080, 420, 220, 60), ve::Color4B(120, 90, 160, 255));
    const ve::Rect discard =
        demo::addButton(scene, "Discard", ve::Rect(1080, 340 - 30, 220, 60), ve::Color4B(120, 90, 160, 255));
    const ve::Rect undo =
        demo::addButton(scene, "Undo", ve::Rect(1080, 220, 220, 60), ve::Color4B(90, 60, 120, 255));
    const ve::Rect clear =
        demo::addButton(scene, "Clear", ve::Rect(1080, 140, 220, 60), ve::Color4B(90, 60, 120, 255));
    const ve::Rect twin =
        demo::addButton(scene, "Two pictures", ve::Rect(1080, 60, 220, 60), ve::Color4B(90, 60, 120, 255));

    // Taps the canvas does not take (it only takes those inside itself) reach the buttons.
    auto* listener = ve::TouchListener::create();
    // Captures by value, so the rectangles and swatches are copied into the handler while `state`
    // stays shared. The areas do not overlap, so a touch triggers at most one action.
    listener->onTouchBegan = [=](ve::Touch* touch, ve::Event*) {
        ve::Vec2 at = touch->getLocation();
        for (const Swatch& s : swatches)
            if (s.rect.containsPoint(at)) {
                state->color = s.color;
                state->makePen();
            }
        if (smooth.containsPoint(at)) state->smooth = !state->smooth;
        if (discard.containsPoint(at)) state->discard = !state->discard;
        if (undo.containsPoint(at)) state->canvas->undo();
        if (clear.containsPoint(at)) state->canvas->clear(0, 0, 0, 0);
        if (twin.containsPoint(at)) {
            state->twin = !state->twin;
            state->makePen();
        }
        // Runs for a miss too, which merely repeats the current settings.
        state->apply();
        return true;
    };
    ve::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                              scene);
    return scene;
}

} // namespace vm
