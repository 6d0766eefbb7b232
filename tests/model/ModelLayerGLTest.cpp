// The princess as the player sees her: drawn before and after a change of one part, every
// pixel that changed where the old item was seen now shows the new item's picture, for one
// part of each family (make-up, hair, dress, accessory).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/skeleton/RegionAttachment.h"
#include "engine/skeleton/Slot.h"
#include "model/ModelLayer.h"
#include "model/ModelText.h"
#include "support/GLTestSupport.h"
#include "wj/skeleton/WJSkeletonAnimation.h"

namespace {

using Pixels = std::vector<uint8_t>; // rows top first, as readRect gives them

class ModelLayerGLTest : public vt::GLTest {
protected:
    void SetUp() override {
        vt::GLTest::SetUp();
        if (IsSkipped()) return;
        ve::FileUtils::getInstance()->setSearchPaths({VELMORA_CONTENT_DIR});
    }

    // The princess built from her own skeletons, at a scale that draws one picture pixel per
    // surface pixel for the part looked at.
    ModelLayer* princess(int number, float scale) {
        ModelLayer* model = ModelLayer::create(nullptr, false, number);
        if (!model) return nullptr;
        model->getModelSkeleton()->setPosition(0, 0);
        model->getModelSkeleton()->setScale(scale);
        pose(model);
        return model;
    }

    void pose(ModelLayer* model) {
        for (WJSkeletonAnimation* s :
             {model->getModelSkeleton(), model->getModelHairFront(), model->getModelHairBack()})
            s->update(0);
    }

    // Moves the princess so the middle of the slot's box is drawn at the middle of the surface.
    void centreOn(ModelLayer* model, WJSkeletonAnimation* skeleton, const char* slot) {
        ve::Rect box = boxOf(skeleton, slot);
        ve::Vec2 middle = skeleton->convertToWorldSpace(ve::Vec2(box.getMidX(), box.getMidY()));
        WJSkeletonAnimation* body = model->getModelSkeleton();
        body->setPosition(body->getPosition() + ve::Vec2(kWidth / 2.0f, kHeight / 2.0f) - middle);
        pose(model);
    }

    // The box of the slot's region attachment in the skeleton's own space.
    static ve::Rect boxOf(WJSkeletonAnimation* skeleton, const char* slot) {
        ve::Slot* s = skeleton->findSlot(slot);
        auto* region = s ? dynamic_cast<ve::RegionAttachment*>(s->getAttachment()) : nullptr;
        if (!region) return ve::Rect();
        float v[8];
        region->worldVertices(*s, v);
        float minX = std::min({v[0], v[2], v[4], v[6]}), maxX = std::max({v[0], v[2], v[4], v[6]});
        float minY = std::min({v[1], v[3], v[5], v[7]}), maxY = std::max({v[1], v[3], v[5], v[7]});
        return ve::Rect(minX, minY, maxX - minX, maxY - minY);
    }

    Pixels draw(ModelLayer* model) {
        clearSurface();
        renderer()->visit(model);
        renderNow();
        return readRect(0, 0, kWidth, kHeight);
    }

    static ve::Color4B at(const Pixels& p, int x, int yFromTop) {
        const uint8_t* c = &p[(static_cast<size_t>(yFromTop) * kWidth + x) * 4];
        return ve::Color4B(c[0], c[1], c[2], c[3]);
    }

    // The picture's colour at (x, y) when it is opaque and about the same all around (so
    // filtering cannot change it much); false otherwise.
    static bool solidColour(ve::Image* picture, int x, int y, ve::Color4B& out) {
        const int r = 1;
        if (x < r || y < r || x >= picture->getWidth() - r || y >= picture->getHeight() - r) return false;
        const uint8_t* data = picture->getData();
        auto colour = [&](int i, int j) {
            const uint8_t* c = data + (static_cast<size_t>(j) * picture->getWidth() + i) * 4;
            return ve::Color4B(c[0], c[1], c[2], c[3]);
        };
        out = colour(x, y);
        if (out.a != 255) return false;
        for (int j = y - r; j <= y + r; ++j)
            for (int i = x - r; i <= x + r; ++i)
                if (!vt::colorNear(colour(i, j), out, 6)) return false;
        return true;
    }

