// WJSkeletonAnimation: bone and slot positions, slot anchors and the content rectangles the
// touch behaviour hit-tests against.
#include <algorithm>
#include <cmath>

#include "engine/skeleton/Bone.h"
#include "engine/skeleton/RegionAttachment.h"
#include "engine/skeleton/Slot.h"
#include "wj/skeleton/WJSkeletonAnimation.h"

namespace {

const float kDegreesToRadians = 0.017453292f;

// The bounds of a rectangle's four corners after a transform.
ve::Rect transformRect(const ve::Rect& rect, const ve::Mat4& transform) {
    // All four corners are needed because a rotation can make any of them the outermost; two
    // opposite ones would not do.
    const ve::Vec2 corners[4] = {
        ve::Vec2(rect.getMinX(), rect.getMinY()), ve::Vec2(rect.getMaxX(), rect.getMinY()),
        ve::Vec2(rect.getMinX(), rect.getMaxY()), ve::Vec2(rect.getMaxX(), rect.getMaxY())};
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
        ve::Vec2 p = transform.transformPoint(corners[i]);
        // The first corner seeds the bounds, so the zeros above never take part. Otherwise corners
        // spanning x 10 to 20 would give a box starting at 0.
        minX = i ? std::min(minX, p.x) : p.x;
        maxX = i ? std::max(maxX, p.x) : p.x;
        minY = i ? std::min(minY, p.y) : p.y;
        maxY = i ? std::max(maxY, p.y) : p.y;
    }
    return ve::Rect(minX, minY, maxX - minX, maxY - minY);
}

} // namespace

// Positions add the root bone's world position to the bone's, so a skeleton whose root was
// moved by hand keeps its bones where the pictures are.
ve::Vec2 WJSkeletonAnimation::getBonePosition(const ve::Bone* bone) const {
    // A null bone, which an unknown name can lead to, gives the same answer as a bone at the
    // origin, so callers can't tell the two apart.
    if (!bone) return ve::Vec2::ZERO;
    const ve::Bone* root = findBone("root");
    // A skeleton without a bone named "root" adds nothing to the position.
    float rootX = root ? root->worldX : 0, rootY = root ? root->worldY : 0;
    return ve::Vec2(rootX + bone->worldX, rootY + bone->worldY);
}

ve::Vec2 WJSkeletonAnimation::getBonePosition(const std::string& boneName) const {
    return getBonePosition(findBone(boneName));
}

// A slot takes the position of its bone; the offset of the picture it shows is not included.
ve::Vec2 WJSkeletonAnimation::getSlotPosition(const ve::Slot* slot) const {
    return slot ? getBonePosition(&slot->getBone()) : ve::Vec2::ZERO;
}

ve::Vec2 WJSkeletonAnimation::getSlotPosition(const std::string& slotName) const {
    return getSlotPosition(findSlot(slotName));
}

// For an unknown slot the zero position is still converted, so the result is the node's own origin
// in world space, not (0, 0).
ve::Vec2 WJSkeletonAnimation::getSlotWorldPosition(const std::string& slotName) const {
    return convertToWorldSpace(getSlotPosition(slotName));
}

ve::Vec2 WJSkeletonAnimation::getBoneWorldPosition(const std::string& boneName) const {
    return convertToWorldSpace(getBonePosition(boneName));
}

// Gives the bone's origin as a fraction of the region picture. The offset from picture centre to
// bone is turned back by the region's rotation, divided by the scaled size and shifted by 0.5,
// since the offset starts at the centre. With x 10, y 0, width 100, scale 1 and no rotation, the
// anchor x is -10 / 100 + 0.5 = 0.4.
ve::Vec2 WJSkeletonAnimation::getSlotAnchorPoint(const ve::Slot* slot) const {
    if (!slot || !slot->getAttachment() || slot->getAttachment()->getKind() != ve::AttachmentKind::Region)
        return ve::Vec2::ZERO;
    auto* region = static_cast<const ve::RegionAttachment*>(slot->getAttachment());
    float width = region->width * region->scaleX, height = region->height * region->scaleY;
    // Guards the divisions below.
    if (width == 0 || height == 0) return ve::Vec2::ZERO;
    float r = region->rotation * kDegreesToRadians;
    float c = std::cos(r), s = std::sin(r);
    return ve::Vec2((-region->x * c - region->y * s) / width + 0.5f,
                    (-region->y * c + region->x * s) / height + 0.5f);
}

ve::Vec2 WJSkeletonAnimation::getSlotAnchorPoint(const std::string& slotName) const {
    return getSlotAnchorPoint(findSlot(slotName));
}

// On false the four outputs are left untouched, so callers must check the result before reading
// them.
bool WJSkeletonAnimation::getSlotInfo(const ve::Slot* slot, ve::Vec2& anchor, ve::Vec2& position,
                                      ve::Size& size, float& rotation) const {
    if (!slot || !slot->getAttachment() || slot->getAttachment()->getKind() != ve::AttachmentKind::Region)
        return false;
    // The cast relies on the kind check above.
    auto* region = static_cast<const ve::RegionAttachment*>(slot->getAttachment());
    anchor = getSlotAnchorPoint(slot);
    position = getPosition() + getBonePosition(&slot->getBone());
    size = ve::Size(region->width, region->height);
    rotation = slot->getBone().rotation;
    return true;
}

bool WJSkeletonAnimation::getSlotInfo(const std::string& slotName, ve::Vec2& anchor, ve::Vec2& position,
                                      ve::Size& size, float& rotation) const {
    return getSlotInfo(findSlot(slotName), anchor, position, size, rotation);
}

ve::Rect WJSkeletonAnimation::getBoundingBox() const {
    if (getRotation() == 0) return SkeletonNode::getBoundingBox();
    // The cast is needed because getContentRectInNode is not const. The result is the upright box
    // around the turned content, in the parent's space: 100 x 50 turned by 90 degrees becomes 50 x
    // 100.
    return transformRect(const_cast<WJSkeletonAnimation*>(this)->getContentRectInNode(),
                         getNodeToParentTransform());
}

// The runtime measures the drawn skeleton in the node's own space already, so position,
// scale, mirroring and rotation need no undoing here.
ve::Rect WJSkeletonAnimation::getContentRectInNode() {
    return getSkeletonBounds();
}

ve::Rect WJSkeletonAnimation::getContentRectInWorld() {
    ve::Rect box = getBoundingBox();
    // The box is already in the parent's space, so the parent's transform is applied, not the
    // node's own, which would count twice.
    return getParent() ? transformRect(box, getParent()->getNodeToWorldTransform()) : box;
}

ve::Size WJSkeletonAnimation::getContentScaleSize() {
    return getBoundingBox().size;
}

// Places the rectangle so that the anchor falls on (0, 0): 100 x 40 with anchor (0.5, 0.5) gives
// (-50, -20, 100, 40). The anchor is read at the time of this call.
void WJSkeletonAnimation::setTouchAbleSize(const ve::Size& size) {
    const ve::Vec2& anchor = getAnchorPoint();
    setCustomizeTouchRect(ve::Rect(-size.width * anchor.x, -size.height * anchor.y, size.width, size.height),
                          true);
}

bool WJSkeletonAnimation::containsTouchLocation(ve::Touch* touch) {
    // An enabled custom rectangle replaces the skeleton's measured bounds altogether.
    if (isCustomizeTouchRectEnabled()) return WJBase::containsTouchLocation(touch);
    return touch && getContentRectInNode().containsPoint(convertTouchToNodeSpace(touch));
}
