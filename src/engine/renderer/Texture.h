// A picture ready to be drawn. The CPU side lives here: the pixel size, the content size,
// the pixel format, the filter choice and, until the picture reaches the GPU, its Image.
// The GPU side goes through TextureGpu, which the renderer installs with setGpu() once a GL
// context exists. Without one (no window, no EGL) a texture simply stays on the CPU, so
// everything but drawing keeps working.
//
// A texture may be created on any thread (the skeleton parser and the preloader decode on
// workers); the upload only ever happens on the thread that installed the GPU side, the
// first time the renderer asks for the GL name.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/base/RefCounted.h"
#include "engine/base/Retained.h"
#include "engine/base/Size.h"

namespace ve {

class Image;

// The GL half of a texture, implemented by the renderer. Names are GL texture names.
class TextureGpu {
public:
    virtual ~TextureGpu() = default;
    // Creates a texture from RGBA8888 rows (top row first); 0 on failure.
    virtual unsigned int upload(const uint8_t* rgba, int width, int height, bool antiAlias) = 0;
    virtual void updateSubImage(unsigned int name, int x, int y, int width, int height,
                                const uint8_t* rgba) = 0;
    virtual void setFilter(unsigned int name, bool antiAlias) = 0;
    virtual void release(unsigned int name) = 0;
};

class Texture : public RefCounted {
public:
    enum class PixelFormat { RGBA8888 };

    // Installs (or, with null, removes) the GPU side; the calling thread becomes the one
    // uploads happen on. Textures already uploaded keep their names.
    static void setGpu(TextureGpu* gpu);
    static TextureGpu* getGpu();

    // Bytes of the pixels of every texture alive now, on the CPU or on the GPU (4 a pixel).
    static size_t getLiveBytes();

    // Autoreleased; null when the image is null or empty.
    static Texture* createWithImage(Image* image);
    // The same owned by the caller, for threads without an autorelease pool (the loaders).
    static Texture* newWithImage(Image* image);

    Texture();
    ~Texture() override;

    // Keeps (retains) the image until the upload.
    bool initWithImage(Image* image);
    // Copies the pixels into a new image.
    bool initWithData(const uint8_t* rgba, int width, int height, bool premultipliedAlpha);
    // Wraps a texture the renderer made itself (a render target); the texture releases it.
    bool initWithGpuName(unsigned int name, int width, int height, bool premultipliedAlpha);

    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    Size getContentSize() const { return Size(static_cast<float>(m_width), static_cast<float>(m_height)); }
    Size getContentSizeInPixels() const { return getContentSize(); }
    PixelFormat getPixelFormat() const { return m_format; }
    bool hasPremultipliedAlpha() const { return m_premultiplied; }

    // The CPU pixels; null once uploaded.
    Image* getImage() const { return m_image; }
    bool isUploaded() const { return m_name != 0; }
    // The GL name; uploads first when a GPU side is installed and this is its thread.
    // 0 while the texture is CPU-only.
    unsigned int getName() {
        if (m_name == 0) upload();
        return m_name;
    }
    // Uploads now if possible; true when the texture has a GL name afterwards.
    bool upload();

    // Linear filtering (the default) or nearest-pixel filtering.
    void setAntiAliasTexParameters();
    void setAliasTexParameters();
    bool isAntiAliased() const { return m_antiAlias; }

    // Replaces a rectangle of pixels (x, y from the top-left); false when it does not fit.
    bool updateSubImage(int x, int y, int width, int height, const uint8_t* rgba);

private:
    bool canUploadHere() const;
    void countPixels(int width, int height);
    void setFilter(bool antiAlias);

    int m_width = 0;
    int m_height = 0;
    PixelFormat m_format = PixelFormat::RGBA8888;
    bool m_premultiplied = true;
    bool m_antiAlias = true;
    Retained<Image> m_image;
    unsigned int m_name = 0;
    // The GPU side the name belongs to; a name is never handed to another one.
    TextureGpu* m_owner = nullptr;
};

} // namespace ve
