// Screen capture and photo saving of WJUtils: the one last screenshot of the process, the
// capture switches clipping layers read while a capture draws, and the saves to a path, to
// the host's temporary folder and to the host's photo album.
#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/ProcessReset.h"
#include "engine/host/HostActions.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/platform/Director.h"
#include "engine/platform/ScreenCapture.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParallaxNode.h"
#include "engine/scene/RenderTexture.h"
#include "wj/utils/WJUtils.h"

// Each capture entry point ends in the same state: either g_lastImage holds a drawn picture or
// g_lastFile names a loaded one, and the texture cache has the matching texture. captureScreen
// moves and scales the node, raises the static switches around the draw, puts the node back and
// hands the image to keepScreenShot. captureScreenFromRender joins at that last step, while
// captureScreenFromFile keeps just the path. The getters and saves read this state, so a capture
// must succeed before them. The save overloads without a path build one and pass it to the first
// overload.
bool WJUtils::s_isCaptureScreen = false;
bool WJUtils::s_isCaptureScreenFrameSize = false;
// While captureNode runs, this holds the position the captured node was moved to; outside a
// capture it is zero.
ve::Vec2 WJUtils::s_isCaptureScreenOffset;

namespace {

const char* const kTag = "WJUtils";

// At most one of these two is set, because both ways of storing a screenshot call
// releaseLastScreenShot first. The image is owned through one retain, which releaseAndClear gives
// back.
ve::Image* g_lastImage = nullptr; // retained
std::string g_lastFile;

// Puts the statics back to their starting values, so a new static in this file needs a line here
// too. The functions that store a screenshot call arm() before they touch the state.
ve::ProcessResetOnce g_reset([] {
    ve::releaseAndClear(g_lastImage);
    g_lastFile.clear();
    WJUtils::s_isCaptureScreen = false;
    WJUtils::s_isCaptureScreenFrameSize = false;
    WJUtils::s_isCaptureScreenOffset = ve::Vec2();
});

bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Keeps `image` as the last screenshot and shows it through the texture cache.
ve::Texture* keepScreenShot(ve::Image* image) {
    // The old texture has to leave the cache first: every captured picture uses the same key, and
    // addImage would answer with the texture already stored under it.
    WJUtils::releaseLastScreenShot();
    image->retain();
    g_lastImage = image;
    return ve::TextureCache::getInstance()->addImage(image, WJUtils::kScreenShotKey);
}

// Straight colours from premultiplied ones, on a new image: the screenshot itself stays
// premultiplied, so saving it twice divides once each time.
ve::Image* unpremultipliedCopy(const ve::Image* image) {
    std::vector<uint8_t> pixels(image->getData(), image->getData() + image->getDataLen());
    // Pixels are read as four bytes with alpha last; the i + 3 test keeps an incomplete group at
    // the end from being read past the buffer.
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        unsigned a = pixels[i + 3];
        // Colour 64 at alpha 128 becomes 64 * 255 / 128 = 127. Alpha 0 would divide by zero, so it
        // gives black, and a colour above its alpha, such as 200 at 100, would give 510 and is
        // held at 255.
        for (size_t c = 0; c < 3; ++c)
            pixels[i + c] = a == 0 ? 0 : static_cast<uint8_t>(std::min(255u, pixels[i + c] * 255u / a));
    }
    ve::Image* copy = ve::Image::create();
    if (!copy->initWithRawData(pixels.data(), image->getWidth(), image->getHeight(), false)) return nullptr;
    return copy;
}

// A node without a size still counts as drawable when it has children, since they can draw outside
// its box.
bool nodeHasNothingToDraw(ve::Node* node) {
    const ve::Size& size = node->getContentSize();
    return (size.width <= 0 || size.height <= 0) && node->getChildrenCount() == 0;
}

} // namespace

// --- capture ---

ve::Texture* WJUtils::captureScreen(ve::Node* node, bool frameSize) {
    return captureScreen(node, ve::Rect(), frameSize);
}

