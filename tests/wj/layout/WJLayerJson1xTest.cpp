// Version-1 layouts: the dispatch from WJLayerJson::create, the widget tree with its
// positions counted from the parent's anchor, the per-kind options, the buttons' press
// feedback, and pictures taken from sprite sheets.
#include <gtest/gtest.h>

#include "LayoutTestSupport.h"
#include "engine/renderer/SpriteFrameCache.h"
#include "engine/scene/Label.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/Skin.h"
#include "wj/base/WJButton.h"
#include "wj/base/WJSprite.h"
#include "wj/layout/WJLayerJson1x.h"
#include "wj/scroll/WJScrollLayer.h"
#include "wj/scroll/WJVScrollLayer.h"
#include "wj/skeleton/WJSkeletonAnimation.h"

namespace {

// Loads version-1 layout files, and documents written inline, and checks the widget tree that
// comes out. Most tests go through load(), which enters by the general WJLayerJson::create, so
// each such test also proves that the file is recognised as version 1. The result is hung on the
// fixture's scene, and widgets are then fetched by name from the layout's registry. Tests with
// inline text parse it themselves and pass it to initFromJson on a layout that already exists. The
// fixture's temp directory, log capture and frame driver serve the tests that write pictures,
// expect warnings or run animations.
class WJLayerJson1xTest : public vtl::LayoutTest {
protected:
    // Yields null both when nothing was created and when create built a layout of another class,
    // because the cast fails then. Callers therefore assert on the result before they use it, and
    // only a valid layout is added to the scene.
    WJLayerJson1x* load(const std::string& name) {
        auto* layout = dynamic_cast<WJLayerJson1x*>(WJLayerJson::create(name));
        if (layout) scene->addChild(layout);
        return layout;
    }
};

TEST_F(WJLayerJson1xTest, CreateReadsVersionOneFiles) {
    WJLayerJson1x* layout = load("v1/tree.json");
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->getJsonFileName(), "v1/tree.json");
    EXPECT_FALSE(layout->isSpriteSheetMode());
    // The root widget configures the layout itself and is not registered.
    EXPECT_EQ(layout->getContentSize().width, 400);
    EXPECT_EQ(layout->getSubNode("root"), nullptr);
    // The class's own create gives null for a file that does not exist, not an empty layout.
    EXPECT_EQ(WJLayerJson1x::create("v1/absent.json"), nullptr);
}

TEST_F(WJLayerJson1xTest, TreeSkipsUnknownKindsAndSkeletonsWithoutFiles) {
    WJLayerJson1x* layout = load("v1/tree.json");
    ASSERT_NE(layout, nullptr);
    const char* expected[] = {"panel", "pic", "sized", "title", "list", "item", "pages"};
    // The count is asserted, not just expected, because the loop reads the keys at indexes 0 to 6.
    // The index order is part of the check: the keys must come back in exactly the order of the
    // table.
    ASSERT_EQ(layout->getSubNodeCount(), 7);
    for (int i = 0; i < 7; ++i) EXPECT_STREQ(layout->getSubKeyByIndex(i), expected[i]) << i;
    for (const char* lost : {"unknown", "lostChild", "noFiles", "badProperty"})
        EXPECT_EQ(layout->getSubNode(lost), nullptr) << lost;
    EXPECT_TRUE(logs.contains("does not name both its files"));
    EXPECT_EQ(layout->getSubNode("pic")->getName(), "pic");
}

TEST_F(WJLayerJson1xTest, PositionsCountFromTheParentAnchor) {
    WJLayerJson1x* layout = load("v1/tree.json");
    ASSERT_NE(layout, nullptr);
    struct Case {
        const char* name;
        float x, y;
    } cases[] = {
        {"panel", 10, 20}, // root anchor (0, 0): no shift
        {"pic", 100, 50},  // (0, 0) under a 200 x 100 panel anchored at its centre
        {"sized", 0, 0},   // (-100, -50) under the same panel
    };
    // The shift is the parent's size times its anchor. For the panel that is 200 * 0.5 = 100 and
    // 100 * 0.5 = 50, so "pic" goes from (0, 0) to (100, 50) and "sized" from (-100, -50) to (0,
    // 0).
    for (const Case& c : cases) {
        ve::Node* node = layout->getSubNode(c.name);
        ASSERT_NE(node, nullptr) << c.name;
        EXPECT_FLOAT_EQ(node->getPositionX(), c.x) << c.name;
        EXPECT_FLOAT_EQ(node->getPositionY(), c.y) << c.name;
    }
    // Framework nodes remember the shifted position as their saved one.
    WJBase* pic = layout->getSubBase("pic");
    ASSERT_NE(pic, nullptr);
    // If the unshifted (0, 0) were saved instead, restoring the node to its saved state would move
    // it to the panel's corner.
    EXPECT_EQ(pic->getSavedPosition(), ve::Vec2(100, 50));
}

