#include "engine/base/RefCounted.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"

namespace ve {

RefCounted::~RefCounted() = default;

void RefCounted::retain() { ++m_referenceCount; }

void RefCounted::release() {
    if (m_referenceCount == 0) {
        // A release too many is a bug elsewhere; deleting twice would corrupt the heap.
        VE_LOGE("RefCounted", "release of an object without references");
        return;
    }
    if (--m_referenceCount == 0) delete this;
}

RefCounted* RefCounted::autorelease() {
    AutoreleasePool::getInstance()->addObject(this);
    return this;
}

} // namespace ve
