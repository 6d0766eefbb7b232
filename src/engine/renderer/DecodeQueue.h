// The pictures waiting for a texture loader, handed out costliest first: when several
// loaders share a burst of requests, the long decodes start at once instead of queueing
// behind short ones, so the loaders finish the burst together. Equal costs go in request
// order. Not thread-safe: the texture cache guards it with its own lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ve {

class DecodeQueue {
public:
    void push(uint64_t requestId, uint64_t cost);
    // The request to decode next; the queue must not be empty.
    uint64_t pop();
    bool empty() const { return m_waiting.empty(); }
    size_t size() const { return m_waiting.size(); }

private:
    struct Waiting {
        uint64_t requestId;
        uint64_t cost;
    };
    // A burst is a handful of pictures: a scan beats keeping a heap ordered.
    std::vector<Waiting> m_waiting;
};

} // namespace ve
