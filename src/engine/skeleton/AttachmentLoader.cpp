// Attachments from atlas regions.
#include "engine/skeleton/AttachmentLoader.h"

namespace ve {

namespace {

// Looks up a region by path in the atlas and builds an attachment around it, so a missing region
// or a null atlas gives null and an error text instead of an attachment. Preparation is a
// separate, later step because it depends on placement values set after creation.
const AtlasRegion* findRegion(const Atlas* atlas, const std::string& path, std::string& error) {
    const AtlasRegion* region = atlas ? atlas->findRegion(path) : nullptr;
    if (!region) error = "region \"" + path + "\" not in atlas";
    return region;
}

} // namespace

std::unique_ptr<RegionAttachment>
AttachmentLoader::makeRegionAttachment(const std::string& name, const std::string& path, std::string& error) {
    const AtlasRegion* region = findRegion(m_atlas, path, error);
    if (!region) return nullptr;
    auto attachment = std::make_unique<RegionAttachment>(name, path);
    attachment->setRegion(region);
    return attachment;
}

std::unique_ptr<MeshAttachment> AttachmentLoader::makeMeshAttachment(AttachmentKind kind,
                                                                     const std::string& name,
                                                                     const std::string& path,
                                                                     std::string& error) {
    const AtlasRegion* region = findRegion(m_atlas, path, error);
    if (!region) return nullptr;
    // The kind passed in is what prepareForDrawing() later casts by, so it must be one of the two
    // mesh kinds.
    auto attachment = std::make_unique<MeshAttachment>(kind, name, path);
    attachment->setRegion(region);
    return attachment;
}

void AttachmentLoader::prepareForDrawing(Attachment& attachment) {
    // The casts are unchecked: an attachment of kind Region must be a RegionAttachment, and one of
    // another kind a MeshAttachment.
    if (attachment.getKind() == AttachmentKind::Region)
        static_cast<RegionAttachment&>(attachment).recomputeOffsets();
    else
        static_cast<MeshAttachment&>(attachment).updateUVs();
    attachment.setPrepared(true);
}

} // namespace ve
