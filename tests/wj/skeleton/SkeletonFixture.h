// The "doll" fixture skeleton (tests/fixtures/wj/skeleton) copied into a test's own folder, so
// a test may delete, damage or rename its files.
#pragma once

#include <string>

#include "support/TestSupport.h"

namespace vt {

struct DollFiles {
    std::string json, atlas, picture, item;
};

inline DollFiles copyDoll(const TempDir& temp, const std::string& folder = "doll/") {
    DollFiles files;
    for (const char* name : {"doll.json", "doll.atlas", "doll.png", "item.png"})
        temp.write(folder + name, readFile(fixturePath(std::string("wj/skeleton/") + name)));
    files.json = temp.file(folder + "doll.json");
    files.atlas = temp.file(folder + "doll.atlas");
    files.picture = temp.file(folder + "doll.png");
    files.item = temp.file(folder + "item.png");
    return files;
}

} // namespace vt
