// PNG encoding with independently inflatable segments (see PngWriter.h).
#include "PngWriter.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace content {

namespace {

// Builds a complete PNG in memory and returns it as one byte vector. A Cairo surface enters
// through encodeSurfacePng, which turns it into tightly packed straight-alpha or opaque rows and
// asks segmentRows where to cut. encodePng then filters row after row, feeds each winner to a
// single deflate stream, notes where segments begin, and finally wraps header, optional index and
// compressed data in chunks. No state outlives a call, and an encoding failure ends the whole
// process through fail, so callers get no error value to check.
void putU32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v >> 24));
    out.push_back(uint8_t(v >> 16));
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

// The length field counts only the data, while the CRC covers the type and the data, hence `start`
// is taken after the length is written. It is an index and not a pointer because the inserts may
// reallocate the vector. With size 0, as for IEND, the CRC runs over the four type bytes alone.
void putChunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t size) {
    putU32(out, static_cast<uint32_t>(size));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size) out.insert(out.end(), data, data + size);
    putU32(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(size + 4))));
}

// Picks the neighbour nearest to a + b - c, with ties going to a, then b, then c. The decoder
// breaks ties in that order too, so changing it corrupts pictures. For a = 10, b = 20, c = 12 the
// estimate is 18, the distances are 8, 2 and 6, and b wins.
uint8_t paeth(int a, int b, int c) {
    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return uint8_t(a);
    return uint8_t(pb <= pc ? b : c);
}

// Filters one row with `type` into out (filter byte first); `above` is null for a row that
// must not read the row above (treated as zeros, as PNG does for the first row).
void filterRow(int type, const uint8_t* row, const uint8_t* above, size_t bytes, int bpp, uint8_t* out) {
    out[0] = uint8_t(type);
    for (size_t i = 0; i < bytes; ++i) {
        int a = i >= size_t(bpp) ? row[i - bpp] : 0;
        int b = above ? above[i] : 0;
        int c = above && i >= size_t(bpp) ? above[i - bpp] : 0;
        int predicted = 0;
        switch (type) {
        case 1:
            predicted = a;
            break;
        case 2:
            predicted = b;
            break;
        case 3:
            predicted = (a + b) / 2;
            break;
        case 4:
            predicted = paeth(a, b, c);
            break;
        default:
            break;
        }
        // The difference wraps modulo 256 and the decoder's addition wraps back: 5 with a
        // prediction of 250 is stored as 11, and 250 + 11 = 261 gives 5 again.
        out[i + 1] = uint8_t(row[i] - predicted);
    }
}

// The usual choice: the filter whose output, read as signed bytes, sums smallest.
uint64_t filteredCost(const uint8_t* filtered, size_t bytes) {
    uint64_t sum = 0;
    // Starts at 1 to skip the filter byte. A stored 255 counts as 1, being -1 when read as signed.
    for (size_t i = 1; i <= bytes; ++i) sum += filtered[i] < 128 ? filtered[i] : 256 - filtered[i];
    return sum;
}

void fail(const char* what) {
    std::fprintf(stderr, "content: PNG encoding failed: %s\n", what);
    std::exit(1);
}

} // namespace

int segmentRows(int width, int height) {
    // Four bytes a pixel are counted even if the picture ends up as RGB. A 512 × 512 picture is
    // over the limit and gets (32768 + 511) / 512 = 64 rows per segment. A zero width returns
    // here, before the division.
    if (size_t(width) * size_t(height) * 4 < kSegmentedPictureBytes) return height;
    return std::max(1, int((kSegmentPixels + size_t(width) - 1) / size_t(width)));
}

