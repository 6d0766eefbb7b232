// Reference counting, the autorelease pool, the retaining containers and values.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/ProcessReset.h"
#include "engine/base/RefCounted.h"
#include "engine/base/RefList.h"
#include "engine/base/RefMap.h"
#include "engine/base/Retained.h"
#include "engine/base/Value.h"
#include "support/TestSupport.h"

namespace {

// Counted outside the objects, since a destroyed object can no longer be asked. The fixture sets
// it to zero before each test.
int g_destroyed = 0;

struct Counted : ve::RefCounted {
    ~Counted() override { ++g_destroyed; }
    static Counted* create() {
        // A new object starts with one reference, and autorelease hands that one to the pool. The
        // caller therefore owns nothing and must retain the object to keep it past the next drain.
        auto* c = new Counted();
        c->autorelease();
        return c;
    }
};

class ObjectsTest : public vt::EngineTest {
protected:
    ObjectsTest() { g_destroyed = 0; }
};

TEST_F(ObjectsTest, CreatedObjectLivesUntilThePoolDrains) {
    Counted* kept = Counted::create();
    Counted::create();
    kept->retain();
    EXPECT_EQ(kept->getReferenceCount(), 2u);
    // Draining gives back one reference per object: the unnamed one drops from 1 to 0 and dies,
    // the kept one from 2 to 1.
    ve::AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(g_destroyed, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(g_destroyed, 2);
}

// Follows the counts by hand; the pool accounts for one reference to each object throughout, and
// every Retained adds one more.
TEST_F(ObjectsTest, RetainedHoldsOneReferenceUntilGivenAnotherObject) {
    Counted* a = Counted::create();
    Counted* b = Counted::create();
    {
        ve::Retained<Counted> slot = a;
        EXPECT_EQ(a->getReferenceCount(), 2u);
        slot = a; // the same object again changes nothing
        EXPECT_EQ(a->getReferenceCount(), 2u);
        ve::Retained<Counted> copy = slot;
        EXPECT_EQ(a->getReferenceCount(), 3u);
        // Moving hands the reference over, so the count stays at 3 and the source is left null.
        ve::Retained<Counted> moved = std::move(copy);
        EXPECT_EQ(copy.get(), nullptr);
        EXPECT_EQ(a->getReferenceCount(), 3u);
        // The slot gives up `a`, leaving the pool and `moved`, and takes `b`, which now has the
        // pool and the slot.
        slot = b;
        EXPECT_EQ(a->getReferenceCount(), 2u);
        EXPECT_EQ(b->getReferenceCount(), 2u);
        moved = nullptr;
        EXPECT_EQ(a->getReferenceCount(), 1u);
        Counted* held = slot;
        EXPECT_EQ(held, b);
    }
    EXPECT_EQ(b->getReferenceCount(), 1u);
    ve::AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(g_destroyed, 2);
}

// A list holds a reference per entry, not per object: `b` is in it twice, so its count is 1 + 2 =
// 3, and copying the list adds two more.
TEST_F(ObjectsTest, ContainersHoldOneReferencePerEntry) {
    Counted* a = Counted::create();
    Counted* b = Counted::create();
    {
        ve::RefList<Counted> list;
        list.pushBack(a);
        list.pushBack(b);
        list.insert(0, b);
        EXPECT_EQ(b->getReferenceCount(), 3u);
        ve::RefList<Counted> copy = list;
        EXPECT_EQ(b->getReferenceCount(), 5u);
        // The second argument asks for every occurrence, so both entries of `b` go and `a` moves
        // to index 0.
        list.eraseObject(b, true);
        EXPECT_EQ(list.size(), 1u);
        EXPECT_EQ(list.getIndex(a), 0);
        EXPECT_EQ(list.at(7), nullptr);

        ve::RefMap<std::string, Counted> map;
        map.insert("a", a);
        map.insert("a", b); // replacing gives back the old reference
        EXPECT_EQ(map.at("a"), b);
        EXPECT_EQ(map.at("missing"), nullptr);
        EXPECT_EQ(a->getReferenceCount(), 3u); // pool, list, copy
    }
    EXPECT_EQ(a->getReferenceCount(), 1u);
    EXPECT_EQ(b->getReferenceCount(), 1u);
    ve::AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(g_destroyed, 2);
}

TEST_F(ObjectsTest, ResetDrainsThePool) {
    Counted::create();
    ve::resetProcessState();
    EXPECT_EQ(g_destroyed, 1);
    Counted::create(); // a fresh pool registers again
    ve::resetProcessState();
    EXPECT_EQ(g_destroyed, 2);
}

TEST_F(ObjectsTest, AResetOnceRunsOncePerArmingAndCanBeArmedAgain) {
    static int runs = 0;
    // Both variables are static and outlive one run of the test, so the counter is set back in
    // case the test is repeated in the same process.
    runs = 0;
    static ve::ProcessResetOnce reset([] { ++runs; });
    reset.arm();
    reset.arm(); // already waiting: not registered twice
    ve::resetProcessState();
    EXPECT_EQ(runs, 1);
    ve::resetProcessState();
    EXPECT_EQ(runs, 1);
    reset.arm();
    ve::resetProcessState();
    EXPECT_EQ(runs, 2);
}

// The destructor has to withdraw the armed reset; otherwise the later process reset would call
// into an object that no longer exists.
TEST_F(ObjectsTest, AResetOnceDestroyedBeforeItRanIsDropped) {
    int runs = 0;
    {
        ve::ProcessResetOnce member([&runs] { ++runs; });
        member.arm();
    }
    ve::resetProcessState(); // would run a reset of an object that is gone
    EXPECT_EQ(runs, 0);
}

// Teardown that calls into other singletons (scenes leaving the stage) runs while they are
// all still there, whatever the order they were made in.
TEST_F(ObjectsTest, TeardownsRunBeforeEveryReset) {
    std::vector<std::string> order;
    ve::onProcessResetFirst([&] { order.push_back("teardown"); });
    ve::onProcessReset([&] { order.push_back("made after"); });
    ve::resetProcessState();
    EXPECT_EQ(order, (std::vector<std::string>{"teardown", "made after"}));
    ve::resetProcessState(); // both are forgotten once run
    EXPECT_EQ(order.size(), 2u);
}

TEST_F(ObjectsTest, ValueConversions) {
    struct Case {
        ve::Value value;
        bool b;
        int i;
        double d;
        std::string s;
    };
    // Numbers cut towards zero as ints, so 0.1 is true yet gives 0. Text is read up to its first
    // non-numeric character, so "12.5px" gives 12.5. The texts "0", "false" and the empty one
    // count as false.
    const Case cases[] = {
        {ve::Value(), false, 0, 0.0, ""},
        {ve::Value(true), true, 1, 1.0, "true"},
        {ve::Value(-7), true, -7, -7.0, "-7"},
        {ve::Value(2.75f), true, 2, 2.75, "2.75"},
        {ve::Value(0.1), true, 0, 0.1, "0.1"},
        {ve::Value("12.5px"), true, 12, 12.5, "12.5px"},
        {ve::Value("0"), false, 0, 0.0, "0"},
        {ve::Value("false"), false, 0, 0.0, "false"},
        {ve::Value(""), false, 0, 0.0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s);
        EXPECT_EQ(c.value.asBool(), c.b);
        EXPECT_EQ(c.value.asInt(), c.i);
        EXPECT_DOUBLE_EQ(c.value.asDouble(), c.d);
        EXPECT_EQ(c.value.asString(), c.s);
    }
}

TEST_F(ObjectsTest, ValueTreesCopyDeeplyAndCompare) {
    ve::ValueDict dict{{"name", ve::Value("frame")}, {"list", ve::Value(ve::ValueList{ve::Value(1), ve::Value(2.0)})}};
    ve::Value tree(dict);
    ve::Value copy = tree;
    // Changes a nested entry of the copy only; a copy that shared its dictionary would change the
    // original's name too.
    copy.asValueDict()["name"] = ve::Value("other");
    EXPECT_EQ(tree.asValueDict().at("name").asString(), "frame");
    EXPECT_EQ(tree.asValueDict().at("list").asValueList().size(), 2u);
    EXPECT_EQ(tree.asValueDict().at("list").asValueList()[0], ve::Value(1.0)); // numbers compare by value
    EXPECT_NE(tree, copy);
    // Asking a number for its list gives an empty list, not a failure.
    EXPECT_TRUE(ve::Value(3).asValueList().empty());
    EXPECT_EQ(ve::Value(3).getType(), ve::Value::Type::Int);
    // Assigning a value from inside itself keeps the data intact.
    tree = tree.asValueDict().at("list");
    EXPECT_EQ(tree.getType(), ve::Value::Type::List);
    EXPECT_EQ(tree.asValueList()[1].asDouble(), 2.0);
}

} // namespace
