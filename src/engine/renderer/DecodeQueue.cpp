#include "engine/renderer/DecodeQueue.h"

namespace ve {

void DecodeQueue::push(uint64_t requestId, uint64_t cost, std::string file) {
    m_waiting.push_back({{requestId, std::move(file), nullptr, 0}, cost});
}

void DecodeQueue::push(Job job, uint64_t cost) {
    m_waiting.push_back({std::move(job), cost});
}

DecodeQueue::Job DecodeQueue::pop() {
    size_t best = 0;
    // Strictly greater: among equal costs the earliest request (first in the vector) wins.
    for (size_t i = 1; i < m_waiting.size(); ++i)
        if (m_waiting[i].cost > m_waiting[best].cost) best = i;
    Job job = std::move(m_waiting[best].job);
    m_waiting.erase(m_waiting.begin() + static_cast<std::ptrdiff_t>(best));
    return job;
}

} // namespace ve