std::vector<uint8_t> encodePng(const uint8_t* pixels, int width, int height, int channels, size_t stride,
                               int rowsPerSegment) {
    if (width <= 0 || height <= 0 || (channels != 3 && channels != 4)) fail("bad picture size or channels");
    const size_t rowBytes = size_t(width) * size_t(channels);
    // The size check above must come first, since std::clamp needs a height of at least 1.
    rowsPerSegment = std::clamp(rowsPerSegment, 1, height);

    z_stream z{};
    // As a usual PNG writer sets zlib up: default level, the strategy for filtered data.
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_FILTERED) != Z_OK) fail("deflateInit2");
    // The output buffer is never renewed, so it must hold the entire stream. The 16 bytes per
    // segment leave room for the full flushes, which the bound for a plain stream does not count.
    std::vector<uint8_t> stream(deflateBound(&z, uLong((rowBytes + 1) * size_t(height))) + 64 +
                                size_t(height / rowsPerSegment + 1) * 16);
    z.next_out = stream.data();
    z.avail_out = static_cast<uInt>(stream.size());

    std::vector<uint32_t> firstRows, offsets;
    std::vector<uint8_t> candidate(rowBytes + 1), best(rowBytes + 1);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = pixels + size_t(y) * stride;
        const bool segmentStart = y % rowsPerSegment == 0;
        const uint8_t* above = y > 0 && !segmentStart ? row - stride : nullptr;
        if (segmentStart) {
            firstRows.push_back(uint32_t(y));
            // Byte-aligned, no back-references: the previous segment ended with a full flush.
            offsets.push_back(uint32_t(z.total_out));
        }
        // A segment's first row may use None or Sub only; the others any of the five.
        const int lastType = above ? 4 : 1;
        uint64_t bestCost = UINT64_MAX;
        for (int type = 0; type <= lastType; ++type) {
            filterRow(type, row, above, rowBytes, channels, candidate.data());
            uint64_t cost = filteredCost(candidate.data(), rowBytes);
            // The strict comparison keeps the lowest filter type on a tie. Swapping exchanges the
            // two buffers without copying, so best.data() has to be read afresh for each row.
            if (cost < bestCost) {
                bestCost = cost;
                best.swap(candidate);
            }
        }
        z.next_in = best.data();
        z.avail_in = static_cast<uInt>(best.size());
        const bool last = y == height - 1;
        const bool segmentEnd = (y + 1) % rowsPerSegment == 0;
        // The last row finishes the stream even when it also ends a segment. With 10 rows and 4
        // per segment, rows 3 and 7 are fully flushed and row 9 finishes, giving segments that
        // start at 0, 4 and 8.
        const int flush = last ? Z_FINISH : segmentEnd ? Z_FULL_FLUSH : Z_NO_FLUSH;
        const int rc = deflate(&z, flush);
        if ((last && rc != Z_STREAM_END) || (!last && rc != Z_OK) || z.avail_in != 0) fail("deflate");
    }
    const size_t streamSize = z.total_out;
    deflateEnd(&z);
    // The zlib header comes before the first segment's deflate data.
    offsets[0] = 2;

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    putU32(header, uint32_t(width));
    putU32(header, uint32_t(height));
    header.push_back(8);                         // bit depth
    header.push_back(channels == 4 ? 6 : 2);     // truecolour with alpha, or without
    header.insert(header.end(), {0, 0, 0});      // deflate, adaptive filters, not interlaced
    putChunk(out, "IHDR", header.data(), header.size());
    if (firstRows.size() > 1) {
        std::vector<uint8_t> index = {1};
        putU32(index, uint32_t(firstRows.size()));
        for (size_t i = 0; i < firstRows.size(); ++i) {
            putU32(index, firstRows[i]);
            putU32(index, offsets[i]);
        }
        putChunk(out, "vdIx", index.data(), index.size());
    }
    putChunk(out, "IDAT", stream.data(), streamSize);
    putChunk(out, "IEND", nullptr, 0);
    return out;
}

std::vector<uint8_t> encodeSurfacePng(const uint8_t* argb, int width, int height, size_t stride) {
    bool opaque = true;
    for (int y = 0; y < height && opaque; ++y) {
        // Pixels are read as native 32-bit words, so alpha is the top byte whatever the machine's
        // byte order.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(argb + size_t(y) * stride);
        for (int x = 0; x < width; ++x)
            if ((row[x] >> 24) != 0xFF) {
                opaque = false;
                break;
            }
    }
    const int channels = opaque ? 3 : 4;
    std::vector<uint8_t> bytes(size_t(width) * size_t(height) * size_t(channels));
    uint8_t* out = bytes.data();
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(argb + size_t(y) * stride);
        for (int x = 0; x < width; ++x) {
            const uint32_t pixel = row[x];
            const uint32_t alpha = pixel >> 24;
            uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
            // Cairo's rounding: c × 255 ÷ alpha to the nearest, a transparent pixel all zeros.
            if (alpha == 0) {
                r = g = b = 0;
            } else if (alpha != 0xFF) {
                // Half of alpha is added before dividing to round to the nearest: a stored 64 at
                // alpha 128 gives (16320 + 64) / 128 = 128. A premultiplied colour is at most
                // alpha, which keeps the result within 255.
                r = (r * 255 + alpha / 2) / alpha;
                g = (g * 255 + alpha / 2) / alpha;
                b = (b * 255 + alpha / 2) / alpha;
            }
            *out++ = uint8_t(r);
            *out++ = uint8_t(g);
            *out++ = uint8_t(b);
            if (channels == 4) *out++ = uint8_t(alpha);
        }
    }
    return encodePng(bytes.data(), width, height, channels, size_t(width) * size_t(channels),
                     segmentRows(width, height));
}

} // namespace content
