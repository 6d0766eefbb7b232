// The painting canvas on a real GL context: finger strokes into its picture, undo with a
// maximum, discard and smooth strokes, touches outside, the framework's touch rules,
// cancelled strokes, resizing and the queued and immediate drawing modes.
#include <gtest/gtest.h>

#include <set>

#include "engine/events/Touch.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/scene/RenderTexture.h"
#include "support/GLTestSupport.h"
#include "wj/base/WJLayer.h"
#include "wj/paint/WJCanvas.h"
#include "wj/paint/WJPen.h"
#include "wj/paint/WJPenDouble.h"

namespace {

using ve::Color4B;

// The tests call the touch handlers directly with touches they make themselves and read the result
// back as pixels. The canvas is not added to a scene and stays at the origin, so touch points and
// picture points coincide unless a test sets an offset.
class WJCanvasGLTest : public vt::GLTest {
protected:
    void SetUp() override {
        vt::GLTest::SetUp();
        // A skip in the base class only leaves its own function, so it has to be tested here
        // before any image or canvas is made.
        if (IsSkipped()) return;
        // An opaque white 6 x 6 brush (144 bytes) lets the pen colour appear unchanged in the
        // picture, so tests can compare it directly.
        std::vector<uint8_t> rgba(6 * 6 * 4, 255);
        ve::Image* image = ve::Image::create();
        ASSERT_TRUE(image->initWithRawData(rgba.data(), 6, 6, true));
        ASSERT_TRUE(image->saveToFile(temp.file("brush.png")));
        // The pen loads its brush by bare file name, so the temporary folder must be on the search
        // path before the pen is created.
        ve::FileUtils::getInstance()->addSearchPath(temp.path(), true);
        canvas = WJCanvas::create(64, 48);
        ASSERT_NE(canvas, nullptr);
        pen = WJPen::create("brush.png");
        ASSERT_NE(pen, nullptr);
        pen->setDrawStep(2);
        canvas->setPen(pen);
        canvas->setTouchDrawEnabled(true);
    }
    // A finger from the first point through the others.
    void stroke(const std::vector<ve::Vec2>& points, bool cancel = false) {
        // The list must hold at least one point, since the first is read unchecked. The same touch
        // object, with id 1, is moved through the rest. A failed assertion here leaves only this
        // helper, not the calling test.
        ve::Touch touch(1, points.front());
        ASSERT_TRUE(canvas->touchBegan(&touch, nullptr));
        for (size_t i = 1; i < points.size(); ++i) {
            touch.setTouchInfo(1, points[i]);
            canvas->touchMoved(&touch, nullptr);
        }
        if (cancel)
            canvas->touchCancelled(&touch, nullptr);
        else
            canvas->touchEnded(&touch, nullptr);
    }
    // The picture's pixel at a canvas point (origin bottom left).
    Color4B at(int x, int y) {
        ve::Image* image = canvas->getCanvasImageNew();
        EXPECT_NE(image, nullptr);
        if (!image) return Color4B();
        // Image rows run from the top while canvas points count from the bottom, so y is flipped.
        // In the 64 x 48 picture, point (20, 10) is row 37 and byte (37 * 64 + 20) * 4 = 9552.
        const uint8_t* p =
            image->getData() + (size_t(image->getHeight() - 1 - y) * image->getWidth() + x) * 4;
        return Color4B(p[0], p[1], p[2], p[3]);
    }
    // Copies all the bytes, so comparing two results is exact, with no colour tolerance.
    std::vector<uint8_t> picture() {
        ve::Image* image = canvas->getCanvasImageNew();
        return image ? std::vector<uint8_t>(image->getData(), image->getData() + image->getDataLen())
                     : std::vector<uint8_t>();
    }

