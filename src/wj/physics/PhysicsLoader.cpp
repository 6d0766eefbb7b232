/*
 * Turns a parsed property list into Box2D shape definitions and attaches them to bodies. Data runs
 * from addShapesWithFile through addShapesWithDictionary to readBody, which divides lengths by the
 * file's ratio, drops shapes that fail the checks and leaves the rest to be stored in m_bodies
 * under the body name. The addFixtures methods later look up that record, so shapes must be loaded
 * first. The records are shared state: addFixturesToBody rewrites their filters, and loading a
 * name again or calling reset frees the old record.
 */
#include "wj/physics/PhysicsLoader.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/ProcessReset.h"
#include "engine/io/GeometryText.h"
#include "engine/io/PropertyList.h"

namespace {

PhysicsLoader* g_instance = nullptr;
const char* kTag = "WJUtils";

// Null means the key is absent. The result points into dict, so it is good only while dict lives
// unchanged.
const ve::Value* find(const ve::ValueDict& dict, const char* key) {
    auto found = dict.find(key);
    return found == dict.end() ? nullptr : &found->second;
}

// The fallback stands in only for a missing key; a value that is present goes through asFloat
// whatever its type.
float readFloat(const ve::ValueDict& dict, const char* key, float fallback) {
    const ve::Value* value = find(dict, key);
    return value ? value->asFloat() : fallback;
}

int readInt(const ve::ValueDict& dict, const char* key) {
    const ve::Value* value = find(dict, key);
    return value ? value->asInt() : 0;
}

// "{x,y}"; anything shorter or of another shape keeps (0, 0).
ve::Vec2 readPoint(const ve::ValueDict& dict, const char* key) {
    ve::Vec2 point;
    const ve::Value* value = find(dict, key);
    if (value) ve::parseVec2Text(value->asString(), point);
    return point;
}

bool finite(const b2Vec2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Twice the signed area of triangle o, a, b, positive for a counter-clockwise turn: (0,0), (1,0),
// (1,1) give 1*1 - 0*1 = 1.
float cross(const b2Vec2& o, const b2Vec2& a, const b2Vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Why Box2D cannot take these vertices as one polygon, or null when it can: it asserts
// on too few or too many, and welds near points and drops collinear ones while it builds
// the hull, so every point must be its own corner of one convex outline.
const char* polygonFault(const std::vector<b2Vec2>& points) {
    size_t n = points.size();
    if (n < 3) return "fewer than 3 points";
    if (n > b2_maxPolygonVertices) return "more points than a polygon may have";
    // Comes before the distance test, which a NaN would pass because comparisons with it are
    // false.
    for (const b2Vec2& p : points)
        if (!finite(p)) return "a coordinate that is not a number";
    const float weld = 0.5f * b2_linearSlop;
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            if (b2DistanceSquared(points[i], points[j]) <= weld * weld) return "coincident points";
    float sign = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        float turn = cross(points[i], points[(i + 1) % n], points[(i + 2) % n]);
        // Relative to the edge lengths, so that the test does not depend on the scale.
        float scale =
            b2Distance(points[i], points[(i + 1) % n]) * b2Distance(points[(i + 1) % n], points[(i + 2) % n]);
        // turn / scale is the sine of the angle between the two edges, so edges within about 0.006
        // degrees of one line fail. The negated comparison also rejects a NaN.
        if (!(std::fabs(turn) > 1e-4f * scale)) return "collinear points";
        // The first corner sets the winding and the others must match it, so clockwise and
        // counter-clockwise outlines are both accepted.
        if (sign == 0.0f) sign = turn;
        if ((turn > 0) != (sign > 0)) return "not convex";
    }
    // Box2D divides by the area for the centroid and the mass.
    float area = 0.0f;
    // A fan of triangles from the first point adds up to twice the area, hence the 0.5 below. The
    // unit square gives 0 + 1 + 1 + 0 = 2, area 1.
    for (size_t i = 0; i < n; ++i) area += cross(points[0], points[i], points[(i + 1) % n]);
    if (!std::isfinite(area) || std::fabs(area) * 0.5f <= 10.0f * b2_epsilon) return "no area";
    return nullptr;
}

void applyMaterial(b2FixtureDef& fixture, const ve::ValueDict& dict) {
    // A missing key reads as 0. With category and mask both 0 a fixture collides with nothing,
    // unless it shares a positive group with the other fixture.
    fixture.filter.categoryBits = uint16_t(readInt(dict, "filter_categoryBits") & 0xFFFF);
    fixture.filter.maskBits = uint16_t(readInt(dict, "filter_maskBits") & 0xFFFF);
    // Goes through 16 unsigned bits so that a negative group survives in either spelling: 65535
    // and -1 both end as -1.
    fixture.filter.groupIndex = int16_t(uint16_t(readInt(dict, "filter_groupIndex") & 0xFFFF));
    fixture.friction = readFloat(dict, "friction", 0.2f);
    fixture.density = readFloat(dict, "density", 0.0f);
    fixture.restitution = readFloat(dict, "restitution", 0.0f);
    const ve::Value* sensor = find(dict, "isSensor");
    fixture.isSensor = sensor && sensor->asBool();
    const ve::Value* user = find(dict, "userdataCbValue");
    bool empty = !user || user->getType() == ve::Value::Type::Null ||
                 (user->getType() == ve::Value::Type::String && user->asString().empty());
    // The field carries a plain number, not an address. Widening through intptr_t keeps the sign,
    // so -1 can be read back as -1.
    fixture.userData.pointer = empty ? 0 : uintptr_t(intptr_t(user->asInt()));
}

} // namespace

PhysicsLoader* PhysicsLoader::getInstance() {
    if (!g_instance) {
        g_instance = new PhysicsLoader();
        // The callback frees the instance, and the next getInstance call builds an empty one;
        // pointers to the loader or its records must not be kept across a process reset.
        ve::onProcessReset([] {
            delete g_instance;
            g_instance = nullptr;
        });
    }
    return g_instance;
}

bool PhysicsLoader::addShapesWithFile(const std::string& path) {
    ve::ValueDict root = ve::readPropertyList(path);
    // An empty dictionary counts as a failed read, so a file that holds no entries is refused too.
    if (root.empty()) {
        ve::log(ve::LogPriority::Warn, kTag, "%s: %s %s", "addShapesWithFile", "cannot read", path.c_str());
        return false;
    }
    return addShapesWithDictionary(root, path);
}

bool PhysicsLoader::addShapesWithDictionary(const ve::ValueDict& root, const std::string& source) {
    const ve::Value* metadata = find(root, "metadata");
    float ratio = metadata ? readFloat(metadata->asValueDict(), "ptm_ratio", 0.0f) : 0.0f;
    // Every length is divided by the ratio: without a positive one there are no shapes.
    if (!std::isfinite(ratio) || ratio <= 0.0f) {
        ve::log(ve::LogPriority::Warn, kTag, "%s: %s %s", "addShapesWithFile", "no positive ptm_ratio in",
                source.c_str());
        return false;
    }
    // Holds the ratio of the last accepted source only. Bodies are converted with their own file's
    // ratio, so files with different ratios can be loaded together.
    m_ptmRatio = ratio;
    const ve::Value* bodies = find(root, "bodies");
    if (!bodies) return true;
    // Assigning over an existing name frees the old record, and with it the target of any pointer
    // getBody gave out for that name.
    for (const auto& entry : bodies->asValueDict())
        m_bodies[entry.first] = readBody(entry.first, entry.second.asValueDict(), ratio);
    return true;
}

std::unique_ptr<PhysicsLoader::BodyDef> PhysicsLoader::readBody(const std::string& name,
                                                                const ve::ValueDict& body, float ratio) {
    auto record = std::make_unique<BodyDef>();
    record->anchorPoint = readPoint(body, "anchorpoint");
    const ve::Value* fixtures = find(body, "fixtures");
    // A body without fixtures is still recorded, so its anchor point can be looked up.
    if (!fixtures) return record;
    for (const ve::Value& item : fixtures->asValueList()) {
        const ve::ValueDict& dict = item.asValueDict();
        b2FixtureDef material;
        applyMaterial(material, dict);
        const ve::Value* typeValue = find(dict, "fixture_type");
        std::string type = typeValue ? typeValue->asString() : "";
        if (type == "POLYGON") {
            const ve::Value* polygons = find(dict, "polygons");
            if (!polygons) continue;
            // Each polygon becomes a fixture of its own with a copy of the same material; a
            // rejected one does not stop the others.
            for (const ve::Value& polygon : polygons->asValueList()) {
                std::vector<b2Vec2> points;
                for (const ve::Value& text : polygon.asValueList()) {
                    ve::Vec2 p;
                    ve::parseVec2Text(text.asString(), p);
                    // Pixels to metres: "{64,32}" at ratio 32 becomes (2, 1). The checks below
                    // need metres, because Box2D's tolerances are lengths in that unit.
                    points.emplace_back(p.x / ratio, p.y / ratio);
                }
                if (const char* fault = polygonFault(points)) {
                    ve::log(ve::LogPriority::Warn, kTag, "%s: %s %s: %s", "addShapesWithFile",
                            "polygon skipped in", name.c_str(), fault);
                    continue;
                }
                auto shape = std::make_unique<b2PolygonShape>();
                shape->Set(points.data(), int32(points.size()));
                auto def = std::make_unique<FixtureDef>();
                def->fixture = material;
                def->shape = std::move(shape);
                record->fixtures.push_back(std::move(def));
            }
        } else if (type == "CIRCLE") {
            const ve::Value* circleValue = find(dict, "circle");
            if (!circleValue) continue;
            const ve::ValueDict& circle = circleValue->asValueDict();
            float radius = readFloat(circle, "radius", 0.0f) / ratio;
            // A missing position leaves the circle centred on the body's origin.
            ve::Vec2 centre = readPoint(circle, "position");
            b2Vec2 position(centre.x / ratio, centre.y / ratio);
            if (!std::isfinite(radius) || radius <= 0.0f || !finite(position)) {
                ve::log(ve::LogPriority::Warn, kTag, "%s: %s %s", "addShapesWithFile", "circle skipped in",
                        name.c_str());
                continue;
            }
            auto shape = std::make_unique<b2CircleShape>();
            shape->m_radius = radius;
            shape->m_p = position;
            auto def = std::make_unique<FixtureDef>();
            def->fixture = material;
            def->shape = std::move(shape);
            record->fixtures.push_back(std::move(def));
        }
    }
    return record;
}

const PhysicsLoader::BodyDef* PhysicsLoader::findBody(const char* routine, const std::string& name) const {
    auto found = m_bodies.find(name);
    if (found != m_bodies.end()) return found->second.get();
    ve::log(ve::LogPriority::Warn, kTag, "%s: %s %s", routine, "no body named", name.c_str());
    return nullptr;
}

const PhysicsLoader::BodyDef* PhysicsLoader::getBody(const std::string& name) const {
    auto found = m_bodies.find(name);
    return found == m_bodies.end() ? nullptr : found->second.get();
}

std::vector<std::string> PhysicsLoader::getBodyNames() const {
    std::vector<std::string> names;
    // The map is ordered, so the names come out sorted.
    for (const auto& entry : m_bodies) names.push_back(entry.first);
    return names;
}

void PhysicsLoader::addFixturesToBody(b2Body* body, const std::string& name, uint16_t categoryBits,
                                      uint16_t maskBits, int16_t groupIndex) {
    const BodyDef* record = findBody("addFixturesToBody", name);
    if (!record || !body) return;
    // The record is const but the fixtures behind its pointers are not: the new filter stays
    // stored, and later addFixturesToBodyWithFilter calls for this name use it as well.
    for (const auto& def : record->fixtures) {
        def->fixture.filter.categoryBits = categoryBits;
        def->fixture.filter.maskBits = maskBits;
        def->fixture.filter.groupIndex = groupIndex;
    }
    addFixturesToBodyWithFilter(body, name);
}

void PhysicsLoader::addFixturesToBodyWithFilter(b2Body* body, const std::string& name) {
    const BodyDef* record = findBody("addFixturesToBodyWithFilter", name);
    if (!record || !body) return;
    for (const auto& def : record->fixtures) {
        // Works on a copy, so the stored definition never holds a shape pointer. CreateFixture
        // clones the shape, which lets the record be replaced or reset while bodies built from it
        // live on.
        b2FixtureDef fixture = def->fixture;
        fixture.shape = def->shape.get();
        body->CreateFixture(&fixture);
    }
}

ve::Vec2 PhysicsLoader::getAnchorPointForShape(const std::string& name) const {
    const BodyDef* record = findBody("getAnchorPointForShape", name);
    return record ? record->anchorPoint : ve::Vec2();
}

void PhysicsLoader::reset() {
    // The last ratio is kept; only the bodies go.
    m_bodies.clear();
}
