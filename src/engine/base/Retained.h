// A member that keeps a reference-counted object alive: it holds one reference from the moment
// it is given the object until it is given another one, cleared or destroyed. It reads like the
// plain pointer it replaces; a plain pointer member means "not kept alive".
#pragma once

#include <utility>

namespace ve {

template <typename T> class Retained {
public:
    Retained() = default;
    Retained(T* object) : m_object(object) { // NOLINT: converting on purpose, like the pointer
        if (m_object) m_object->retain();
    }
    Retained(const Retained& other) : Retained(other.m_object) {}
    Retained(Retained&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    ~Retained() { reset(); }

    Retained& operator=(T* object) {
        reset(object);
        return *this;
    }
    Retained& operator=(const Retained& other) {
        reset(other.m_object);
        return *this;
    }
    Retained& operator=(Retained&& other) noexcept {
        if (this != &other) {
            T* old = std::exchange(m_object, std::exchange(other.m_object, nullptr));
            if (old) old->release();
        }
        return *this;
    }

    // Retains the new object before letting the old one go, so giving the held object again
    // changes nothing; the slot already holds the new object when the old one is released
    // (its destructor may look at the owner).
    void reset(T* object = nullptr) {
        if (object == m_object) return;
        if (object) object->retain();
        T* old = std::exchange(m_object, object);
        if (old) old->release();
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    operator T*() const { return m_object; }

private:
    T* m_object = nullptr;
};

} // namespace ve
