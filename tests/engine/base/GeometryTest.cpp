// Rectangles, 2D and 4x4 transforms, colours and blend factors.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/Affine.h"
#include "engine/base/BlendFunc.h"
#include "engine/base/Color.h"
#include "engine/base/Mat4.h"
#include "engine/base/Rect.h"

namespace {

using ve::Rect;
using ve::Vec2;

// The rectangle runs from (10, 20) to (10 + 30, 20 + 40) = (40, 60). Both corners count as inside,
// and points a hundredth beyond an edge do not.
TEST(GeometryTest, RectContainsWithEdgesIncluded) {
    const Rect r(10, 20, 30, 40);
    struct Case {
        Vec2 p;
        bool inside;
    };
    const Case cases[] = {{{10, 20}, true}, {{40, 60}, true}, {{25, 40}, true},   {{9.99f, 30}, false},
                          {{40.01f, 30}, false}, {{20, 60.01f}, false}, {{20, 19.99f}, false}};
    for (const Case& c : cases) EXPECT_EQ(r.containsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
    EXPECT_EQ(r.getMinX(), 10);
    EXPECT_EQ(r.getMidX(), 25);
    EXPECT_EQ(r.getMaxX(), 40);
    EXPECT_EQ(r.getMinY(), 20);
    EXPECT_EQ(r.getMidY(), 40);
    EXPECT_EQ(r.getMaxY(), 60);
}

// Each pair is tested in both directions, since intersecting must not depend on which rectangle is
// asked. Sharing an edge at x = 10 counts as intersecting; starting at x = 11 does not. The union
// covers the gap between separate rectangles as well.
TEST(GeometryTest, RectIntersectAndUnion) {
    const Rect a(0, 0, 10, 10);
    struct Case {
        Rect b;
        bool intersects;
        Rect unionRect;
    };
    const Case cases[] = {
        {Rect(5, 5, 10, 10), true, Rect(0, 0, 15, 15)},
        {Rect(10, 0, 5, 5), true, Rect(0, 0, 15, 10)}, // touching edges
        {Rect(11, 0, 5, 5), false, Rect(0, 0, 16, 10)},
        {Rect(-5, -5, 2, 2), false, Rect(-5, -5, 15, 15)},
        {Rect(2, 2, 2, 2), true, Rect(0, 0, 10, 10)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(a.intersectsRect(c.b), c.intersects);
        EXPECT_EQ(c.b.intersectsRect(a), c.intersects);
        EXPECT_EQ(a.unionWithRect(c.b), c.unionRect);
    }
    // The overlap runs from (5, 5) to (10, 10), which gives a size of 5 by 5.
    EXPECT_EQ(a.intersection(Rect(5, 5, 10, 10)), Rect(5, 5, 5, 5));
}

TEST(GeometryTest, TransformsComposeAndInvert) {
    // With then(), steps apply in reading order: scale, rotate, move. The expected point below is
    // computed by hand in the same order.
    const ve::Affine t = ve::Affine::scale(2, 3).then(ve::Affine::rotation(0.5f)).then(ve::Affine::translation(7, -4));
    const Vec2 points[] = {{0, 0}, {1, 0}, {-3.5f, 12}};
    for (const Vec2& p : points) {
        Vec2 expected = Vec2(p.x * 2, p.y * 3).rotateByAngle(Vec2::ZERO, 0.5f) + Vec2(7, -4);
        EXPECT_TRUE(t.applyToPoint(p).fuzzyEquals(expected, 1e-4f));
        EXPECT_TRUE(t.inverse().applyToPoint(t.applyToPoint(p)).fuzzyEquals(p, 1e-4f));
        // The 4x4 form does the same, and its inverse undoes it.
        ve::Mat4 m = t.toMat4();
        EXPECT_TRUE(m.transformPoint(p).fuzzyEquals(expected, 1e-4f));
        EXPECT_TRUE(m.inverse().transformPoint(m.transformPoint(p)).fuzzyEquals(p, 1e-4f));
    }
    // A matrix product applies its rightmost factor first, so the same transform is written here
    // in reverse order.
    ve::Mat4 product = ve::Mat4::translation(7, -4) * ve::Mat4::rotationZ(0.5f) * ve::Mat4::scale(2, 3);
    EXPECT_TRUE(product.fuzzyEquals(t.toMat4(), 1e-5f));
    EXPECT_TRUE((product * product.inverse()).fuzzyEquals(ve::Mat4::IDENTITY, 1e-5f));
    // A zero scale flattens x and cannot be undone. tryInverse reports that by returning false,
    // and the output is then the identity.
    ve::Mat4 singular = ve::Mat4::scale(0, 1);
    ve::Mat4 out;
    EXPECT_FALSE(singular.tryInverse(out));
    EXPECT_TRUE(out.isIdentity());
    EXPECT_EQ(ve::Affine::IDENTITY.applyToRect(Rect(1, 2, 3, 4)), Rect(1, 2, 3, 4));
    // A quarter turn swaps the sides of the 2 by 1 rectangle, so the width of the enclosing
    // rectangle becomes 1, within float rounding.
    EXPECT_NEAR(ve::Affine::rotation(static_cast<float>(M_PI / 2)).applyToRect(Rect(0, 0, 2, 1)).size.width, 1.0f, 1e-6f);
}

TEST(GeometryTest, ColoursAndBlendFactors) {
    // Fractions are rounded, not cut off: 0.5 * 255 = 127.5 becomes 128, and 0.2 * 255 gives 51.
    EXPECT_EQ(ve::Color4B(ve::Color4F(1, 0.5f, 0, 0.2f)), ve::Color4B(255, 128, 0, 51));
    EXPECT_EQ(ve::Color3B(ve::Color4B(1, 2, 3, 4)), ve::Color3B(1, 2, 3));
    EXPECT_FLOAT_EQ(ve::Color4F(ve::Color4B::WHITE).a, 1.0f);
    // Values outside 0 to 1 are clamped before the conversion, so they cannot wrap around in a
    // byte.
    EXPECT_EQ(ve::colorByte(-1), 0);
    EXPECT_EQ(ve::colorByte(2), 255);
    EXPECT_EQ(ve::BlendFunc::ALPHA_PREMULTIPLIED.src, 1u);
    EXPECT_EQ(ve::BlendFunc::ALPHA_PREMULTIPLIED.dst, 771u);
    EXPECT_EQ(ve::BlendFunc::ALPHA_NON_PREMULTIPLIED, (ve::BlendFunc{770, 771}));
    EXPECT_EQ(ve::BlendFunc::ADDITIVE, (ve::BlendFunc{770, 1}));
    EXPECT_EQ(ve::BlendFunc::DISABLE, (ve::BlendFunc{1, 0}));
}

} // namespace
