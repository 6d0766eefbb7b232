#include <vector>

#include "engine/renderer/DecodeQueue.h"
#include "support/TestSupport.h"

namespace {

using ve::DecodeQueue;

std::vector<uint64_t> drain(DecodeQueue& queue) {
    std::vector<uint64_t> order;
    while (!queue.empty()) order.push_back(queue.pop().requestId);
    return order;
}

TEST(DecodeQueueTest, HandsOutTheCostliestFirstAndEqualCostsInRequestOrder) {
    DecodeQueue queue;
    // id, cost: a burst as a layout asks for it, small and large pictures mixed.
    const std::pair<uint64_t, uint64_t> burst[] = {{1, 100}, {2, 5000}, {3, 100},
                                                   {4, 0},   {5, 5000}, {6, 700}};
    for (const auto& [id, cost] : burst) queue.push(id, cost, "/pics/" + std::to_string(id) + ".png");
    EXPECT_EQ(queue.size(), 6u);
    EXPECT_EQ(drain(queue), (std::vector<uint64_t>{2, 5, 6, 1, 3, 4}));

    // Requests that come while others wait take their place by cost too.
    queue.push(7, 10, "/pics/7.png");
    queue.push(8, 300, "/pics/8.png");
    const DecodeQueue::Job next = queue.pop();
    EXPECT_EQ(next.requestId, 8u);
    EXPECT_EQ(next.file, "/pics/8.png") << "a job keeps its file";
    queue.push(9, 20, "/pics/9.png");
    queue.push(10, 10, "/pics/10.png");
    EXPECT_EQ(drain(queue), (std::vector<uint64_t>{9, 7, 10}));
}

// A picture decoded in segments comes back as one job per segment, each by its own cost among
// the whole pictures, keeping its picture and segment.
TEST(DecodeQueueTest, SegmentJobsTakeTheirPlaceByTheirOwnCost) {
    DecodeQueue queue;
    queue.push(1, 400, "/pics/1.png");
    queue.push(2, 50, "/pics/2.png");
    for (size_t segment = 1; segment < 4; ++segment)
        queue.push({3, "/pics/3.png", nullptr, segment}, segment == 3 ? 20 : 100);
    EXPECT_EQ(queue.pop().requestId, 1u);
    const DecodeQueue::Job first = queue.pop();
    EXPECT_EQ(first.requestId, 3u);
    EXPECT_EQ(first.segment, 1u);
    EXPECT_EQ(first.file, "/pics/3.png");
    EXPECT_EQ(queue.pop().segment, 2u);
    EXPECT_EQ(queue.pop().requestId, 2u);
    EXPECT_EQ(queue.pop().segment, 3u);
    EXPECT_TRUE(queue.empty());
}

} // namespace
