// WJSkeletonAnimation: slot textures (a picture shown in a slot through a one-region atlas of
// its own) and attachment textures (a picture painted into an attachment's atlas region).
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/io/Image.h"
#include "engine/renderer/Texture.h"
#include "engine/renderer/TextureCache.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/SlotTextureRegistry.h"
#include "wj/skeleton/WJSkeletonAnimation.h"

namespace {

const char* kTag = "WJUtils";
const char* kRegionName = "wjattachment";
const char* kRegisteredTextureKey = "_slotTextureKey_";

// The one-page, one-region atlas of a slot picture of W x H pixels. Sizes are written with six
// decimals; a flipped picture gets a negative original height and an offset of minus it. Built
// as a string so a picture path of any length fits.
std::string slotAtlasText(const std::string& picture, const std::string& format, float width, float height,
                          bool flipY) {
    std::string text;
    text += "\n";
    text += picture + "\n";
    text += "format: " + format + "\n";
    text += "filter: Linear,Linear\n";
    text += "repeat: none\n";
    text += std::string(kRegionName) + "\n";
    text += "  rotate: false\n";
    text += "  xy: 0, 0\n";
    text += "  size: " + std::to_string(width) + ", " + std::to_string(height) + "\n";
    if (flipY) {
        text += "  orig: " + std::to_string(width) + ", " + std::to_string(-height) + "\n";
        text += "  offset: 0, " + std::to_string(-height) + "\n";
    } else {
        text += "  orig: " + std::to_string(width) + ", " + std::to_string(height) + "\n";
        text += "  offset: 0, 0\n";
    }
    text += "  index: -1\n";
    return text;
}

// The seven values that place a region picture in its bone's space.
struct Placement {
    float x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, width = 0, height = 0;
};

bool placementOf(const ve::Attachment* attachment, Placement& out) {
    if (!attachment || attachment->getKind() != ve::AttachmentKind::Region) return false;
    auto* region = static_cast<const ve::RegionAttachment*>(attachment);
    out = Placement{region->x,        region->y,     region->scaleX, region->scaleY,
                    region->rotation, region->width, region->height};
    return true;
}

} // namespace

// A slot still showing the attachment is emptied, so it never draws freed memory.
void WJSkeletonAnimation::disposeReplacement(size_t index) {
    ReplacementAttachment& replacement = m_replacements[index];
    for (const auto& slot : getSkeleton()->getSlots()) {
        if (slot->getAttachment() == replacement.attachment.get()) slot->setAttachment(nullptr);
    }
    replacement.attachment.reset();
    replacement.loader.reset();
    replacement.atlas.reset();
    m_replacements.erase(m_replacements.begin() + static_cast<std::ptrdiff_t>(index));
}

void WJSkeletonAnimation::disposeSlotAttachment(ve::Slot* slot) {
    if (!slot) return;
    for (size_t i = 0; i < m_replacements.size(); ++i) {
        if (m_replacements[i].attachment.get() != slot->getAttachment()) continue;
        disposeReplacement(i);
        return;
    }
}

// The new picture is built before the old one goes, so a picture that cannot be shown leaves
// the slot as it was.
void WJSkeletonAnimation::setSlotTexture(const std::string& slotName, const std::string& picture,
                                         const std::string& format, bool flipY) {
    ve::Slot* slot = findSlot(slotName);
    if (!slot) return;
    ve::Attachment* current = slot->getAttachment();

    // Geometry: the setup attachment of the slot, else what it shows now.
    Placement placement;
    const std::string& setupName = slot->getData().attachmentName;
    ve::Attachment* setup = setupName.empty() ? nullptr : getAttachment(slotName, setupName);
    if (!placementOf(setup, placement) && !placementOf(current, placement)) {
        VE_LOGD(kTag, "%s: slot %s has no picture box for %s", "setSlotTexture", slotName.c_str(),
                picture.c_str());
        return;
    }

    ve::Texture* texture = ve::_getSlotAttachmentTexture(picture);
    if (!texture) texture = ve::TextureCache::getInstance()->addImage(picture);
    if (!texture) return;
    ve::Size size = texture->getContentSize();

    ReplacementAttachment replacement;
    std::string error;
    replacement.atlas =
        ve::Atlas::parse(slotAtlasText(picture, format, size.width, size.height, flipY), "", error);
    if (!replacement.atlas) {
        VE_LOGD(kTag, "%s: %s", "setSlotTexture", error.c_str());
        return;
    }
    replacement.loader = std::make_unique<ve::AttachmentLoader>(replacement.atlas.get());
    replacement.attachment = replacement.loader->makeRegionAttachment(kRegionName, kRegionName, error);
    if (!replacement.attachment) {
        VE_LOGD(kTag, "%s: %s", "setSlotTexture", error.c_str());
        return;
    }
    ve::RegionAttachment& attachment = *replacement.attachment;
    attachment.x = placement.x;
    attachment.y = placement.y;
    attachment.scaleX = placement.scaleX;
    attachment.scaleY = placement.scaleY;
    attachment.rotation = placement.rotation;
    attachment.width = placement.width;
    attachment.height = placement.height;
    attachment.recomputeOffsets();
    replacement.loader->prepareForDrawing(attachment);

    disposeSlotAttachment(slot);
    slot->setAttachment(&attachment);
    m_replacements.push_back(std::move(replacement));
}

