// The GL side of textures: uploads RGBA8 pictures (any size: clamp to edge, no mipmaps,
// so non-power-of-two sizes work on ES 2), replaces sub-rectangles, switches filtering
// and deletes names. Installed with Texture::setGpu when a context is ready. Names of a
// context that is gone are never deleted in a newer one.
#pragma once

#include <cstdint>
#include <unordered_set>

#include "engine/renderer/Texture.h"

namespace ve {

class GLTextureGpu : public TextureGpu {
public:
    static GLTextureGpu* getInstance();

    unsigned int upload(const uint8_t* rgba, int width, int height, bool antiAlias) override;
    void updateSubImage(unsigned int name, int x, int y, int width, int height, const uint8_t* rgba) override;
    void setFilter(unsigned int name, bool antiAlias) override;
    void release(unsigned int name) override;

    // A texture made by the renderer itself (render targets) joins the live names.
    unsigned int createEmpty(int width, int height, bool antiAlias);
    bool isLive(unsigned int name) const { return m_live.count(name) > 0; }
    size_t getLiveCount() const { return m_live.size(); }
    // The context went away: its names mean nothing any more.
    void forgetAll() { m_live.clear(); }

private:
    GLTextureGpu() = default;
    unsigned int create(const uint8_t* rgba, int width, int height, bool antiAlias);

    std::unordered_set<unsigned int> m_live;
};

} // namespace ve
