// The segments of a PNG whose image data the content generator cut into pieces that inflate
// on their own: its private "vdIx" chunk, before the image data, lists each segment's first
// row and the byte offset where its deflate data starts in the zlib stream (u8 version 1,
// u32 count, then u32 row and u32 offset per segment, big-endian). Every segment ends with a
// full flush, so it starts byte-aligned and refers back to nothing before it, and its first
// row is filtered without the row above. Several threads can then decode the segments of
// one picture at once, each into its own rows of the RGBA8888 output.
//
// Only what the generator writes is taken: 8-bit truecolour with or without alpha, not
// interlaced, without tRNS. An index that is anything but consistent with the file is
// refused (with the reason), and the caller decodes the picture whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ve {

class PngSegments {
public:
    enum class Index { Usable, Absent, Refused };
    struct Segment {
        int firstRow = 0;
        int rows = 0;
        size_t offset = 0; // into the zlib stream
        size_t size = 0;   // bytes of deflate data, up to the next segment (the last: the checksum)
    };

    // Reads the index of the PNG in `bytes`, which must stay alive and unchanged while the
    // segments are decoded. `why` tells what made an index unusable.
    Index read(const uint8_t* bytes, size_t size, std::string& why);

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool hasAlpha() const { return m_channels == 4; }
    size_t count() const { return m_segments.size(); }
    const Segment& segment(size_t i) const { return m_segments[i]; }
    // Bytes of the RGBA8888 output all segments fill.
    size_t outputSize() const { return size_t(m_width) * size_t(m_height) * 4; }

    // Inflates segment i, unfilters its rows and writes them as RGBA8888 (colours multiplied
    // by alpha when `premultiply`) into their place in `rgba`, the whole picture's output;
    // `checksum` gets the Adler-32 of its inflated bytes. False, with `error`, when its data
    // does not inflate to exactly its rows.
    bool decode(size_t i, uint8_t* rgba, bool premultiply, uint32_t& checksum, std::string& error) const;
    // Whether the segments' checksums, in order, make the one the stream ends with: the
    // last check a whole decode makes as well.
    bool checksumMatches(const std::vector<uint32_t>& checksums) const;

    // The lines logged when a picture is decoded whole instead, the same wherever its
    // segments were decoded; the tag says where (one thread, or the texture loaders).
    static void logIndexRefused(const char* tag, const std::string& path, const std::string& why);
    static void logSegmentFailed(const char* tag, const std::string& path, size_t i, size_t count,
                                 const std::string& error);
    static void logChecksumMismatch(const char* tag, const std::string& path);

private:
    int m_width = 0;
    int m_height = 0;
    int m_channels = 0;
    const uint8_t* m_stream = nullptr;
    size_t m_streamSize = 0;
    // The image data when it spans several chunks.
    std::vector<uint8_t> m_joined;
    std::vector<Segment> m_segments;
};

} // namespace ve
