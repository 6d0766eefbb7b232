// The player survey: three buttons open the gender and the two age dialogs. The demo
// shows them every time (the game asks only until an answer is stored).
#include <memory>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/platform/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "main/FeatureDemos.h"
#include "ui/KZPlayerSurvey.h"

namespace vm {

// The buttons are drawn blocks without touch handling of their own; the single listener below
// compares each touch with the rectangles addButton() handed back.
ve::Scene* createSurveyDemo() {
    ve::Scene* scene = demo::makeScene("Player survey: the answer goes to the host as action 43");
    const ve::Color4B colour(200, 80, 150, 255);
    const ve::Rect gender = demo::addButton(scene, "Gender", ve::Rect(531, 390, 300, 70), colour);
    const ve::Rect pink = demo::addButton(scene, "Age (pink)", ve::Rect(531, 295, 300, 70), colour);
    const ve::Rect green = demo::addButton(scene, "Age (green)", ve::Rect(531, 200, 300, 70), colour);
    ve::Label* status = demo::addLabel(scene, "No answer yet", 26, 681, 120);
    // Shared, because the dialog's callback runs after this function has returned and the total
    // must carry over from one dialog to the next.
    auto answers = std::make_shared<int>(0);

    auto* listener = ve::TouchListener::create();
    listener->onTouchBegan = [=](ve::Touch* touch, ve::Event*) {
        ve::Vec2 at = touch->getLocation();
        // The rectangles do not overlap, so the order of the tests does not matter; -1 stands for
        // a miss.
        int type = gender.containsPoint(at)  ? kKZSurveyGender
                   : pink.containsPoint(at)  ? kKZSurveyAgePink
                   : green.containsPoint(at) ? kKZSurveyAgeGreen
                                             : -1;
        // Returning false leaves the touch unclaimed.
        if (type < 0) return false;
        // Order 10 puts the dialog above the button blocks at 4 and the labels at 5.
        KZPlayerSurvey::showDialog(
            type,
            [status, answers] {
                if (status) status->setString("Answers given: " + std::to_string(++*answers));
            },
            scene, 10);
        return true;
    };
    ve::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                              scene);
    return scene;
}

} // namespace vm
