// What a slot can show: a rectangular region picture or a triangle mesh (fixed to the slot's
// bone or weighted over several bones). Attachments belong to a skin (or to whoever made them)
// and are shared by every skeleton instance built on the same data.
#pragma once

#include <string>

#include "engine/skeleton/Atlas.h"

namespace ve {

class Slot;

enum class AttachmentKind { Region, Mesh, WeightedMesh };

class Attachment {
public:
    Attachment(AttachmentKind kind, std::string name, std::string path);
    virtual ~Attachment() = default;
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

    AttachmentKind getKind() const { return m_kind; }
    const std::string& getName() const { return m_name; }
    const std::string& getPath() const { return m_path; }

    // The atlas region holding the picture (null until a loader gives one).
    const AtlasRegion* getRegion() const { return m_region; }
    Texture* getTexture() const { return m_region && m_region->page ? m_region->page->texture : nullptr; }
    // Takes the region and recomputes what depends on it (texture coordinates, trimming).
    virtual void setRegion(const AtlasRegion* region) = 0;

    // Number of vertices and the world positions (x, y pairs) for the given slot's pose.
    virtual int getVertexCount() const = 0;
    virtual void worldVertices(const Slot& slot, float* out) const = 0;
    // Texture coordinates, two per vertex.
    virtual const float* getUVs() const = 0;
    // Triangle indices into the vertices.
    virtual const unsigned short* getTriangles() const = 0;
    virtual int getTriangleIndexCount() const = 0;

    // Tint of the picture (multiplied with the slot colour).
    float r = 1, g = 1, b = 1, a = 1;

    // Set once an attachment loader has prepared the attachment for drawing.
    bool isPrepared() const { return m_prepared; }
    void setPrepared(bool prepared) { m_prepared = prepared; }

protected:
    const AtlasRegion* m_region = nullptr;

private:
    AttachmentKind m_kind;
    std::string m_name;
    std::string m_path;
    bool m_prepared = false;
};

} // namespace ve
