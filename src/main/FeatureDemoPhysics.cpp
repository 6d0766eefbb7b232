// The physics shapes: a ground with ramps, balls and crates read from a shape file, a
// Box2D world stepped every frame and drawn by the debug draw, with glowing particles
// trailing the balls, every body named with its speed and a line of counts (the debug
// draw's texts). A tap drops a ball or a crate there.
#include <box2d/box2d.h>

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "main/FeatureDemos.h"
#include "wj/physics/GLESDebugDraw.h"
#include "wj/physics/PhysicsLoader.h"

namespace vm {

namespace {

// Points per metre of the shape file.
const float kRatio = 32.0f;

// Coordinates are in points, and ptm_ratio has to agree with kRatio or bodies would be placed and
// drawn at different scales. At 32 points per metre the crate's 60 point side is 1.875 m and the
// ball's radius of 22 is about 0.69 m. The ground is made of four separate polygons because Box2D
// accepts only convex ones: a floor, a ramp at each end and a tilted plank. The mask 65535 lets
// the three categories collide with one another. The XML declaration must open the text, hence no
// line break after the opening bracket.
const char* kShapes = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>metadata</key><dict><key>format</key><integer>1</integer><key>ptm_ratio</key><real>32</real></dict>
<key>bodies</key><dict>
 <key>ground</key><dict><key>anchorpoint</key><string>{0,0}</string><key>fixtures</key><array><dict>
  <key>friction</key><real>0.6</real><key>density</key><real>0</real><key>restitution</key><real>0.2</real>
  <key>filter_categoryBits</key><integer>1</integer><key>filter_maskBits</key><integer>65535</integer>
  <key>fixture_type</key><string>POLYGON</string><key>polygons</key><array>
   <array><string>{40,40}</string><string>{1320,40}</string><string>{1320,80}</string><string>{40,80}</string></array>
   <array><string>{40,80}</string><string>{520,80}</string><string>{40,330}</string></array>
   <array><string>{900,80}</string><string>{1320,80}</string><string>{1320,280}</string></array>
   <array><string>{600,300}</string><string>{820,260}</string><string>{820,280}</string><string>{600,320}</string></array>
  </array></dict></array></dict>
 <key>ball</key><dict><key>anchorpoint</key><string>{0.5,0.5}</string><key>fixtures</key><array><dict>
  <key>friction</key><real>0.3</real><key>density</key><real>1</real><key>restitution</key><real>0.5</real>
  <key>filter_categoryBits</key><integer>2</integer><key>filter_maskBits</key><integer>65535</integer>
  <key>fixture_type</key><string>CIRCLE</string>
  <key>circle</key><dict><key>radius</key><real>22</real><key>position</key><string>{0,0}</string></dict>
 </dict></array></dict>
 <key>crate</key><dict><key>anchorpoint</key><string>{0.5,0.5}</string><key>fixtures</key><array><dict>
  <key>friction</key><real>0.5</real><key>density</key><real>2</real><key>restitution</key><real>0.1</real>
  <key>filter_categoryBits</key><integer>4</integer><key>filter_maskBits</key><integer>65535</integer>
  <key>fixture_type</key><string>POLYGON</string><key>polygons</key><array>
   <array><string>{-30,-30}</string><string>{30,-30}</string><string>{30,30}</string><string>{-30,30}</string></array>
  </array></dict></array></dict>
</dict></dict></plist>
)";

// A node that steps the world with the frames and queues its debug drawing.
class PhysicsDemoNode : public ve::Node {
public:
    static PhysicsDemoNode* create() {
        auto* node = new PhysicsDemoNode();
        return ve::created(node, node->init());
    }
    bool init() override {
        if (!ve::Node::init()) return false;
        // Picks what the debug draw shows: shapes, joints and centres of mass.
        m_draw.SetFlags(b2Draw::e_shapeBit | b2Draw::e_jointBit | b2Draw::e_centerOfMassBit);
        b2BodyDef ground;
        // A default body definition is static and sits at the origin, so the ground stays put and
        // its file coordinates serve directly as world positions. The shapes must already be
        // loaded when this runs.
        PhysicsLoader::getInstance()->addFixturesToBodyWithFilter(m_world.CreateBody(&ground), "ground");
        scheduleUpdate();
        return true;
    }
    // Takes a point in design coordinates and turns it into metres: (200, 600) becomes (6.25,
    // 18.75). The name picks the fixtures from the shape file. Call it between steps, since Box2D
    // does not allow bodies to be created while the world is stepping.
    void drop(const std::string& name, const ve::Vec2& at) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(at.x / kRatio, at.y / kRatio);
        // Crates start with a slow spin, in radians per second, so they do not land flat.
        def.angularVelocity = name == "crate" ? 1.5f : 0.0f;
        b2Body* body = m_world.CreateBody(&def);
        PhysicsLoader::getInstance()->addFixturesToBodyWithFilter(body, name);
        // The world owns the body. The bare pointers kept here stay valid because nothing in this
        // class destroys a body before the world goes.
        m_dropped.emplace_back(body, name);
        if (name == "ball") m_balls.push_back(body);
    }
    void update(float) override {
        // A fixed step keeps the demo the same on every run.
        m_world.Step(1.0f / 60.0f, 8, 3);
        // Every fourth frame each ball leaves one particle where it is.
        if (++m_frames % 4 == 0)
            for (b2Body* ball : m_balls) {
                m_trail.push_back(ball->GetPosition());
                m_trailColours.push_back(b2Color(1.0f, 0.45f, 0.1f));
            }
        // Drops the oldest first, from both queues together, so that a particle and its colour
        // keep the same index. Two balls at 60 frames a second add 30 particles a second, so the
        // trail covers about four seconds; more balls shorten it.
        while (m_trail.size() > 120) {
            m_trail.pop_front();
            m_trailColours.pop_front();
        }
        m_draw.setParticles(std::vector<b2Vec2>(m_trail.begin(), m_trail.end()), 0.04f,
                            std::vector<b2Color>(m_trailColours.begin(), m_trailColours.end()));
    }
    void draw(ve::Renderer* renderer, const ve::Mat4& transform, uint32_t) override {
        m_draw.DrawString(48, 680, "bodies %d, contacts %d, step %d", m_world.GetBodyCount(),
                          m_world.GetContactCount(), m_frames);
        for (const auto& [body, name] : m_dropped) {
            // Beside the body, clear of its outline.
            b2Vec2 place = body->GetPosition() + b2Vec2(1.0f, 0.6f);
            m_draw.DrawString(place, "%s %.1f m/s", name.c_str(), double(body->GetLinearVelocity().Length()));
        }
        // Comes after the texts, so they are already with the debug draw when it draws the world.
        m_draw.draw(&m_world, getGlobalZOrder(), renderer, transform);
    }

private:
    PhysicsDemoNode() : m_draw(kRatio) {}
    // Gravity is in metres per second squared, and y points up.
    b2World m_world{b2Vec2(0.0f, -10.0f)};
    GLESDebugDraw m_draw;
    // A subset of the bodies in m_dropped, kept so that the trail need not compare names.
    std::vector<b2Body*> m_balls;
    std::vector<std::pair<b2Body*, std::string>> m_dropped;
    int m_frames = 0;
    // Runs parallel to m_trailColours; push and pop the two together.
    std::deque<b2Vec2> m_trail;
    std::deque<b2Color> m_trailColours;
};

} // namespace

