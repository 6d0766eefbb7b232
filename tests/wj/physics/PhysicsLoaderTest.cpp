// Shape files read into body definitions and put on Box2D bodies: materials, filters,
// shapes in metres, outside input that Box2D would assert on, and a body that falls onto
// a floor read from a file.
#include <gtest/gtest.h>

#include "engine/io/FileUtils.h"
#include "support/TestSupport.h"
#include "wj/physics/PhysicsLoader.h"

namespace {

// Loads shape definitions from property lists, inspects them and attaches them to bodies in a real
// Box2D world. The fixture points the resource root at the test data and takes the shared loader;
// a test then loads a file, looks a body up by name, and either reads its fixture definitions or
// has them created on a body. Small files with chosen metadata are written on the spot where the
// prepared one does not fit. Definitions stay in the loader from one load to the next until it is
// reset, and the tests on replacing and refusing files rely on that.
class PhysicsLoaderTest : public vt::EngineTest {
protected:
    void SetUp() override {
        ve::FileUtils::getInstance()->setResourceRoot(vt::fixturePath("wj/physics/"));
        loader = PhysicsLoader::getInstance();
    }
    // Both arguments are pasted in as raw XML, so they must be complete key and value pairs. An
    // empty string leaves an empty dictionary, which is still a well-formed file.
    std::string shapeFile(const std::string& metadata, const std::string& bodies = "") {
        return temp.write("shapes.plist",
                          "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>metadata</key><dict>" +
                              metadata + "</dict><key>bodies</key><dict>" + bodies +
                              "</dict></dict></plist>");
    }
    b2Body* addBody(b2BodyType type, float x, float y) {
        b2BodyDef def;
        def.type = type;
        def.position.Set(x, y);
        return world.CreateBody(&def);
    }

    PhysicsLoader* loader = nullptr;
    // The world owns the bodies made by addBody and frees them with itself, so the tests do not
    // destroy them.
    b2World world{b2Vec2(0.0f, -10.0f)};
};

// Box2D puts a new fixture at the head of the body's list, so walking it gives the newest first.
// Inserting at the front of the vector turns the order round again.
std::vector<b2Fixture*> fixturesOf(b2Body* body) {
    std::vector<b2Fixture*> fixtures;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) fixtures.insert(fixtures.begin(), f);
    return fixtures; // in the order they were made
}

TEST_F(PhysicsLoaderTest, TwoPolygonsOfOneFixtureShareItsMaterialAndFilter) {
    ASSERT_TRUE(loader->addShapesWithFile("shapes.plist"));
    EXPECT_FLOAT_EQ(loader->getPtmRatio(), 32.0f);
    EXPECT_EQ(loader->getAnchorPointForShape("floor"), ve::Vec2(0.5f, 0.25f));
    const PhysicsLoader::BodyDef* floor = loader->getBody("floor");
    // The fatal form of the check stops the test here, since the lines below dereference the
    // pointer and index the fixtures.
    ASSERT_NE(floor, nullptr);
    ASSERT_EQ(floor->fixtures.size(), 2u);
    // One fixture in the file with two polygons becomes two definitions, because a Box2D fixture
    // holds a single shape. Both must therefore carry the full material and filter.
    for (const auto& def : floor->fixtures) {
        EXPECT_FLOAT_EQ(def->fixture.friction, 0.6f);
        EXPECT_FLOAT_EQ(def->fixture.restitution, 0.1f);
        EXPECT_EQ(def->fixture.filter.categoryBits, 2) << "low 16 bits of 65538";
        EXPECT_EQ(def->fixture.filter.maskBits, 0xFFFF);
        EXPECT_EQ(def->fixture.filter.groupIndex, -1) << "0xFFFF as a signed 16-bit index";
        EXPECT_EQ(def->fixture.userData.pointer, 7u);
        EXPECT_FALSE(def->fixture.isSensor);
    }
    auto* box = static_cast<b2PolygonShape*>(floor->fixtures[0]->shape.get());
    // m_type belongs to the base class, while m_count exists only in a polygon, so the type is
    // settled before the count is read.
    ASSERT_EQ(box->m_type, b2Shape::e_polygon);
    EXPECT_EQ(box->m_count, 4);
    b2AABB bounds;
    box->ComputeAABB(&bounds, b2Transform(b2Vec2(0, 0), b2Rot(0)), 0);
    // The bounds include the polygon skin, b2_polygonRadius.
    EXPECT_NEAR(bounds.upperBound.x, 20.0f + b2_polygonRadius, 1e-4) << "640 points at 32 points per metre";
    // 32 points at 32 points per metre make the floor 1 m high.
    EXPECT_NEAR(bounds.upperBound.y, 1.0f + b2_polygonRadius, 1e-4);

    const PhysicsLoader::BodyDef* ball = loader->getBody("ball");
    ASSERT_NE(ball, nullptr);
    ASSERT_EQ(ball->fixtures.size(), 1u);
    EXPECT_EQ(ball->fixtures[0]->shape->m_type, b2Shape::e_circle);
    EXPECT_FLOAT_EQ(ball->fixtures[0]->shape->m_radius, 0.5f);
    EXPECT_EQ(ball->fixtures[0]->fixture.userData.pointer, 0u) << "an empty user value is 0";
}

