// The generator's PNG writer. Large pictures have their image data cut into segments that
// inflate on their own: every K rows the deflate stream is fully flushed (byte-aligned, no
// back-references across), the first row of a segment never reads the row above, and a
// private ancillary chunk "vdIx" before the image data lists each segment's first row and
// its byte offset into the image data stream. The game decodes such a picture on several
// loaders at once; any other reader sees an ordinary PNG.
//
// vdIx payload, big-endian: u8 version (1), u32 segment count, then per segment
// u32 first row and u32 offset (from the start of the zlib stream, header included).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace content {

// Pictures decoding to fewer bytes than this stay one segment: splitting pays only when a
// picture takes a loader long enough to hold back the others.
constexpr size_t kSegmentedPictureBytes = 256 * 1024;
// About the pixels of one segment.
constexpr size_t kSegmentPixels = 32 * 1024;

// Rows per segment for a picture of that size; the height itself when it stays whole.
int segmentRows(int width, int height);

// Encodes 8-bit RGB (channels 3) or RGBA (channels 4, straight alpha) rows, `stride` bytes
// apart, with segments of `rowsPerSegment` rows (the height or more: one segment, no index).
std::vector<uint8_t> encodePng(const uint8_t* pixels, int width, int height, int channels, size_t stride,
                               int rowsPerSegment);

// A Cairo ARGB32 surface as Cairo's own writer stores it: colours un-premultiplied (a
// transparent pixel all zeros), and without an alpha channel when every pixel is opaque.
// Segmented by segmentRows().
std::vector<uint8_t> encodeSurfacePng(const uint8_t* argb, int width, int height, size_t stride);

} // namespace content
