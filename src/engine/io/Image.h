// A decoded picture: RGBA8888 pixels, rows from the top. Decodes PNG (libspng) and JPEG
// (libturbojpeg) from a file or from bytes, and saves as PNG (with alpha, or without) or as
// JPEG (without alpha, quality 90), chosen by the file extension.
//
// A PNG with a segment index (PngSegments) is decoded segment by segment; when the index does
// not hold, the picture is decoded whole, with a log line.
//
// PNG colours are premultiplied by alpha while the process-wide switch is on (the default);
// a loader that wants straight alpha turns it off around its decode. Truncated, corrupt or
// absurd pictures (more than kMaxSide pixels on a side) fail with a log line and leave the
// image empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/RefCounted.h"

namespace ve {

class Image : public RefCounted {
public:
    enum class Format { Unknown, PNG, JPEG, Raw };
    static constexpr int kMaxSide = 16384;

    // An empty, autoreleased image to init*() afterwards.
    static Image* create();
    // Decoded from a file found through the search paths; null when it cannot be decoded.
    static Image* createWithImageFile(const std::string& path);

    Image() = default;

    // Each init replaces what the image held; false (and an empty image) on failure.
    bool initWithImageFile(const std::string& path);
    bool initWithImageData(const uint8_t* bytes, size_t size);
    // As initWithImageFile, from the file's bytes read already. `bySegments` false decodes a
    // PNG whole even when it has a segment index (see PngSegments).
    bool initWithFileData(const uint8_t* bytes, size_t size, const std::string& path, bool bySegments = true);
    // Takes a PNG's pixels decoded elsewhere (its segments on several threads): width × height
    // RGBA, colours multiplied by alpha or not as `premultipliedAlpha` says.
    bool initWithDecodedPNG(std::vector<uint8_t>&& rgba, int width, int height, bool hasAlpha,
                            bool premultipliedAlpha, const std::string& path);
    // Copies width × height RGBA pixels; `premultipliedAlpha` tells what the colours are.
    bool initWithRawData(const uint8_t* rgba, int width, int height, bool premultipliedAlpha = false);

    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    bool isEmpty() const { return m_pixels.empty(); }
    uint8_t* getData() { return m_pixels.empty() ? nullptr : m_pixels.data(); }
    const uint8_t* getData() const { return m_pixels.empty() ? nullptr : m_pixels.data(); }
    size_t getDataLen() const { return m_pixels.size(); }
    Format getFileType() const { return m_format; }
    // The source had an alpha channel or transparency (PNG); JPEG pictures are opaque.
    bool hasAlpha() const { return m_hasAlpha; }
    bool hasPremultipliedAlpha() const { return m_premultiplied; }
    // Tells the image its colours were changed between straight and premultiplied alpha.
    void setPremultipliedAlpha(bool premultiplied) { m_premultiplied = premultiplied; }
    // The file the image was decoded from ("" otherwise).
    const std::string& getFilePath() const { return m_filePath; }

    // ".png" keeps alpha unless `toRGB`; ".jpg"/".jpeg" drops it. The write is atomic.
    bool saveToFile(const std::string& path, bool toRGB = false) const;
    // The encoded file in memory; empty on failure.
    std::vector<uint8_t> encodePNG(bool toRGB = false) const;
    std::vector<uint8_t> encodeJPEG(int quality = 90) const;

    // The size a PNG announces in its first 24 bytes (signature and header chunk), without
    // decoding; false for anything else (JPEG, enciphered or truncated bytes).
    static bool readPNGSize(const uint8_t* bytes, size_t size, int& width, int& height);

    static void setPNGPremultipliedAlphaEnabled(bool enabled);
    static bool isPNGPremultipliedAlphaEnabled();

private:
    bool decode(const uint8_t* bytes, size_t size, const std::string& source, bool bySegments = true);
    bool decodePNG(const uint8_t* bytes, size_t size, const std::string& source, bool bySegments,
                   std::string& error);
    bool decodePNGSegments(const uint8_t* bytes, size_t size, const std::string& source);
    bool decodeJPEG(const uint8_t* bytes, size_t size, std::string& error);
    void clear();

    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_pixels;
    Format m_format = Format::Unknown;
    bool m_hasAlpha = false;
    bool m_premultiplied = false;
    std::string m_filePath;
};

} // namespace ve