ve::Scene* createPhysicsDemo() {
    // Dark, so the additive particles glow.
    ve::Scene* scene =
        demo::makeScene("Physics shapes from a shape file: tap to drop a ball or a crate", true);
    ve::FileUtils* files = ve::FileUtils::getInstance();
    std::string folder = files->getWritablePath() + "demo/";
    files->createDirectory(folder);
    files->writeStringToFile(kShapes, folder + "shapes.plist");
    // The order matters: write the file, load it, then create the node, whose init() asks the
    // loader for "ground".
    PhysicsLoader::getInstance()->addShapesWithFile(folder + "shapes.plist");

    PhysicsDemoNode* world = PhysicsDemoNode::create();
    scene->addChild(world, 2);
    // Each starts above a slope: the left ramp, the plank and the right ramp.
    world->drop("ball", ve::Vec2(200, 600));
    world->drop("crate", ve::Vec2(700, 600));
    world->drop("ball", ve::Vec2(1100, 650));

    auto* listener = ve::TouchListener::create();
    auto count = std::make_shared<int>(0);
    listener->onTouchBegan = [world, count](ve::Touch* touch, ve::Event*) {
        // The count goes up before the test, so the first tap gives a ball, the second a crate,
        // and so on in turn.
        world->drop(++*count % 2 ? "ball" : "crate", touch->getLocation());
        return true;
    };
    ve::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                              scene);
    return scene;
}

} // namespace vm
