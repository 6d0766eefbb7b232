// The size a resized window is brought back to: the design's shape, keeping the side the
// player changed most.
#include <gtest/gtest.h>

#include "engine/platform/WindowView.h"

namespace {

struct AspectCase {
    const char* what;
    ve::Size previous, requested, expected;
};

TEST(WindowAspect, AResizedWindowKeepsTheShapeOfTheDesign) {
    const ve::Size design(1363, 768);
    const AspectCase cases[] = {
        {"wider: the width stays", {1363, 768}, {1600, 780}, {1600, 902}},
        {"taller: the height stays", {1363, 768}, {1370, 900}, {1597, 900}},
        {"smaller both ways, more in width", {1363, 768}, {682, 700}, {682, 384}},
        {"already in shape", {1363, 768}, {682, 384}, {682, 384}},
        {"a sliver stays at least a pixel high", {1363, 768}, {1, 700}, {1, 1}},
    };
    for (const AspectCase& c : cases) {
        const ve::Size fitted = ve::WindowView::fitToAspect(c.previous, c.requested, design);
        EXPECT_EQ(fitted.width, c.expected.width) << c.what;
        EXPECT_EQ(fitted.height, c.expected.height) << c.what;
    }
    // Without a shape to keep, any size goes.
    EXPECT_EQ(ve::WindowView::fitToAspect({10, 10}, {300, 20}, {0, 0}), ve::Size(300, 20));
}

} // namespace
