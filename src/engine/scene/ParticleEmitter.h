// The simulation behind ParticleSystem, free of the scene graph and of GL: a description
// of how particles are born and move, and an emitter that advances them by a time step.
// Two modes: gravity (speed, gravity, radial and tangential acceleration) and radius
// (particles circle the source while their radius moves from start to end).
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace ve {

struct ParticleColor {
    float r = 1, g = 1, b = 1, a = 1;
};

enum class ParticleMode { Gravity, Radius };
// Free: particles stay where they were born in the world when the system moves.
// Relative: they stay where they were born in the parent's space. Grouped: they move with
// the system.
enum class ParticlePositionType { Free, Relative, Grouped };

struct ParticleDescription {
    ParticleMode mode = ParticleMode::Gravity;
    int maxParticles = 100;
    float duration = -1;    // seconds of emission; -1 for ever
    float emissionRate = 0; // particles per second; 0 means maxParticles / life
    float life = 1, lifeVariance = 0;
    float angle = 90, angleVariance = 0; // degrees, 0 = right, 90 = up
    float startSize = 16, startSizeVariance = 0;
    float endSize = -1, endSizeVariance = 0; // -1: keep the start size
    float startSpin = 0, startSpinVariance = 0, endSpin = 0, endSpinVariance = 0;
    ParticleColor startColor, startColorVariance{0, 0, 0, 0}, endColor, endColorVariance{0, 0, 0, 0};
    float sourceX = 0, sourceY = 0; // the source point in the node's space
    float positionVarianceX = 0, positionVarianceY = 0;
    // Gravity mode.
    float gravityX = 0, gravityY = 0;
    float speed = 0, speedVariance = 0;
    float radialAcceleration = 0, radialAccelerationVariance = 0;
    float tangentialAcceleration = 0, tangentialAccelerationVariance = 0;
    bool rotationIsDirection = false;
    // Radius mode.
    float startRadius = 0, startRadiusVariance = 0, endRadius = -1, endRadiusVariance = 0; // -1: start
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;
    // Drawing.
    uint32_t blendSource = 1, blendDestination = 771;
    ParticlePositionType positionType = ParticlePositionType::Free;
    std::string textureFile; // resolved against the description's folder
    std::string textureData; // embedded PNG bytes (already decoded from base64)
};

struct Particle {
    float x = 0, y = 0;           // relative to the source point (drawn at source + x, y)
    float startX = 0, startY = 0; // where the emitter was when the particle was born
    ParticleColor color, deltaColor;
    float size = 0, deltaSize = 0;
    float rotation = 0, deltaRotation = 0;
    float timeToLive = 0;
    // Gravity mode.
    float dirX = 0, dirY = 0, radialAccel = 0, tangentialAccel = 0;
    // Radius mode.
    float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
};

class ParticleEmitter {
public:
    explicit ParticleEmitter(const ParticleDescription& description = {}, uint32_t seed = 5489u);

    const ParticleDescription& description() const { return m_desc; }
    ParticleDescription& description() { return m_desc; }
    void seed(uint32_t value) {
        m_seed = value;
        m_random.reset();
    }

    // Restarts from the beginning: live particles vanish, emission starts again.
    void reset();
    // Stops emitting; live particles finish their lives.
    void stop();
    bool isActive() const { return m_active; }
    float elapsed() const { return m_elapsed; }

    // Advances by dt seconds. originX/Y is the emitter's position in the space particles
    // live in (world for Free, parent for Relative, 0 for Grouped).
    void update(float dt, float originX = 0, float originY = 0);

    const std::vector<Particle>& particles() const { return m_particles; }
    int particleCount() const { return static_cast<int>(m_particles.size()); }
    int totalParticles() const { return m_desc.maxParticles; }
    void setDuration(float seconds) { m_desc.duration = seconds; }

private:
    void emit(float originX, float originY);
    float randomMinus1To1();

    ParticleDescription m_desc;
    std::vector<Particle> m_particles;
    // Seeded on first use: most systems of a layout are built long before (or without ever)
    // emitting, and seeding the generator costs more than the rest of the emitter.
    std::optional<std::mt19937> m_random;
    uint32_t m_seed;
    float m_emitCounter = 0;
    float m_elapsed = 0;
    bool m_active = true;
};

} // namespace ve