TEST_F(WJLayerJson1xTest, OptionsOfEachKind) {
    WJLayerJson1x* layout = load("v1/tree.json");
    ASSERT_NE(layout, nullptr);

    WJLayer* panel = layout->getSubLayer("panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getTag(), 7);
    EXPECT_EQ(panel->getLocalZOrder(), 3);
    EXPECT_TRUE(panel->isClipAreaEnabled());
    // The clip area is as wide as the panel itself, 200.
    EXPECT_EQ(panel->getClipArea().size.width, 200);

    WJSprite* pic = layout->getSubSprite("pic");
    ASSERT_NE(pic, nullptr);
    // Red is 300 - 256 = 44; the value wraps and is not clamped to 255.
    EXPECT_EQ(pic->getColor(), ve::Color3B(44, 20, 30)); // 300 keeps its low 8 bits
    EXPECT_EQ(pic->getOpacity(), 128);
    EXPECT_TRUE(pic->isFlippedX());
    EXPECT_FALSE(pic->isFlippedY());
    EXPECT_FLOAT_EQ(pic->getScaleX(), 2);
    EXPECT_FLOAT_EQ(pic->getScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(pic->getRotation(), 45);
    EXPECT_FALSE(pic->isVisible());
    EXPECT_EQ(pic->getContentSize(), ve::Size(20, 10)); // size ignored: the picture's
    EXPECT_TRUE(pic->isCascadeOpacityEnabled());

    WJSprite* sized = layout->getSubSprite("sized");
    ASSERT_NE(sized, nullptr);
    // Here the size from the file counts, unlike for "pic", which keeps the 20 x 10 of its
    // picture.
    EXPECT_EQ(sized->getContentSize(), ve::Size(64, 32));
    EXPECT_EQ(sized->getAnchorPoint(), ve::Vec2(0, 1));

    ve::Label* title = layout->getSubLabel("title");
    ASSERT_NE(title, nullptr);
    EXPECT_FLOAT_EQ(title->getSystemFontSize(), 24); // no font file: the system font's size
    EXPECT_EQ(title->getHorizontalAlignment(), ve::TextHAlign::Right);
    EXPECT_EQ(title->getVerticalAlignment(), ve::TextVAlign::Center); // 9 is no alignment
    EXPECT_EQ(title->getString(), "Hello");
    EXPECT_EQ(title->getDimensions(), ve::Size(120, 40)); // area truncated to whole numbers
    EXPECT_EQ(title->getTextColor(), ve::Color4B(10, 20, 30, 255));

    // The getter returns the general scroll layer type, so the cast is what proves that the
    // vertical class was built.
    auto* list = dynamic_cast<WJVScrollLayer*>(layout->getSubScrollLayer("list"));
    ASSERT_NE(list, nullptr); // direction 1 is vertical
    EXPECT_EQ(list->getContentSize(), ve::Size(50, 100));
    // The first item reached 5 above the list's top and was moved down by that.
    EXPECT_FLOAT_EQ(layout->getSubNode("item")->getPositionY(), 95);

    WJScrollLayer* pages = layout->getSubScrollLayer("pages");
    ASSERT_NE(pages, nullptr);
    EXPECT_TRUE(pages->isHScrollbox()); // no direction: horizontal
    EXPECT_TRUE(pages->isPageMode());
    EXPECT_TRUE(pages->isClipAreaEnabled());
}

TEST_F(WJLayerJson1xTest, PressedPictureReplacesTheClickMove) {
    WJLayerJson1x* layout = load("v1/buttons.json");
    ASSERT_NE(layout, nullptr);
    WJButton* pressed = layout->getSubButton("pressed");
    WJButton* plain = layout->getSubButton("plain");
    ASSERT_NE(pressed, nullptr);
    ASSERT_NE(plain, nullptr);
    // A button with a picture of its own for the pressed state shows the press through that
    // picture, so both built-in effects are off. "plain" below is the counterpart that keeps them.
    EXPECT_FALSE(pressed->getClickEffect());
    EXPECT_FALSE(pressed->getMoveEffect());
    EXPECT_EQ(pressed->getNormalFileName(), "pic/red.png");
    EXPECT_EQ(pressed->getSelectedFileName(), "pic/blue.png");
    EXPECT_EQ(pressed->getDisabledFileName(), "pic/grey.png");
    EXPECT_TRUE(plain->getClickEffect());
    EXPECT_TRUE(plain->getMoveEffect());
    // The same object is found through both getters, so code that asks for a sprite by name may
    // receive a button.
    EXPECT_EQ(layout->getSubSprite("plain"), plain); // a button is a sprite
}

TEST_F(WJLayerJson1xTest, SpriteSheetModeNeedsMatchingLists) {
    // The directory has to exist before the sheet picture can be written into it. The sheet is
    // made at run time, as a plain green 40 x 10 picture.
    ve::FileUtils::getInstance()->createDirectory(temp.file("v1"));
    vtl::writePicture(temp.file("v1/sheet.png"), 40, 10, 0, 255, 0);
    // The size tells where the picture came from: 12 x 6 is the frame cut from the sheet, 20 x 10
    // the separate file of the same name.
    struct Case {
        const char* file;
        bool sheetMode;
        ve::Size picSize;
    } cases[] = {
        {"v1/sheet.json", true, ve::Size(12, 6)},            // the frame "pic/red.png" of the sheet
        {"v1/sheet_mismatch.json", false, ve::Size(20, 10)}, // 2 sheets, 1 picture: the file
    };
    for (const Case& c : cases) {
        // Sprite frames live in one shared cache. Without this, the frame "pic/red.png" loaded by
        // the first case would still be there for the second, which must do without a sheet.
        ve::SpriteFrameCache::getInstance()->removeSpriteFrames();
        WJLayerJson1x* layout = load(c.file);
        ASSERT_NE(layout, nullptr) << c.file;
        EXPECT_EQ(layout->isSpriteSheetMode(), c.sheetMode) << c.file;
        WJSprite* pic = layout->getSubSprite("pic");
        ASSERT_NE(pic, nullptr) << c.file;
        EXPECT_EQ(pic->getContentSize(), c.picSize) << c.file;
    }
}

TEST_F(WJLayerJson1xTest, SpriteSheetButtonUsesItsFrame) {
    ve::FileUtils::getInstance()->createDirectory(temp.file("v1"));
    vtl::writePicture(temp.file("v1/sheet.png"), 40, 10, 0, 255, 0);
    WJLayerJson1x* layout = load("v1/sheet.json");
    ASSERT_NE(layout, nullptr);
    WJButton* button = layout->getSubButton("btn");
    ASSERT_NE(button, nullptr);
    // The 8 x 4 size is that of the frame, while the button still reports the plain picture name
    // as its normal file.
    EXPECT_EQ(button->getContentSize(), ve::Size(8, 4));
    EXPECT_EQ(button->getNormalFileName(), "button.png");
}

TEST_F(WJLayerJson1xTest, SkeletonsTakeTheirFilesFromTheCustomProperty) {
    // The skeleton files lie in another fixture directory, so it must be searchable before the
    // layout is loaded.
    ve::FileUtils::getInstance()->addSearchPath(vt::fixturePath("wj/skeleton"));
    WJLayerJson1x* layout = load("v1/skeleton.json");
    ASSERT_NE(layout, nullptr);
    WJSkeletonAnimation* doll = layout->getSubSkeleton("doll");
    ASSERT_NE(doll, nullptr);
    // The skin is asserted first because its name is read through the pointer on the next line.
    ASSERT_NE(doll->getSkeleton()->getSkin(), nullptr);
    EXPECT_EQ(doll->getSkeleton()->getSkin()->getName(), "default");
    EXPECT_EQ(doll->getAnimationName(0), "aniBlink");
    EXPECT_TRUE(doll->isAnimationLoop(0));
    EXPECT_EQ(doll->getPosition(), ve::Vec2(30, 40));
    // Size not ignored: a 50 x 80 touch area around the anchor.
    EXPECT_TRUE(doll->isCustomizeTouchRectEnabled());
    // The origin is minus half the size, -50 / 2 = -25 and -80 / 2 = -40, which centres the area
    // on the node's own origin.
    EXPECT_EQ(doll->getCustomizeTouchRect(), ve::Rect(-25, -40, 50, 80));

    WJSkeletonAnimation* still = layout->getSubSkeleton("still");
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->getAnimationName(0), "aniWalk");
    EXPECT_FALSE(still->isAnimationLoop(0)); // "AniLoop" defaults to false
    EXPECT_FALSE(still->isCustomizeTouchRectEnabled());
}

TEST_F(WJLayerJson1xTest, MalformedDocumentsBuildWhatTheyCan) {
    std::string deep =
        "{\"classname\": \"Panel\", \"options\": {\"classname\": \"Panel\", \"name\": \"leaf\"}}";
    // Each turn wraps the text so far in one more panel, which gives 201 levels with the only
    // named one innermost. The outermost is the root and is not registered, so 200 could be; the
    // expected 128 shows the depth limit at work, with the 72 innermost panels dropped. Panels
    // without a name count as registered too.
    for (int i = 0; i < 200; ++i)
        deep = "{\"classname\": \"Panel\", \"options\": {\"classname\": \"Panel\"}, \"children\": [" + deep +
               "]}";
    // The number is how many nodes must be registered in spite of the damage. Wrong types for
    // textures, options, children or the custom property cost at most the node concerned, and a
    // label with a bad text, size or alignment is still built.
    struct Case {
        std::string text;
        int registered;
    } cases[] = {
        {R"({"widgetTree": []})", 0},
        {R"({"widgetTree": {"classname": "Panel", "options": [], "children": {"a": 1}}})", 0},
        {R"({"textures": "x.plist", "texturesPng": "x.png", "widgetTree": {}})", 0},
        {R"({"textures": [1, null], "texturesPng": [{}, "x.png"], "widgetTree": {}})", 0},
        {R"({"widgetTree": {"children": [{"classname": "KZSpineView",
             "options": {"classname": "KZSpineView", "name": "s", "customProperty": 5}}]}})",
         0},
        {R"({"widgetTree": {"children": [{"classname": "Label", "options": {"name": "l", "text": 3,
             "fontSize": "big", "hAlignment": -7}}]}})",
         1},
        {R"({"widgetTree": {"children": [{"classname": "ImageView", "options": {"name": "i",
             "fileNameData": "pic/red.png"}}]},
           "animation": {"actionlist": [{"name": "x", "actionnodelist": [{"name": "i", "actionframelist": {}}]},
                                        {"name": 4, "actionnodelist": [{"name": "i"}]},
                                        {"name": "y", "unittime": -1, "actionnodelist": [{"name": "i",
                                         "actionframelist": [{"frameid": -5}, {"frameid": 2147483647}]}]}]}})",
         1},
        {"{\"widgetTree\": " + deep + "}", 128},
    };
    for (const Case& c : cases) {
        auto document = ve::json::parse(c.text, "case");
        ASSERT_TRUE(document) << c.text;
        // The layout starts out with the 7 nodes of the tree file, so a count of 0 or 1 after
        // initFromJson also proves that the earlier registry was dropped.
        WJLayerJson1x* layout = WJLayerJson1x::create("v1/tree.json");
        ASSERT_NE(layout, nullptr);
        scene->addChild(layout);
        // Loading reports success for damaged documents as well; what could not be built shows
        // only in the count.
        EXPECT_TRUE(layout->initFromJson(document.get(), "v1/case.json")) << c.text;
        EXPECT_EQ(layout->getSubNodeCount(), c.registered) << c.text;
        // Playing is part of the test: the case with a negative unit time and frame ids of -5 and
        // 2147483647 has to survive being started, stepped and stopped.
        layout->playAllAnimation(true, true, nullptr, nullptr);
        driver.stepFrames(2);
        layout->stopAllAnimation();
    }
    // Written by the last case, the only one that nests far enough.
    EXPECT_TRUE(logs.contains("nested deeper"));
}

