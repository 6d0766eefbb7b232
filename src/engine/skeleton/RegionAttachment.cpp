// Corner placement of a region picture, with the atlas's trimmed borders put back: the stored
// pixels cover only part of the original picture, and that part is where the quad goes.
#include "engine/skeleton/RegionAttachment.h"

#include <cmath>
#include <utility>

#include "engine/skeleton/Bone.h"
#include "engine/skeleton/Slot.h"

namespace ve {

namespace {
const unsigned short kQuadTriangles[6] = {0, 1, 2, 2, 3, 0};
const float kDegreesToRadians = 3.14159265358979323846f / 180.0f;
} // namespace

RegionAttachment::RegionAttachment(std::string name, std::string path)
    : Attachment(AttachmentKind::Region, std::move(name), std::move(path)) {}

const unsigned short* RegionAttachment::getTriangles() const {
    return kQuadTriangles;
}

void RegionAttachment::setRegion(const AtlasRegion* region) {
    m_region = region;
    if (!region) return;
    // Picture corners (s right, t down): bottom-left, top-left, top-right, bottom-right.
    const float corners[8] = {0, 1, 0, 0, 1, 0, 1, 1};
    for (int i = 0; i < 4; ++i)
        region->pictureToTexture(corners[i * 2], corners[i * 2 + 1], m_uvs[i * 2], m_uvs[i * 2 + 1]);
    recomputeOffsets();
}

void RegionAttachment::recomputeOffsets() {
    // Box of the stored pixels inside the original picture, in skeleton units, centred.
    float left = -width / 2, bottom = -height / 2, right = width / 2, top = height / 2;
    if (m_region && m_region->originalWidth != 0 && m_region->originalHeight != 0) {
        float unitX = width / m_region->originalWidth;
        float unitY = height / m_region->originalHeight;
        left = -width / 2 + m_region->offsetX * unitX;
        bottom = -height / 2 + m_region->offsetY * unitY;
        right = left + m_region->width * unitX;
        top = bottom + m_region->height * unitY;
    }
    left *= scaleX;
    right *= scaleX;
    bottom *= scaleY;
    top *= scaleY;
    float cosine = std::cos(rotation * kDegreesToRadians);
    float sine = std::sin(rotation * kDegreesToRadians);
    const float local[8] = {left, bottom, left, top, right, top, right, bottom};
    for (int i = 0; i < 4; ++i) {
        float lx = local[i * 2], ly = local[i * 2 + 1];
        m_offsets[i * 2] = lx * cosine - ly * sine + x;
        m_offsets[i * 2 + 1] = lx * sine + ly * cosine + y;
    }
}

void RegionAttachment::worldVertices(const Bone& bone, float* out) const {
    for (int i = 0; i < 4; ++i)
        bone.toWorld(m_offsets[i * 2], m_offsets[i * 2 + 1], out[i * 2], out[i * 2 + 1]);
}

void RegionAttachment::worldVertices(const Slot& slot, float* out) const {
    worldVertices(slot.getBone(), out);
}

} // namespace ve