ve::Texture* WJUtils::captureScreen(ve::Node* node, const ve::Rect& rect, bool frameSize) {
    g_reset.arm();
    if (!node) {
        VE_LOGD(kTag, "%s: %s", "captureScreen", "no node to capture");
        return nullptr;
    }
    if (nodeHasNothingToDraw(node)) {
        VE_LOGD(kTag, "%s: %s", "captureScreen", "the node has no size and nothing in it");
        return nullptr;
    }
    ve::Director* director = ve::Director::getInstance();
    ve::Rect area = rect;
    // Width alone decides: a zero width, as in the default Rect passed by the short overload,
    // selects the whole visible area, and any height given with it is dropped.
    if (area.size.width == 0) area = ve::Rect(director->getVisibleOrigin(), director->getVisibleSize());

    // These four values are changed below for the draw and put back after it, so nothing between
    // may return early.
    const float scaleX = node->getScaleX();
    const float scaleY = node->getScaleY();
    const ve::Vec2 position = node->getPosition();
    const ve::Vec2 anchor = node->getAnchorPoint();

    // With the anchor at the lower left corner, moving the node by minus the area's origin brings
    // that corner of the area to the picture's origin.
    node->setAnchorPoint(ve::Vec2::ZERO);
    if (frameSize) {
        // The picture is made in frame pixels instead of design units. At a view scale of 0.5, an
        // area 960 wide starting at x = 100 gives a picture 480 wide, the node at half its scale
        // and its x at -50.
        float viewX = director->getScaleX();
        float viewY = director->getScaleY();
        area.size.width *= viewX;
        area.size.height *= viewY;
        node->setScale(scaleX * viewX, scaleY * viewY);
        node->setPosition(-area.origin.x * viewX, -area.origin.y * viewY);
    } else {
        node->setPosition(-area.origin.x, -area.origin.y);
    }
    // Fractions are cut off, so an area 0.6 wide becomes 0 and is turned down below instead of
    // being drawn.
    const int width = static_cast<int>(area.size.width);
    const int height = static_cast<int>(area.size.height);

    ve::Image* image = nullptr;
    if (width > 0 && height > 0) {
        s_isCaptureScreen = true;
        s_isCaptureScreenFrameSize = frameSize;
        // Taken after the move, so for an area starting at (100, 50) without frameSize it is
        // (-100, -50), and the parallax offset below is (100, 50).
        s_isCaptureScreenOffset = node->getPosition();
        // Parallax children are placed from where their node stands; taking the move back
        // off keeps them where the rest of the picture is.
        ve::ParallaxNode::setDrawOffset(ve::Vec2(-s_isCaptureScreenOffset.x, -s_isCaptureScreenOffset.y));
        image = ve::ScreenCapture::captureNode(node, width, height);
        // The switches go down whether or not an image came back; left up, they would make
        // ordinary frames look like captures to whoever reads them.
        s_isCaptureScreen = false;
        s_isCaptureScreenFrameSize = false;
        s_isCaptureScreenOffset = ve::Vec2();
        ve::ParallaxNode::setDrawOffset(ve::Vec2::ZERO);
    }

    // The node is restored before the failure checks, so the caller gets it back unchanged on
    // those paths too. The previous screenshot also survives them, because it is replaced in
    // keepScreenShot and nowhere earlier.
    node->setAnchorPoint(anchor);
    node->setPosition(position);
    node->setScale(scaleX, scaleY);

    if (width <= 0 || height <= 0) {
        VE_LOGD(kTag, "%s: the area %.1f x %.1f has no whole pixel", "captureScreen", area.size.width,
                area.size.height);
        return nullptr;
    }
    if (!image) {
        VE_LOGD(kTag, "%s: %s", "captureScreen", "nothing could be drawn (no GL context?)");
        return nullptr;
    }
    return keepScreenShot(image);
}

ve::Texture* WJUtils::captureScreenFromRender(ve::RenderTexture* renderTexture) {
    g_reset.arm();
    ve::Image* image = renderTexture ? renderTexture->newImage(true) : nullptr;
    if (!image) {
        VE_LOGD(kTag, "%s: %s", "captureScreenFromRender", "no picture in the render texture");
        return nullptr;
    }
    return keepScreenShot(image);
}

ve::Texture* WJUtils::captureScreenFromFile(const std::string& path) {
    g_reset.arm();
    // Unlike a failed captureScreen, a failed load leaves no last screenshot, since the old one is
    // dropped here. Dropping it first also means that loading the same path again reads the file
    // anew instead of finding the cached texture.
    releaseLastScreenShot();
    ve::Texture* texture = ve::TextureCache::getInstance()->addImage(path);
    if (!texture) {
        VE_LOGD(kTag, "%s: cannot load %s", "captureScreenFromFile", path.c_str());
        return nullptr;
    }
    g_lastFile = path;
    return texture;
}

ve::Texture* WJUtils::getLastScreenShotTexture() {
    ve::TextureCache* cache = ve::TextureCache::getInstance();
    // addImage gives the cached texture, or makes it again when the cache dropped it.
    if (g_lastImage) return cache->addImage(g_lastImage, kScreenShotKey);
    if (!g_lastFile.empty()) return cache->addImage(g_lastFile);
    return nullptr;
}

ve::Image* WJUtils::getLastScreenShotImage() {
    // Still owned by this file: the next capture or releaseLastScreenShot gives up the reference,
    // so a caller that keeps the image longer must retain it.
    return g_lastImage;
}