void WJSkeletonAnimation::setSlotTexture(const std::string& slotName, ve::Texture* texture, bool flipY) {
    if (!texture) return;
    ve::_addSlotAttachmentTexture(kRegisteredTextureKey, texture);
    setSlotTexture(slotName, kRegisteredTextureKey, "RGBA8888", flipY);
    ve::_removeSlotAttachmentTexture(kRegisteredTextureKey);
}

void WJSkeletonAnimation::clearSlotTexture(const std::string& slotName) {
    ve::Slot* slot = findSlot(slotName);
    if (!slot) return;
    disposeSlotAttachment(slot);
    slot->setAttachment(nullptr);
}

// The named attachment of the slot, else what it shows, else its setup attachment.
ve::Attachment* WJSkeletonAnimation::findPaintTarget(ve::Slot* slot, const char* attachmentName) const {
    ve::Attachment* attachment = nullptr;
    if (attachmentName) attachment = getAttachment(slot->getName(), attachmentName);
    if (!attachment) attachment = slot->getAttachment();
    if (!attachment && !slot->getData().attachmentName.empty())
        attachment = getAttachment(slot->getName(), slot->getData().attachmentName);
    return attachment;
}

bool WJSkeletonAnimation::setSlotAttachmentTexture(const std::string& slotName, const char* attachmentName,
                                                   ve::Image* picture) {
    ve::Slot* slot = findSlot(slotName);
    if (!slot) return false;
    ve::Attachment* attachment = findPaintTarget(slot, attachmentName);
    const ve::AtlasRegion* region = attachment ? attachment->getRegion() : nullptr;
    ve::Texture* texture = attachment ? attachment->getTexture() : nullptr;
    if (!region || !texture) return false;

    int x = static_cast<int>(texture->getPixelsWide() * region->u);
    int y = static_cast<int>(texture->getPixelsHigh() * region->v);
    int width = region->width, height = region->height;
    if (width <= 0 || height <= 0) return false;
    if (picture && (!picture->getData() || picture->getWidth() != width || picture->getHeight() != height)) {
        VE_LOGD(kTag, "%s: picture of %dx%d for a region of %dx%d in slot %s", "setSlotAttachmentTexture",
                picture ? picture->getWidth() : 0, picture ? picture->getHeight() : 0, width, height,
                slotName.c_str());
        return false;
    }

    size_t bytes = static_cast<size_t>(width) * height * 4;
    std::vector<uint8_t> pixels(bytes, 0);
    if (!region->rotated) {
        if (picture) std::copy(picture->getData(), picture->getData() + bytes, pixels.begin());
        return texture->updateSubImage(x, y, width, height, pixels.data());
    }
    // A turned region is stored 90 degrees clockwise: the picture's row j becomes the page
    // column height - 1 - j, its column i the page row i.
    if (picture) {
        const uint8_t* source = picture->getData();
        for (int j = 0; j < height; ++j) {
            for (int i = 0; i < width; ++i) {
                const uint8_t* from = source + (static_cast<size_t>(j) * width + i) * 4;
                uint8_t* to = pixels.data() + (static_cast<size_t>(i) * height + (height - 1 - j)) * 4;
                std::copy(from, from + 4, to);
            }
        }
    }
    return texture->updateSubImage(x, y, height, width, pixels.data());
}

bool WJSkeletonAnimation::setSlotAttachmentTexture(const std::string& slotName, const char* attachmentName,
                                                   const std::string& picture) {
    ve::Image* image = ve::Image::createWithImageFile(picture);
    if (!image) return false;
    return setSlotAttachmentTexture(slotName, attachmentName, image);
}

bool WJSkeletonAnimation::setSlotAttachmentTexture(const std::string& slotName, const std::string& picture) {
    return setSlotAttachmentTexture(slotName, nullptr, picture);
}
