#include <memory>
#include <string>

#include "engine/io/Data.h"
#include "engine/renderer/DecodeQueue.h"
#include "engine/renderer/SegmentedPicture.h"
#include "support/SegmentedPng.h"
#include "support/TestSupport.h"

namespace {

using ve::DecodeQueue;
using ve::SegmentedPicture;

std::shared_ptr<SegmentedPicture> openPicture(const std::string& png) {
    ve::Data bytes;
    bytes.copy(reinterpret_cast<const uint8_t*>(png.data()), png.size());
    return SegmentedPicture::open(bytes, "/pics/segmented.png");
}

// Segments decode faster per pixel than a whole picture does, so among the loaders' jobs a
// whole picture of a segment's pixels goes first: a batch that ends on a segment ends sooner
// than one that ends on a whole picture. Costs still follow the segments' rows.
TEST(SegmentedPictureTest, ASegmentGoesAfterAWholePictureOfItsPixels) {
    const int width = 64, height = 50; // segments of 16, 16, 16 and 2 rows
    auto picture = openPicture(vt::segmentedPng(vt::busyPixels(width, height, 4), width, height, 4, 16));
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->count(), 4u);
    EXPECT_EQ(picture->cost(0), picture->cost(1));
    EXPECT_GT(picture->cost(2), picture->cost(3));
    EXPECT_GT(picture->cost(3), 0u);

    const uint64_t segmentPixels = uint64_t(width) * 16;
    for (uint64_t wholePixels : {segmentPixels, segmentPixels * 3 / 4}) {
        SCOPED_TRACE(wholePixels);
        DecodeQueue queue;
        queue.push({1, "/pics/segmented.png", picture, 1}, picture->cost(1));
        queue.push(2, wholePixels, "/pics/whole.png");
        EXPECT_EQ(queue.pop().requestId, 2u);
        EXPECT_EQ(queue.pop().segment, 1u);
    }
    // A whole picture of half a segment's pixels is the shorter job.
    DecodeQueue queue;
    queue.push(2, segmentPixels / 2, "/pics/small.png");
    queue.push({1, "/pics/segmented.png", picture, 1}, picture->cost(1));
    EXPECT_EQ(queue.pop().requestId, 1u);
}

} // namespace
