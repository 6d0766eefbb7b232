// The pool of references handed over by autorelease(). The director drains it at the end
// of every frame; tests drain it explicitly or through the process reset.
#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

namespace ve {

class RefCounted;

class AutoreleasePool {
public:
    static AutoreleasePool* getInstance();

    void addObject(RefCounted* object);
    // Releases one reference per time an object was added. Objects autoreleased while
    // draining (from a destructor) are released in the same call.
    void clear();
    bool contains(const RefCounted* object) const;
    size_t size() const;

private:
    AutoreleasePool() = default;

    mutable std::mutex m_mutex;
    std::vector<RefCounted*> m_objects;
};

} // namespace ve
