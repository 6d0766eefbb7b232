// The behaviour of a show scene's free objects: dragged around, mirrored by a click, and
// thrown away when let go outside the screen.
#include "model/PrincessSaves.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/platform/Director.h"
#include "wj/base/WJSprite.h"

namespace {

bool isOnScreen(const ve::Vec2& position) {
    ve::Director* director = ve::Director::getInstance();
    ve::Rect visible(director->getVisibleOrigin(), director->getVisibleSize());
    return visible.containsPoint(position);
}

} // namespace

void PrincessSaves::setObjectEvent(WJSprite* sprite) {
    if (!sprite) return;
    sprite->setMoveAble(true);
    sprite->noClickMoveEffect();
    sprite->setOnWillMoveTo([this](ve::Node*, WJTouchEvent*) {
        // The first drag shows the player has found out how objects move.
        if (g_isFirstCreateShowObject) {
            g_isFirstCreateShowObject = false;
            stopFingerPromptAni(true);
        }
        return true;
    });
    sprite->setOnTouchEnded([this](ve::Node* node, WJTouchEvent* event) {
        if (event->isClick()) {
            node->setScaleX(-node->getScaleX());
            return;
        }
        if (!isOnScreen(node->getPosition())) removeObjectFromVector(static_cast<WJSprite*>(node));
    });
}

void PrincessSaves::removeObjectFromVector(WJSprite* sprite) {
    // Only a listed object falls, so one thrown twice falls once.
    long index = sprite ? m_objectList.getIndex(sprite) : -1;
    if (index < 0) return;
    sprite->retain(); // the list may hold the last reference
    m_objectList.erase(static_cast<size_t>(index));
    sprite->setEnabled(false, true);
    auto* fall = ve::Parallel::create(ve::MoveTo::create(0.3f, ve::Vec2(sprite->getPositionX(), -200.0f)),
                                      ve::RotateBy::create(0.3f, 180.0f));
    sprite->runAction(ve::Sequence::create(fall, ve::RemoveSelf::create()));
    sprite->release();
}
