// A running scene at the design resolution, lists of plain boxes, and fingers driven
// through the director's input queue on the manual clock.
#pragma once

#include <cmath>
#include <vector>

#include "engine/base/RefList.h"
#include "engine/events/Touch.h"
#include "engine/platform/Director.h"
#include "engine/platform/FrameDriver.h"
#include "engine/scene/Scene.h"
#include "support/TestSupport.h"
#include "wj/base/WJSprite.h"
#include "wj/scroll/WJHScrollLayer.h"
#include "wj/scroll/WJScrollItem.h"
#include "wj/scroll/WJVScrollLayer.h"

class ScrollTest : public vt::EngineTest {
protected:
    ScrollTest() {
        director = ve::Director::getInstance();
        director->setFrameSize(1363, 768);
        director->setDesignResolutionSize(1363, 768, ve::ResolutionPolicy::ExactFit);
        scene = ve::Scene::create();
        director->runWithScene(scene);
        driver.step(ve::FrameDriver::FRAME_TIME);
    }

    // A picture-less sprite of the given size, as an item whose cell is that size.
    static WJScrollItem* box(float width, float height) {
        WJSprite* sprite = WJSprite::create();
        sprite->setContentSize(ve::Size(width, height));
        return WJScrollItem::create(sprite, width, height);
    }
    static ve::RefList<WJScrollItem> boxes(int n, float width, float height) {
        ve::RefList<WJScrollItem> items;
        for (int i = 0; i < n; ++i) items.pushBack(box(width, height));
        return items;
    }

    // A list of n cells of `cell` points along its axis in the window `rect`, on stage.
    template <class List>
    List* makeList(int n, float cell, const ve::Rect& rect, bool clickAble = false,
                   const ve::Rect* touchRect = nullptr) {
        List* list = List::create();
        const bool horizontal = list->isHScrollbox();
        auto items = horizontal ? boxes(n, cell, rect.size.height) : boxes(n, rect.size.width, cell);
        list->initWithItems(items, rect, touchRect, false, 255, ve::Color3B::WHITE, clickAble, false, false,
                            0, 0);
        list->setOnScrollStoped([this](ve::Node*) { ++stops; });
        scene->addChild(list);
        return list;
    }

    void finger(ve::TouchPhase phase, const ve::Vec2& at, double seconds) {
        director->queueTouches(phase, {ve::TouchInput{0, at.x, at.y}});
        driver.step(static_cast<float>(seconds));
    }
    // Finger down at `from`, `moves` even steps to `to`, up there `ms` after touch-down.
    void drag(const ve::Vec2& from, const ve::Vec2& to, double ms, int moves = 1) {
        finger(ve::TouchPhase::Began, from, ve::FrameDriver::FRAME_TIME);
        const double step = ms / 1000.0 / (moves + 1);
        for (int k = 1; k <= moves; ++k) {
            float f = static_cast<float>(k) / static_cast<float>(moves);
            finger(ve::TouchPhase::Moved, from + (to - from) * f, step);
        }
        finger(ve::TouchPhase::Ended, to, step);
    }
    void tap(const ve::Vec2& at) { drag(at, at, 50, 0); }

    ve::Director* director = nullptr;
    ve::Scene* scene = nullptr;
    ve::FrameDriver driver;
    int stops = 0;
};
