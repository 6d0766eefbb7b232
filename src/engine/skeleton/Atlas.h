// The texture atlas of a skeleton: pages (one picture each) and the named regions cut from them.
// Reading the text makes no GL call; page pictures are found by an AtlasPageLoader (by default
// the engine's SkeletonPageLoader), so an atlas can be read on a worker thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace ve {

class Texture;

struct AtlasPage {
    std::string name;   // the picture name as written in the atlas
    std::string path;   // the atlas folder + name; the key the page loader looks up
    std::string format; // pixel format name (information only)
    bool linearFilter = true;
    std::string repeat = "none";
    int width = 0; // pixel size, from the texture once loaded
    int height = 0;
    Texture* texture = nullptr; // kept alive by the page loader until the atlas goes
};

struct AtlasRegion {
    std::string name;
    AtlasPage* page = nullptr;
    int x = 0, y = 0;          // top-left of the stored picture on the page
    int width = 0, height = 0; // stored size, before turning
    int originalWidth = 0, originalHeight = 0;
    int offsetX = 0, offsetY = 0; // stored picture's bottom-left inside the original, y up
    bool rotated = false;
    int index = -1;
    // Texture coordinates of the stored picture's corners as placed on the page.
    float u = 0, v = 0, u2 = 0, v2 = 0;

    // Maps a point of the stored picture (s right, t down, 0..1) to texture coordinates.
    void pictureToTexture(float s, float t, float& outU, float& outV) const;
};

// Finds and releases the texture of a page. load() fills page.texture, width and height and
// returns false (with an error text) when the picture cannot be found.
class AtlasPageLoader {
public:
    virtual ~AtlasPageLoader() = default;
    virtual bool load(AtlasPage& page, std::string& error) = 0;
    virtual void unload(AtlasPage& page) = 0;
};

class Atlas {
public:
    ~Atlas();
    Atlas(const Atlas&) = delete;
    Atlas& operator=(const Atlas&) = delete;

    // Reads atlas text. `folder` is joined to every page name ("" for none, else it should end
    // with '/'). A null loader means the engine's SkeletonPageLoader; another loader must outlive
    // the atlas. Returns null and sets `error` when the text cannot be used.
    static std::unique_ptr<Atlas> parse(const std::string& text, const std::string& folder,
                                        std::string& error, AtlasPageLoader* loader = nullptr);
    // Reads an atlas file through the file utilities; pages are looked up next to it.
    static std::unique_ptr<Atlas> readFile(const std::string& path, std::string& error,
                                           AtlasPageLoader* loader = nullptr);

    const AtlasRegion* findRegion(const std::string& name) const;
    const std::vector<std::unique_ptr<AtlasPage>>& getPages() const { return m_pages; }
    const std::vector<std::unique_ptr<AtlasRegion>>& getRegions() const { return m_regions; }

private:
    Atlas() = default;
    void computeTextureCoordinates();

    AtlasPageLoader* m_loader = nullptr;
    std::vector<std::unique_ptr<AtlasPage>> m_pages;
    std::vector<std::unique_ptr<AtlasRegion>> m_regions;
};

} // namespace ve
