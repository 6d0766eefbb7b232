// The version-2 reader: node kinds, the options every node takes, each kind's keys, list
// alignment, backgrounds, skeleton atlas names and nested layouts.
#include <gtest/gtest.h>

#include "LayoutTestSupport.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/GradientLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/Skin.h"
#include "wj/base/WJButton.h"
#include "wj/base/WJSprite.h"
#include "wj/base/WJSpriteImageView.h"
#include "wj/layout/WJLayerJson2x.h"
#include "wj/scroll/WJScrollLayer.h"
#include "wj/skeleton/WJSkeletonAnimation.h"
#include "wj/skeleton/WJSkeletonDataCache.h"

namespace {

// Loads version-2 layouts and checks the nodes built from their object data. Most tests call
// load(), which creates the layout, adds it to the fixture's scene and hands it back, and then
// look nodes up by name with the typed getters; a typed getter that finds nothing means a missing
// node or one of the wrong class. The font size test builds its document inline and passes it to
// an empty layout instead. Tests about files that cannot be used read the captured log as well as
// the registry, and the skeleton test shares the global data cache with the reader.
class WJLayerJson2xTest : public vtl::LayoutTest {
protected:
    // A failed load is recorded here with the file's name but does not end the test, so callers
    // still have to assert on the pointer before using it.
    WJLayerJson2x* load(const std::string& name) {
        WJLayerJson2x* layout = WJLayerJson2x::create(name);
        EXPECT_NE(layout, nullptr) << name;
        if (layout) scene->addChild(layout);
        return layout;
    }
};

TEST_F(WJLayerJson2xTest, KindsAndZOrders) {
    WJLayerJson2x* layout = load("zorders.json");
    ASSERT_NE(layout, nullptr);
    WJSprite* first = layout->getSubSprite("first");
    WJSprite* second = layout->getSubSprite("second");
    WJSprite* third = layout->getSubSprite("third");
    // One assertion covers all three pointers, since each of them is dereferenced below.
    ASSERT_TRUE(first && second && third);
    // Skipped objects use up no z-order.
    EXPECT_EQ(first->getLocalZOrder(), 10);
    // The order grows by 10 with each node that is built, so the second one gets 2 * 10 = 20
    // however many objects were skipped before it.
    EXPECT_EQ(second->getLocalZOrder(), 20);
    EXPECT_EQ(third->getLocalZOrder(), 30);
    EXPECT_EQ(layout->getSubNode("layoutOnly")->getLocalZOrder(), 40);

    // "KZSpriteObjectData" builds what "SpriteObjectData" builds.
    EXPECT_EQ(second->getSpriteFileName(), first->getSpriteFileName());
    EXPECT_EQ(second->getSpriteFileName(), "pic/red.png");
    EXPECT_EQ(second->getContentSize(), ve::Size(20, 10));
    EXPECT_TRUE(second->isFlippedX());
    EXPECT_EQ(second->getPosition(), first->getPosition());
    EXPECT_EQ(second->getSavedPosition(), ve::Vec2(5, 6)); // remembered as its initial state

    EXPECT_EQ(layout->getSubNode("skipped"), nullptr);
    EXPECT_EQ(layout->getSubNode("editorOnly"), nullptr);
    ve::Node* placeholder = layout->getSubNode("layoutOnly");
    ASSERT_NE(placeholder, nullptr);
    // The placeholder is registered and takes a z-order, but it is a plain node without a picture.
    EXPECT_EQ(dynamic_cast<ve::Sprite*>(placeholder), nullptr);
    // The four are the three sprites and the placeholder; the skipped objects leave nothing behind
    // in the tree.
    EXPECT_EQ(layout->getChildrenCount(), 4u);
}

TEST_F(WJLayerJson2xTest, GeneralOptions) {
    WJLayerJson2x* layout = load("general.json"); // keys in other letter cases
    ASSERT_NE(layout, nullptr);

    // The rotation sets both skews; the skew keys, read last, decide.
    ve::Node* skewed = layout->getSubNode("skewed");
    EXPECT_FLOAT_EQ(skewed->getRotationSkewX(), 30);
    EXPECT_FLOAT_EQ(skewed->getRotationSkewY(), 30);
    ve::Node* rotated = layout->getSubNode("rotatedOnly");
    EXPECT_FLOAT_EQ(rotated->getRotationSkewX(), 0);
    EXPECT_FLOAT_EQ(rotated->getRotationSkewY(), 0);

    ve::Node* numbers = layout->getSubNode("numbers");
    EXPECT_EQ(numbers->getTag(), 7);
    EXPECT_EQ(numbers->getPosition(), ve::Vec2(12.34f, -7.99f));
    EXPECT_FLOAT_EQ(numbers->getScaleX(), 0.55f);
    EXPECT_FLOAT_EQ(numbers->getScaleY(), 1);
    EXPECT_EQ(numbers->getAnchorPoint(), ve::Vec2(0.5f, 1));
    EXPECT_EQ(numbers->getColor(), ve::Color3B(44, 255, 255));
    EXPECT_EQ(numbers->getOpacity(), 44);
    EXPECT_FALSE(numbers->isVisible());
    // The string, the action tag and the click flag belong to the framework's behaviour, not to
    // the engine node, so they are reached through the converted pointer.
    WJBase* base = WJBase::convertToWJBase(numbers);
    EXPECT_EQ(base->getUserString(), "hello");
    EXPECT_EQ(base->getAnimationActionTag(), 55);
    EXPECT_FALSE(base->isClickAble());
    EXPECT_EQ(layout->getSubNode("skewed")->getTag(), -1);

    // "CallBackName" holding any string, even empty, makes a click target of its own size.
    WJBase* clickable = layout->getSubBase("clickable");
    // Being a click target brings swallowed touches but neither of the two press effects, so a
    // clickable picture does not move the way a default button does.
    EXPECT_TRUE(clickable->isClickAble());
    EXPECT_TRUE(clickable->getTouchSwallowsTouches());
    EXPECT_FALSE(clickable->getClickEffect());
    EXPECT_FALSE(clickable->getMoveEffect());
    EXPECT_TRUE(clickable->isCustomizeTouchRectEnabled());
    EXPECT_TRUE(clickable->isCustomizeTouchRectInNodeSpace());
    // The rectangle is in the node's own space, so it starts at (0, 0) and spans the node's 20 x
    // 10.
    EXPECT_EQ(clickable->getCustomizeTouchRect(), ve::Rect(0, 0, 20, 10));
    // This node keeps the default: nothing is clickable unless the file asks for it.
    EXPECT_FALSE(layout->getSubBase("notClickable")->isClickAble());

    // Layers respect a non-zero anchor only when the file gives one.
    EXPECT_FALSE(layout->getSubNode("anchoredLayer")->isIgnoreAnchorPointForPosition());
    EXPECT_TRUE(layout->getSubNode("plainLayer")->isIgnoreAnchorPointForPosition());
}

TEST_F(WJLayerJson2xTest, LabelKeys) {
    WJLayerJson2x* layout = load("general.json");
    ASSERT_NE(layout, nullptr);
    ve::Label* label = layout->getSubLabel("label");
    ASSERT_NE(label, nullptr);
    // "CColor" is the text colour; the node stays white.
    EXPECT_EQ(label->getTextColor(), ve::Color4B(10, 20, 30, 255));
    EXPECT_EQ(label->getColor(), ve::Color3B::WHITE);
    EXPECT_EQ(label->getString(), "Hi");
    EXPECT_EQ(label->getFontKind(), ve::Label::FontKind::System);
    EXPECT_FLOAT_EQ(label->getSystemFontSize(), 20);
    // The label keeps the fixed area, inside which the two alignments below place the text.
    EXPECT_EQ(label->getDimensions(), ve::Size(200, 40));
    EXPECT_EQ(label->getHorizontalAlignment(), ve::TextHAlign::Center);
    EXPECT_EQ(label->getVerticalAlignment(), ve::TextVAlign::Bottom);
    EXPECT_TRUE(label->hasShadow());
    // The offset is signed: 2 to the right and 2 down, as y points upwards.
    EXPECT_EQ(label->getShadowOffset(), ve::Size(2, -2));
    // A node without the touch behaviour keeps its action tag as user data.
    EXPECT_EQ(reinterpret_cast<intptr_t>(label->getUserData()), 77);
    EXPECT_TRUE(label->isCascadeColorEnabled());
}

// A size no font can have (a damaged or hostile file) is kept within 1..1024 for labels and
// button titles alike.
TEST_F(WJLayerJson2xTest, FontSizesAreKeptWithinReason) {
    for (const vtl::FontSizeCase& c : vtl::kFontSizeCases) {
        const std::string text =
            R"({"content": {"CONTENT": {"objectData": {"ctype": "GameNodeObjectData", "Children": [
                {"ctype": "TextObjectData", "Name": "label", "LabelText": "Hi", "FontSize": )" +
            std::string(c.size) + R"(},
                {"ctype": "ButtonObjectData", "Name": "button", "ButtonText": "Go", "FontSize": )" +
            std::string(c.size) + "}]}}}}";
        auto document = ve::json::parse(text, "case");
        ASSERT_TRUE(document) << text;
        // Created without a file name, the layout is empty until initFromJson fills it from the
        // parsed document.
        WJLayerJson2x* layout = WJLayerJson2x::create();
        ASSERT_TRUE(layout && layout->initFromJson(document.get(), "sizes.json")) << c.size;
        scene->addChild(layout);
        ASSERT_NE(layout->getSubLabel("label"), nullptr);
        EXPECT_FLOAT_EQ(layout->getSubLabel("label")->getSystemFontSize(), c.expected) << c.size;
        // An impossible size must not cost the button itself.
        EXPECT_NE(layout->getSubButton("button"), nullptr);
        // The layout of this round leaves the scene before the next size is tried.
        layout->removeFromParent();
    }
}

TEST_F(WJLayerJson2xTest, ButtonsAndImageViews) {
    WJLayerJson2x* layout = load("buttons.json");
    ASSERT_NE(layout, nullptr);
    WJButton* same = layout->getSubButton("samePressed");
    ASSERT_NE(same, nullptr);
    // What decides is whether the pressed picture differs from the normal one, not whether the
    // file gives one. Here both are "pic/red.png", so a press would show nothing without the
    // effect; "ownPressed" has "pic/blue.png" and loses it.
    EXPECT_TRUE(same->getClickEffect()); // the same picture pressed: the default feedback stays
    EXPECT_EQ(same->getNormalFileName(), "pic/red.png");
    EXPECT_EQ(same->getSelectedFileName(), "pic/red.png");
    EXPECT_TRUE(same->isEnabled());

    WJButton* own = layout->getSubButton("ownPressed");
    ASSERT_NE(own, nullptr);
    EXPECT_FALSE(own->getClickEffect());
    EXPECT_EQ(own->getSelectedFileName(), "pic/blue.png");
    EXPECT_EQ(own->getDisabledFileName(), "pic/grey.png");
    EXPECT_FALSE(own->isEnabled());
    // The title control is asserted first because its text and colour are read through it.
    ASSERT_NE(own->getTitleControl(), nullptr);
    EXPECT_EQ(own->getTitleControl()->getString(), "Go");
    EXPECT_EQ(own->getTitleControl()->getTextColor(), ve::Color4B(1, 2, 3, 255));

    WJSpriteImageView* view = layout->getSubImageView("stretched");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getContentSize(), ve::Size(40, 30));
    EXPECT_TRUE(view->isScale9Enabled());
    // The insets are an origin of (2, 3) and a size of 4 x 5, not four border widths.
    EXPECT_EQ(view->getCapInsets(), ve::Rect(2, 3, 4, 5));
}

