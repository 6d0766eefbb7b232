// The registry of the game's scenes: for each scene number, the function that builds the
// scene's root layer and the one that starts preloading its resources (which may be absent).
// Each scene registers itself from a static object of its own file, before any scene exists,
// so nothing in the game needs a list of the scenes.
#pragma once

#include <functional>

namespace ve {
class Layer;
}

class PLoader {
public:
    // Builds the root layer (created, initialised, autoreleased) from the scene parameter; null
    // when the scene cannot be built.
    using CreateSceneSelector = std::function<ve::Layer*(void* param)>;
    // Starts zero or more preload jobs and returns at once.
    using AsyncLoadSceneSelector = std::function<void()>;

    PLoader(int number, CreateSceneSelector create, AsyncLoadSceneSelector asyncLoad)
        : m_number(number), m_create(std::move(create)), m_asyncLoad(std::move(asyncLoad)) {}

    // A number is registered once: a second registration is ignored (false).
    static bool registerLoader(int number, CreateSceneSelector create, AsyncLoadSceneSelector asyncLoad);
    // Forgets the number's record (tests put a stand-in scene in its place this way).
    static void removeLoader(int number);
    // The record of the number, or null.
    static const PLoader* getLoader(int number);

    int getGameNumber() const { return m_number; }
    const CreateSceneSelector& getCreateSceneSelector() const { return m_create; }
    const AsyncLoadSceneSelector& getAsyncLoadSceneSelector() const { return m_asyncLoad; }

private:
    int m_number;
    CreateSceneSelector m_create;
    AsyncLoadSceneSelector m_asyncLoad;
};
