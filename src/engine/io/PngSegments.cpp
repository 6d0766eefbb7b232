// PngSegments: reading the segment index of a PNG and decoding one segment.
#include "engine/io/PngSegments.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/io/Image.h"

namespace ve {

namespace {

// Finds the places where a PNG's deflate stream can be entered afresh and decodes one stretch
// between them into its rows of a shared RGBA buffer. read() walks the chunks, checks them and
// fills the segment table and stream pointer; the other methods make sense only after it returns
// Usable. decode() keeps its inflate state and row buffers local and only reads the members, so
// calls for different segments write separate rows. The checksum each call yields then goes, in
// segment order, to checksumMatches(), which compares their combination with the stream's last
// four bytes.
const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Reads byte by byte, so neither alignment nor the host's byte order matters. Each byte is widened
// before its shift, since a promoted int would overflow for a top byte of 0x80 or more. 00 00 00
// 0D gives 13.
uint32_t bigEndian(const uint8_t* at) {
    return uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | uint32_t(at[3]);
}

bool isType(const uint8_t* type, const char* name) {
    return std::memcmp(type, name, 4) == 0;
}

// The chunk's CRC covers its type and data.
bool crcMatches(const uint8_t* chunk, uint32_t length) {
    // Needs all 12 + length bytes of the chunk in memory, which read() establishes first. For a
    // length of 13, the sum runs over 17 bytes from offset 4 and the stored CRC lies at offset 21.
    const uLong crc = crc32(0, chunk + 4, static_cast<uInt>(length) + 4);
    return crc == bigEndian(chunk + 8 + length);
}

// Bytewise sums of two words, without carries between the bytes.
template <typename Word>
Word addBytes(Word x, Word y) {
    // The cast cuts the mask to the word's width, 0x80808080 for 32 bits.
    const Word high = Word(0x8080808080808080ull);
    // With the top bits cleared, a byte's sum is at most 0xFE and cannot carry into its neighbour;
    // the exclusive or then puts the top bits back. For 0xFF + 0x02: 0x7F + 0x02 = 0x81, flipped
    // by 0x80 gives 0x01, the sum modulo 256.
    return ((x & ~high) + (y & ~high)) ^ ((x ^ y) & high);
}

// Undoes the row's filter in place; `above` is the unfiltered row before it (zeros for the
// picture's first row). The filter byte was checked.
template <int Bpp>
void unfilter(uint8_t type, uint8_t* row, const uint8_t* above, size_t bytes) {
    switch (type) {
    case 1:
        if (Bpp == 4) {
            // A pixel at a time: each depends on the one before.
            uint32_t left;
            // The first pixel has no left neighbour, so it stays as it is and seeds the running
            // sum. memcpy is used because the row follows a filter byte and need not be aligned.
            std::memcpy(&left, row, 4);
            for (size_t i = 4; i + 4 <= bytes; i += 4) {
                uint32_t pixel;
                std::memcpy(&pixel, row + i, 4);
                left = addBytes(pixel, left);
                std::memcpy(row + i, &left, 4);
            }
        } else {
            // Must run forwards: row[i - Bpp] has to be unfiltered already when it is added.
            for (size_t i = Bpp; i < bytes; ++i) row[i] = uint8_t(row[i] + row[i - Bpp]);
        }
        break;
    case 2: {
        size_t i = 0;
        // Here a byte depends only on the one above it, so eight can be done at once. A 15-byte
        // row takes one word and leaves seven bytes to the loop below.
        for (; i + 8 <= bytes; i += 8) {
            uint64_t x, y;
            std::memcpy(&x, row + i, 8);
            std::memcpy(&y, above + i, 8);
            x = addBytes(x, y);
            std::memcpy(row + i, &x, 8);
        }
        for (; i < bytes; ++i) row[i] = uint8_t(row[i] + above[i]);
        break;
    }
    case 3:
        // The left neighbour of the first pixel counts as zero, which leaves half of the byte
        // above.
        for (size_t i = 0; i < Bpp; ++i) row[i] = uint8_t(row[i] + above[i] / 2);
        // The sum is formed as int, up to 510, so halving it keeps the ninth bit that a byte would
        // lose.
        for (size_t i = Bpp; i < bytes; ++i) row[i] = uint8_t(row[i] + ((row[i - Bpp] + above[i]) >> 1));
        break;
    case 4:
        // With left and upper left both zero, the predictor below always comes out as the byte
        // above.
        for (size_t i = 0; i < Bpp; ++i) row[i] = uint8_t(row[i] + above[i]);
        for (size_t i = Bpp; i < bytes; ++i) {
            const int a = row[i - Bpp], b = above[i], c = above[i - Bpp];
            // Distances of a + b - c from a, b and c, simplified. With a = 10, b = 20, c = 12 they
            // are 8, 2 and 6, so b is predicted. On a tie the order a, b, c decides, and it must
            // stay so to match the encoder.
            const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
            const int predicted = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
            row[i] = uint8_t(row[i] + predicted);
        }
        break;
    // Type 0 lands here: the row was stored unfiltered.
    default:
        break;
    }
}

// One unfiltered row into RGBA8888, multiplied by alpha as Image does it.
void convertRow(const uint8_t* row, int width, int channels, bool premultiply, uint8_t* out) {
    // Three channels mean an opaque picture, so premultiply has no effect here.
    if (channels == 3) {
        for (int x = 0; x < width; ++x, row += 3, out += 4) {
            out[0] = row[0];
            out[1] = row[1];
            out[2] = row[2];
            out[3] = 255;
        }
        return;
    }
    if (!premultiply) {
        std::memcpy(out, row, size_t(width) * 4);
        return;
    }
    for (int x = 0; x < width; ++x, row += 4, out += 4) {
        const unsigned alpha = row[3];
        // Most pixels of a sprite are opaque or clear: neither needs the arithmetic.
        if (alpha == 255) {
            std::memcpy(out, row, 4);
            continue;
        }
        if (alpha == 0) {
            std::memset(out, 0, 4);
            continue;
        }
        // Adding 127 rounds to the nearest value instead of down: 101 at alpha 128 gives (12928 +
        // 127) / 255 = 51, where plain division gives 50.
        out[0] = uint8_t((row[0] * alpha + 127) / 255);
        out[1] = uint8_t((row[1] * alpha + 127) / 255);
        out[2] = uint8_t((row[2] * alpha + 127) / 255);
        out[3] = uint8_t(alpha);
    }
}

// Owns a zlib inflate state, so every early return in decode() releases it. The negative window
// size selects raw deflate with a 32 KB window: a segment starts behind the zlib header, or in
// mid-stream, where no header can be read. inflateEnd runs only if the initialisation succeeded.
struct Inflater {
    z_stream z{};
    bool ready = false;
    Inflater() { ready = inflateInit2(&z, -15) == Z_OK; }
    ~Inflater() {
        if (ready) inflateEnd(&z);
    }
};

} // namespace

// Absent leaves `why` untouched, while each Refused sets it. A segment table left behind by a
// Refused result may be incomplete and must not be decoded.
PngSegments::Index PngSegments::read(const uint8_t* bytes, size_t size, std::string& why) {
    m_segments.clear();
    m_joined.clear();
    m_stream = nullptr;
    m_streamSize = 0;
    // 25 bytes are a whole header chunk: length, type, 13 data bytes and CRC. This makes the fixed
    // header offsets used further down readable.
    if (!bytes || size < 8 + 25 || std::memcmp(bytes, kSignature, 8) != 0) return Index::Absent;
    const uint8_t* header = bytes + 8;
    if (bigEndian(header) != 13 || !isType(header + 4, "IHDR")) return Index::Absent;

    // The index comes before the image data; a picture without one is known at its first
    // image chunk, and nothing further is read of it.
    const uint8_t* index = nullptr;
    uint32_t indexLength = 0;
    std::vector<std::pair<const uint8_t*, uint32_t>> data;
    bool transparency = false, ended = false;
    size_t at = 8;
    while (at + 12 <= size) {
        const uint8_t* chunk = bytes + at;
        const uint32_t length = bigEndian(chunk);
        const uint8_t* type = chunk + 4;
        // Compared by subtraction, so a huge length cannot overflow a sum; the loop condition
        // guarantees that at + 12 does not exceed size.
        if (length > size - at - 12) {
            if (!index) return Index::Absent;
            why = "a chunk runs past the end of the file";
            return Index::Refused;
        }
        const bool isData = isType(type, "IDAT");
        if (isData && !index) return Index::Absent;
        if (isType(type, "vdIx")) {
            if (index) {
                why = "two index chunks";
                return Index::Refused;
            }
            index = chunk + 8;
            indexLength = length;
            if (!crcMatches(chunk, length)) {
                why = "the index chunk's CRC is wrong";
                return Index::Refused;
            }
        } else if (isData) {
            // Between the data of two adjacent chunks lie 12 bytes: the first one's CRC and the
            // second one's length and type.
            if (!data.empty() && data.back().first + data.back().second + 12 != chunk + 8) {
                why = "the image data chunks are not consecutive";
                return Index::Refused;
            }
            if (!crcMatches(chunk, length)) {
                why = "an image data chunk's CRC is wrong";
                return Index::Refused;
            }
            data.emplace_back(chunk + 8, length);
        } else if (isType(type, "IEND")) {
            ended = true;
            break;
        } else if (isType(type, "tRNS")) {
            // Only noted for now, because a picture that turns out to have no index is to be
            // reported as Absent, not Refused.
            transparency = true;
        } else if ((type[0] & 0x20) == 0 && at != 8 && !isType(type, "PLTE")) {
            // An upper-case first letter (bit 0x20 clear) marks a chunk a decoder may not skip.
            // The header at offset 8 is exempt, but a second one further on is refused.
            why = "an unknown critical chunk";
            return Index::Refused;
        }
        at += 12 + size_t(length);
    }
    if (!index) return Index::Absent;
    if (!ended || data.empty()) {
        why = "the file ends before its image data does";
        return Index::Refused;
    }
    if (!crcMatches(header, 13)) {
        why = "the header chunk's CRC is wrong";
        return Index::Refused;
    }

    const uint32_t width = bigEndian(header + 8), height = bigEndian(header + 12);
    const uint8_t depth = header[16], colorType = header[17];
    // Checked while still unsigned, so the later casts to int cannot turn a large side negative.
    if (width == 0 || height == 0 || width > uint32_t(Image::kMaxSide) || height > uint32_t(Image::kMaxSide)) {
        why = "an absurd picture size";
        return Index::Refused;
    }
    if (depth != 8 || (colorType != 2 && colorType != 6) || header[18] != 0 || header[19] != 0 ||
        header[20] != 0 || transparency) {
        why = "only 8-bit truecolour pictures without interlacing or tRNS are decoded by segments";
        return Index::Refused;
    }
    m_width = int(width);
    m_height = int(height);
    m_channels = colorType == 6 ? 4 : 3;
    // As the whole decode does: image data too short for its rows (deflate packs at most
    // about 1032 bytes into one) must not make us allocate for them.
    size_t dataSize = 0;
    for (const auto& piece : data) dataSize += piece.second;
    // The factor 1100 leaves some room above deflate's limit. A 1000 x 1000 picture with alpha
    // inflates to 4001 * 1000 bytes, so fewer than 3638 bytes of data are refused.
    if (uint64_t(dataSize) * 1100 < (uint64_t(width) * uint64_t(m_channels) + 1) * height) {
        why = "the image data is too short for the picture";
        return Index::Refused;
    }

    // A single chunk is used in place without a copy. Several must be joined, because segment
    // offsets count through one continuous stream that chunk headers would interrupt.
    if (data.size() == 1) {
        m_stream = data[0].first;
        m_streamSize = data[0].second;
    } else {
        for (const auto& piece : data) m_joined.insert(m_joined.end(), piece.first, piece.first + piece.second);
        m_stream = m_joined.data();
        m_streamSize = m_joined.size();
    }
    // A zlib header: deflate, a window of at most 32 KB, no preset dictionary, its check bits.
    if (m_streamSize < 2 + 4 || (m_stream[0] & 0x0F) != 8 || (m_stream[0] >> 4) > 7 || (m_stream[1] & 0x20) ||
        ((unsigned(m_stream[0]) << 8) | m_stream[1]) % 31 != 0) {
        // The usual bytes 78 9C pass: method 8, window code 7, and 0x789C = 30876 = 31 * 996. The
        // minimum of six bytes also keeps the later m_streamSize - 4 from wrapping.
        why = "the image data has no usable zlib header";
        return Index::Refused;
    }

    if (indexLength < 5 || index[0] != 1) {
        why = "an index of an unknown version";
        return Index::Refused;
    }
    const uint32_t count = bigEndian(index + 1);
    // Each segment needs at least one row, hence the limit by height. The size is computed in 64
    // bits so a large count cannot wrap; three segments need exactly 5 + 24 = 29 bytes.
    if (count == 0 || count > height || indexLength != 5 + uint64_t(count) * 8) {
        why = "the index's segment count does not match its size or the picture";
        return Index::Refused;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t row = bigEndian(index + 5 + i * 8), offset = bigEndian(index + 9 + i * 8);
        // Offset 2 is the first byte after the zlib header, which the raw inflater must not see.
        if (i == 0 && (row != 0 || offset != 2)) {
            why = "the first segment does not start the picture and its data";
            return Index::Refused;
        }
        if (row >= height || (i > 0 && row <= uint32_t(m_segments.back().firstRow))) {
            why = "segment rows are not increasing within the picture";
            return Index::Refused;
        }
        // The last segment holds at least a block and the stream's checksum.
        if (offset > m_streamSize - 4 || (i > 0 && offset <= m_segments.back().offset)) {
            why = "segment offsets are not increasing within the image data";
            return Index::Refused;
        }
        if (i > 0) {
            // A full flush ends a segment with an empty stored block: 00 00 FF FF.
            if (offset < 4 || std::memcmp(m_stream + offset - 4, "\0\0\xFF\xFF", 4) != 0) {
                why = "segment " + std::to_string(i) + " does not end with a flush";
                return Index::Refused;
            }
            // A segment's extent is known only once the next one's start is, so entries are pushed
            // with zeros and completed one step later. Starts at rows 0 and 64 in a picture 100
            // high give 64 and 36 rows.
            m_segments.back().rows = int(row) - m_segments.back().firstRow;
            m_segments.back().size = offset - m_segments.back().offset;
        }
        m_segments.push_back({int(row), 0, offset, 0});
    }
    m_segments.back().rows = m_height - m_segments.back().firstRow;
    // This includes the stream's four checksum bytes, which decode() expects to find left over.
    m_segments.back().size = m_streamSize - m_segments.back().offset;
    return Index::Usable;
}

bool PngSegments::checksumMatches(const std::vector<uint32_t>& checksums) const {
    // The size test also covers an object that has read nothing, where the subtraction below would
    // wrap.
    if (checksums.size() != m_segments.size() || m_streamSize < 4) return false;
    // The checksum covers the inflated bytes, so each row counts with its filter byte.
    const size_t rowBytes = size_t(m_width) * size_t(m_channels) + 1;
    uLong whole = adler32(0, Z_NULL, 0);
    for (size_t i = 0; i < checksums.size(); ++i)
        whole = adler32_combine(whole, checksums[i], z_off_t(size_t(m_segments[i].rows) * rowBytes));
    return uint32_t(whole) == bigEndian(m_stream + m_streamSize - 4);
}

// Inflates, unfilters and converts row by row. On failure, rows already converted stay in `rgba`
// and `checksum` is not set, so the output is complete only when true is returned.
bool PngSegments::decode(size_t i, uint8_t* rgba, bool premultiply, uint32_t& checksum, std::string& error) const {
    if (i >= m_segments.size() || !rgba) {
        error = "no such segment";
        return false;
    }
    const Segment& segment = m_segments[i];
    const bool last = i + 1 == m_segments.size();
    const size_t rowBytes = size_t(m_width) * size_t(m_channels);
    // The row being inflated and the one above, each after its filter byte.
    std::vector<uint8_t> rows(2 * (rowBytes + 1), 0);
    uint8_t* current = rows.data();
    uint8_t* above = rows.data() + rowBytes + 1;

    Inflater inflater;
    if (!inflater.ready) {
        error = "out of memory";
        return false;
    }
    z_stream& z = inflater.z;
    z.next_in = const_cast<Bytef*>(m_stream + segment.offset);
    z.avail_in = static_cast<uInt>(segment.size);
    bool ended = false;
    uLong adler = adler32(0, Z_NULL, 0);
    for (int y = 0; y < segment.rows; ++y) {
        z.next_out = current;
        // Room for exactly one row makes inflate stop at the row's end, and its state carries over
        // to the next pass.
        z.avail_out = static_cast<uInt>(rowBytes + 1);
        while (z.avail_out > 0) {
            if (ended) {
                error = "its data ends before its rows do";
                return false;
            }
            // Z_BUF_ERROR alone is not fatal. A call that neither takes input nor makes output
            // shows that the data has run out, and without this test the loop would never end.
            const uInt before = z.avail_in + z.avail_out;
            const int rc = inflate(&z, Z_NO_FLUSH);
            if (rc == Z_STREAM_END) {
                ended = true;
            } else if (rc != Z_OK && rc != Z_BUF_ERROR) {
                error = z.msg ? z.msg : "corrupt deflate data";
                return false;
            } else if (z.avail_in + z.avail_out == before) {
                error = "its data ends before its rows do";
                return false;
            }
        }
        // Must come before unfiltering, which overwrites the row in place: the stream's checksum
        // is over the filtered bytes.
        adler = adler32(adler, current, static_cast<uInt>(rowBytes + 1));
        const uint8_t filter = current[0];
        // A segment's first row is decoded without the row above (but the picture's first
        // row, where PNG takes the row above as zeros).
        if (filter > 4 || (y == 0 && segment.firstRow > 0 && filter != 0 && filter != 1)) {
            // Filters 2 to 4 read the row above, which belongs to another segment and is not
            // available here; 0 and 1 do not.
            error = "row " + std::to_string(segment.firstRow + y) + " has filter " + std::to_string(filter);
            return false;
        }
        if (m_channels == 4)
            unfilter<4>(filter, current + 1, above + 1, rowBytes);
        else
            unfilter<3>(filter, current + 1, above + 1, rowBytes);
        convertRow(current + 1, m_width, m_channels, premultiply && m_channels == 4,
                   rgba + size_t(segment.firstRow + y) * size_t(m_width) * 4);
        // The finished row becomes the one above without copying, and the older buffer is
        // overwritten by the next row.
        std::swap(current, above);
    }
    // What is left must make no more bytes: the flush that ends a segment, or the end of the
    // stream and its checksum for the last.
    uint8_t spare[1];
    // The last row can be complete before its closing deflate codes are read. One spare output
    // byte is enough to notice surplus data.
    while (!ended && z.avail_in > 0) {
        z.next_out = spare;
        z.avail_out = 1;
        const uInt before = z.avail_in;
        const int rc = inflate(&z, Z_NO_FLUSH);
        if (z.avail_out == 0) {
            error = "its data makes more than its rows";
            return false;
        }
        if (rc == Z_STREAM_END)
            ended = true;
        else if (rc != Z_OK && rc != Z_BUF_ERROR) {
            error = z.msg ? z.msg : "corrupt deflate data";
            return false;
        } else if (z.avail_in == before) {
            break;
        }
    }
    // Raw inflate stops before the checksum, so the last segment must have ended with four bytes
    // left. Any other must have used up its input without meeting the stream's end.
    if (last ? !ended || z.avail_in != 4 : ended || z.avail_in != 0) {
        error = last ? "the picture's data does not end with its last segment"
                     : "its data does not end where the next segment starts";
        return false;
    }
    checksum = uint32_t(adler);
    return true;
}

void PngSegments::logIndexRefused(const char* tag, const std::string& path, const std::string& why) {
    VE_LOGW(tag, "%s: segment index ignored (%s); decoding it whole", path.c_str(), why.c_str());
}

// `i` counts from zero but the log from one: i = 0 of 4 reads "segment 1 of 4".
void PngSegments::logSegmentFailed(const char* tag, const std::string& path, size_t i, size_t count,
                                   const std::string& error) {
    VE_LOGW(tag, "%s: segment %zu of %zu: %s; decoding it whole", path.c_str(), i + 1, count, error.c_str());
}

void PngSegments::logChecksumMismatch(const char* tag, const std::string& path) {
    VE_LOGW(tag, "%s: the segments do not make the image data's checksum; decoding it whole", path.c_str());
}

} // namespace ve
