// Bone world transforms, including bones that ignore their parents' rotation or scale.
#include "engine/skeleton/Bone.h"

#include <cmath>

namespace ve {

namespace {
// Builds each bone's world matrix and position from its local pose and its parent's world values,
// so parents must be computed first. Angles are kept in degrees and converted here for the
// trigonometric calls.
const float kRadians = 3.14159265358979323846f / 180.0f;
} // namespace

Bone::Bone(const BoneData& data, Bone* parent) : m_data(data), m_parent(parent) {
    restoreSetup();
}

// Resets only the local pose; the world values stay as they were until computeWorld() runs.
void Bone::restoreSetup() {
    x = m_data.x;
    y = m_data.y;
    rotation = m_data.rotation;
    scaleX = m_data.scaleX;
    scaleY = m_data.scaleY;
}

void Bone::computeWorld() {
    float cosine = std::cos(rotation * kRadians);
    float sine = std::sin(rotation * kRadians);
    float la = cosine * scaleX, lb = -sine * scaleY, lc = sine * scaleX, ld = cosine * scaleY;
    if (!m_parent) {
        a = la, b = lb, c = lc, d = ld;
        worldX = x;
        worldY = y;
        return;
    }
    const Bone& p = *m_parent;
    // The position follows the parent's full matrix even when rotation or scale is not inherited.
    worldX = p.a * x + p.b * y + p.worldX;
    worldY = p.c * x + p.d * y + p.worldY;
    bool inheritRotation = m_data.inheritRotation;
    bool inheritScale = m_data.inheritScale;
    if (inheritRotation && inheritScale) {
        a = p.a * la + p.b * lc;
        b = p.a * lb + p.b * ld;
        c = p.c * la + p.d * lc;
        d = p.c * lb + p.d * ld;
        return;
    }
    // A negative determinant means the parent flips its axes. Scales measured as axis lengths lose
    // that sign, so it is put back on y: a parent y scale of -2 and an own one of 3 give -6.
    bool mirrored = p.a * p.d - p.b * p.c < 0;
    float sx = scaleX, sy = scaleY, angle = rotation;
    if (inheritScale) {
        sx *= p.worldScaleX();
        sy *= p.worldScaleY() * (mirrored ? -1.0f : 1.0f);
    } else if (inheritRotation) {
        angle += std::atan2(p.c, p.a) / kRadians;
        if (mirrored) sy = -sy;
    }
    cosine = std::cos(angle * kRadians);
    sine = std::sin(angle * kRadians);
    a = cosine * sx;
    b = -sine * sy;
    c = sine * sx;
    d = cosine * sy;
}

float Bone::worldRotation() const {
    return std::atan2(c, a) / kRadians;
}

float Bone::worldScaleX() const {
    return std::sqrt(a * a + c * c);
}

float Bone::worldScaleY() const {
    return std::sqrt(b * b + d * d);
}

void Bone::toLocal(float worldPointX, float worldPointY, float& outX, float& outY) const {
    float det = a * d - b * c;
    // A matrix squashed to a line or point has no inverse, so the result is (0, 0).
    if (det == 0) {
        outX = outY = 0;
        return;
    }
    float dx = worldPointX - worldX, dy = worldPointY - worldY;
    outX = (d * dx - b * dy) / det;
    outY = (-c * dx + a * dy) / det;
}

} // namespace ve
