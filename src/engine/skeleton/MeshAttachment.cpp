// Mesh posing: plain meshes through the slot bone, weighted ones as a weighted sum over bones.
#include "engine/skeleton/MeshAttachment.h"

#include <utility>

#include "engine/skeleton/Bone.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/Slot.h"

namespace ve {

// Turns a mesh's vertices into world positions and its region coordinates into page texture
// coordinates. Setting a region refreshes the texture coordinates, while worldVertices() works
// afresh on each call from the slot's bone or the weighted bones, and writes two floats per vertex
// into the caller's buffer.
MeshAttachment::MeshAttachment(AttachmentKind kind, std::string name, std::string path)
    : Attachment(kind, std::move(name), std::move(path)) {}

void MeshAttachment::setRegion(const AtlasRegion* region) {
    m_region = region;
    updateUVs();
}

void MeshAttachment::updateUVs() {
    // Sized before the region test, so without a region getUVs() still gives one zero pair per
    // vertex.
    m_uvs.assign(regionUVs.size(), 0.0f);
    if (!m_region) return;
    for (size_t i = 0; i + 1 < regionUVs.size(); i += 2)
        m_region->pictureToTexture(regionUVs[i], regionUVs[i + 1], m_uvs[i], m_uvs[i + 1]);
}

void MeshAttachment::worldVertices(const Slot& slot, float* out) const {
    int count = getVertexCount();
    if (!isWeighted()) {
        const Bone& bone = slot.getBone();
        for (int i = 0; i < count; ++i)
            bone.toWorld(vertices[i * 2], vertices[i * 2 + 1], out[i * 2], out[i * 2 + 1]);
        return;
    }
    const Skeleton& skeleton = slot.getSkeleton();
    // next runs on across vertices: counts {2, 1} read influences 0 and 1, then 2. Weights 0.75
    // and 0.25 on bx 10 and 20 give wx 12.5.
    size_t next = 0;
    for (int i = 0; i < count; ++i) {
        float wx = 0, wy = 0;
        int influencesOfVertex = i < static_cast<int>(influenceCounts.size()) ? influenceCounts[i] : 0;
        for (int k = 0; k < influencesOfVertex && next < influences.size(); ++k, ++next) {
            const BoneInfluence& influence = influences[next];
            float bx = 0, by = 0;
            skeleton.getBones()[influence.bone]->toWorld(influence.x, influence.y, bx, by);
            wx += bx * influence.weight;
            wy += by * influence.weight;
        }
        out[i * 2] = wx;
        out[i * 2 + 1] = wy;
    }
}

} // namespace ve
