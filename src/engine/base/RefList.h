// A vector of reference-counted objects that holds one reference to each element for as
// long as it is in the list.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace ve {

// Shares ownership of its elements through their own retain and release: adding an object takes
// one reference and removing it gives one back, so an object stored twice is counted twice. Each
// removal takes the pointer out of m_items before calling release, because release may run a
// destructor that comes back to this list. Accessors hand out plain pointers without a retain, so
// a caller who keeps one past its removal must retain it.
template <typename T> class RefList {
public:
    using iterator = typename std::vector<T*>::iterator;
    using const_iterator = typename std::vector<T*>::const_iterator;

    RefList() = default;
    RefList(const RefList& other) : m_items(other.m_items) { retainAll(); }
    // The references move along with the pointers, so nothing is retained. The source vector is
    // cleared directly, not through clear(), which would release them.
    RefList(RefList&& other) noexcept : m_items(std::move(other.m_items)) { other.m_items.clear(); }
    RefList& operator=(const RefList& other) {
        if (this == &other) return *this;
        // The copy takes the new references first. After the swap it holds the old elements and
        // releases them at scope end, so objects in both lists stay alive throughout.
        RefList copy(other);
        swap(copy);
        return *this;
    }
    RefList& operator=(RefList&& other) noexcept {
        if (this == &other) return *this;
        clear();
        m_items.swap(other.m_items);
        return *this;
    }
    ~RefList() { clear(); }

    void swap(RefList& other) { m_items.swap(other.m_items); }

    size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    void reserve(size_t n) { m_items.reserve(n); }

    // Bounds-checked, unlike operator[], which requires index < size().
    T* at(size_t index) const { return index < m_items.size() ? m_items[index] : nullptr; }
    T* operator[](size_t index) const { return m_items[index]; }
    T* front() const { return m_items.empty() ? nullptr : m_items.front(); }
    T* back() const { return m_items.empty() ? nullptr : m_items.back(); }

    bool contains(const T* object) const { return getIndex(object) >= 0; }
    // Index of the first occurrence, -1 when absent.
    long getIndex(const T* object) const {
        auto it = std::find(m_items.begin(), m_items.end(), object);
        return it == m_items.end() ? -1 : static_cast<long>(it - m_items.begin());
    }

    void pushBack(T* object) {
        // Null is refused here and in insert and replace, which is what lets the loops call retain
        // and release without a check.
        if (!object) return;
        object->retain();
        m_items.push_back(object);
    }
    void insert(size_t index, T* object) {
        if (!object) return;
        object->retain();
        // An index past the end is clamped: inserting at 10 into 3 elements appends at 3.
        m_items.insert(m_items.begin() + static_cast<long>(std::min(index, m_items.size())), object);
    }
    void popBack() {
        if (m_items.empty()) return;
        T* last = m_items.back();
        m_items.pop_back();
        last->release();
    }
    void erase(size_t index) {
        if (index >= m_items.size()) return;
        T* object = m_items[index];
        m_items.erase(m_items.begin() + static_cast<long>(index));
        object->release();
    }
    // Removes the first occurrence (or all of them).
    void eraseObject(T* object, bool all = false) {
        for (size_t i = 0; i < m_items.size();) {
            if (m_items[i] != object) {
                ++i;
                continue;
            }
            // i stays put because the next element slides into the gap: removing all A from [A, B,
            // A] erases at 0, skips B, then erases at 1.
            erase(i);
            if (!all) return;
        }
    }
    void replace(size_t index, T* object) {
        if (index >= m_items.size() || !object) return;
        // Retained before the old one is released, so putting the same object back in its slot
        // cannot free it.
        object->retain();
        T* old = m_items[index];
        m_items[index] = object;
        old->release();
    }
    void clear() {
        // Release after emptying, so a destructor that looks at this list sees it empty.
        std::vector<T*> old;
        old.swap(m_items);
        for (T* object : old) object->release();
    }

    // Plain access for sorting and iteration; the list keeps its references.
    std::vector<T*>& raw() { return m_items; }
    const std::vector<T*>& raw() const { return m_items; }

    iterator begin() { return m_items.begin(); }
    iterator end() { return m_items.end(); }
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }

private:
    void retainAll() {
        for (T* object : m_items) object->retain();
    }

    std::vector<T*> m_items;
};

} // namespace ve
