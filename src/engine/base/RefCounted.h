// Reference counting for engine objects. An object starts with one reference owned by
// whoever made it; create() functions hand that reference to the autorelease pool, which
// gives it back at the end of the frame, so a created object lives until then unless
// someone retains it. The count itself is atomic: worker threads (the skeleton parser,
// the preloader) retain textures they take from the shared cache while the main thread
// may be dropping unused ones.
#pragma once

#include <atomic>

namespace ve {

class RefCounted {
public:
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;
    virtual ~RefCounted();

    void retain();
    // Deletes the object when the last reference goes.
    void release();
    // Gives one reference to the current autorelease pool; returns this for chaining.
    RefCounted* autorelease();
    unsigned int getReferenceCount() const { return m_referenceCount.load(std::memory_order_acquire); }

protected:
    RefCounted() = default;

private:
    std::atomic<unsigned int> m_referenceCount{1};
};

// The end of every create(): a new object whose initialisation succeeded goes to the
// autorelease pool and is returned; one that failed gives back its only reference (which
// frees it) and the caller gets null.
template <typename T> T* created(T* object, bool initialised = true) {
    if (!object) return nullptr;
    if (!initialised) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

// For plain pointer slots that hold a reference (process-wide instances); a member that keeps
// an object alive is a ve::Retained instead.
// Retains the new object before releasing the old one, so assigning an object to itself
// is safe.
template <typename T> void setRetained(T*& slot, T* object) {
    if (slot == object) return;
    if (object) object->retain();
    if (slot) slot->release();
    slot = object;
}

// Empties the slot first, then lets the object go.
template <typename T> void releaseAndClear(T*& slot) {
    if (!slot) return;
    T* old = slot;
    slot = nullptr;
    old->release();
}

} // namespace ve
