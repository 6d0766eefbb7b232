// PhysicsLoader: collision shapes of named bodies read from shape files (property lists
// with "metadata" and "bodies", the format physics shape editors write for Box2D), kept
// per body name and attached to Box2D bodies as fixtures on request.
//
// Shape files are outside input: a file without a positive "ptm_ratio" is refused, and a
// polygon Box2D would assert on (fewer than 3 or more than b2_maxPolygonVertices points,
// not convex, collinear or coincident points, coordinates that are not finite) is skipped
// with a log line. Unknown body names log and add nothing.
#pragma once

#include <box2d/box2d.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"

class PhysicsLoader {
public:
    // One fixture of a body: its material, filter and shape (in metres).
    struct FixtureDef {
        b2FixtureDef fixture;
        std::unique_ptr<b2Shape> shape;
    };
    struct BodyDef {
        ve::Vec2 anchorPoint;
        std::vector<std::unique_ptr<FixtureDef>> fixtures;
    };

    static PhysicsLoader* getInstance();

    // Reads the shape file through the file utilities and adds its bodies; a body name read
    // before takes the new definition. False (logged) when the file is missing, malformed
    // or has no positive ratio; nothing is added then.
    bool addShapesWithFile(const std::string& path);
    bool addShapesWithDictionary(const ve::ValueDict& root, const std::string& source = "");

    // Replaces the stored filter of every fixture of the body with the given one, then
    // creates the fixtures on the body.
    void addFixturesToBody(b2Body* body, const std::string& name, uint16_t categoryBits, uint16_t maskBits,
                           int16_t groupIndex);
    // Creates the fixtures with their stored filters.
    void addFixturesToBodyWithFilter(b2Body* body, const std::string& name);
    // The body's anchor point in unit coordinates; (0, 0) for an unknown name.
    ve::Vec2 getAnchorPointForShape(const std::string& name) const;
    float getPtmRatio() const { return m_ptmRatio; }
    void reset();

    const BodyDef* getBody(const std::string& name) const;
    std::vector<std::string> getBodyNames() const;

private:
    PhysicsLoader() = default;
    std::unique_ptr<BodyDef> readBody(const std::string& name, const ve::ValueDict& body, float ratio);
    const BodyDef* findBody(const char* routine, const std::string& name) const;

    float m_ptmRatio = 0.0f;
    std::map<std::string, std::unique_ptr<BodyDef>> m_bodies;
};
