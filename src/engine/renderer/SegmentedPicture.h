// A picture the texture loaders decode together: a PNG with a segment index (PngSegments)
// becomes one job per segment, each decoding its rows into the one output buffer, and the
// loader that finishes the last segment makes the texture. Segments decode on any thread at
// once; a failed segment makes the picture decode whole, the ordinary way, at the end.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/Data.h"
#include "engine/io/PngSegments.h"

namespace ve {

class Texture;

class SegmentedPicture {
public:
    // Takes the file's bytes when they hold a usable index of more than one segment; null
    // (and the bytes left to the caller) otherwise, with a log line when an index was refused.
    static std::shared_ptr<SegmentedPicture> open(Data& bytes, const std::string& path);

    size_t count() const { return m_segments.count(); }
    // What decoding segment i costs against a whole picture's cost (its pixels): the order
    // the loaders take the jobs in.
    uint64_t cost(size_t i) const;
    // Decodes segment i; true when it was the last one to finish, whichever thread it ran on.
    bool decode(size_t i);
    // Once every segment has finished: the texture (nobody else has seen it yet), or null
    // when even the whole decode fails.
    Texture* makeTexture();

    SegmentedPicture(Data bytes, std::string path);

private:
    Data m_bytes;
    std::string m_path;
    PngSegments m_segments;
    bool m_premultiply = true;
    std::vector<uint8_t> m_pixels;
    // Each segment's checksum, in its own slot; compared once all are in.
    std::vector<uint32_t> m_checksums;
    std::atomic<size_t> m_unfinished{0};
    std::atomic<bool> m_failed{false};
};

} // namespace ve
