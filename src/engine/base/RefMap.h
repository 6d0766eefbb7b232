// A hash map from keys to reference-counted objects, holding one reference per value.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace ve {

// Keeps one reference for each entry of the hash map: insert retains, while erase, clear, an
// overwrite and the destructor release. The map is updated before a release, since the released
// object's destructor may reach this map again. Lookups return borrowed pointers with no retain,
// and writing to a value through an iterator bypasses the counting.
template <typename K, typename T> class RefMap {
public:
    using Map = std::unordered_map<K, T*>;
    using iterator = typename Map::iterator;
    using const_iterator = typename Map::const_iterator;

    RefMap() = default;
    // Copying the map copies bare pointers, so each value needs a retain to match the release this
    // copy makes later.
    RefMap(const RefMap& other) : m_map(other.m_map) {
        for (auto& entry : m_map) entry.second->retain();
    }
    RefMap& operator=(const RefMap& other) {
        if (this == &other) return *this;
        RefMap copy(other);
        m_map.swap(copy.m_map);
        return *this;
    }
    // Clears the source's inner map, not the RefMap, since its references now belong to this
    // object.
    RefMap(RefMap&& other) noexcept : m_map(std::move(other.m_map)) { other.m_map.clear(); }
    RefMap& operator=(RefMap&& other) noexcept {
        if (this == &other) return *this;
        clear();
        m_map.swap(other.m_map);
        return *this;
    }
    ~RefMap() { clear(); }

    size_t size() const { return m_map.size(); }
    bool empty() const { return m_map.empty(); }

    // Replaces any value already under the key.
    void insert(const K& key, T* object) {
        // A null object leaves an existing entry as it is; removing one takes erase.
        if (!object) return;
        // Retain comes before release, so inserting the object already under the key does not drop
        // its last reference.
        object->retain();
        auto it = m_map.find(key);
        if (it == m_map.end()) {
            m_map.emplace(key, object);
            return;
        }
        T* old = it->second;
        it->second = object;
        old->release();
    }
    // nullptr when absent.
    T* at(const K& key) const {
        auto it = m_map.find(key);
        return it == m_map.end() ? nullptr : it->second;
    }
    bool contains(const K& key) const { return m_map.count(key) != 0; }
    bool erase(const K& key) {
        auto it = m_map.find(key);
        if (it == m_map.end()) return false;
        T* old = it->second;
        m_map.erase(it);
        old->release();
        return true;
    }
    void clear() {
        Map old;
        old.swap(m_map);
        for (auto& entry : old) entry.second->release();
    }
    // A copy in the map's unspecified order, so a caller can erase entries while looping over it.
    std::vector<K> keys() const {
        std::vector<K> result;
        result.reserve(m_map.size());
        for (auto& entry : m_map) result.push_back(entry.first);
        return result;
    }
    // Keys whose value is the object.
    std::vector<K> keysForObject(const T* object) const {
        std::vector<K> result;
        for (auto& entry : m_map)
            if (entry.second == object) result.push_back(entry.first);
        return result;
    }

    iterator begin() { return m_map.begin(); }
    iterator end() { return m_map.end(); }
    const_iterator begin() const { return m_map.begin(); }
    const_iterator end() const { return m_map.end(); }
    iterator find(const K& key) { return m_map.find(key); }
    const_iterator find(const K& key) const { return m_map.find(key); }

private:
    Map m_map;
};

} // namespace ve