    // Where anything is drawn over the slot: a drawing with the slot and everything drawn
    // before it made transparent (earlier slots of its skeleton, the skeletons drawn before it).
    Pixels coverOf(ModelLayer* model, WJSkeletonAnimation* skeleton, const char* slot) {
        WJSkeletonAnimation* body = model->getModelSkeleton();
        std::vector<WJSkeletonAnimation*> before = {model->getModelHairBack()};
        if (skeleton != body) before.push_back(body);
        for (WJSkeletonAnimation* s : before)
            for (ve::Slot* drawn : s->getSkeleton()->getDrawOrder()) s->setSlotOpacity(drawn->getName(), 0);
        for (ve::Slot* drawn : skeleton->getSkeleton()->getDrawOrder()) {
            skeleton->setSlotOpacity(drawn->getName(), 0);
            if (drawn->getName() == slot) break;
        }
        Pixels cover = draw(model);
        for (WJSkeletonAnimation* s : {model->getModelHairBack(), body, model->getModelHairFront()})
            for (ve::Slot* drawn : s->getSkeleton()->getDrawOrder()) s->setSlotOpacity(drawn->getName(), 255);
        return cover;
    }

    // Filtering moves colours a little; neighbouring items differ by far more.
    static constexpr int kTolerance = 8;

    struct Evidence {
        int seen = 0;     // solid pixels of the old picture, nothing drawn over them
        int oldShown = 0; // of those, shown by the first drawing
        int kept = 0;     // of those, still shown by the second drawing
        int checked = 0;  // solid pixels of the new picture, nothing drawn over them
        int shown = 0;    // of those, shown by the second drawing
        int distinct = 0; // pixels solid in both pictures, in colours that differ
    };

    // Looks at the slot's box in two drawings; without a new picture only the old one counts.
    Evidence compare(ModelLayer* model, const Pixels& before, const Pixels& after,
                     WJSkeletonAnimation* skeleton, const char* slot, const ve::Rect& box,
                     const std::string& oldPicture, const std::string& newPicture = "") {
        Evidence e;
        ve::Image* oldImage = ve::Image::createWithImageFile(oldPicture);
        ve::Image* newImage = newPicture.empty() ? nullptr : ve::Image::createWithImageFile(newPicture);
        EXPECT_TRUE(oldImage && (newImage || newPicture.empty())) << oldPicture << " " << newPicture;
        if (!oldImage) return e;
        Pixels cover = coverOf(model, skeleton, slot);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                ve::Vec2 world(x + 0.5f, y + 0.5f);
                ve::Vec2 local = skeleton->convertToNodeSpace(world);
                float u = (local.x - box.getMinX()) / box.size.width;
                float v = (box.getMaxY() - local.y) / box.size.height;
                if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
                int row = kHeight - 1 - y;
                if (at(cover, x, row).a != 0) continue;
                ve::Color4B was = at(before, x, row), now = at(after, x, row), oldColour, newColour;
                bool oldSolid = solidColour(oldImage, static_cast<int>(u * oldImage->getWidth()),
                                            static_cast<int>(v * oldImage->getHeight()), oldColour);
                bool newSolid =
                    newImage && solidColour(newImage, static_cast<int>(u * newImage->getWidth()),
                                            static_cast<int>(v * newImage->getHeight()), newColour);
                if (oldSolid) {
                    ++e.seen;
                    if (vt::colorNear(was, oldColour, kTolerance)) ++e.oldShown;
                    if (vt::colorNear(now, oldColour, kTolerance)) ++e.kept;
                }
                if (newSolid) {
                    ++e.checked;
                    if (vt::colorNear(now, newColour, kTolerance)) ++e.shown;
                    if (oldSolid && !vt::colorNear(oldColour, newColour, kTolerance)) ++e.distinct;
                }
            }
        }
        return e;
    }

    // The first drawing shows the old item and the second the new one, wherever nothing else
    // is drawn over them, and nothing of the old one is left (the items compared differ in
    // colour everywhere). `overlap`: the two pictures must share that many pixels.
    void expectShown(const Evidence& e, int overlap) {
        EXPECT_GE(e.seen, 50);
        EXPECT_EQ(e.oldShown, e.seen);
        EXPECT_GE(e.checked, 50);
        EXPECT_EQ(e.shown, e.checked);
        EXPECT_EQ(e.kept, 0);
        EXPECT_GE(e.distinct, overlap);
    }

    // The first drawing shows the item, the second none of it.
    void expectGone(const Evidence& e) {
        EXPECT_GE(e.seen, 50);
        EXPECT_EQ(e.oldShown, e.seen);
        EXPECT_EQ(e.kept, 0);
    }
};