TEST_F(PhysicsLoaderTest, PolygonsBox2DWouldRefuseAreSkippedWithALogLine) {
    ASSERT_TRUE(loader->addShapesWithFile("shapes.plist"));
    const PhysicsLoader::BodyDef* faulty = loader->getBody("faulty");
    ASSERT_NE(faulty, nullptr);
    // The faulty polygons and the circle are dropped one by one; they do not make the load fail or
    // take the valid triangle with them.
    ASSERT_EQ(faulty->fixtures.size(), 1u) << "only the triangle survives";
    EXPECT_EQ(static_cast<b2PolygonShape*>(faulty->fixtures[0]->shape.get())->m_count, 3);
    // Every reason has its own log text, so these lines also show that a shape was refused for the
    // expected fault and not for another.
    EXPECT_TRUE(logs.contains("fewer than 3 points"));
    EXPECT_TRUE(logs.contains("collinear points"));
    EXPECT_TRUE(logs.contains("not convex"));
    EXPECT_TRUE(logs.contains("more points than a polygon may have"));
    EXPECT_TRUE(logs.contains("no area")) << "a sliver Box2D would divide by";
    EXPECT_TRUE(logs.contains("circle skipped in faulty"));
    EXPECT_EQ(loader->getAnchorPointForShape("faulty"), ve::Vec2(0, 0))
        << "a short point string keeps (0, 0)";
}

TEST_F(PhysicsLoaderTest, FilesWithoutAPositiveRatioAreRefused) {
    // The body is valid and has no fixtures, which leaves the ratio as the one thing that can make
    // the load fail.
    const std::string body = "<key>b</key><dict><key>fixtures</key><array/></dict>";
    // Coordinates are divided by the ratio, so a missing or zero one is useless and a negative one
    // would mirror the shapes. NaN needs its own case: it compares false with everything, so a
    // test for ratio <= 0 alone would let it through.
    for (const char* metadata :
         {"", "<key>ptm_ratio</key><real>0</real>", "<key>ptm_ratio</key><real>-4</real>",
          "<key>ptm_ratio</key><string>nan</string>"}) {
        // Without the reset, a body left from an earlier load could be found below and hide what
        // this load did.
        loader->reset();
        EXPECT_FALSE(loader->addShapesWithFile(shapeFile(metadata, body))) << metadata;
        EXPECT_EQ(loader->getBody("b"), nullptr) << metadata;
    }
    EXPECT_FALSE(loader->addShapesWithFile("missing.plist"));
    // The same body with a positive ratio loads, which confirms that the refusals came from the
    // metadata.
    EXPECT_TRUE(loader->addShapesWithFile(shapeFile("<key>ptm_ratio</key><real>2</real>", body)));
    EXPECT_NE(loader->getBody("b"), nullptr);
}

