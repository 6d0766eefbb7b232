// The photograph dialog from a layout: square and wide picture areas, a frame that fits or
// is shrunk to the screen, the animations in order, every close reported as a press of
// "close" (the back key too), buttons hit on their labels, a layout without the animations,
// and the layouts and pictures it refuses.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Retained.h"
#include "engine/io/Image.h"
#include "engine/renderer/Texture.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Label.h"
#include "ui/KZSnapshotLayerJson.h"
#include "ui/UITestStage.h"
#include "wj/base/WJSprite.h"
#include "wj/layout/WJLayerJson.h"

namespace {

// The defaults make a layout that needs no correction: a 400 x 200 picture area has the same 2 : 1
// proportions as the 200 x 100 test photograph, so the main layer keeps its scale. Each test
// changes only the fields it is about.
struct LayoutShape {
    float picWidth = 400;
    float picHeight = 200;
    bool withPic = true;
    bool withMainLayer = true;
    bool withAnimations = true;
    float bgScale = 1; // of the 400 x 300 frame picture
};

// A layout like the game's photograph frame: "mainLayer" holding "bg", "pic", "close" and
// "button1" (with a label reaching 40 points left of it), and the three animations on a
// 60-frame timeline at 60 frames per second.
std::string snapshotLayout(const LayoutShape& shape) {
    // Builds one sprite object as JSON text. Children come as objects already joined with commas,
    // and the key is left out when there are none.
    auto sprite = [](const std::string& name, int tag, float x, float y, const std::string& file,
                     const std::string& children = "") {
        return "{\"ctype\": \"SpriteObjectData\", \"Name\": \"" + name +
               "\", \"ActionTag\": " + std::to_string(tag) + ", \"Position\": {\"X\": " + std::to_string(x) +
               ", \"Y\": " + std::to_string(y) + "}, \"FileData\": {\"Type\": \"Normal\", \"Path\": \"" +
               file + "\"}" + (children.empty() ? "" : ", \"Children\": [" + children + "]") + "}";
    };
    // The label is 100 wide and centred on x = 10 of its button, so it runs from -40 to 60, which
    // is what widens the button's touch area.
    std::string label =
        "{\"ctype\": \"TextObjectData\", \"Name\": \"text1\", \"ActionTag\": 7, \"Position\": "
        "{\"X\": 10, \"Y\": 30}, \"AnchorPoint\": {\"ScaleX\": 0.5, \"ScaleY\": 0.5}, \"LabelText\": "
        "\"Save\", \"FontSize\": 20, \"IsCustomSize\": true, "
        "\"Size\": {\"X\": 100, \"Y\": 30}}";
    std::string inside = sprite("bg", 2, 681.5f, 384, "dialog/body.png");
    // The text ends with the closing brace of "bg", so inserting before the last character adds
    // the scale inside that object.
    inside.insert(inside.size() - 1, ", \"Scale\": {\"ScaleX\": " + std::to_string(shape.bgScale) +
                                         ", \"ScaleY\": " + std::to_string(shape.bgScale) + "}");
    // The panel is anchored at its bottom left corner. At the default 400 x 200 it runs from
    // (481.5, 284) to (881.5, 484), centred on the frame's picture.
    if (shape.withPic)
        inside +=
            ", {\"ctype\": \"PanelObjectData\", \"Name\": \"pic\", \"ActionTag\": 3, \"AnchorPoint\": "
            "{\"ScaleX\": 0, \"ScaleY\": 0}, \"Position\": {\"X\": 481.5, \"Y\": 284}, \"Size\": {\"X\": " +
            std::to_string(shape.picWidth) + ", \"Y\": " + std::to_string(shape.picHeight) + "}}";
    inside += ", " + sprite("close", 4, 900, 560, "dialog/close.png");
    inside += ", " + sprite("button1", 5, 1000, 100, "button/home.png", label);
    // Without a main layer the same nodes stand directly under the root, so only the missing
    // container can be the reason for a refusal.
    std::string main =
        shape.withMainLayer
            ? "{\"ctype\": \"PanelObjectData\", \"Name\": \"mainLayer\", \"ActionTag\": 1, \"Size\": "
              "{\"X\": 1363, \"Y\": 768}, \"Children\": [" +
                  inside + "]}"
            : inside;
    // The alpha stays at 255 throughout, so the animations only take time: the flash 12 frames or
    // 0.2 s, the show and the close 15 frames or 0.25 s each. The waits in the tests follow from
    // these lengths.
    std::string animation =
        shape.withAnimations
            ? ", \"Animation\": {\"Duration\": 60, \"Speed\": 1.0, \"Timelines\": [{\"ActionTag\": 2, "
              "\"Property\": \"Alpha\", \"Frames\": [{\"FrameIndex\": 0, \"Value\": 255}, "
              "{\"FrameIndex\": 60, \"Value\": 255}]}]}, \"AnimationList\": [{\"Name\": "
              "\"aniFlash\", \"StartIndex\": 0, \"EndIndex\": 12}, {\"Name\": \"aniShow\", "
              "\"StartIndex\": 15, \"EndIndex\": 30}, {\"Name\": \"aniClose\", \"StartIndex\": "
              "40, \"EndIndex\": 55}]"
            : "";
    return "{\"Content\": {\"Content\": {\"ObjectData\": {\"ctype\": \"GameNodeObjectData\", \"Size\": "
           "{\"X\": 1363, "
           "\"Y\": 768}, \"Children\": [" +
           main + "]}" + animation + "}}}";
}

class KZSnapshotLayerJsonTest : public uit::UIStageTest {
protected:
    KZSnapshotLayerJsonTest() {
        // The photograph is 200 x 100; the expected scales in the tests are worked out from that
        // size.
        picture("photo.png", 200, 100);
        photo = ve::TextureCache::getInstance()->addImage("photo.png");
    }

