// SegmentedPicture: one picture decoded by several texture loaders.
#include "engine/renderer/SegmentedPicture.h"

#include "engine/io/Image.h"
#include "engine/renderer/Texture.h"

namespace ve {

namespace {
// The loaders' lines carry the cache's tag, telling them from a decode on one thread.
const char* const kTag = "TextureCache";
}

SegmentedPicture::SegmentedPicture(Data bytes, std::string path) : m_bytes(std::move(bytes)), m_path(std::move(path)) {}

std::shared_ptr<SegmentedPicture> SegmentedPicture::open(Data& bytes, const std::string& path) {
    // The index is read from the bytes where they will stay: moving a Data keeps its buffer.
    auto picture = std::make_shared<SegmentedPicture>(std::move(bytes), path);
    std::string why;
    PngSegments::Index index = picture->m_segments.read(picture->m_bytes.getBytes(), picture->m_bytes.getSize(), why);
    if (index != PngSegments::Index::Usable || picture->m_segments.count() < 2) {
        if (index == PngSegments::Index::Refused) PngSegments::logIndexRefused(kTag, path, why);
        bytes = std::move(picture->m_bytes);
        return nullptr;
    }
    picture->m_premultiply = Image::isPNGPremultipliedAlphaEnabled();
    picture->m_pixels.resize(picture->m_segments.outputSize());
    picture->m_checksums.resize(picture->m_segments.count());
    picture->m_unfinished.store(picture->m_segments.count());
    return picture;
}

uint64_t SegmentedPicture::cost(size_t i) const {
    // In the units of a whole picture's cost (its pixels): a segment's pixels decode in about
    // two thirds of the time (in the pack, 15-16 ns a pixel against 21-24 ns for the whole
    // decodes of the small pictures), so a whole picture of as many pixels goes first and
    // the batch does not end on it.
    return uint64_t(m_segments.segment(i).rows) * uint64_t(m_segments.width()) * 2 / 3;
}

bool SegmentedPicture::decode(size_t i) {
    // Once one segment failed the picture decodes whole: the others need not run.
    if (!m_failed.load(std::memory_order_relaxed)) {
        std::string error;
        if (!m_segments.decode(i, m_pixels.data(), m_premultiply, m_checksums[i], error)) {
            PngSegments::logSegmentFailed(kTag, m_path, i, count(), error);
            m_failed.store(true, std::memory_order_relaxed);
        }
    }
    // The last decrement sees every segment's pixels, checksum and failure.
    if (m_unfinished.fetch_sub(1, std::memory_order_acq_rel) != 1) return false;
    if (!m_failed.load(std::memory_order_relaxed) && !m_segments.checksumMatches(m_checksums)) {
        PngSegments::logChecksumMismatch(kTag, m_path);
        m_failed.store(true, std::memory_order_relaxed);
    }
    return true;
}

Texture* SegmentedPicture::makeTexture() {
    Image* image = new Image();
    bool ok;
    if (m_failed.load(std::memory_order_relaxed)) {
        m_pixels.clear();
        m_pixels.shrink_to_fit();
        ok = image->initWithFileData(m_bytes.getBytes(), m_bytes.getSize(), m_path, false);
    } else {
        ok = image->initWithDecodedPNG(std::move(m_pixels), m_segments.width(), m_segments.height(),
                                       m_segments.hasAlpha(), m_premultiply, m_path);
    }
    Texture* texture = ok ? Texture::newWithImage(image) : nullptr;
    image->release();
    return texture;
}

} // namespace ve