TEST_F(WJLayerJson2xTest, LayerBackgrounds) {
    WJLayerJson2x* layout = load("backgrounds.json");
    ASSERT_NE(layout, nullptr);
    WJLayer* gradientLayer = layout->getSubLayer("gradient");
    // Backgrounds hang on the layer's protected node, so its existence is checked before anything
    // is looked up in it.
    ASSERT_TRUE(gradientLayer && gradientLayer->hasProtectedNode());
    EXPECT_TRUE(gradientLayer->isClipAreaEnabled());
    EXPECT_EQ(gradientLayer->getClipArea(), ve::Rect(0, 0, 200, 100));
    // All three kinds of background carry the tag 32020, so the tag finds the background and the
    // cast tells which kind it is.
    auto* gradient =
        dynamic_cast<ve::GradientLayer*>(gradientLayer->getProtectedNode()->getChildByTag(32020));
    ASSERT_NE(gradient, nullptr);
    EXPECT_EQ(gradient->getStartColor(), ve::Color3B(255, 0, 0));
    EXPECT_EQ(gradient->getEndColor(), ve::Color3B(0, 0, 255));
    // Both ends of the gradient get the same opacity; only their colours differ.
    EXPECT_EQ(gradient->getStartOpacity(), 128);
    EXPECT_EQ(gradient->getEndOpacity(), 128);
    EXPECT_EQ(gradient->getVector(), ve::Vec2(1, 1));
    EXPECT_EQ(gradient->getContentSize(), ve::Size(200, 100));
    EXPECT_EQ(gradient->getAnchorPoint(), ve::Vec2(0.5f, 0.5f));
    // Half of 200 x 100. With the anchor in the middle, this centre position makes the gradient
    // cover the layer exactly.
    EXPECT_EQ(gradient->getPosition(), ve::Vec2(100, 50));
    // If the anchor were ignored, (100, 50) would be the lower left corner and the gradient would
    // stick out at the top and right.
    EXPECT_FALSE(gradient->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(gradient->getLocalZOrder(), 0);
    // Behind the children: they are children of the layer, not of the protected node.
    EXPECT_EQ(layout->getSubNode("inFront")->getParent(), gradientLayer);

    WJLayer* single = layout->getSubLayer("single");
    auto* colour = dynamic_cast<ve::ColorLayer*>(single->getProtectedNode()->getChildByTag(32020));
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->getColor(), ve::Color3B(0, 255, 0));
    EXPECT_EQ(colour->getOpacity(), 255);
    EXPECT_EQ(colour->getContentSize(), ve::Size(50, 60));

    WJLayer* picture = layout->getSubLayer("picture");
    auto* sprite = dynamic_cast<ve::Sprite*>(picture->getProtectedNode()->getChildByTag(32020));
    ASSERT_NE(sprite, nullptr);
    // A background picture is placed by position and keeps its own 20 x 10; it is not stretched to
    // the layer as colours are.
    EXPECT_EQ(sprite->getPosition(), ve::Vec2(25, 30));
    EXPECT_EQ(sprite->getContentSize(), ve::Size(20, 10));

    // Without a background no protected node is made, so callers must ask for it before using it.
    EXPECT_FALSE(layout->getSubLayer("nothing")->hasProtectedNode());
}

