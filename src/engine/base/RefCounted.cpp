#include "engine/base/RefCounted.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"

namespace ve {

RefCounted::~RefCounted() = default;

void RefCounted::retain() { m_referenceCount.fetch_add(1, std::memory_order_relaxed); }

void RefCounted::release() {
    unsigned int count = m_referenceCount.load(std::memory_order_relaxed);
    do {
        if (count == 0) {
            // A release too many is a bug elsewhere; deleting twice would corrupt the heap.
            VE_LOGE("RefCounted", "release of an object without references");
            return;
        }
    } while (!m_referenceCount.compare_exchange_weak(count, count - 1, std::memory_order_acq_rel));
    if (count == 1) delete this;
}

RefCounted* RefCounted::autorelease() {
    AutoreleasePool::getInstance()->addObject(this);
    return this;
}

} // namespace ve
