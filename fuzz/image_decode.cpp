// Fuzzes the PNG and JPEG decoders with both alpha modes; a decoded picture is re-encoded so
// the encoders see whatever the decoders accept.
#include <cstddef>
#include <cstdint>

#include "engine/base/Log.h"
#include "engine/io/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (ve::setLogLevel(ve::LogPriority::Error), true);
    (void)quiet;
    ve::Image::setPNGPremultipliedAlphaEnabled(size % 2 == 0);
    ve::Image* image = new ve::Image();
    if (image->initWithImageData(data, size) && image->getWidth() * image->getHeight() <= 256 * 256) {
        image->encodePNG(size % 3 == 0);
        image->encodeJPEG(90);
    }
    image->release();
    return 0;
}
