// The scene registry. The map is made on the first registration: registrations run from
// static objects of other files, in an order nobody controls.
#include "scenes/PLoader.h"

#include <map>

#include "engine/base/Log.h"

namespace {

std::map<int, PLoader>& loaderMap() {
    static std::map<int, PLoader>* s_loaderMap = new std::map<int, PLoader>();
    return *s_loaderMap;
}

} // namespace

bool PLoader::registerLoader(int number, CreateSceneSelector create, AsyncLoadSceneSelector asyncLoad) {
    if (!create) {
        VE_LOGW("PLoader", "scene %d registered without a create function; ignored", number);
        return false;
    }
    return loaderMap().emplace(number, PLoader(number, std::move(create), std::move(asyncLoad))).second;
}

void PLoader::removeLoader(int number) {
    loaderMap().erase(number);
}

const PLoader* PLoader::getLoader(int number) {
    auto found = loaderMap().find(number);
    return found == loaderMap().end() ? nullptr : &found->second;
}
