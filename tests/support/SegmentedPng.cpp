/*
 * Makes PNG files whose image data is cut into row segments, with an index chunk listing each
 * segment's first row and its offset in the compressed stream. The content writer makes the
 * regular files from pixels. The with... helpers take such a file apart by byte position and
 * rebuild one chunk with a fresh CRC, so the change under test is not hidden behind a chunk error.
 * The last function compresses by hand to get segments that depend on the row above.
 */
#include "support/SegmentedPng.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "PngWriter.h"

namespace vt {

namespace {

uint32_t bigEndian(const std::string& s, size_t at) {
    auto byte = [&](size_t i) { return uint32_t(static_cast<uint8_t>(s[at + i])); };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

void putU32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(char(uint8_t(v >> shift)));
}

// The length counts only the data, while the CRC covers the type and the data.
void putChunk(std::string& out, const char* type, const std::string& data) {
    putU32(out, uint32_t(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    putU32(out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

// After one leading byte and the row count come pairs of eight bytes. The count is taken from
// rows, so offsets must hold at least as many entries.
std::string indexChunk(const std::vector<uint32_t>& rows, const std::vector<uint32_t>& offsets) {
    std::string index(1, '\1');
    putU32(index, uint32_t(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        putU32(index, rows[i]);
        putU32(index, offsets[i]);
    }
    return index;
}

std::string header(int width, int height, int channels) {
    std::string ihdr;
    putU32(ihdr, uint32_t(width));
    putU32(ihdr, uint32_t(height));
    ihdr += std::string{char(8), char(channels == 4 ? 6 : 2), 0, 0, 0};
    return ihdr;
}

// Ties go to a, then b, then c, as the PNG decoder resolves them; another order would restore
// wrong bytes.
int paeth(int a, int b, int c) {
    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

} // namespace

// The noise starts from a fixed seed, so the same size gives the same pixels in every run.
std::vector<uint8_t> busyPixels(int width, int height, int channels) {
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * size_t(channels));
    uint32_t noise = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * size_t(channels)];
            noise = noise * 1664525u + 1013904223u;
            const bool noisy = (x / 8 + y / 8) % 3 == 0;
            p[0] = uint8_t(noisy ? noise >> 24 : x * 4);
            p[1] = uint8_t(noisy ? noise >> 16 : y * 5);
            p[2] = uint8_t((x + y) * 3);
            if (channels == 4) p[3] = uint8_t(x % 5 == 0 ? 0 : x % 5 == 1 ? 255 : (x * 7 + y * 11));
            // Rows the Average filter predicts exactly.
            if (y % 10 == 9)
                for (int c = 0; c < channels; ++c)
                    p[c] = uint8_t(((x > 0 ? p[c - channels] : 0) + p[c - ptrdiff_t(width) * channels]) / 2);
        }
    return pixels;
}

std::string segmentedPng(const std::vector<uint8_t>& pixels, int width, int height, int channels,
                         int rowsPerSegment) {
    std::vector<uint8_t> png = content::encodePng(pixels.data(), width, height, channels,
                                                  size_t(width) * size_t(channels), rowsPerSegment);
    return std::string(png.begin(), png.end());
}

std::string withIndex(const std::string& png,
                      const std::function<void(std::vector<uint32_t>& rows, std::vector<uint32_t>& offsets)>& change) {
    // The writer puts the index right after the header chunk.
    const size_t at = 8 + 25;
    if (png.size() < at + 12 || png.compare(at + 4, 4, "vdIx") != 0) throw std::runtime_error("no index");
    const uint32_t length = bigEndian(png, at);
    // Chunk data starts at + 8, so the count follows the leading byte at + 9 and the first pair
    // begins at + 13.
    const uint32_t count = bigEndian(png, at + 9);
    std::vector<uint32_t> rows, offsets;
    for (uint32_t i = 0; i < count; ++i) {
        rows.push_back(bigEndian(png, at + 13 + i * 8));
        offsets.push_back(bigEndian(png, at + 17 + i * 8));
    }
    change(rows, offsets);
    std::string out = png.substr(0, at);
    putChunk(out, "vdIx", indexChunk(rows, offsets));
    out += png.substr(at + 12 + length);
    return out;
}

// A zlib stream ends with its Adler-32 checksum. Flipping a bit there, when the first IDAT holds
// the whole stream, breaks only that checksum, since putChunk computes a matching CRC. The file
// must have an IDAT chunk with data.
std::string withChecksumFlipped(const std::string& png) {
    const size_t at = png.find("IDAT") - 4;
    const uint32_t length = bigEndian(png, at);
    std::string data = png.substr(at + 8, length);
    data[data.size() - 1] = char(data[data.size() - 1] ^ 1);
    std::string out = png.substr(0, at);
    putChunk(out, "IDAT", data);
    return out + png.substr(at + 12 + length);
}

// Only the header changes; the index and image data still describe the old size.
std::string withSize(const std::string& png, uint32_t width, uint32_t height) {
    std::string ihdr = png.substr(16, 13);
    std::string size;
    putU32(size, width);
    putU32(size, height);
    ihdr.replace(0, 8, size);
    std::string out = png.substr(0, 8);
    putChunk(out, "IHDR", ihdr);
    return out + png.substr(8 + 25);
}

std::string segmentedPngFilteredAbove(const std::vector<uint8_t>& pixels, int width, int height, int channels,
                                      int rowsPerSegment, int filter) {
    const size_t rowBytes = size_t(width) * size_t(channels);
    z_stream z{};
    deflateInit(&z, Z_DEFAULT_COMPRESSION);
    // deflateBound does not allow for flushes between segments, so each row adds 16 bytes of room.
    std::string stream(deflateBound(&z, uLong((rowBytes + 1) * size_t(height))) + size_t(height) * 16, '\0');
    z.next_out = reinterpret_cast<Bytef*>(&stream[0]);
    z.avail_out = uInt(stream.size());
    std::vector<uint32_t> rows, offsets;
    std::vector<uint8_t> row(rowBytes + 1);
    for (int y = 0; y < height; ++y) {
        const uint8_t* current = &pixels[size_t(y) * rowBytes];
        const bool start = y % rowsPerSegment == 0;
        if (start) {
            rows.push_back(uint32_t(y));
            // Nothing is written before the first row, so 2 skips the zlib header; later,
            // total_out stands right after the previous segment's full flush.
            offsets.push_back(y == 0 ? 2 : uint32_t(z.total_out));
        }
        // Only the first row of a later segment is filtered, and it needs the last row of the
        // segment before. Every other row is stored unfiltered, as is row 0, which has nothing
        // above it.
        const int type = start && y > 0 ? filter : 0;
        row[0] = uint8_t(type);
        for (size_t i = 0; i < rowBytes; ++i) {
            const int a = i >= size_t(channels) ? current[i - channels] : 0;
            const int b = type ? current[i - rowBytes] : 0;
            const int c = type && i >= size_t(channels) ? current[i - channels - rowBytes] : 0;
            const int predicted = type == 2 ? b : type == 3 ? (a + b) / 2 : type == 4 ? paeth(a, b, c) : 0;
            // The difference wraps modulo 256, as the decoder's addition does: 5 predicted as 10
            // is stored as 251.
            row[i + 1] = uint8_t(current[i] - predicted);
        }
        z.next_in = row.data();
        z.avail_in = uInt(row.size());
        const bool last = y == height - 1;
        // A full flush also resets the compressor's history, so a segment can be inflated alone.
        // With 10 rows in segments of 4, it falls after rows 3 and 7, and row 9 finishes the
        // stream.
        deflate(&z, last ? Z_FINISH : (y + 1) % rowsPerSegment == 0 ? Z_FULL_FLUSH : Z_NO_FLUSH);
    }
    stream.resize(z.total_out);
    deflateEnd(&z);
    std::string out("\x89PNG\r\n\x1a\n", 8);
    putChunk(out, "IHDR", header(width, height, channels));
    putChunk(out, "vdIx", indexChunk(rows, offsets));
    putChunk(out, "IDAT", stream);
    putChunk(out, "IEND", "");
    return out;
}

} // namespace vt
