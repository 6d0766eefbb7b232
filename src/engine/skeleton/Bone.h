// One bone of a posed skeleton: its local values (set by animations or by hand) and the world
// transform computed from them and its parent's. World means the skeleton's own space, which is
// the space of the node that shows it.
#pragma once

#include "engine/skeleton/SkeletonData.h"

namespace ve {

class Bone {
public:
    Bone(const BoneData& data, Bone* parent);

    const BoneData& getData() const { return m_data; }
    const std::string& getName() const { return m_data.name; }
    Bone* getParent() const { return m_parent; }

    // Local pose, relative to the parent.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;

    void restoreSetup();
    // Needs the parent's world transform to be current (the skeleton updates parents first).
    void computeWorld();

    // World matrix [a b; c d] and position.
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
    float worldRotation() const; // degrees of the bone's x axis
    float worldScaleX() const;
    float worldScaleY() const;

    void toWorld(float localX, float localY, float& outX, float& outY) const {
        outX = a * localX + b * localY + worldX;
        outY = c * localX + d * localY + worldY;
    }
    void toLocal(float worldPointX, float worldPointY, float& outX, float& outY) const;

private:
    const BoneData& m_data;
    Bone* m_parent;
};

} // namespace ve