    WJCanvas* canvas = nullptr;
    WJPen* pen = nullptr;
    const Color4B kBlank{0, 0, 0, 0};
};

// Sets the process-wide drawing mode for one scope.
struct QueueMode {
    // The mode is static and would otherwise reach later tests. Leaving the scope switches queued
    // drawing on rather than bringing back the previous value, so scopes should not be nested.
    explicit QueueMode(bool queued) { WJCanvas::setUseRenderQueueMode(queued); }
    ~QueueMode() { WJCanvas::setUseRenderQueueMode(true); }
};

TEST_F(WJCanvasGLTest, AFingerStrokePaintsThePicture) {
    pen->setPenColor(ve::Color3B(255, 0, 0));
    // The path is an L: (20, 10) lies on its first leg and (30, 20) on its second, while (20, 25)
    // is in the open corner, 10 points from the nearest leg.
    stroke({{10, 10}, {30, 10}, {30, 30}});
    EXPECT_FALSE(canvas->isTouchDrawing());
    EXPECT_TRUE(vt::colorNear(at(20, 10), Color4B(255, 0, 0, 255))) << vt::describe(at(20, 10));
    EXPECT_TRUE(vt::colorNear(at(30, 20), Color4B(255, 0, 0, 255)));
    EXPECT_EQ(at(50, 40), kBlank);
    EXPECT_EQ(at(20, 25), kBlank) << "only along the path";
}

TEST_F(WJCanvasGLTest, UndoKeepsAtMostTheMaximumAndRestoresThePictureBeforeTheStroke) {
    std::vector<int> reports;
    canvas->setOnUndoChanged([&](WJCanvas*, CanvasUndoType type) { reports.push_back(type); });
    canvas->setEnableUndo(true, 3);
    std::vector<std::vector<uint8_t>> before;
    for (int i = 0; i < 4; ++i) {
        // Saved before the stroke, so before[i] is what undoing stroke i must bring back.
        before.push_back(picture());
        // Red steps through 60, 120, 180 and 240 and the lines stand at x = 8, 20, 32 and 44, so
        // no two of the saved pictures are alike.
        pen->setPenColor(ve::Color3B(uint8_t(60 * (i + 1)), 0, 255));
        stroke({{8.0f + 12 * i, 5}, {8.0f + 12 * i, 40}});
    }
    EXPECT_EQ(reports, (std::vector<int>{1, 1, 1, 3})) << "the fourth stroke dropped the oldest";
    EXPECT_EQ(canvas->getUndoSize(), 3);
    // The numbers in the log show the order: at the maximum the oldest snapshot goes first,
    // leaving 2, and only then is the new one added, making 3. The history never exceeds its
    // limit.
    EXPECT_TRUE(logs.contains("pushUndo: pop first: 2"));
    EXPECT_TRUE(logs.contains("pushUndo: push undo: 3"));
    ASSERT_TRUE(canvas->undo());
    EXPECT_EQ(picture(), before[3]) << "as before the fourth stroke";
    EXPECT_EQ(reports.back(), kCanvasUndoUndone);
    // The three snapshots left belong to strokes 1 to 3, counting from 0, so three undos lead back
    // through before[3] and before[2] to before[1]. The blank before[0] is out of reach.
    EXPECT_TRUE(canvas->undo());
    EXPECT_TRUE(canvas->undo());
    EXPECT_EQ(picture(), before[1]);
    EXPECT_FALSE(canvas->undo()) << "the oldest snapshot was dropped";
    EXPECT_FALSE(canvas->isUndoAble());
    // The clearing is reported even though the undos have already emptied the history.
    canvas->clearUndo(true);
    EXPECT_EQ(reports.back(), kCanvasUndoCleared);
}

TEST_F(WJCanvasGLTest, ADiscardedStrokeIsShownButLeavesThePicture) {
    // The second argument makes strokes discarded: they are drawn into a texture of their own and
    // not kept in the picture.
    canvas->setTouchDrawEnabled(true, true);
    std::vector<uint8_t> empty = picture();
    ve::Touch touch(1, ve::Vec2(10, 10));
    ASSERT_TRUE(canvas->touchBegan(&touch, nullptr));
    touch.setTouchInfo(1, ve::Vec2(40, 10));
    canvas->touchMoved(&touch, nullptr);
    // The stroke's texture has no accessor used here, so it is found among the canvas's children
    // by its z order of 10.
    ve::RenderTexture* temp = nullptr;
    for (ve::Node* child : canvas->getChildren())
        if (child->getLocalZOrder() == 10) temp = dynamic_cast<ve::RenderTexture*>(child);
    ASSERT_NE(temp, nullptr);
    EXPECT_TRUE(temp->isVisible()) << "the stroke shows while the finger is down";
    ve::Image* shown = temp->newImage();
    // Reads the alpha at (25, 10), on the line from x = 10 to 40, with the same row flip as at().
    // It must be read before the touch ends, when the texture is hidden.
    EXPECT_GT(shown->getData()[(size_t(48 - 1 - 10) * 64 + 25) * 4 + 3], 200);
    canvas->touchEnded(&touch, nullptr);
    EXPECT_FALSE(temp->isVisible());
    EXPECT_EQ(picture(), empty);
}

TEST_F(WJCanvasGLTest, ASmoothStrokeOfTinyMovesIsADot) {
    canvas->setTouchDrawEnabled(true, false, true);
    // The later points are about 2.2, 4.2 and 4.1 away from the first one, all under the limit of
    // 5, so only the start is kept.
    stroke({{20, 20}, {22, 21}, {23, 23}, {21, 24}});
    ASSERT_EQ(canvas->getTouchDrawPoints().size(), 1u) << "moves under 5 points are not kept";
    EXPECT_EQ(canvas->getTouchDrawSmoothPoints(), (std::vector<ve::Vec2>{{20, 20}}));
    EXPECT_GT(at(20, 20).a, 200);
    EXPECT_EQ(at(20, 27), kBlank);
    // A full-size stamp at (23, 23) would reach from 20 to 26 both ways and cover this pixel, so
    // its being blank shows the small moves were not painted.
    EXPECT_EQ(at(24, 20), kBlank);

    // Steps of 10 are all kept, and the seven points reduce to both ends and the corner. The
    // result starts at (5, 5), so the points of the previous stroke are gone.
    stroke({{5, 5}, {15, 5}, {25, 5}, {35, 5}, {35, 15}, {35, 25}, {35, 35}});
    EXPECT_EQ(canvas->getTouchDrawSmoothPoints(), (std::vector<ve::Vec2>{{5, 5}, {35, 5}, {35, 35}}))
        << "the corner is the key point";
    EXPECT_GT(at(35, 20).a, 200) << "the smoothed stroke reaches the picture";
}

TEST_F(WJCanvasGLTest, KeyPointsFollowTheFiveDegreeAndTenPointRule) {
    // A slight bend (3 degrees) is no corner; a short wiggle (< 10 points) neither.
    std::vector<ve::Vec2> gentle{{0, 0}, {20, 0}, {40, 1}, {60, 2}};
    // The second and third legs both rise 1 over 20, about 2.9 degrees. That is the turn at (20,
    // 0), and there is none at (40, 1), so just the ends remain.
    EXPECT_EQ(WJCanvas::keyPointsOf(gentle), (std::vector<ve::Vec2>{{0, 0}, {60, 2}}));
    // The ends are kept however close they are: these two lie only about 1.4 apart.
    std::vector<ve::Vec2> two{{0, 0}, {1, 1}};
    EXPECT_EQ(WJCanvas::keyPointsOf(two), two);
    // Both inner points turn by 90 degrees and the legs are 20 long, so nothing is dropped.
    std::vector<ve::Vec2> zigzag{{0, 0}, {20, 0}, {20, 20}, {40, 20}};
    EXPECT_EQ(WJCanvas::keyPointsOf(zigzag), (std::vector<ve::Vec2>{{0, 0}, {20, 0}, {20, 20}, {40, 20}}));
}

TEST_F(WJCanvasGLTest, TouchesOutsideStartNoStrokeUnlessAllowed) {
    ve::Touch outside(1, ve::Vec2(-5, 10));
    EXPECT_FALSE(canvas->touchBegan(&outside, nullptr));
    // The point (40, 10) is inside the 64 x 48 picture but right of this 32 wide rectangle, so the
    // rectangle alone decides the refusal.
    canvas->setCustomizeTouchRect(ve::Rect(0, 0, 32, 48));
    ve::Touch right(2, ve::Vec2(40, 10));
    EXPECT_FALSE(canvas->touchBegan(&right, nullptr)) << "outside the touch rectangle";
    canvas->setTouchDrawOutside(true);
    EXPECT_TRUE(canvas->touchBegan(&right, nullptr));
    canvas->touchEnded(&right, nullptr);
    canvas->setTouchDrawEnabled(false);
    ve::Touch inside(3, ve::Vec2(10, 10));
    // Strokes from outside are still allowed at this point and the finger is within the rectangle,
    // so only the switch can refuse it.
    EXPECT_FALSE(canvas->touchBegan(&inside, nullptr)) << "touch drawing off";
}

TEST_F(WJCanvasGLTest, AStrokeStartsOnlyWhereTheFrameworksTouchRulesAllow) {
    WJLayer* button = WJLayer::create();
    button->setContentSize(ve::Size(10, 10));
    button->setPosition(200, 200);
    button->setOnClick([](ve::Node*, WJTouchEvent*) {});
    ve::Touch onButton(9, ve::Vec2(205, 205));
    // A touch that one framework node has accepted blocks the others until it ends. The test goes
    // through this both ways, first with the button holding it and then with the canvas.
    ASSERT_TRUE(button->touchBegan(&onButton, nullptr));
    ve::Touch finger(1, ve::Vec2(10, 10));
    EXPECT_FALSE(canvas->touchBegan(&finger, nullptr)) << "another framework node owns a touch";
    button->touchEnded(&onButton, nullptr);

    int ended = 0;
    // Painting does not replace the framework's callbacks: the end handler must still run, once
    // per stroke.
    canvas->setOnTouchEnded([&](ve::Node*, WJTouchEvent*) { ++ended; });
    ASSERT_TRUE(canvas->touchBegan(&finger, nullptr));
    ve::Touch other(2, ve::Vec2(205, 205));
    EXPECT_FALSE(button->touchBegan(&other, nullptr)) << "the canvas owns the touch while drawing";
    canvas->touchEnded(&finger, nullptr);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(button->touchBegan(&other, nullptr)) << "released when the finger lifts";
    button->touchEnded(&other, nullptr);

    canvas->setOnTouchAble([](ve::Node*, WJTouchEvent*) { return false; });
    EXPECT_FALSE(canvas->touchBegan(&finger, nullptr)) << "vetoed";
    // The veto is lifted first so that the next refusal can only come from the canvas being
    // hidden.
    canvas->setOnTouchAble(nullptr);
    canvas->setVisible(false);
    EXPECT_FALSE(canvas->touchBegan(&finger, nullptr)) << "invisible";
    canvas->setVisible(true);

    // The hit area is the touch rectangle at the point the stroke starts, not the touch.
    ve::Touch below(3, ve::Vec2(20, -10));
    EXPECT_FALSE(canvas->touchBegan(&below, nullptr)) << "below the picture";
    // The offset is added before the hit test: the touch at (20, -10) draws at (20, 10), which is
    // inside the picture and is the pixel read after the stroke.
    canvas->setTouchDrawOffset(ve::Vec2(0, 20));
    ASSERT_TRUE(canvas->touchBegan(&below, nullptr)) << "held off the picture, drawing on it";
    EXPECT_EQ(canvas->getColor(), ve::Color3B::WHITE) << "no press look on the picture";
    canvas->touchEnded(&below, nullptr);
    EXPECT_GT(at(20, 10).a, 200);
    EXPECT_FALSE(canvas->isTouchDrawing());
    // The id is shared by the whole framework and is back at -1 when no touch is held; a hold left
    // behind would keep other nodes from taking touches.
    EXPECT_EQ(WJBase::globalMovingTouchId, -1);
}

TEST_F(WJCanvasGLTest, QueuedStampsReachThePictureWhenThePassEndsImmediateOnesAsTheyCome) {
    for (bool queued : {true, false}) {
        SCOPED_TRACE(queued ? "queued" : "immediate");
        QueueMode mode(queued);
        // Wipes the line of the previous mode, which would otherwise let the pixel checks of the
        // second round pass without new paint.
        canvas->clear(0, 0, 0, 0);
        std::vector<int> alphaAtStamp;
        std::set<WJPenSprite*> sprites;
        // Runs for each stamp while the line is still being drawn and reads the picture at the
        // stamp's centre, which shows whether that stamp has been rendered yet.
        pen->setOnStamp([&](WJPen*, WJPenSprite* stamp) {
            ve::Image* now = canvas->getRender()->newImage(); // renders nothing queued
            ve::Vec2 at = stamp->getPosition();
            alphaAtStamp.push_back(now->getData()[(size_t(48 - 1 - int(at.y)) * 64 + size_t(at.x)) * 4 + 3]);
            sprites.insert(stamp);
        });
        canvas->drawLine(ve::Vec2(10, 10), ve::Vec2(30, 10));
        // The callback holds references to variables of this loop round, so it must be removed
        // before they go out of scope.
        pen->setOnStamp(nullptr);
        // The line is 20 long, so 20 / 2 = 10 steps plus the stamp at the start give 11.
        ASSERT_EQ(alphaAtStamp.size(), 11u) << "one stamp every 2 points";
        for (int alpha : alphaAtStamp)
            if (queued)
                EXPECT_EQ(alpha, 0) << "still queued";
            else
                EXPECT_GT(alpha, 200) << "in the picture already";
        // Queued stamps are rendered later, so each must keep its own position until then. An
        // immediate stamp is already in the picture, and one sprite can be moved along the line.
        EXPECT_EQ(sprites.size(), queued ? 11u : 1u) << "a queued stamp needs a sprite of its own";
        EXPECT_GT(at(20, 10).a, 200) << "the whole line once the pass ended";
        EXPECT_FALSE(pen->isDrawImmediately()) << "only for the pass";
    }
}

TEST_F(WJCanvasGLTest, BothModesPaintTheSamePicture) {
    WJPenDouble* twin = WJPenDouble::create("brush.png", 160, "brush.png");
    ASSERT_NE(twin, nullptr);
    twin->getInnerPen()->setPenSize(0.5f);
    twin->setDrawStep(2);
    struct Case {
        const char* name;
        WJPen* pen;
        bool smooth;
    };
    const Case cases[] = {{"plain", pen, false}, {"smoothed", pen, true}, {"two pictures", twin, false}};
    const std::vector<ve::Vec2> path{{5, 5}, {20, 8}, {35, 20}, {35, 40}, {50, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        canvas->setPen(c.pen);
        canvas->setTouchDrawEnabled(true, false, c.smooth);
        // Indexed by the mode: 0 holds the immediate picture and 1 the queued one.
        std::vector<uint8_t> pictures[2];
        for (bool queued : {true, false}) {
            QueueMode mode(queued);
            canvas->clear(0, 0, 0, 0);
            stroke(path);
            pictures[queued] = picture();
        }
        EXPECT_EQ(pictures[0], pictures[1]);
        // Two blank pictures would be equal too, so this checks for paint on the leg from (35, 20)
        // to (35, 40).
        EXPECT_GT(at(35, 30).a, 100);
    }
}

TEST_F(WJCanvasGLTest, ACancelledTouchEndsTheStroke) {
    stroke({{10, 10}, {20, 10}}, true);
    EXPECT_FALSE(canvas->isTouchDrawing());
    // The pen keeps a line state of its own, which a cancel has to end along with the canvas's
    // stroke.
    EXPECT_FALSE(pen->isDrawContinuousLine());
    ve::Touch next(4, ve::Vec2(30, 30));
    EXPECT_TRUE(canvas->touchBegan(&next, nullptr)) << "the canvas takes the next touch";
    canvas->touchEnded(&next, nullptr);
    EXPECT_GT(at(15, 10).a, 200) << "the cancelled stroke stays";

    // An end without a touch ends the stroke and lets the framework's hold go.
    ASSERT_TRUE(canvas->touchBegan(&next, nullptr));
    // With no touch to compare, the canvas must still finish the stroke and give up the shared
    // hold, or the next touch would be refused.
    canvas->touchEnded(nullptr, nullptr);
    EXPECT_FALSE(canvas->isTouchDrawing());
    EXPECT_EQ(WJBase::globalMovingTouchId, -1);
    EXPECT_TRUE(canvas->touchBegan(&next, nullptr)) << "and takes the next touch";
    canvas->touchEnded(&next, nullptr);
}

TEST_F(WJCanvasGLTest, ResizingKeepsThePictureCentred) {
    // The colour components are floats from 0 to 1, so this fills the picture with opaque blue.
    canvas->clear(0, 0, 1, 1);
    canvas->setCanvasSize(96, 64);
    EXPECT_EQ(canvas->getCanvasSize(), ve::Size(96, 64));
    EXPECT_EQ(canvas->getTouchRect(), ve::Rect(0, 0, 96, 64));
    EXPECT_TRUE(vt::colorNear(at(48, 32), Color4B(0, 0, 255, 255)));
    // The margins are (96 - 64) / 2 = 16 and (64 - 48) / 2 = 8, so (16, 8) is the lower left pixel
    // of the old picture. The two blank points below lie in the new left and top margins.
    EXPECT_TRUE(vt::colorNear(at(16, 8), Color4B(0, 0, 255, 255))) << "the old 64 x 48 in the middle";
    EXPECT_EQ(at(10, 32), kBlank);
    EXPECT_EQ(at(48, 60), kBlank);
}

TEST_F(WJCanvasGLTest, ADoublePenPutsItsInnerPictureOverTheWholeStroke) {
    WJPenDouble* twin = WJPenDouble::create("brush.png", 255, "brush.png");
    ASSERT_NE(twin, nullptr);
    twin->setPenColor(ve::Color3B(0, 0, 255));
    twin->getInnerPen()->setPenColor(ve::Color3B(0, 255, 0));
    twin->setDrawStep(2);
    canvas->setPen(twin);
    stroke({{10, 20}, {40, 20}});
    // Green has to win along the whole line. If blue and green were stamped in turn, the next blue
    // stamp, only 2 points further on, would cover most of the green one before it.
    EXPECT_TRUE(vt::colorNear(at(25, 20), Color4B(0, 255, 0, 255))) << vt::describe(at(25, 20));
    EXPECT_EQ(at(25, 40), kBlank);
}

TEST_F(WJCanvasGLTest, CloneAndCopyThePicture) {
    pen->setPenColor(ve::Color3B(255, 255, 0));
    canvas->drawLine(ve::Vec2(5, 5), ve::Vec2(50, 5));
    WJCanvas* other = WJCanvas::create(64, 48);
    // Copying into an existing canvas brings the pen with its colour as well as the picture.
    canvas->cloneTo(other);
    ASSERT_NE(other->getPen(), nullptr);
    EXPECT_EQ(other->getPen()->getPenColor(), ve::Color3B(255, 255, 0));
    ve::Image* copied = other->getCanvasImageNew();
    EXPECT_EQ(std::vector<uint8_t>(copied->getData(), copied->getData() + copied->getDataLen()), picture());
    // Cloning makes the target canvas itself and returns it as a more general type, hence the
    // cast. The picture and the touch drawing switch must both come along.
    auto* twin = dynamic_cast<WJCanvas*>(canvas->clone(true, true));
    ASSERT_NE(twin, nullptr);
    ve::Image* cloned = twin->getCanvasImageNew();
    EXPECT_EQ(std::vector<uint8_t>(cloned->getData(), cloned->getData() + cloned->getDataLen()), picture());
    EXPECT_TRUE(twin->isTouchDrawEnabled());
}

} // namespace
