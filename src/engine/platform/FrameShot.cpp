#include "engine/platform/FrameShot.h"

#include <spng.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/renderer/Renderer.h"

namespace ve {

namespace {

const char* const kTag = "FrameShot";

struct SpngFree {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};

// Encodes the frame into `file`; false when the frame cannot be read (nothing written then
// is worth keeping) or encoding fails (`readable` tells which).
bool encode(FILE* file, int width, int height, bool& readable) {
    Renderer* renderer = Renderer::getInstance();
    readable = true;
    std::unique_ptr<spng_ctx, SpngFree> ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx || spng_set_png_file(ctx.get(), file) != 0) return false;
    spng_ihdr ihdr{};
    ihdr.width = static_cast<uint32_t>(width);
    ihdr.height = static_cast<uint32_t>(height);
    ihdr.bit_depth = 8;
    // The screen is opaque whatever alpha the frame buffer kept.
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
    spng_set_ihdr(ctx.get(), &ihdr);
    int rc = spng_encode_image(ctx.get(), nullptr, 0, SPNG_FMT_PNG,
                               SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE);
    if (rc != 0) {
        VE_LOGE(kTag, "cannot start a PNG: %s", spng_strerror(rc));
        return false;
    }
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * 3);
    for (int top = 0; top < height; top += FrameShot::kBandRows) {
        const int rows = std::min(FrameShot::kBandRows, height - top);
        // GL counts rows from the bottom; the band comes back top row first.
        const std::vector<uint8_t> band = renderer->readPixels(0, height - top - rows, width, rows);
        if (band.size() != static_cast<size_t>(width) * rows * 4) {
            readable = false;
            return false;
        }
        for (int row = 0; row < rows; ++row) {
            const uint8_t* rgba = band.data() + static_cast<size_t>(row) * width * 4;
            for (int x = 0; x < width; ++x) std::copy_n(rgba + x * 4, 3, &rgb[static_cast<size_t>(x) * 3]);
            rc = spng_encode_row(ctx.get(), rgb.data(), rgb.size());
            if (rc != 0 && rc != SPNG_EOI) {
                VE_LOGE(kTag, "cannot encode a PNG row: %s", spng_strerror(rc));
                return false;
            }
        }
    }
    return rc == SPNG_EOI;
}

} // namespace

FrameShot::Result FrameShot::write(const std::string& path, int width, int height) {
    if (width <= 0 || height <= 0 || !Renderer::hasInstance()) return Result::Unreadable;
    const std::string temp = path + ".part." + std::to_string(::getpid());
    FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file) return Result::NotWritten;
    bool readable = true;
    bool ok = encode(file, width, height, readable);
    ok = ok && std::fflush(file) == 0 && ::fsync(fileno(file)) == 0;
    ok = std::fclose(file) == 0 && ok;
    if (ok && std::rename(temp.c_str(), path.c_str()) == 0) return Result::Written;
    std::remove(temp.c_str());
    return readable ? Result::NotWritten : Result::Unreadable;
}

} // namespace ve
