// A particle effect as a scene node: created from a description file (a property list,
// docs/formats/particles.md) or from a description in code, simulated on the node's
// update and drawn as one batch of quads.
#pragma once

#include <string>
#include <vector>

#include "engine/base/BlendFunc.h"
#include "engine/base/Retained.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/Vertex.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleEmitter.h"

namespace ve {

class Texture;

class ParticleSystem : public Node {
public:
    // Null, with a log line, when the file is missing or does not describe an effect.
    static ParticleSystem* create(const std::string& file);
    // A null texture draws soft white dots.
    static ParticleSystem* createWithDescription(const ParticleDescription& description, Texture* texture = nullptr);
    ~ParticleSystem() override;

    // Restarts from the beginning: live particles vanish, emission starts again.
    void resetSystem();
    // Stops emitting; live particles finish their lives.
    void stopSystem();
    bool isActive() const { return m_emitter.isActive(); }
    // Removes the node from its parent once it has stopped and its last particle is gone.
    void setAutoRemoveOnFinish(bool autoRemove) { m_autoRemoveOnFinish = autoRemove; }
    bool isAutoRemoveOnFinish() const { return m_autoRemoveOnFinish; }

    void setBlendFunc(const BlendFunc& blend) { m_blend = blend; }
    const BlendFunc& getBlendFunc() const { return m_blend; }
    void setDuration(float seconds) { m_emitter.setDuration(seconds); }
    float getDuration() const { return m_emitter.description().duration; }
    int getParticleCount() const { return m_emitter.particleCount(); }
    int getTotalParticles() const { return m_emitter.totalParticles(); }
    ParticlePositionType getPositionType() const { return m_emitter.description().positionType; }
    void setPositionType(ParticlePositionType type) { m_emitter.description().positionType = type; }
    const std::string& getFile() const { return m_file; }

    // Makes the effect repeatable in tests.
    void setRandomSeed(uint32_t seed) { m_emitter.seed(seed); }
    const ParticleEmitter& getEmitter() const { return m_emitter; }
    Texture* getTexture() const { return m_texture; }
    void setTexture(Texture* texture);

    void update(float dt) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    // The quads of the last draw, in the node's space (exposed for tests).
    const std::vector<V3F_C4B_T2F_Quad>& getQuads() const { return m_quads; }
    void buildQuads();

protected:
    ParticleSystem() = default;
    bool initWithDescription(const ParticleDescription& description, Texture* texture);
    // Where new particles start, in the space they live in (see ParticlePositionType).
    Vec2 emissionOrigin() const;
    // A live particle's centre in the node's space.
    Vec2 particleCentre(const Particle& p) const;

    ParticleEmitter m_emitter;
    Retained<Texture> m_texture;
    BlendFunc m_blend = BlendFunc::ALPHA_PREMULTIPLIED;
    bool m_autoRemoveOnFinish = false;
    std::string m_file;
    std::vector<V3F_C4B_T2F_Quad> m_quads;
    QuadCommand m_command;
};

} // namespace ve
