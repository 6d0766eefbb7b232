// Texture: CPU pixels until the renderer's GPU side takes them.
#include "engine/renderer/Texture.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/base/Log.h"
#include "engine/base/ProcessReset.h"
#include "engine/io/Image.h"

namespace ve {

namespace {

const char* const kTag = "Texture";

// Changed only through countPixels. Relaxed order is enough because no other data is read on the
// strength of this number.
std::atomic<size_t> s_liveBytes{0};
// Guards s_gpuThread and keeps it paired with s_gpu. The pointer is atomic as well, so getGpu()
// and the destructor can read it without the lock.
std::mutex s_gpuMutex;
std::atomic<TextureGpu*> s_gpu{nullptr};
std::thread::id s_gpuThread;
// Armed by setGpu. The thread id may stay behind, since canUploadHere() tests the pointer first.
ProcessResetOnce s_gpuReset([] {
    std::lock_guard<std::mutex> lock(s_gpuMutex);
    s_gpu.store(nullptr);
});

} // namespace

void Texture::setGpu(TextureGpu* gpu) {
    std::lock_guard<std::mutex> lock(s_gpuMutex);
    s_gpu.store(gpu);
    s_gpuThread = std::this_thread::get_id();
    s_gpuReset.arm();
}

TextureGpu* Texture::getGpu() {
    return s_gpu.load();
}

bool Texture::canUploadHere() const {
    std::lock_guard<std::mutex> lock(s_gpuMutex);
    return s_gpu.load() && s_gpuThread == std::this_thread::get_id();
}

Texture* Texture::createWithImage(Image* image) {
    Texture* texture = new Texture();
    return created(texture, texture->initWithImage(image));
}

// A failed init deletes the texture here, so the caller gets either a texture it owns or null.
Texture* Texture::newWithImage(Image* image) {
    Texture* texture = new Texture();
    if (texture->initWithImage(image)) return texture;
    delete texture;
    return nullptr;
}

size_t Texture::getLiveBytes() {
    return s_liveBytes.load(std::memory_order_relaxed);
}

// Takes the old size off the total before adding the new one, so it can be called again for each
// change of size. Going from 100x50 to 10x10 subtracts 20000 bytes and adds 400; 0x0 gives
// everything back.
void Texture::countPixels(int width, int height) {
    s_liveBytes.fetch_sub(size_t(m_width) * size_t(m_height) * 4, std::memory_order_relaxed);
    m_width = width;
    m_height = height;
    s_liveBytes.fetch_add(size_t(width) * size_t(height) * 4, std::memory_order_relaxed);
}

Texture::Texture() = default;

Texture::~Texture() {
    countPixels(0, 0);
    m_image = nullptr;
    // Names of a GPU side that has gone (a lost context) are not ours to delete any more.
    if (m_name != 0 && m_owner && m_owner == s_gpu.load()) m_owner->release(m_name);
}

bool Texture::initWithImage(Image* image) {
    if (!image || image->isEmpty()) {
        VE_LOGW(kTag, "cannot make a texture of an empty image");
        return false;
    }
    m_image = image;
    countPixels(image->getWidth(), image->getHeight());
    m_premultiplied = image->hasPremultipliedAlpha();
    return true;
}

bool Texture::initWithData(const uint8_t* rgba, int width, int height, bool premultipliedAlpha) {
    Image* image = new Image();
    // initWithImage retains the image in m_image, so the release below drops only this function's
    // own reference, on success and failure alike.
    bool ok = image->initWithRawData(rgba, width, height, premultipliedAlpha) && initWithImage(image);
    image->release();
    return ok;
}

bool Texture::initWithGpuName(unsigned int name, int width, int height, bool premultipliedAlpha) {
    if (name == 0 || width <= 0 || height <= 0) return false;
    m_image = nullptr;
    m_name = name;
    m_owner = s_gpu.load();
    countPixels(width, height);
    m_premultiplied = premultipliedAlpha;
    return true;
}

bool Texture::upload() {
    // A texture that has its name answers true on any thread; only the first upload is tied to the
    // GPU thread.
    if (m_name != 0) return true;
    if (!m_image || !canUploadHere()) return false;
    TextureGpu* gpu = s_gpu.load();
    unsigned int name = gpu->upload(m_image->getData(), m_width, m_height, m_antiAlias);
    // m_image is still held here, so a later call can try again.
    if (name == 0) {
        VE_LOGE(kTag, "upload of a %dx%d texture failed", m_width, m_height);
        return false;
    }
    m_name = name;
    m_owner = gpu;
    // The GPU holds the pixels now; keeping them twice would only cost memory.
    m_image = nullptr;
    return true;
}

void Texture::setFilter(bool antiAlias) {
    // Before the upload only the flag changes; upload() passes it on with the pixels.
    m_antiAlias = antiAlias;
    if (m_name != 0 && m_owner && canUploadHere()) m_owner->setFilter(m_name, antiAlias);
}

void Texture::setAntiAliasTexParameters() {
    setFilter(true);
}

void Texture::setAliasTexParameters() {
    setFilter(false);
}

bool Texture::updateSubImage(int x, int y, int width, int height, const uint8_t* rgba) {
    if (!rgba || x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > m_width ||
        y + height > m_height) {
        VE_LOGW(kTag, "sub-image %d,%d %dx%d does not fit a %dx%d texture", x, y, width, height, m_width,
                m_height);
        return false;
    }
    // After the upload the CPU pixels are gone, so the change must go to the GPU side that made
    // the name, on its thread.
    if (m_name != 0) {
        if (!m_owner || m_owner != s_gpu.load() || !canUploadHere()) return false;
        m_owner->updateSubImage(m_name, x, y, width, height, rgba);
        return true;
    }
    if (!m_image) return false;
    uint8_t* pixels = m_image->getData();
    size_t rowBytes = static_cast<size_t>(width) * 4;
    // The source rows are tightly packed, while the target rows are m_width pixels apart. With
    // m_width 10, x 2 and y 3, row 1 lands at byte (4 * 10 + 2) * 4 = 168.
    for (int row = 0; row < height; ++row)
        std::memcpy(pixels + ((static_cast<size_t>(y) + row) * m_width + x) * 4, rgba + row * rowBytes,
                    rowBytes);
    return true;
}

} // namespace ve
