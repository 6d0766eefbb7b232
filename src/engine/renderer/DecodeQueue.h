// The pictures waiting for a texture loader, handed out costliest first: when several
// loaders share a burst of requests, the long decodes start at once instead of queueing
// behind short ones, so the loaders finish the burst together. A picture decoded in
// segments comes back as one job per segment, each with its own cost, so that idle loaders
// share it. Equal costs go in the order pushed. Not thread-safe: the texture cache guards it
// with its own lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ve {

class SegmentedPicture;

class DecodeQueue {
public:
    struct Job {
        uint64_t requestId = 0;
        std::string file; // the full path, so the loader needs nothing else under the lock
        // Set for one segment of a picture decoded in segments.
        std::shared_ptr<SegmentedPicture> picture;
        size_t segment = 0;
    };

    void push(uint64_t requestId, uint64_t cost, std::string file);
    void push(Job job, uint64_t cost);
    // The job to decode next; the queue must not be empty.
    Job pop();
    bool empty() const { return m_waiting.empty(); }
    size_t size() const { return m_waiting.size(); }

private:
    struct Waiting {
        Job job;
        uint64_t cost;
    };
    // A burst is a handful of pictures: a scan beats keeping a heap ordered.
    std::vector<Waiting> m_waiting;
};

} // namespace ve