const std::string& WJUtils::getLastScreenShotFile() {
    return g_lastFile;
}

void WJUtils::releaseLastScreenShot() {
    ve::releaseAndClear(g_lastImage);
    // Without this test getInstance would be asked for a cache that does not exist at the moment,
    // merely to remove something from it.
    if (!ve::TextureCache::hasInstance()) {
        g_lastFile.clear();
        return;
    }
    ve::TextureCache* cache = ve::TextureCache::getInstance();
    cache->removeTextureForKey(kScreenShotKey);
    if (!g_lastFile.empty()) {
        // Textures loaded from a file are removed by their full path, so the stored name is
        // resolved first, and g_lastFile is cleared after that use.
        cache->removeTextureForKey(ve::FileUtils::getInstance()->fullPathForFilename(g_lastFile));
        g_lastFile.clear();
    }
}

// --- saving ---

bool WJUtils::saveLastScreenShot(const std::string& path, bool jpg, bool unpremultiply) {
    if (g_lastImage) {
        ve::Image* image = g_lastImage;
        // A failed copy gives null, which the next line counts as a failed save; the kept image is
        // not touched either way.
        if (unpremultiply && g_lastImage->hasPremultipliedAlpha()) image = unpremultipliedCopy(g_lastImage);
        bool saved = image && image->saveToFile(path, jpg);
        if (!saved) VE_LOGD(kTag, "%s: cannot write %s", "saveLastScreenShot", path.c_str());
        return saved;
    }
    if (!g_lastFile.empty()) {
        std::string source = ve::FileUtils::getInstance()->fullPathForFilename(g_lastFile);
        // Only this pairing needs decoding and encoding again.
        if (jpg && endsWith(g_lastFile, ".png")) {
            // Straight colours: a file holds what the picture looks like.
            ve::Image::setPNGPremultipliedAlphaEnabled(false);
            ve::Image* image = ve::Image::createWithImageFile(source);
            ve::Image::setPNGPremultipliedAlphaEnabled(true);
            // The PNG switch is global, so it is turned back on right after the load and before
            // the save, whatever the load returned.
            bool saved = image && image->saveToFile(path, true);
            if (!saved)
                VE_LOGD(kTag, "%s: cannot convert %s to %s", "saveLastScreenShot", source.c_str(),
                        path.c_str());
            return saved;
        }
        // The bytes go over as they are, so unpremultiply plays no part here.
        return copyFile(source, path);
    }
    VE_LOGD(kTag, "%s: %s", "saveLastScreenShot", "there is no screenshot to save");
    return false;
}

std::string WJUtils::saveLastScreenShot(bool jpg, bool unpremultiply) {
    std::string folder = getTemporaryFolderPath();
    if (folder.empty()) {
        VE_LOGD(kTag, "%s: %s", "saveLastScreenShot", "the host gave no temporary folder");
        return "";
    }
    if (folder.back() != '/') folder += '/';
    // The name is fixed, so each save replaces the previous one of the same format in that folder.
    std::string path = folder + "screenshot" + (jpg ? ".jpg" : ".png");
    return saveLastScreenShot(path, jpg, unpremultiply) ? path : "";
}

std::string WJUtils::albumFileStem(const std::string& albumName) {
    // The host makes the album folder from the same name with its separators removed.
    std::string stem;
    for (char c : albumName) {
        // The cast matters where char is signed: the bytes of a non-ASCII UTF-8 letter would be
        // negative there, fall below 0x20 and be dropped. "My/Trip" becomes "MyTrip".
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < 0x20 || u == 0x7f) continue;
        stem += c;
    }
    return stem;
}

std::string WJUtils::saveLastScreenShotToSystemAlbum(const std::string& albumName, bool jpg,
                                                     bool unpremultiply) {
    std::string folder = callaction_retstr(ve::HostAction::kAlbumFolder, albumName);
    std::string path;
    if (folder.empty()) {
        // Never a save into the file system's root.
        VE_LOGD(kTag, "%s: %s", "saveLastScreenShotToSystemAlbum", "the host gave no album folder");
    } else {
        if (folder.back() != '/') folder += '/';
        std::string candidate =
            folder + albumFileStem(albumName) + getSystemYMDHMS() + (jpg ? ".jpg" : ".png");
        // path stays empty unless the file was really written, and that decides both the next host
        // call and the return value.
        if (saveLastScreenShot(candidate, jpg, unpremultiply)) path = candidate;
    }
    if (!path.empty()) callaction_void(ve::HostAction::kAddToAlbum, path);
    // Sent after a failure as well, so a host waiting for the end of the save gets its signal;
    // success shows in the returned path, not here.
    callaction_void(ve::HostAction::kAlbumSaved, "");
    return path;
}
