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
#include "engine/scene/NodeDrawing.h"
#include "engine/skeleton/RegionAttachment.h"
#include "engine/skeleton/Slot.h"
#include "model/ModelLayer.h"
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
        ve::visitNode(renderer(), model);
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

// One part of each family changed from one item to another: the part, the skeleton it is on,
// the scale that draws its pictures one to one, and the two pictures.
struct Change {
    const char* family;
    int sequence;
    bool onFrontHair;
    const char* slot;
    float scale;
    int from, to;
    std::string fromPicture, toPicture;
    int overlap; // pixels both pictures cover
};

// Normal's short dresses 1 and 2 show pictures 1 and 2; her hair 1 and 2 are picture sets 10
// and 5 of hairstyle 5.
const Change kChanges[] = {
    {"make-up", ModelStateEyeBrow, false, "eyeBrowL", 1.0f, 2, 6,
     "game/02_makeup/01_princessNormal/01_eyeBrow/eyeBrowL/eyeBrowL003.png",
     "game/02_makeup/01_princessNormal/01_eyeBrow/eyeBrowL/eyeBrowL007.png", 50},
    {"hair", ModelStateHair, true, "hair005_01", 0.75f, 0, 1,
     "game/02_makeup/01_princessNormal/06_hair/hair/05_hair010/hair010_01.png",
     "game/02_makeup/01_princessNormal/06_hair/hair/05_hair005/hair005_01.png", 5000},
    {"dress", ModelStateDressShort, false, "dressShort", 0.5f, 0, 1,
     "game/03_dressup/01_princessNormal/07_dressShort/dressShort/dressShort001.png",
     "game/03_dressup/01_princessNormal/07_dressShort/dressShort/dressShort002.png", 5000},
    {"accessory", ModelStateNecklace, false, "necklace", 1.0f, 3, 4,
     "game/03_dressup/01_princessNormal/04_necklace/necklace/necklace004.png",
     "game/03_dressup/01_princessNormal/04_necklace/necklace/necklace005.png", 0},
};

TEST_F(ModelLayerGLTest, EachFamilyShowsTheNewItemWhereTheOldOneWas) {
    for (const Change& c : kChanges) {
        SCOPED_TRACE(c.family);
        ModelLayer* model = princess(1, c.scale);
        ASSERT_TRUE(model);
        WJSkeletonAnimation* skeleton =
            c.onFrontHair ? model->getModelHairFront() : model->getModelSkeleton();
        ASSERT_TRUE(model->changeModelPart(c.sequence, c.from, false));
        centreOn(model, skeleton, c.slot);
        ve::Rect box = boxOf(skeleton, c.slot);
        Pixels before = draw(model);
        ASSERT_TRUE(model->changeModelPart(c.sequence, c.to, true));
        Pixels after = draw(model);
        expectShown(compare(model, before, after, skeleton, c.slot, box, c.fromPicture, c.toPicture),
                    c.overlap);
    }
}

// A long dress chosen over a short one, and a necklace chosen again, leave nothing to see.
TEST_F(ModelLayerGLTest, WhatComesOffLeavesNoPixels) {
    for (const Change& c : {kChanges[2], kChanges[3]}) {
        SCOPED_TRACE(c.family);
        ModelLayer* model = princess(1, c.scale);
        ASSERT_TRUE(model);
        WJSkeletonAnimation* body = model->getModelSkeleton();
        ASSERT_TRUE(model->changeModelPart(c.sequence, c.to, true));
        centreOn(model, body, c.slot);
        ve::Rect box = boxOf(body, c.slot);
        Pixels worn = draw(model);
        if (c.sequence == ModelStateDressShort)
            ASSERT_TRUE(model->changeModelDressLong(0, true)); // picture 7, another colour
        else
            ASSERT_FALSE(model->changeModelPart(c.sequence, c.to, true));
        expectGone(compare(model, worn, draw(model), body, c.slot, box, c.toPicture));
    }
}

} // namespace
