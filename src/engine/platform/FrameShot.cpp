/*
 * Turns the renderer's pixels into PNG bytes by feeding libspng one row at a time. The encoder
 * gets an in-memory output and an 8-bit RGB header first; then each band read back loses its
 * alpha, row by row, in one reused buffer that goes to the encoder. `readable` ends false for a
 * bad size, a missing renderer or a read-back of the wrong length, and stays true when only the
 * encoding fails.
 */
#include "engine/platform/FrameShot.h"

#include <spng.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/base/Log.h"
#include "engine/renderer/Renderer.h"

namespace ve {

namespace {

const char* const kTag = "FrameShot";

struct SpngFree {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};

} // namespace

std::vector<uint8_t> FrameShot::encode(int width, int height, bool& readable) {
    readable = width > 0 && height > 0 && Renderer::hasInstance();
    if (!readable) return {};
    Renderer* renderer = Renderer::getInstance();
    std::unique_ptr<spng_ctx, SpngFree> ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) return {};
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr{};
    ihdr.width = static_cast<uint32_t>(width);
    ihdr.height = static_cast<uint32_t>(height);
    ihdr.bit_depth = 8;
    // The screen is opaque whatever alpha the frame buffer kept.
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
    spng_set_ihdr(ctx.get(), &ihdr);
    int rc = spng_encode_image(ctx.get(), nullptr, 0, SPNG_FMT_PNG, SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE);
    if (rc != 0) {
        VE_LOGE(kTag, "cannot start a PNG: %s", spng_strerror(rc));
        return {};
    }
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * 3);
    for (int top = 0; top < height; top += kBandRows) {
        // The last band may be shorter: a height of 100 gives bands of 32, 32, 32 and 4 rows, read
        // from y = 68, 36, 4 and 0.
        const int rows = std::min(kBandRows, height - top);
        // GL counts rows from the bottom; the band comes back top row first.
        const std::vector<uint8_t> band = renderer->readPixels(0, height - top - rows, width, rows);
        if (band.size() != static_cast<size_t>(width) * rows * 4) {
            readable = false;
            return {};
        }
        for (int row = 0; row < rows; ++row) {
            const uint8_t* rgba = band.data() + static_cast<size_t>(row) * width * 4;
            for (int x = 0; x < width; ++x) std::copy_n(rgba + x * 4, 3, &rgb[static_cast<size_t>(x) * 3]);
            rc = spng_encode_row(ctx.get(), rgb.data(), rgb.size());
            if (rc != 0 && rc != SPNG_EOI) {
                VE_LOGE(kTag, "cannot encode a PNG row: %s", spng_strerror(rc));
                return {};
            }
        }
    }
    // The encoder answers SPNG_EOI on the final row, so any other code here means an unfinished
    // picture.
    if (rc != SPNG_EOI) return {};
    size_t size = 0;
    // Ownership of the malloc'ed buffer passes to this function, hence the copy and the
    // std::free().
    void* buffer = spng_get_png_buffer(ctx.get(), &size, &rc);
    if (!buffer) return {};
    std::vector<uint8_t> png(static_cast<uint8_t*>(buffer), static_cast<uint8_t*>(buffer) + size);
    std::free(buffer);
    return png;
}

} // namespace ve
