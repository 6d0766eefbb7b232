// Image: PNG and JPEG decoding into RGBA8888, and encoding back to files.
#include "engine/io/Image.h"

#include <spng.h>
#include <turbojpeg.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/base/Log.h"
#include "engine/base/ProcessReset.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PngSegments.h"

namespace ve {

namespace {

// Samples per pixel of a PNG colour type (a palette index is one).
uint64_t pngChannels(uint8_t colorType) {
    switch (colorType) {
    case SPNG_COLOR_TYPE_GRAYSCALE_ALPHA:
        return 2;
    case SPNG_COLOR_TYPE_TRUECOLOR:
        return 3;
    case SPNG_COLOR_TYPE_TRUECOLOR_ALPHA:
        return 4;
    default:
        return 1; // grey, palette
    }
}

const char* const kTag = "Image";

// Atomic because decoding may run on one thread while another changes the setting.
std::atomic<bool> s_pngPremultiplied{true};
ProcessResetOnce s_premultipliedReset([] { s_pngPremultiplied.store(true); });

const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Goes by the leading bytes, not by the file name. Each size check comes before the bytes are
// read, so short input ends as Unknown instead of reading past its end.
Image::Format detectFormat(const uint8_t* bytes, size_t size) {
    if (size >= 8 && std::memcmp(bytes, kPngSignature, 8) == 0) return Image::Format::PNG;
    if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return Image::Format::JPEG;
    return Image::Format::Unknown;
}

// The result keeps its dot: "a/B.PNG" gives ".png". A dot that belongs to a folder does not count,
// so "dir.v2/pic" gives "".
std::string lowerExtension(const std::string& path) {
    size_t dot = path.find_last_of('.');
    size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string extension = path.substr(dot);
    // tolower() is undefined for negative values, and a plain char above 127 may be negative,
    // hence the cast.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

void premultiply(std::vector<uint8_t>& pixels) {
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        unsigned alpha = pixels[i + 3];
        if (alpha == 255) continue;
        // Adding 127 rounds to the nearest value: 3 at alpha 128 is 384 / 255, about 1.5, and (384
        // + 127) / 255 gives 2 where plain division gives 1. Must run once per picture, as a
        // second pass would darken it again.
        for (size_t c = 0; c < 3; ++c) pixels[i + c] = static_cast<uint8_t>((pixels[i + c] * alpha + 127) / 255);
    }
}

// This deleter and the one for TurboJPEG free the library handles on every early return of the
// decoders and encoders below.
struct SpngDeleter {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using SpngContext = std::unique_ptr<spng_ctx, SpngDeleter>;

struct TurboDeleter {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using TurboHandle = std::unique_ptr<void, TurboDeleter>;

} // namespace

Image* Image::create() {
    Image* image = new Image();
    return created(image);
}

Image* Image::createWithImageFile(const std::string& path) {
    Image* image = new Image();
    return created(image, image->initWithImageFile(path));
}

// Reads the size from the header alone, without decoding. The signature takes 8 bytes, the chunk
// length 4 and "IHDR" 4, so width starts at byte 16, height at 20, and 24 bytes are enough. The
// outputs are written only on success.
bool Image::readPNGSize(const uint8_t* bytes, size_t size, int& width, int& height) {
    if (!bytes || size < 24 || detectFormat(bytes, size) != Format::PNG ||
        std::memcmp(bytes + 12, "IHDR", 4) != 0)
        return false;
    auto bigEndian = [bytes](size_t at) {
        return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 |
               uint32_t(bytes[at + 3]);
    };
    uint32_t w = bigEndian(16), h = bigEndian(20);
    // Compared while still unsigned: a value above the int range would turn negative in the casts
    // below and slip past the upper limit.
    if (w == 0 || h == 0 || w > uint32_t(kMaxSide) || h > uint32_t(kMaxSide)) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// Affects later decodes only; a picture already decoded keeps its pixels and its own
// m_premultiplied flag.
void Image::setPNGPremultipliedAlphaEnabled(bool enabled) {
    s_pngPremultiplied.store(enabled);
    s_premultipliedReset.arm();
}

bool Image::isPNGPremultipliedAlphaEnabled() { return s_pngPremultiplied.load(); }

void Image::clear() {
    m_width = m_height = 0;
    m_pixels.clear();
    // clear() alone keeps the vector's capacity; this asks for the pixel memory to be given back
    // as well.
    m_pixels.shrink_to_fit();
    m_format = Format::Unknown;
    m_hasAlpha = false;
    m_premultiplied = false;
    m_filePath.clear();
}

bool Image::initWithImageFile(const std::string& path) {
    // Emptied first, so a failed load leaves an empty image rather than the previous picture.
    clear();
    Data data = FileUtils::getInstance()->getDataFromFile(path);
    if (data.isNull()) {
        VE_LOGW(kTag, "cannot decode %s: no data", path.c_str());
        return false;
    }
    if (!decode(data.getBytes(), data.getSize(), path)) return false;
    m_filePath = path;
    return true;
}

bool Image::initWithImageData(const uint8_t* bytes, size_t size) {
    clear();
    return decode(bytes, size, "(bytes)");
}

// For file bytes the caller has already read: the path is not opened, only used in log lines and
// remembered on success.
bool Image::initWithFileData(const uint8_t* bytes, size_t size, const std::string& path, bool bySegments) {
    clear();
    if (!decode(bytes, size, path, bySegments)) return false;
    m_filePath = path;
    return true;
}

bool Image::initWithDecodedPNG(std::vector<uint8_t>&& rgba, int width, int height, bool hasAlpha,
                               bool premultipliedAlpha, const std::string& path) {
    clear();
    // The range checks come first, so the byte count is worked out from positive, bounded sides.
    // It must match exactly: 2x3 pixels need 24 bytes.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        rgba.size() != static_cast<size_t>(width) * height * 4) {
        VE_LOGW(kTag, "decoded pixels of %dx%d refused", width, height);
        return false;
    }
    // Takes the buffer over without copying. A refusal above returns before this point and leaves
    // the caller's vector as it was.
    m_pixels = std::move(rgba);
    m_width = width;
    m_height = height;
    m_format = Format::PNG;
    m_hasAlpha = hasAlpha;
    m_premultiplied = premultipliedAlpha;
    m_filePath = path;
    return true;
}

// Copies width * height * 4 bytes; the caller must guarantee that many, because the length cannot
// be checked here. The alpha flag is set without looking at the pixels.
bool Image::initWithRawData(const uint8_t* rgba, int width, int height, bool premultipliedAlpha) {
    clear();
    if (!rgba || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        VE_LOGW(kTag, "raw pixels of %dx%d refused", width, height);
        return false;
    }
    m_pixels.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
    m_width = width;
    m_height = height;
    m_format = Format::Raw;
    m_hasAlpha = true;
    m_premultiplied = premultipliedAlpha;
    return true;
}

// Picks the decoder by content and handles failure for both in one place: one log line, then an
// empty image. The decoders set members only once they have succeeded, and the format is added
// here.
bool Image::decode(const uint8_t* bytes, size_t size, const std::string& source, bool bySegments) {
    std::string error;
    Format format = bytes ? detectFormat(bytes, size) : Format::Unknown;
    bool ok = false;
    if (format == Format::PNG)
        ok = decodePNG(bytes, size, source, bySegments, error);
    else if (format == Format::JPEG)
        ok = decodeJPEG(bytes, size, error);
    else
        error = "not a PNG or JPEG picture";
    if (!ok) {
        VE_LOGW(kTag, "cannot decode %s: %s", source.c_str(), error.c_str());
        clear();
        return false;
    }
    m_format = format;
    return true;
}

// Decodes the picture piece by piece into one shared buffer. False means only that this route gave
// no picture; decodePNG() then decodes the same bytes as a whole. Members stay untouched until the
// last check has passed.
bool Image::decodePNGSegments(const uint8_t* bytes, size_t size, const std::string& source) {
    PngSegments segments;
    std::string why;
    PngSegments::Index index = segments.read(bytes, size, why);
    if (index == PngSegments::Index::Absent) return false;
    if (index == PngSegments::Index::Refused) {
        PngSegments::logIndexRefused(kTag, source, why);
        return false;
    }
    // Read once, so that every segment gets the same treatment even if the setting changes
    // meanwhile.
    const bool premultiplied = s_pngPremultiplied.load();
    std::vector<uint8_t> pixels(segments.outputSize());
    std::vector<uint32_t> checksums(segments.count());
    for (size_t i = 0; i < segments.count(); ++i) {
        if (!segments.decode(i, pixels.data(), premultiplied, checksums[i], why)) {
            PngSegments::logSegmentFailed(kTag, source, i, segments.count(), why);
            return false;
        }
    }
    // Needs the checksums of all the segments, so it can only run after the loop.
    if (!segments.checksumMatches(checksums)) {
        PngSegments::logChecksumMismatch(kTag, source);
        return false;
    }
    m_pixels = std::move(pixels);
    m_width = segments.width();
    m_height = segments.height();
    m_hasAlpha = segments.hasAlpha();
    m_premultiplied = premultiplied;
    return true;
}

bool Image::decodePNG(const uint8_t* bytes, size_t size, const std::string& source, bool bySegments,
                      std::string& error) {
    if (bySegments && decodePNGSegments(bytes, size, source)) return true;
    SpngContext ctx(spng_ctx_new(0));
    if (!ctx) {
        error = "out of memory";
        return false;
    }
    // The limits must be in place before the header is read: an oversized picture then already
    // fails in spng_get_ihdr(), before any pixel memory is allocated.
    spng_set_image_limits(ctx.get(), kMaxSide, kMaxSide);
    spng_set_chunk_limits(ctx.get(), 64u << 20, 64u << 20);
    spng_set_png_buffer(ctx.get(), bytes, size);

    spng_ihdr ihdr{};
    int rc = spng_get_ihdr(ctx.get(), &ihdr);
    if (rc == SPNG_EWIDTH || rc == SPNG_EHEIGHT || rc == SPNG_EUSER_WIDTH || rc == SPNG_EUSER_HEIGHT) {
        error = "more than " + std::to_string(kMaxSide) + " pixels on a side";
        return false;
    }
    if (rc != 0) {
        error = spng_strerror(rc);
        return false;
    }
    // Deflate packs at most about 1032 bytes into one; a file too small to hold the rows it
    // announces is truncated, and must not make us allocate for them.
    uint64_t rowBytes =
        (static_cast<uint64_t>(ihdr.width) * ihdr.bit_depth * pngChannels(ihdr.color_type) + 7) / 8 + 1;
    // The 1 added to rowBytes is the filter byte of each row, and 1100 leaves some margin above
    // 1032. For 1000x1000 RGBA at 8 bits a row takes 4001 bytes, 4001000 in all, so a file below
    // 3638 bytes is refused.
    if (static_cast<uint64_t>(size) * 1100 < rowBytes * ihdr.height) {
        error = "truncated (" + std::to_string(size) + " bytes for " + std::to_string(ihdr.width) + "x" +
                std::to_string(ihdr.height) + ")";
        return false;
    }
    size_t length = 0;
    if ((rc = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &length)) != 0) {
        error = spng_strerror(rc);
        return false;
    }
    std::vector<uint8_t> pixels(length);
    // SPNG_DECODE_TRNS applies a tRNS chunk to the alpha channel; without it, palette and
    // colour-key transparency would come out opaque.
    if ((rc = spng_decode_image(ctx.get(), pixels.data(), length, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS)) != 0) {
        error = spng_strerror(rc);
        return false;
    }
    spng_trns trns{};
    // A tRNS chunk gives transparency to colour types that have no alpha channel of their own, so
    // the colour type alone does not settle it.
    bool hasAlpha = ihdr.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA ||
                    ihdr.color_type == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA || spng_get_trns(ctx.get(), &trns) == 0;
    bool premultiplied = s_pngPremultiplied.load();
    if (premultiplied && hasAlpha) premultiply(pixels);
    m_pixels = std::move(pixels);
    m_width = static_cast<int>(ihdr.width);
    m_height = static_cast<int>(ihdr.height);
    m_hasAlpha = hasAlpha;
    // Set for opaque pictures too, though premultiply() was skipped: at alpha 255 both forms are
    // the same.
    m_premultiplied = premultiplied;
    return true;
}

bool Image::decodeJPEG(const uint8_t* bytes, size_t size, std::string& error) {
    TurboHandle handle(tjInitDecompress());
    if (!handle) {
        error = "out of memory";
        return false;
    }
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    unsigned long length = static_cast<unsigned long>(size);
    // The header is read first because the pixel buffer has to be sized, and the sides checked,
    // before decompressing.
    if (tjDecompressHeader3(handle.get(), bytes, length, &width, &height, &subsampling, &colorspace) != 0) {
        error = tjGetErrorStr2(handle.get());
        return false;
    }
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        error = "more than " + std::to_string(kMaxSide) + " pixels on a side";
        return false;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    // A warning (a truncated file decoded in part) counts as failure: half a picture is no picture.
    if (tjDecompress2(handle.get(), bytes, length, pixels.data(), width, 0, height, TJPF_RGBA, 0) != 0) {
        error = tjGetErrorStr2(handle.get());
        return false;
    }
    m_pixels = std::move(pixels);
    m_width = width;
    m_height = height;
    m_hasAlpha = false;
    // JPEG has no alpha and TurboJPEG fills in 255, so the pixels fit either form; the flag
    // follows the setting to agree with PNG pictures.
    m_premultiplied = s_pngPremultiplied.load();
    return true;
}

// An empty result means failure or an empty image. With toRGB the alpha byte of each pixel is
// dropped and the colour bytes are written unchanged.
std::vector<uint8_t> Image::encodePNG(bool toRGB) const {
    std::vector<uint8_t> encoded;
    if (isEmpty()) return encoded;
    SpngContext ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) return encoded;
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr{};
    ihdr.width = static_cast<uint32_t>(m_width);
    ihdr.height = static_cast<uint32_t>(m_height);
    ihdr.bit_depth = 8;
    ihdr.color_type = toRGB ? SPNG_COLOR_TYPE_TRUECOLOR : SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    spng_set_ihdr(ctx.get(), &ihdr);

