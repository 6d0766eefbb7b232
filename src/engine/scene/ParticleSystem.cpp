/*
 * Puts a particle emitter into the scene graph. Creation from a file resolves the path, takes the
 * parsed description from the shared cache and finds a texture; creation from code joins it at
 * initWithDescription, which schedules the updates. Each update hands the emitter the source point
 * in the space chosen by the position type, and drawing maps the particles back into the node's
 * space and queues them as one batch of quads. Those two conversions have to stay inverse to each
 * other, or particles drift when the node moves.
 */
#include "engine/scene/ParticleSystem.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/renderer/ProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/ParticleDescriptionCache.h"

namespace ve {

namespace {

constexpr const char* kTag = "ParticleSystem";
// Shared by all systems without a picture, so the dot is built once for as long as the cache keeps
// it.
constexpr const char* kDotKey = "ve:particle-dot";
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// A 32 × 32 soft round dot, premultiplied, for effects without a picture.
Texture* softDotTexture() {
    TextureCache* cache = TextureCache::getInstance();
    if (Texture* cached = cache->getTextureForKey(kDotKey)) return cached;
    constexpr int side = 32;
    std::vector<uint8_t> rgba(side * side * 4);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Pixel centres are mapped to -1 to 1, so column 0 lies at -0.96875 and column 31 at
            // 0.96875, which keeps the dot symmetric.
            const float dx = (x + 0.5f) / side * 2 - 1, dy = (y + 0.5f) / side * 2 - 1;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Fades with the square of the distance to the rim: halfway out alpha is 0.25, stored
            // as 64. The corners lie beyond 1 and stay clear.
            const float a = d >= 1 ? 0 : (1 - d) * (1 - d);
            const uint8_t v = static_cast<uint8_t>(std::lround(a * 255));
            uint8_t* p = &rgba[(y * side + x) * 4];
            // White multiplied by its alpha is the alpha itself, so all four channels are equal.
            p[0] = p[1] = p[2] = p[3] = v;
        }
    Image* image = Image::create();
    if (!image || !image->initWithRawData(rgba.data(), side, side, true)) return nullptr;
    return cache->addImage(image, kDotKey);
}

// The description's picture: its file, else its embedded PNG (decoded once, kept in the
// texture cache under the description's path).
Texture* loadTexture(const ParticleDescriptionCache::Entry& entry, const std::string& descriptionPath) {
    TextureCache* cache = TextureCache::getInstance();
    if (!entry.texturePath.empty()) {
        // The cached texture is found by its key without asking the disk again.
        if (Texture* t = cache->getTextureForKey(entry.texturePath)) return t;
        // When the file yields no texture, the embedded bytes below still get their turn.
        if (Texture* t = cache->addImage(entry.texturePath)) return t;
    }
    if (!entry.textureData.empty()) {
        // The suffix keeps this key apart from the plain path of the description.
        const std::string key = descriptionPath + "#textureData";
        if (Texture* cached = cache->getTextureForKey(key)) return cached;
        Image* image = Image::create();
        if (image && image->initWithImageData(reinterpret_cast<const uint8_t*>(entry.textureData.data()),
                                              entry.textureData.size()))
            return cache->addImage(image, key);
        VE_LOGW(kTag, "%s: embedded picture cannot be decoded", descriptionPath.c_str());
    }
    // Null is a normal result here: initWithDescription then takes the soft dot.
    return nullptr;
}

} // namespace

ParticleSystem* ParticleSystem::create(const std::string& file) {
    const std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) {
        VE_LOGW(kTag, "%s: no such particle file", file.c_str());
        return nullptr;
    }
    std::shared_ptr<const ParticleDescriptionCache::Entry> entry =
        ParticleDescriptionCache::getInstance()->get(path, file);
    if (!entry) return nullptr;
    auto* system = new ParticleSystem();
    // Keeps the name as it was asked for, not the resolved path.
    system->m_file = file;
    return created(system, system->initWithDescription(entry->description, loadTexture(*entry, path)));
}

ParticleSystem* ParticleSystem::createWithDescription(const ParticleDescription& description,
                                                      Texture* texture) {
    auto* system = new ParticleSystem();
    return created(system, system->initWithDescription(description, texture));
}

ParticleSystem::~ParticleSystem() {
}

bool ParticleSystem::initWithDescription(const ParticleDescription& description, Texture* texture) {
    if (!Node::init()) return false;
    // The emitter holds its own copy of the description, so setDuration or setPositionType on this
    // node leaves the cached entry, which other systems start from, unchanged.
    m_emitter = ParticleEmitter(description);
    m_blend = BlendFunc{description.blendSource, description.blendDestination};
    setTexture(texture ? texture : softDotTexture());
    // Particles are born around the anchor of a node that has no size of its own.
    setAnchorPoint(Vec2(0.5f, 0.5f));
    scheduleUpdate();
    return true;
}