// A size no font can have (a damaged or hostile file) is kept within 1..1024 for labels and
// button titles alike.
TEST_F(WJLayerJson1xTest, FontSizesAreKeptWithinReason) {
    for (const vtl::FontSizeCase& c : vtl::kFontSizeCases) {
        // The size is spliced in as text, so the JSON reader sees the number just as the table
        // spells it. The same value goes to the label and to the button title.
        const std::string text =
            R"({"widgetTree": {"children": [
                {"classname": "Label", "options": {"name": "label", "text": "Hi", "fontSize": )" +
            std::string(c.size) + R"(}},
                {"classname": "Button", "options": {"name": "button", "text": "Go", "fontName": "none.ttf",
                 "fontSize": )" +
            std::string(c.size) + "}}]}}";
        auto document = ve::json::parse(text, "case");
        ASSERT_TRUE(document) << text;
        WJLayerJson1x* layout = WJLayerJson1x::create("v1/tree.json");
        ASSERT_NE(layout, nullptr);
        ASSERT_TRUE(layout->initFromJson(document.get(), "v1/sizes.json")) << c.size;
        scene->addChild(layout);
        ASSERT_NE(layout->getSubLabel("label"), nullptr);
        EXPECT_FLOAT_EQ(layout->getSubLabel("label")->getSystemFontSize(), c.expected) << c.size;
        // The button names a font file, unlike the label, and must be built whatever the size
        // says.
        EXPECT_NE(layout->getSubButton("button"), nullptr);
        // Takes this round's layout off the scene before the next size is tried.
        layout->removeFromParent();
    }
}

} // namespace
