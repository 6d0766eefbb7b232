// A picture cut into triangles. Plain meshes keep their vertices in the slot bone's space;
// weighted meshes keep, per vertex, a list of bone influences (position in that bone's space
// and a weight) and sum them in world space.
#pragma once

#include <vector>

#include "engine/skeleton/Attachment.h"

namespace ve {

struct BoneInfluence {
    int bone = 0;
    float x = 0, y = 0, weight = 0;
};

class MeshAttachment : public Attachment {
public:
    MeshAttachment(AttachmentKind kind, std::string name, std::string path);

    std::vector<float> regionUVs; // u, v per vertex, 0..1 across the stored picture
    std::vector<unsigned short> triangles;
    std::vector<float> vertices;           // plain mesh: x, y per vertex in bone space
    std::vector<int> influenceCounts;      // weighted mesh: influences per vertex
    std::vector<BoneInfluence> influences; // weighted mesh: all influences, vertex after vertex
    int hull = 0;
    float width = 0, height = 0;

    bool isWeighted() const { return getKind() == AttachmentKind::WeightedMesh; }
    void setRegion(const AtlasRegion* region) override;
    // Recomputes the page texture coordinates from regionUVs.
    void updateUVs();

    int getVertexCount() const override { return static_cast<int>(regionUVs.size() / 2); }
    void worldVertices(const Slot& slot, float* out) const override;
    const float* getUVs() const override { return m_uvs.data(); }
    const unsigned short* getTriangles() const override { return triangles.data(); }
    int getTriangleIndexCount() const override { return static_cast<int>(triangles.size()); }

private:
    std::vector<float> m_uvs;
};

} // namespace ve