void ParticleSystem::setTexture(Texture* texture) {
    // Null is stored as given; only initWithDescription puts the dot in its place.
    m_texture = texture;
}

void ParticleSystem::resetSystem() {
    m_emitter.reset();
}

void ParticleSystem::stopSystem() {
    m_emitter.stop();
}

// For an unscaled, unrotated node at (100, 50) with its source at (10, 0), Relative gives (110,
// 50) and Grouped gives (10, 0); Free goes through all ancestors to world space.
Vec2 ParticleSystem::emissionOrigin() const {
    const auto& d = m_emitter.description();
    const Vec2 source(d.sourceX, d.sourceY);
    switch (d.positionType) {
    case ParticlePositionType::Free:
        return convertToWorldSpace(source);
    case ParticlePositionType::Relative:
        return getNodeToParentTransform().transformPoint(source);
    case ParticlePositionType::Grouped:
        return source;
    }
    return source;
}

Vec2 ParticleSystem::particleCentre(const Particle& p) const {
    const auto& d = m_emitter.description();
    // The place in the space of birth, brought back through the node's present transform. A
    // Relative particle born at x 110 reads as 10 while the node is at 100 and as -20 once it is
    // at 130, so it appears to stand still.
    const Vec2 born(p.startX + p.x, p.startY + p.y);
    switch (d.positionType) {
    case ParticlePositionType::Free:
        return convertToNodeSpace(born);
    case ParticlePositionType::Relative:
        return getParentToNodeTransform().transformPoint(born);
    case ParticlePositionType::Grouped:
        return born;
    }
    return born;
}

void ParticleSystem::update(float dt) {
    const Vec2 origin = emissionOrigin();
    m_emitter.update(dt, origin.x, origin.y);
    // Tested after the step, so the node leaves in the same update in which its last particle
    // dies. An endless effect stays active until stopSystem is called. Removal comes last because
    // nothing here may touch the node if its parent held the last reference.
    if (m_autoRemoveOnFinish && !m_emitter.isActive() && m_emitter.particleCount() == 0 && getParent()) {
        unscheduleUpdate();
        removeFromParentAndCleanup(true);
    }
}

void ParticleSystem::buildQuads() {
    // Quad i belongs to particle i of this moment; the emitter reorders particles as they die, so
    // an index does not follow one particle between frames.
    m_quads.resize(m_emitter.particles().size());
    const bool premultiply = m_texture && m_texture->hasPremultipliedAlpha();
    const float opacity = getDisplayedOpacity() / 255.0f;
    const Color3B tint = getDisplayedColor();
    for (size_t i = 0; i < m_quads.size(); ++i) {
        const Particle& p = m_emitter.particles()[i];
        const Vec2 c = particleCentre(p);
        const float half = p.size * 0.5f;
        // Clockwise rotation in degrees, as for nodes.
        const float r = -p.rotation * kDegToRad;
        const float cr = std::cos(r), sr = std::sin(r);
        auto corner = [&](float x, float y) {
            // Turns the corner about the particle's centre, then shifts it there. A rotation of 90
            // takes the top left corner to the top right.
            return Vertex3F{c.x + x * cr - y * sr, c.y + x * sr + y * cr, 0};
        };
        // Rounding in the colour steps can leave a value just outside 0 to 1, and without the
        // clamp 1.01 would become 258 and wrap to 2 in a byte.
        auto channel = [](float v) {
            return static_cast<uint8_t>(std::lround(std::min(1.0f, std::max(0.0f, v)) * 255));
        };
        const float a = std::min(1.0f, std::max(0.0f, p.color.a)) * opacity;
        // A premultiplied texture needs the vertex colour scaled by alpha too: full red at alpha
        // 0.5 is written as 128, otherwise as 255. The alpha byte is 128 in both cases.
        const float k = premultiply ? a : 1.0f;
        const Color4B color(channel(p.color.r * k * tint.r / 255.0f),
                            channel(p.color.g * k * tint.g / 255.0f),
                            channel(p.color.b * k * tint.b / 255.0f), channel(a));
        V3F_C4B_T2F_Quad& q = m_quads[i];
        q.tl = {corner(-half, half), color, {0, 0}};
        q.bl = {corner(-half, -half), color, {0, 1}};
        q.tr = {corner(half, half), color, {1, 0}};
        q.br = {corner(half, -half), color, {1, 1}};
    }
}

void ParticleSystem::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    // Returns before the quads are rebuilt, so getQuads still shows those of the last build when
    // no particle is alive.
    if (!renderer || m_emitter.particleCount() == 0) return;
    ProgramState* state = ProgramState::forProgram(nullptr);
    if (!state) return;
    buildQuads();
    // Particles beyond the limit of one command are simulated but not drawn.
    const size_t count = std::min(m_quads.size(), QuadCommand::kMaxQuads);
    m_command.init(getGlobalZOrder(), m_texture, state, m_blend, m_quads.data(), count, transform);
    renderer->addCommand(&m_command);
}

} // namespace ve
