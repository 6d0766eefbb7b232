// The dressing and show scenes under the finger: where their buttons are, opening a panel
// category and choosing an item the way a player does (taps at least half a second apart,
// as the panel's click guard wants).
#pragma once

#include <algorithm>

#include "SceneStage.h"
#include "model/ModelLayer.h"
#include "model/ModelText.h"
#include "model/SelectUILayer.h"
#include "scenes/GameNumber.h"
#include "scenes/P003.h"
#include "scenes/P004.h"
#include "wj/base/WJSprite.h"
#include "wj/layout/WJLayerJson.h"
#include "wj/scroll/WJScrollItem.h"
#include "wj/scroll/WJVScrollLayer.h"
#include "wj/skeleton/WJSkeletonAnimation.h"

namespace st {

class DressStage : public SceneStage {
protected:
    // The menu buttons of the scene base: return (or the show scene's camera) in the top
    // left corner, reset beside it, the dressing scene's camera below; next in the top right
    // corner, last beside it.
    static ve::Vec2 returnButton() { return ve::Vec2(60, 708); }
    static ve::Vec2 resetButton() { return ve::Vec2(160, 708); }
    static ve::Vec2 dressCameraButton() { return ve::Vec2(60, 598); }
    static ve::Vec2 showCameraButton() { return ve::Vec2(60, 708); }
    static ve::Vec2 nextButton() { return ve::Vec2(1303, 708); }
    static ve::Vec2 lastButton() { return ve::Vec2(1183, 708); }

    // Enters the dressing scene with princess p and waits until the panel has opened.
    P003* dress(int princess) {
        g_selectPrincess = princess;
        P003* scene = enter<P003>(GameNumberP003Dress);
        EXPECT_NE(scene, nullptr);
        if (scene) wait(3.5);
        return scene;
    }
    P004* show(int princess) {
        g_selectPrincess = princess;
        P004* scene = enter<P004>(GameNumberP004Show);
        EXPECT_NE(scene, nullptr);
        if (scene) wait(3.0);
        return scene;
    }

    // Taps the icon of category c (bringing it onto the screen first by dragging the
    // category list) and waits until its items are in place.
    void openCategory(SelectUILayer* panel, int c) {
        ASSERT_NE(panel, nullptr);
        WJVScrollLayer* icons = panel->getFirstScroll();
        ASSERT_NE(icons, nullptr);
        WJScrollItem* item = icons->getItem(c);
        ASSERT_NE(item, nullptr) << "category " << c;
        ve::Node* icon = item->getContentNode();
        if (!isTappable(icon)) {
            // The list rests at its first or its last page: a drag up shows the end.
            ve::Vec2 middle = centreOf(icons->getItem(icons->getItemCount() / 2)->getContentNode());
            bool later = c >= icons->getItemCount() / 2;
            drag(middle, middle + ve::Vec2(0, later ? 200.0f : -200.0f));
            wait(0.6);
        }
        ASSERT_TRUE(isTappable(icon)) << "category " << c << " at " << centreOf(icon).y;
        tapNode(icon);
        wait(1.3); // the frame slides in and the first-time scroll hint plays
        ASSERT_EQ(panel->getCategory(), c);
    }
    // Taps item k of the open list.
    void choose(SelectUILayer* panel, int k) {
        WJSprite* thumbnail = panel->getSecondScrollItemSprite(k);
        ASSERT_NE(thumbnail, nullptr) << "item " << k;
        // Items further down come up with a drag of the list, as a player scrolls.
        for (int tries = 0; tries < 4 && !isTappable(thumbnail); ++tries) {
            ve::Vec2 at = centreOf(thumbnail);
            float by = std::max(-300.0f, std::min(300.0f, 400.0f - at.y));
            ve::Vec2 from(at.x, by > 0 ? 250.0f : 550.0f);
            drag(from, from + ve::Vec2(0, by), 20);
            wait(1.0);
        }
        ASSERT_TRUE(isTappable(thumbnail)) << "item " << k << " at " << centreOf(thumbnail).y;
        tapNode(thumbnail);
        wait(0.6);
    }
    // Whether the panel's highlight sits on item k.
    static bool highlighted(SelectUILayer* panel, int k) {
        WJSprite* light = panel->getItemLight();
        return light && light->isVisible() && light->getParent() == panel->getSecondScrollItemSprite(k);
    }
    // On the screen, clear of the edges of the lists and of the "next" button above them
    // (where a tap would land on something else).
    static bool isTappable(ve::Node* node) {
        ve::Vec2 at = centreOf(node);
        bool underNext = at.x > 1200;
        return at.x > 0 && at.x < 1363 && at.y > 140 && at.y < (underNext ? 620 : 700);
    }
};

} // namespace st
