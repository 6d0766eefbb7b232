// Segmented PNGs for the tests of the decoders: written by the content generator's writer,
// with their segment index changed, or with segment starts filtered against the row above
// (which the writer never does).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vt {

// Rows that take every filter: gradients, noise, and (with 4 channels) alpha from 0 to 255.
std::vector<uint8_t> busyPixels(int width, int height, int channels);

// The content generator's file of the pixels, cut every `rowsPerSegment` rows.
std::string segmentedPng(const std::vector<uint8_t>& pixels, int width, int height, int channels,
                         int rowsPerSegment);

// The PNG with its index's first rows and offsets changed, its CRC made right again.
std::string withIndex(const std::string& png,
                      const std::function<void(std::vector<uint32_t>& rows, std::vector<uint32_t>& offsets)>& change);

// The PNG with one bit of its zlib stream's checksum flipped, the chunk's CRC made right.
std::string withChecksumFlipped(const std::string& png);

// The PNG with its header announcing another size, its CRC made right again.
std::string withSize(const std::string& png, uint32_t width, uint32_t height);

// A segmented PNG whose segments start with a row filtered by `filter` (2 Up, 3 Average,
// 4 Paeth) against the row above; the picture's first row and all others unfiltered.
std::string segmentedPngFilteredAbove(const std::vector<uint8_t>& pixels, int width, int height, int channels,
                                      int rowsPerSegment, int filter);

} // namespace vt
