// A rectangular picture placed in its bone's space by x, y, rotation, scale and size. Its four
// corners (bottom-left, top-left, top-right, bottom-right) are kept as offsets from the bone so
// posing costs one matrix per corner; recomputeOffsets() recomputes them after a placement change.
#pragma once

#include "engine/skeleton/Attachment.h"

namespace ve {

class Bone;

class RegionAttachment : public Attachment {
public:
    RegionAttachment(std::string name, std::string path);

    float x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, width = 0, height = 0;

    void setRegion(const AtlasRegion* region) override;
    void recomputeOffsets();

    // Corner positions in world space (four x, y pairs) for a bone.
    void worldVertices(const Bone& bone, float* out) const;
    void worldVertices(const Slot& slot, float* out) const override;
    int getVertexCount() const override { return 4; }
    const float* getUVs() const override { return m_uvs; }
    const unsigned short* getTriangles() const override;
    int getTriangleIndexCount() const override { return 6; }
    const float* getOffsets() const { return m_offsets; }

private:
    float m_offsets[8] = {};
    float m_uvs[8] = {};
};

} // namespace ve