TEST_F(WJLayerJson2xTest, VerticalListsAlignTheirItemsToTheTop) {
    WJLayerJson2x* layout = load("lists.json");
    ASSERT_NE(layout, nullptr);
    // Each y is where the item has to end up. One shift applies to a whole list: the tallest item
    // of "tallItems" reaches 340 - 300 = 40 too high, so both items move down by 40 and keep their
    // distance of 50.
    struct Case {
        const char* list;
        const char* item;
        float y;
    } cases[] = {
        {"tallItems", "a1", 300 - 40},                            // top at 340 in a list 300 high: 40 down
        {"tallItems", "a2", 250 - 40}, {"shortItems", "b1", 240}, // top at 280: nothing moves
        {"shortItems", "b2", 190},     {"across", "c1", 300},     // horizontal lists never move
    };
    for (const Case& c : cases) {
        WJScrollLayer* list = layout->getSubScrollLayer(c.list);
        ASSERT_NE(list, nullptr) << c.list;
        // The name is wrapped in a std::string because comparing two C strings with == would
        // compare addresses.
        EXPECT_EQ(list->isHScrollbox(), std::string(c.list) == "across") << c.list;
        WJBase* item = layout->getSubBase(c.item);
        ASSERT_NE(item, nullptr) << c.item;
        EXPECT_FLOAT_EQ(item->nodeInstance()->getPositionY(), c.y) << c.item;
        // The saved position has to move along with the live one. Otherwise restoring the item's
        // initial state would lift it out of the list again.
        EXPECT_FLOAT_EQ(item->getSavedPosition().y, c.y) << c.item;
    }
    WJScrollLayer* pages = layout->getSubScrollLayer("pages");
    ASSERT_NE(pages, nullptr);
    // A page list is an ordinary scroll layer with page mode switched on, so the same getter finds
    // it.
    EXPECT_TRUE(pages->isPageMode());
    EXPECT_TRUE(pages->hasProtectedNode());
    // A scroll view reads its direction from its own key.
    WJScrollLayer* scroller = layout->getSubScrollLayer("scroller");
    ASSERT_NE(scroller, nullptr);
    EXPECT_FALSE(scroller->isHScrollbox());
    EXPECT_FALSE(scroller->isPageMode());
}

