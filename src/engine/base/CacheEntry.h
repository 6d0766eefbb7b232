// One line of a cache's report of what it holds: the key, and how many references are held
// on the entry, the cache's own included (1: nothing but the cache holds it).
#pragma once

#include <string>

namespace ve {

struct CacheEntry {
    std::string key;
    unsigned int references = 0;
};

} // namespace ve
