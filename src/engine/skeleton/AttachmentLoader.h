// Turns atlas regions into attachments while a skeleton file is read, and prepares attachments
// for drawing (texture coordinates and corner offsets from their region and placement). Works on
// any thread: it only reads the atlas. Subclasses may make attachments of their own.
#pragma once

#include <memory>
#include <string>

#include "engine/skeleton/MeshAttachment.h"
#include "engine/skeleton/RegionAttachment.h"

namespace ve {

class AttachmentLoader {
public:
    // The atlas must outlive the loader and every attachment made from it.
    explicit AttachmentLoader(const Atlas* atlas) : m_atlas(atlas) {}
    virtual ~AttachmentLoader() = default;

    const Atlas* getAtlas() const { return m_atlas; }

    // A region attachment on the atlas region named `path`; null with an error text when the
    // atlas has no such region.
    virtual std::unique_ptr<RegionAttachment>
    makeRegionAttachment(const std::string& name, const std::string& path, std::string& error);
    // A mesh (plain or weighted) on the atlas region named `path`.
    virtual std::unique_ptr<MeshAttachment> makeMeshAttachment(AttachmentKind kind, const std::string& name,
                                                               const std::string& path, std::string& error);
    // Recomputes what drawing needs once the placement values are set; call again after changing
    // them.
    virtual void prepareForDrawing(Attachment& attachment);

private:
    const Atlas* m_atlas;
};

} // namespace ve
