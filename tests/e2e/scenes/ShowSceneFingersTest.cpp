// A touch screen's fingers on an object of the show scene, as SDL reports them to the desktop
// input (with the mouse events SDL makes up from the first finger beside them): one finger
// drags the object by its own distance, a second finger leaves it as it is (show objects are
// dragged and mirrored, not pinched), the made-up mouse never counts as another finger, and a
// tap mirrors the object.
#include <SDL.h>

#include "DressStage.h"
#include "engine/platform/DesktopInput.h"

namespace {

class ShowSceneFingers : public st::DressStage {
protected:
    ShowSceneFingers()
        : input(
              [](int id, float x, float y) {
                  ve::Vec2 design = ve::Director::getInstance()->convertFramePointToDesign(ve::Vec2(x, y));
                  return ve::ShellTouch{id, design.x, design.y};
              },
              [](ve::ShellTouchPhase phase, const std::vector<ve::ShellTouch>& touches) {
                  std::vector<ve::TouchInput> inputs;
                  for (const ve::ShellTouch& t : touches) inputs.push_back(ve::TouchInput{t.id, t.x, t.y});
                  // The two phase lists are in the same order.
                  ve::Director::getInstance()->queueTouches(static_cast<ve::TouchPhase>(phase), inputs);
              },
              [](ve::DesktopKey) {}) {}

    void SetUp() override {
        st::DressStage::SetUp();
        const ve::Size frame = ve::Director::getInstance()->getFrameSize();
        input.setWindowSize(frame.width, frame.height);
    }

    // Where a design point lies in the window, as a fraction of it (origin top left).
    static ve::Vec2 fraction(const ve::Vec2& design) {
        const ve::Size frame = ve::Director::getInstance()->getFrameSize();
        const ve::Vec2 origin = ve::Director::getInstance()->convertFramePointToDesign(ve::Vec2(0, 0));
        const ve::Vec2 corner =
            ve::Director::getInstance()->convertFramePointToDesign(ve::Vec2(frame.width, frame.height));
        return ve::Vec2((design.x - origin.x) / (corner.x - origin.x),
                        (design.y - origin.y) / (corner.y - origin.y));
    }
    // A finger of touch screen 3 at a design point, then the mouse event SDL makes up from it
    // when it is the first finger; one frame is played.
    void finger(Uint32 type, SDL_FingerID id, const ve::Vec2& design, bool firstFinger) {
        const ve::Vec2 at = fraction(design);
        const ve::Size frame = ve::Director::getInstance()->getFrameSize();
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 3;
        e.tfinger.fingerId = id;
        e.tfinger.x = at.x;
        e.tfinger.y = at.y;
        EXPECT_TRUE(input.handleEvent(e));
        if (firstFinger) {
            SDL_Event mouse{};
            if (type == SDL_FINGERMOTION) {
                mouse.type = SDL_MOUSEMOTION;
                mouse.motion.which = SDL_TOUCH_MOUSEID;
                mouse.motion.x = static_cast<int>(at.x * frame.width);
                mouse.motion.y = static_cast<int>(at.y * frame.height);
            } else {
                mouse.type = type == SDL_FINGERDOWN ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
                mouse.button.which = SDL_TOUCH_MOUSEID;
                mouse.button.button = SDL_BUTTON_LEFT;
                mouse.button.x = static_cast<int>(at.x * frame.width);
                mouse.button.y = static_cast<int>(at.y * frame.height);
            }
            EXPECT_TRUE(input.handleEvent(mouse));
        }
        step();
    }

    ve::DesktopInput input;
};

TEST_F(ShowSceneFingers, OneFingerDragsASecondLeavesTheObjectAndATapMirrorsItOnce) {
    P004* scene = show(1);
    ASSERT_NE(scene, nullptr);
    SelectUILayer* panel = scene->getPanel();
    openCategory(panel, P004::ShowObject);
    choose(panel, 2);
    ASSERT_EQ(scene->getObjectList().size(), 1u);
    WJSprite* object = scene->getObjectList().back();
    wait(0.6);
    const ve::Vec2 start = object->getPosition();
    const float scale = object->getScaleY();
    ASSERT_GT(object->getScaleX(), 0);

    const ve::Vec2 a = centreOf(object);
    finger(SDL_FINGERDOWN, 7, a, true);
    finger(SDL_FINGERDOWN, 8, a + ve::Vec2(60, 0), false);
    finger(SDL_FINGERMOTION, 8, a + ve::Vec2(100, 0), false);
    finger(SDL_FINGERMOTION, 8, a + ve::Vec2(300, 0), false);
    for (int i = 1; i <= 8; ++i) finger(SDL_FINGERMOTION, 7, a + ve::Vec2(10.0f * i, -5.0f * i), true);
    EXPECT_EQ(ve::Director::getInstance()->getActiveTouchCount(), 2u);
    finger(SDL_FINGERUP, 8, a + ve::Vec2(300, 0), false);
    finger(SDL_FINGERUP, 7, a + ve::Vec2(80, -40), true);
    EXPECT_EQ(ve::Director::getInstance()->getActiveTouchCount(), 0u);
    // Moved by the first finger's distance once, not twice; the second finger scaled nothing.
    EXPECT_NEAR(object->getPositionX() - start.x, 80, 2);
    EXPECT_NEAR(object->getPositionY() - start.y, -40, 2);
    EXPECT_FLOAT_EQ(object->getScaleY(), scale);
    EXPECT_GT(object->getScaleX(), 0) << "a drag is no tap";

    wait(0.6);
    const ve::Vec2 b = centreOf(object);
    finger(SDL_FINGERDOWN, 9, b, true);
    finger(SDL_FINGERUP, 9, b, true);
    wait(0.6);
    EXPECT_LT(object->getScaleX(), 0) << "one tap mirrors the object once";
    EXPECT_EQ(scene->getObjectList().size(), 1u);
}

} // namespace