TEST_F(WJLayerJson2xTest, FilesThatCannotBeLoadedDropTheirNodes) {
    WJLayerJson2x* layout = load("skeletons.json");
    ASSERT_NE(layout, nullptr);
    // Only the first ".json" names the atlas; a path without one is used as it is.
    EXPECT_TRUE(logs.contains("figures/a.atlas.json")) << "atlas of figures/a.json.json";
    // With no ".json" to replace, the skeleton and its atlas get the same path, and the warning
    // names it twice.
    EXPECT_TRUE(logs.contains("figures/noext, figures/noext"));
    // No warning mentions this path, and the node that would use it is absent below.
    EXPECT_FALSE(logs.contains("figures/x"));
    EXPECT_EQ(layout->getSubNode("twice"), nullptr);
    EXPECT_EQ(layout->getSubNode("plain"), nullptr);
    EXPECT_EQ(layout->getSubNode("hidden"), nullptr);
    EXPECT_EQ(layout->getSubNode("sparks"), nullptr);
    EXPECT_EQ(layout->getSubNode("map"), nullptr);
    ASSERT_NE(layout->getSubNode("placeholder"), nullptr);
    ASSERT_NE(layout->getSubSprite("survivor"), nullptr);
    // Nodes whose files failed take no z-order: the survivor comes right after the placeholder, at
    // 2 * 10 = 20.
    EXPECT_EQ(layout->getSubSprite("survivor")->getLocalZOrder(), 20);
}

