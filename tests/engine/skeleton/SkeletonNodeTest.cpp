// SkeletonNode without a GPU: creation from files, the frame update (time scale too), the
// order in which notices reach entry listeners, hooks and the node's single listener slots,
// and the bounding box in the parent.
#include <gtest/gtest.h>

#include <vector>

#include "engine/io/Image.h"
#include "engine/skeleton/SkeletonNode.h"
#include "support/TestSupport.h"

namespace {

// Records the hooks' order; the base hook then fills the node's listener slots.
class RecordingNode : public ve::SkeletonNode {
public:
    // The log is set before initWithData, so it is in place before the node can receive a notice;
    // the hooks write through it without a null check. The data is passed in from outside and has
    // to outlive the node's use of it.
    static RecordingNode* create(const ve::SkeletonData* data, std::vector<std::string>* log) {
        auto* node = new RecordingNode();
        node->m_log = log;
        node->initWithData(data);
        node->autorelease();
        return node;
    }

protected:
    void onTrackEntryEvent(const ve::PlaybackNotice& notice) override {
        // Logged before calling the base, so this entry comes ahead of anything the base does with
        // the notice.
        if (notice.kind == ve::PlaybackNoticeKind::Complete) m_log->push_back("entry hook");
        SkeletonNode::onTrackEntryEvent(notice);
    }
    void onAnimationStateEvent(const ve::PlaybackNotice& notice) override {
        // The base runs first here, so the handlers in the node's slots have logged by the time
        // this hook adds its own line. Swapping the two would reverse the order the test expects.
        SkeletonNode::onAnimationStateEvent(notice);
        if (notice.kind == ve::PlaybackNoticeKind::Complete) m_log->push_back("state hook after slots");
    }

private:
    // Borrowed from the test, which owns the vector and reads it after the updates.
    std::vector<std::string>* m_log = nullptr;
};

class SkeletonNodeTest : public vt::EngineTest {
protected:
    // The fixture texts are copied to the temporary folder so that a picture can be written beside
    // the atlas. It is plain opaque white, since these tests look at no pixels.
    void SetUp() override {
        // The fixture skeleton with a real picture for its page.
        temp.write("hero.json", vt::readFile(vt::fixturePath("skeleton/hero.json")));
        temp.write("hero.atlas", vt::readFile(vt::fixturePath("skeleton/hero.atlas")));
        std::vector<uint8_t> pixels(64 * 64 * 4, 255);
        ve::Image image;
        image.initWithRawData(pixels.data(), 64, 64);
        ASSERT_TRUE(image.saveToFile(temp.file("hero.png")));
    }
    ve::SkeletonNode* hero() {
        return ve::SkeletonNode::createWithFile(temp.file("hero.json"), temp.file("hero.atlas"));
    }
};

TEST_F(SkeletonNodeTest, CreationFromFiles) {
    ve::SkeletonNode* node = hero();
    ASSERT_TRUE(node);
    EXPECT_TRUE(node->ownsSkeletonData());
    EXPECT_TRUE(node->findBone("arm"));
    EXPECT_TRUE(node->findSlot("face")->getAttachment()->getTexture());

    // Failed creation returns null, and the reason goes to the log, so the log is where the cause
    // is checked.
    EXPECT_FALSE(ve::SkeletonNode::createWithFile(temp.file("hero.json"), temp.file("none.atlas")));
    EXPECT_TRUE(logs.contains("none.atlas"));
    temp.write("bad.json", "{\"bones\": []}");
    EXPECT_FALSE(ve::SkeletonNode::createWithFile(temp.file("bad.json"), temp.file("hero.atlas")));
    EXPECT_TRUE(logs.contains("bones: missing"));
    EXPECT_FALSE(ve::SkeletonNode::createWithData(nullptr));

    // A node on data it only references.
    ve::SkeletonNode* second =
        ve::SkeletonNode::createWithData(const_cast<ve::SkeletonData*>(node->getSkeletonData()));
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->ownsSkeletonData());
    EXPECT_EQ(second->getSkeletonData(), node->getSkeletonData());
}