const char* kFolder = "01_princessNormal";

TEST_F(ModelLayerGLTest, ANewDressShowsItsPixelsWhereTheOldOneWas) {
    ModelLayer* model = princess(1, 0.5f);
    ASSERT_TRUE(model);
    WJSkeletonAnimation* body = model->getModelSkeleton();
    ASSERT_TRUE(model->changeModelDressShort(0, false));
    centreOn(model, body, "dressShort");
    ve::Rect box = boxOf(body, "dressShort");
    Pixels before = draw(model);
    // Normal's short dresses 1 and 2 show pictures 1 and 2.
    ASSERT_TRUE(model->changeModelDressShort(1, true));
    Pixels after = draw(model);
    std::string base = modelText("game/03_dressup/%s/07_dressShort/dressShort/dressShort", kFolder);
    expectShown(compare(model, before, after, body, "dressShort", box, base + "001.png", base + "002.png"),
                5000);

    // A long dress chosen now takes the short one off: none of it is left to see.
    ASSERT_TRUE(model->changeModelDressLong(0, true)); // picture 7
    Pixels longDress = draw(model);
    expectGone(compare(model, after, longDress, body, "dressShort", box, base + "002.png"));
}

TEST_F(ModelLayerGLTest, NewEyebrowsShowTheirPixels) {
    ModelLayer* model = princess(1, 1.0f);
    ASSERT_TRUE(model);
    WJSkeletonAnimation* body = model->getModelSkeleton();
    ASSERT_TRUE(model->changeModelEyeBrow(2, false));
    centreOn(model, body, "eyeBrowL");
    ve::Rect box = boxOf(body, "eyeBrowL");
    Pixels before = draw(model);
    ASSERT_TRUE(model->changeModelEyeBrow(6, true));
    Pixels after = draw(model);
    std::string base = modelText("game/02_makeup/%s/01_eyeBrow/eyeBrowL/eyeBrowL", kFolder);
    expectShown(compare(model, before, after, body, "eyeBrowL", box, base + "003.png", base + "007.png"), 50);
}

// Hair pieces are painted into the hair atlas: the new picture set shows in the same skin.
TEST_F(ModelLayerGLTest, ANewHairColourShowsItsPixels) {
    ModelLayer* model = princess(1, 0.75f);
    ASSERT_TRUE(model);
    WJSkeletonAnimation* front = model->getModelHairFront();
    // Normal's hair 1 and 2: picture sets 10 and 5 of hairstyle 5.
    ASSERT_TRUE(model->changeModelHair(0, false));
    centreOn(model, front, "hair005_01");
    ve::Rect box = boxOf(front, "hair005_01");
    Pixels before = draw(model);
    ASSERT_TRUE(model->changeModelHair(1, true));
    Pixels after = draw(model);
    std::string base = modelText("game/02_makeup/%s/06_hair/hair/05_hair", kFolder);
    expectShown(compare(model, before, after, front, "hair005_01", box, base + "010/hair010_01.png",
                        base + "005/hair005_01.png"),
                5000);
}

TEST_F(ModelLayerGLTest, ANewNecklaceShowsItsPixelsAndComesOffAgain) {
    ModelLayer* model = princess(1, 1.0f);
    ASSERT_TRUE(model);
    WJSkeletonAnimation* body = model->getModelSkeleton();
    ASSERT_TRUE(model->changeModelNecklace(3, false));
    centreOn(model, body, "necklace");
    ve::Rect box = boxOf(body, "necklace");
    Pixels before = draw(model);
    ASSERT_TRUE(model->changeModelNecklace(4, true));
    Pixels after = draw(model);
    std::string base = modelText("game/03_dressup/%s/04_necklace/necklace/necklace", kFolder);
    expectShown(compare(model, before, after, body, "necklace", box, base + "004.png", base + "005.png"), 0);

    EXPECT_FALSE(model->changeModelNecklace(4, true)); // chosen again: off
    expectGone(compare(model, after, draw(model), body, "necklace", box, base + "005.png"));
}

} // namespace