TEST_F(WJLayerJson2xTest, SkeletonsComeFromTheCache) {
    ve::FileUtils::getInstance()->addSearchPath(vt::fixturePath("wj/skeleton"));
    // The data is put in the cache before the layout loads, so the pointer comparison below can
    // tell sharing from a second load.
    WJSkeletonData* cached = WJSkeletonDataCache::getInstance()->addSkeletonData("doll.json", "doll.atlas");
    ASSERT_NE(cached, nullptr);
    WJLayerJson2x* layout = load("skeleton_doll.json");
    ASSERT_NE(layout, nullptr);
    WJSkeletonAnimation* doll = layout->getSubSkeleton("doll");
    ASSERT_NE(doll, nullptr);
    // Being the same object, not merely equal data, is the point. The count of 1 at the end
    // confirms that "idle" shares it too.
    EXPECT_EQ(doll->getSharedSkeletonData(), cached);
    EXPECT_EQ(doll->getSkeletonDataFile(), "doll.json");
    EXPECT_EQ(doll->getAtlasFile(), "doll.atlas");
    // The skin is checked before its name is read through it.
    ASSERT_NE(doll->getSkeleton()->getSkin(), nullptr);
    EXPECT_EQ(doll->getSkeleton()->getSkin()->getName(), "default");
    EXPECT_EQ(doll->getAnimationName(0), "aniBlink");
    EXPECT_EQ(doll->getPosition(), ve::Vec2(30, 40));
    EXPECT_EQ(doll->getAnimationActionTag(), 12);
    WJSkeletonAnimation* idle = layout->getSubSkeleton("idle");
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->getAnimationName(0), ""); // no auto play
    EXPECT_EQ(WJSkeletonDataCache::getInstance()->getSkeletonDataCount(), 1u);
}

TEST_F(WJLayerJson2xTest, NestedLayoutsKeepTheirOwnRegistry) {
    WJLayerJson2x* layout = load("nested_outer.json");
    ASSERT_NE(layout, nullptr);
    WJLayerJson* inner = layout->getSubLayerJson("inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_NE(layout->getSubLayer("inner"), nullptr);
    EXPECT_EQ(inner->getJsonFileName(), "nested_inner.json");
    EXPECT_EQ(inner->getPosition(), ve::Vec2(10, 20));
    // A name inside the nested layout is not visible from the outer one. Callers have to fetch the
    // inner layout first and ask it.
    EXPECT_EQ(layout->getSubNode("innerSprite"), nullptr);
    EXPECT_NE(inner->getSubNode("innerSprite"), nullptr);
    // Children listed under the nested object come after its own content.
    ve::Node* extra = layout->getSubNode("extra");
    ASSERT_NE(extra, nullptr);
    // Registry and parent differ here: the outer file lists "extra", so the outer layout registers
    // it, but it sits in the tree under the inner layout.
    EXPECT_EQ(extra->getParent(), inner);
    EXPECT_EQ(inner->getChildren().back(), extra);

    WJLayerJson2x* self = load("nested_self.json");
    ASSERT_NE(self, nullptr);
    EXPECT_TRUE(logs.contains("includes itself"));
    WJLayerJson* again = self->getSubLayerJson("again");
    ASSERT_NE(again, nullptr);
    // The inclusion is cut at the first repeat. The nested layout object still exists under its
    // name but stays empty, and the rest of the outer file is built as usual.
    EXPECT_EQ(again->getChildrenCount(), 0u);
    EXPECT_NE(self->getSubNode("mine"), nullptr);
}

} // namespace