// Traces the track time through three scales: 0.5, then 0.5 + 0.125 × 2 = 0.75, then 0.75 - 0.25 =
// 0.5. A negative scale runs the animation backwards, so the bone returns to x = 5 as well.
TEST_F(SkeletonNodeTest, UpdateAdvancesPosesAndUsesTheTimeScale) {
    ve::SkeletonNode* node = hero();
    ASSERT_TRUE(node);
    ASSERT_TRUE(node->play(0, "walk", false));
    // An unknown name returns null and leaves the track as it was; the updates below still advance
    // "walk".
    EXPECT_FALSE(node->play(0, "fly", false));
    node->update(0.5f);
    EXPECT_FLOAT_EQ(node->findBone("body")->worldX, 5); // world transforms are current
    node->setTimeScale(2);
    node->update(0.125f);
    EXPECT_FLOAT_EQ(node->getPlayback(0)->getTrackTime(), 0.75f);
    node->setTimeScale(-1);
    node->update(0.25f);
    EXPECT_FLOAT_EQ(node->getPlayback(0)->getTrackTime(), 0.5f);
    EXPECT_FLOAT_EQ(node->findBone("body")->worldX, 5);
    node->stopAllTracks();
    EXPECT_EQ(node->getPlayback(0), nullptr);
}

TEST_F(SkeletonNodeTest, NoticesReachEntryListenerHooksAndSlotsInOrder) {
    ve::SkeletonNode* source = hero();
    ASSERT_TRUE(source);
    std::vector<std::string> log;
    RecordingNode* node = RecordingNode::create(source->getSkeletonData(), &log);
    node->setCompletionHandler([&log](int, int) { log.push_back("replaced listener"); });
    // Each handler slot holds one function, so this replaces the one set just above. Were the
    // first still called, its line would show up in the log comparison.
    node->setCompletionHandler([&log](int track, int loops) {
        log.push_back("complete track " + std::to_string(track) + " loop " + std::to_string(loops));
    });
    std::vector<int> eventInts;
    node->setEventHandler([&eventInts](int track, const ve::SkeletonEvent& event) {
        EXPECT_EQ(track, 1);
        eventInts.push_back(event.intValue);
    });
    int starts = 0;
    // Set before play, because the start notice is sent during that call: the count is already 1
    // before the first update.
    node->setStartHandler([&starts](int) { ++starts; });
    ve::Playback* entry = node->play(1, "walk", true);
    entry->setListener([&log](const ve::PlaybackNotice& notice) {
        if (notice.kind == ve::PlaybackNoticeKind::Complete) log.push_back("entry listener");
    });
    EXPECT_EQ(starts, 1);
    // Going 0.1 past the end of the loop gives exactly one completion, which then travels from the
    // entry's own listener to the entry hook, the node's handler and the end of the state hook.
    node->update(1.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"entry listener", "entry hook", "complete track 1 loop 1",
                                             "state hook after slots"}));
    EXPECT_EQ(eventInts, (std::vector<int>{3, 3}));
    node->setEventHandler(nullptr); // an empty function clears the slot
    // Another second of the looping animation would bring more events, so an unchanged count shows
    // that the slot is empty.
    node->update(1.0f);
    EXPECT_EQ(eventInts.size(), 2u);
}

TEST_F(SkeletonNodeTest, BoundingBoxInTheParent) {
    ve::SkeletonNode* node = hero();
    ASSERT_TRUE(node);
    // A step of zero brings the world transforms up to date without moving time, which the bounds
    // rely on.
    node->update(0);
    ve::Rect local = node->getSkeletonBounds(); // (-16, -6) to (20, 30), see the fixture
    EXPECT_FLOAT_EQ(local.origin.x, -16);
    EXPECT_FLOAT_EQ(local.size.height, 36);
    node->setPosition(ve::Vec2(100, 50));
    node->setScale(2);
    ve::Rect box = node->getBoundingBox();
    // The local corner is scaled and then moved: -16 × 2 + 100 = 68 and -6 × 2 + 50 = 38. Both
    // sides are 36 × 2 = 72 long.
    EXPECT_FLOAT_EQ(box.origin.x, 100 - 32);
    EXPECT_FLOAT_EQ(box.origin.y, 50 - 12);
    EXPECT_FLOAT_EQ(box.size.width, 72);
    EXPECT_FLOAT_EQ(box.size.height, 72);
    // Mirroring turns the x range -16 to 20 into -20 to 16. The box must be put back in order, so
    // its left edge is 100 - 20 = 80 and its width stays positive at 36.
    node->setScaleX(-1);
    box = node->getBoundingBox();
    EXPECT_FLOAT_EQ(box.origin.x, 100 - 20);
    EXPECT_FLOAT_EQ(box.size.width, 36);
}

} // namespace