    std::vector<uint8_t> rgb;
    const uint8_t* source = m_pixels.data();
    size_t length = m_pixels.size();
    if (toRGB) {
        // Three of every four bytes stay: 2x2 pixels shrink from 16 bytes to 12.
        rgb.reserve(m_pixels.size() / 4 * 3);
        for (size_t i = 0; i < m_pixels.size(); i += 4) rgb.insert(rgb.end(), &m_pixels[i], &m_pixels[i] + 3);
        source = rgb.data();
        length = rgb.size();
    }
    // SPNG_FMT_PNG means the source is already laid out as the header says, so the length must be
    // 3 or 4 bytes per pixel to match the colour type set above.
    int rc = spng_encode_image(ctx.get(), source, length, SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    if (rc != 0) {
        VE_LOGE(kTag, "cannot encode PNG: %s", spng_strerror(rc));
        return encoded;
    }
    size_t size = 0;
    void* buffer = spng_get_png_buffer(ctx.get(), &size, &rc);
    if (buffer) {
        encoded.assign(static_cast<uint8_t*>(buffer), static_cast<uint8_t*>(buffer) + size);
        // spng_get_png_buffer() hands the buffer over to the caller, and it comes from malloc(),
        // so it is released with free() after copying.
        std::free(buffer);
    }
    return encoded;
}

std::vector<uint8_t> Image::encodeJPEG(int quality) const {
    std::vector<uint8_t> encoded;
    if (isEmpty()) return encoded;
    TurboHandle handle(tjInitCompress());
    if (!handle) return encoded;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer and no flags TurboJPEG allocates the output itself, so it must go back
    // through tjFree(), on failure too. The pitch of 0 means tightly packed rows.
    if (tjCompress2(handle.get(), m_pixels.data(), m_width, 0, m_height, TJPF_RGBA, &buffer, &size, TJSAMP_420,
                    quality, 0) != 0) {
        VE_LOGE(kTag, "cannot encode JPEG: %s", tjGetErrorStr2(handle.get()));
        tjFree(buffer);
        return encoded;
    }
    encoded.assign(buffer, buffer + size);
    tjFree(buffer);
    return encoded;
}

// The file extension alone chooses the format, and toRGB matters only for PNG. A relative path
// counts from the writable folder, as writeBytesToFile() resolves it.
bool Image::saveToFile(const std::string& path, bool toRGB) const {
    if (isEmpty()) {
        VE_LOGW(kTag, "cannot save %s: the image is empty", path.c_str());
        return false;
    }
    std::string extension = lowerExtension(path);
    std::vector<uint8_t> encoded;
    if (extension == ".png")
        encoded = encodePNG(toRGB);
    else if (extension == ".jpg" || extension == ".jpeg")
        encoded = encodeJPEG(90);
    else {
        VE_LOGW(kTag, "cannot save %s: only .png, .jpg and .jpeg are written", path.c_str());
        return false;
    }
    // Stops here when encoding failed, so that an existing file is not replaced by an empty one.
    if (encoded.empty()) return false;
    return FileUtils::getInstance()->writeBytesToFile(encoded.data(), encoded.size(), path);
}

} // namespace ve
