// Fuzzes the shape-file reader: whatever it accepts must go onto Box2D bodies without
// tripping Box2D's own checks, and a world with those bodies must step.
#include <cstddef>
#include <cstdint>

#include "engine/base/Log.h"
#include "engine/io/PropertyList.h"
#include "wj/physics/PhysicsLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (ve::setLogLevel(ve::LogPriority::Error), true);
    (void)quiet;
    PhysicsLoader* loader = PhysicsLoader::getInstance();
    loader->reset();
    ve::ValueDict root = ve::readPropertyListFromData(data, size, "fuzz");
    if (!loader->addShapesWithDictionary(root, "fuzz")) return 0;
    b2World world(b2Vec2(0.0f, -10.0f));
    for (const std::string& name : loader->getBodyNames()) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        b2Body* body = world.CreateBody(&def);
        loader->addFixturesToBodyWithFilter(body, name);
        loader->getAnchorPointForShape(name);
    }
    world.Step(1.0f / 60.0f, 4, 2);
    return 0;
}