    std::string layout(const LayoutShape& shape, const std::string& name = "snapshot.json") {
        temp.write(name, snapshotLayout(shape));
        return name;
    }

    KZSnapshotLayerJson* showDialog(const LayoutShape& shape = LayoutShape()) {
        KZSnapshotLayerJson* dialog = KZSnapshotLayerJson::snapShow(layout(shape), photo, nullptr, 10);
        // Refused layouts give null, so the handler is set only on a real dialog.
        if (dialog)
            dialog->setOnButtonClick([this, dialog](ve::Node* node, WJTouchEvent*) {
                // Each press adds the node's layout name and a space, so a second report would
                // show up as "close close ".
                pressed += dialog->getLayerJson()->getSubKeyByNode(node);
                pressed += " ";
            });
        return dialog;
    }

    ve::Texture* photo = nullptr;
    std::string pressed;
};

TEST_F(KZSnapshotLayerJsonTest, TheFrameStretchesSoThePhotographKeepsItsProportions) {
    struct Case {
        const char* name;
        float width, height;
        float mainX, mainY; // the main layer's scale afterwards
    };
    // A 200 x 100 photograph: into 300 x 300 it is scaled 1.5 x 3, into 400 x 100 by 2 x 1.
    const Case cases[] = {
        {"square", 300, 300, 1, 0.5f},
        {"wide", 400, 100, 0.5f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutShape shape;
        shape.picWidth = c.width;
        shape.picHeight = c.height;
        KZSnapshotLayerJson* dialog = KZSnapshotLayerJson::create(layout(shape), photo);
        ASSERT_NE(dialog, nullptr);
        WJLayerJson* json = dialog->getLayerJson();
        WJSprite* picture = dialog->getPictureSprite();
        // The sprite fills the picture area exactly, however distorted that makes it by itself:
        // 300 / 200 = 1.5 across and 300 / 100 = 3 up.
        EXPECT_FLOAT_EQ(picture->getScaleX(), c.width / 200);
        EXPECT_FLOAT_EQ(picture->getScaleY(), c.height / 100);
        EXPECT_EQ(picture->getParent(), json->getSubNode("pic"));
        EXPECT_EQ(picture->getBlendFunc(), ve::BlendFunc::DISABLE);
        ve::Node* main = json->getSubNode("mainLayer");
        EXPECT_FLOAT_EQ(main->getScaleX(), c.mainX);
        EXPECT_FLOAT_EQ(main->getScaleY(), c.mainY);
        // Close and buttons are scaled back to look unstretched.
        for (const char* key : {"close", "button1"}) {
            ve::Node* node = json->getSubNode(key);
            // In the square case the main layer is squeezed to 0.5 upwards, so these nodes need a
            // scale of 2 of their own to come out at 1.
            EXPECT_FLOAT_EQ(node->getScaleX() * main->getScaleX(), 1.0f) << key;
            EXPECT_FLOAT_EQ(node->getScaleY() * main->getScaleY(), 1.0f) << key;
        }
        // 3104 is one of the tags under which the modal dialog looks for a close button, which is
        // how the back key finds this sprite.
        EXPECT_EQ(json->getSubNode("close")->getTag(), 3104);
        EXPECT_EQ(json->getPosition(), ve::Vec2(681.5f, 384));
    }
}

TEST_F(KZSnapshotLayerJsonTest, AFrameLargerThanTheScreenIsShrunkToFit) {
    LayoutShape shape;
    shape.picWidth = shape.picHeight = 300; // main layer (1, 0.5)
    // Only the width is too large, 1600 against 1363, while 600 fits into 768. Both scales still
    // take the same factor, 1363 / 1600 or about 0.852, because shrinking one alone would distort
    // the photograph again: (1, 0.5) becomes about (0.852, 0.426).
    shape.bgScale = 4;                      // 1600 x 1200, 600 high once squeezed
    KZSnapshotLayerJson* dialog = KZSnapshotLayerJson::create(layout(shape), photo);
    ASSERT_NE(dialog, nullptr);
    ve::Node* main = dialog->getLayerJson()->getSubNode("mainLayer");
    EXPECT_NEAR(main->getScaleX(), 1363.0f / 1600, 1e-4);
    EXPECT_NEAR(main->getScaleY(), 0.5f * 1363 / 1600, 1e-4);
}

TEST_F(KZSnapshotLayerJsonTest, FlashThenShowThenCloseAndEveryCloseIsReportedAsClose) {
    struct Case {
        const char* name;
        int way; // 0 back key, 1 close sprite, 2 close(-1)
    };
    for (const Case& c : {Case{"back key", 0}, Case{"close tapped", 1}, Case{"close(-1)", 2}}) {
        SCOPED_TRACE(c.name);
        pressed.clear();
        advance(1.0);
        // Held here: the dialog removes itself at the end, and the test still looks at it then.
        ve::Retained<KZSnapshotLayerJson> dialog = showDialog();
        ASSERT_NE(dialog, nullptr);
        dialog->retain(); // kept past its removal to see it go
        EXPECT_EQ(dialog->getParent(), scene);
        // The flash lasts until 0.2 s, so the mask is still clear at 0.1 s and has begun to darken
        // at 0.25 s. The show then ends at 0.2 + 0.25 = 0.45 s, before the check at 0.55 s.
        advance(0.1);
        EXPECT_EQ(dialog->getMaskLayer()->getOpacity(), 0) << "the mask waits for the flash";
        advance(0.15);
        EXPECT_GT(dialog->getMaskLayer()->getOpacity(), 0);
        EXPECT_FALSE(dialog->isShown());
        advance(0.3);
        ASSERT_TRUE(dialog->isShown());
        EXPECT_EQ(dialog->getMaskLayer()->getOpacity(), 150);

        if (c.way == 0)
            back();
        else if (c.way == 1)
            tap(900, 560);
        else
            dialog->close(-1);
        // The press is reported as soon as the close starts, before its animation has run.
        EXPECT_EQ(pressed, "close ");
        // The closing animation takes 0.25 s and the pause 0.1 s, so the dialog is removed at
        // about 0.35 s: still in the scene at 0.3 s, gone at 0.45 s.
        advance(0.3);
        EXPECT_EQ(dialog->getParent(), scene) << "aniClose, then 0.1 s";
        advance(0.15);
        EXPECT_EQ(dialog->getParent(), nullptr);
        EXPECT_EQ(pressed, "close ") << "reported once";
        // Gives back the explicit reference taken after the dialog was shown; the Retained holder
        // drops its own at the end of the round.
        dialog->release();
    }
}

TEST_F(KZSnapshotLayerJsonTest, ButtonsAreHitOnTheirLabelsToo) {
    KZSnapshotLayerJson* dialog = showDialog();
    // Flash and show together need 0.45 s, so the dialog is fully shown when the button is tapped.
    advance(0.6);
    WJBase* button = dialog->getLayerJson()->getSubBase("button1");
    EXPECT_EQ(button->getEffectOpacity(), 128);
    // The 60 x 60 button at (1000, 100); its label's box starts 40 points to its left.
    const ve::Rect& hit = button->getCustomizeTouchRect();
    // The box joins the button's 0 to 60 with the label's -40 to 60 across. The label's height, 15
    // to 45, lies within the button's own.
    EXPECT_EQ(hit, ve::Rect(-40, 0, 100, 60));
    // The button's picture starts at 1000 - 30 = 970, so x = 965 misses it and only the widened
    // box, which starts at 930, takes the tap.
    tap(965, 120);
    EXPECT_EQ(pressed, "button1 ");
    dialog->setButtonLabelString("text1", "Album");
    EXPECT_EQ(dialog->getLayerJson()->getSubLabel("text1")->getString(), "Album");
}

TEST_F(KZSnapshotLayerJsonTest, WithoutTheAnimationsEachStepFollowsAtOnce) {
    LayoutShape shape;
    shape.withAnimations = false;
    ve::Retained<KZSnapshotLayerJson> dialog = showDialog(shape); // looked at after it removed itself
    ASSERT_NE(dialog, nullptr);
    dialog->retain();
    // No time has passed since the call, so a missing flash and a missing show are skipped at once
    // instead of leaving the dialog waiting for an end that never comes.
    EXPECT_TRUE(dialog->isShown());
    dialog->close(-1);
    EXPECT_EQ(pressed, "close ");
    // Only the 0.1 s pause before the removal is left when there is no closing animation.
    advance(0.15);
    EXPECT_EQ(dialog->getParent(), nullptr);
    dialog->release();
}

TEST_F(KZSnapshotLayerJsonTest, RefusesLayoutsAndPicturesItCannotShow) {
    LayoutShape noPic;
    noPic.withPic = false;
    LayoutShape noMain;
    noMain.withMainLayer = false;
    EXPECT_EQ(KZSnapshotLayerJson::create(layout(noPic, "nopic.json"), photo), nullptr);
    EXPECT_EQ(KZSnapshotLayerJson::create(layout(noMain, "nomain.json"), photo), nullptr);
    LayoutShape emptyPic;
    // A height of 0 would scale the photograph to nothing upwards, and no stretch of the main
    // layer could restore its proportions.
    emptyPic.picHeight = 0;
    EXPECT_EQ(KZSnapshotLayerJson::create(layout(emptyPic, "emptypic.json"), photo), nullptr);
    EXPECT_EQ(KZSnapshotLayerJson::create("missing.json", photo), nullptr);
    // The cast names the texture overload, since snapShow also accepts a file name.
    EXPECT_EQ(
        KZSnapshotLayerJson::snapShow(layout(LayoutShape()), static_cast<ve::Texture*>(nullptr), scene, 0),
        nullptr);
    EXPECT_EQ(KZSnapshotLayerJson::snapShow(layout(LayoutShape()), std::string("missing.png"), scene, 0),
              nullptr);
    ve::Node* shown =
        KZSnapshotLayerJson::snapShow(layout(LayoutShape()), std::string("photo.png"), scene, 0);
    EXPECT_NE(shown, nullptr);
    // The refused calls before this one left nothing behind in the scene; the one child is the
    // dialog just shown.
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_TRUE(logs.contains("no \"pic\" layer"));
}

} // namespace