TEST_F(PhysicsLoaderTest, ABodyReadAgainReplacesTheOldDefinition) {
    ASSERT_TRUE(loader->addShapesWithFile("shapes.plist"));
    std::string ball = "<key>ball</key><dict><key>anchorpoint</key><string>{0.1,0.9}</string>"
                       "<key>fixtures</key><array/></dict>";
    ASSERT_TRUE(loader->addShapesWithFile(shapeFile("<key>ptm_ratio</key><real>10</real>", ball)));
    EXPECT_EQ(loader->getAnchorPointForShape("ball"), ve::Vec2(0.1f, 0.9f));
    // The prepared ball has one fixture and the new one none, so an empty list means the old
    // definition was replaced and not merged.
    EXPECT_TRUE(loader->getBody("ball")->fixtures.empty());
    EXPECT_NE(loader->getBody("floor"), nullptr) << "other bodies stay";
    // The loader keeps a single ratio, that of the last file loaded, even though bodies from the
    // earlier file are still there.
    EXPECT_FLOAT_EQ(loader->getPtmRatio(), 10.0f);
    loader->reset();
    EXPECT_TRUE(loader->getBodyNames().empty());
}

TEST_F(PhysicsLoaderTest, NewFiltersStayWithTheDefinitions) {
    ASSERT_TRUE(loader->addShapesWithFile("shapes.plist"));
    b2Body* first = addBody(b2_staticBody, 0, 0);
    // The numbers are category, mask and group, in that order. They are written into the stored
    // definition as well as onto this body; friction and the rest of the material are left alone.
    loader->addFixturesToBody(first, "floor", 4, 8, 3);
    ASSERT_EQ(fixturesOf(first).size(), 2u);
    for (b2Fixture* f : fixturesOf(first)) {
        EXPECT_EQ(f->GetFilterData().categoryBits, 4);
        EXPECT_EQ(f->GetFilterData().maskBits, 8);
        EXPECT_EQ(f->GetFilterData().groupIndex, 3);
        EXPECT_FLOAT_EQ(f->GetFriction(), 0.6f);
    }
    // No filter is passed for the second body, yet it gets category 4. A caller that changes the
    // filter for one body changes it for later bodies of that name too.
    b2Body* second = addBody(b2_staticBody, 0, 0);
    loader->addFixturesToBodyWithFilter(second, "floor");
    for (b2Fixture* f : fixturesOf(second)) EXPECT_EQ(f->GetFilterData().categoryBits, 4) << "the new filter";
}

TEST_F(PhysicsLoaderTest, UnknownNamesAddNothing) {
    ASSERT_TRUE(loader->addShapesWithFile("shapes.plist"));
    b2Body* body = addBody(b2_dynamicBody, 0, 0);
    loader->addFixturesToBody(body, "nobody", 1, 1, 0);
    loader->addFixturesToBodyWithFilter(body, "nobody");
    EXPECT_EQ(body->GetFixtureList(), nullptr);
    EXPECT_EQ(loader->getAnchorPointForShape("nobody"), ve::Vec2(0, 0));
    // The two add calls and the anchor query log one line each, which makes three.
    EXPECT_EQ(logs.count("no body named nobody"), 3u);
}

TEST_F(PhysicsLoaderTest, ABallFallsOntoTheFloorReadFromTheFile) {
    ASSERT_TRUE(loader->addShapesWithFile("shapes.plist"));
    b2Body* floor = addBody(b2_staticBody, 0, 0);
    loader->addFixturesToBodyWithFilter(floor, "floor");
    b2Body* ball = addBody(b2_dynamicBody, 5.0f, 6.0f);
    loader->addFixturesToBodyWithFilter(ball, "ball");
    EXPECT_GT(ball->GetMass(), 0.0f);
    // 240 steps of 1/60 s are 4 s. Falling 4.5 m at 10 m/s² takes about 0.95 s, which leaves some
    // 3 s for the bounces to die out.
    for (int i = 0; i < 240; ++i) world.Step(1.0f / 60.0f, 8, 3);
    // The floor's top is 1 m high and the ball's radius 0.5 m: it rests at about 1.5 m.
    EXPECT_NEAR(ball->GetPosition().y, 1.5f, 0.05f);
    EXPECT_NEAR(ball->GetPosition().x, 5.0f, 0.05f);
    EXPECT_LT(std::fabs(ball->GetLinearVelocity().y), 0.1f) << "at rest";
}

} // namespace
