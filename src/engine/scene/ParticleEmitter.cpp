/*
 * Simulates the particles of one effect on the CPU. Each update first spends the elapsed time on
 * births, then ages and moves the live particles, the newborn included. At birth a particle gets
 * random start values, and its end values are turned into changes per second, so later steps only
 * add change times dt. Random numbers come from one generator in a fixed order, so adding,
 * dropping or moving a draw changes what a given seed produces.
 */
#include "engine/scene/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

namespace ve {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

float clamp01(float v) {
    return std::min(1.0f, std::max(0.0f, v));
}
} // namespace

ParticleEmitter::ParticleEmitter(const ParticleDescription& description, uint32_t seed)
    : m_desc(description), m_seed(seed) {
    m_desc.maxParticles = std::max(0, m_desc.maxParticles);
}

// Used as base + variance * result, which spreads both ways: a life of 2 with variance 0.5 gives
// 1.5 to 2.5.
float ParticleEmitter::randomMinus1To1() {
    if (!m_random) m_random.emplace(m_seed);
    return std::uniform_real_distribution<float>(-1.0f, 1.0f)(*m_random);
}

// The generator carries on from where it was, so a second run differs from the first unless seed
// is called again.
void ParticleEmitter::reset() {
    m_particles.clear();
    m_emitCounter = 0;
    m_elapsed = 0;
    m_active = true;
}

void ParticleEmitter::stop() {
    m_active = false;
    // A step usually overshoots the end, so elapsed() is set back to the exact duration.
    m_elapsed = m_desc.duration;
    m_emitCounter = 0;
}

void ParticleEmitter::emit(float originX, float originY) {
    const ParticleDescription& d = m_desc;
    Particle p;
    // A variance larger than the life can give a negative result, which becomes 0; such a particle
    // is removed in the same update that bore it.
    p.timeToLive = std::max(0.0f, d.life + d.lifeVariance * randomMinus1To1());
    p.x = d.positionVarianceX * randomMinus1To1();
    p.y = d.positionVarianceY * randomMinus1To1();

    auto vary = [&](const ParticleColor& c, const ParticleColor& v) {
        // Clamping both ends keeps the straight line between them within 0 to 1, apart from
        // rounding.
        return ParticleColor{clamp01(c.r + v.r * randomMinus1To1()), clamp01(c.g + v.g * randomMinus1To1()),
                             clamp01(c.b + v.b * randomMinus1To1()), clamp01(c.a + v.a * randomMinus1To1())};
    };
    p.color = vary(d.startColor, d.startColorVariance);
    ParticleColor end = vary(d.endColor, d.endColorVariance);
    // A particle that lives for no time jumps to its end values at once.
    const float life = p.timeToLive > 0 ? p.timeToLive : 1.0f;
    // Change per second: red going from 1 to 0.2 over a life of 2 gives -0.4.
    p.deltaColor = {(end.r - p.color.r) / life, (end.g - p.color.g) / life, (end.b - p.color.b) / life,
                    (end.a - p.color.a) / life};

    p.size = std::max(0.0f, d.startSize + d.startSizeVariance * randomMinus1To1());
    // With a negative end size deltaSize stays 0 and no random number is drawn.
    if (d.endSize >= 0) {
        float endSize = std::max(0.0f, d.endSize + d.endSizeVariance * randomMinus1To1());
        p.deltaSize = (endSize - p.size) / life;
    }
    float startSpin = d.startSpin + d.startSpinVariance * randomMinus1To1();
    float endSpin = d.endSpin + d.endSpinVariance * randomMinus1To1();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / life;
    // The birth origin is kept apart from x and y, so radial and tangential forces act around the
    // point of birth even after the system has moved on.
    p.startX = originX;
    p.startY = originY;

    const float a = (d.angle + d.angleVariance * randomMinus1To1()) * kDegToRad;
    if (d.mode == ParticleMode::Gravity) {
        const float speed = d.speed + d.speedVariance * randomMinus1To1();
        p.dirX = std::cos(a) * speed;
        p.dirY = std::sin(a) * speed;
        p.radialAccel = d.radialAcceleration + d.radialAccelerationVariance * randomMinus1To1();
        p.tangentialAccel = d.tangentialAcceleration + d.tangentialAccelerationVariance * randomMinus1To1();
        // The heading is counterclockwise but rotation is drawn clockwise, hence the minus: flying
        // straight up gives -90. This replaces the start spin at birth only; deltaRotation still
        // applies afterwards.
        if (d.rotationIsDirection) p.rotation = -std::atan2(p.dirY, p.dirX) / kDegToRad;
    } else {
        const float startRadius = d.startRadius + d.startRadiusVariance * randomMinus1To1();
        const float endRadius =
            d.endRadius < 0 ? startRadius : d.endRadius + d.endRadiusVariance * randomMinus1To1();
        // Position variance has no effect in this mode, because update overwrites x and y from
        // angle and radius.
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) / life;
        p.angle = a;
        // Holds radians per second in spite of its name, since update adds it straight to an angle
        // in radians.
        p.degreesPerSecond = (d.rotatePerSecond + d.rotatePerSecondVariance * randomMinus1To1()) * kDegToRad;
    }
    // The whole pool is reserved at the first birth, so an emitter that never emits allocates
    // nothing for it.
    if (m_particles.capacity() == 0) m_particles.reserve(static_cast<size_t>(d.maxParticles));
    m_particles.push_back(p);
}

void ParticleEmitter::update(float dt, float originX, float originY) {
    if (dt < 0) dt = 0;
    const ParticleDescription& d = m_desc;
    if (m_active) {
        // Seconds between births, not births per second: an emissionRate of 50 gives 0.02, and so
        // does a rate of 0 with life 2 and 100 particles. A result of 0 means no births.
        const float rate = d.emissionRate > 0
                               ? 1.0f / d.emissionRate
                               : (d.maxParticles > 0 && d.life > 0 ? d.life / d.maxParticles : 0);
        if (rate > 0) {
            m_emitCounter += dt;
            // With an interval of 0.02, 0.01 left over and a dt of 0.04, two particles are born
            // and 0.01 is carried on. All births of one step share the origin and then move for
            // the full dt.
            while (static_cast<int>(m_particles.size()) < d.maxParticles && m_emitCounter > rate) {
                emit(originX, originY);
                m_emitCounter -= rate;
            }
            // Never bank more than one particle's worth while the pool is full.
            if (m_emitCounter > rate) m_emitCounter = rate;
        }
        m_elapsed += dt;
        // Tested after the births, so a duration of 0 still emits during one update before it
        // stops.
        if (d.duration >= 0 && m_elapsed >= d.duration) stop();
    }

    for (size_t i = 0; i < m_particles.size();) {
        Particle& p = m_particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // Order of live particles does not matter for drawing additive sparkles, and
            // swapping keeps removal constant-time.
            p = m_particles.back();
            m_particles.pop_back();
            // The index stays put because the particle moved in from the back has not been stepped
            // yet.
            continue;
        }
        if (d.mode == ParticleMode::Gravity) {
            float rx = 0, ry = 0;
            const float len = std::sqrt(p.x * p.x + p.y * p.y);
            // A particle exactly on its birth origin has no outward direction; leaving both at 0
            // avoids a division by zero and lets gravity alone act.
            if (len > 0) {
                rx = p.x / len;
                ry = p.y / len;
            }
            // The outward direction turned a quarter counterclockwise: (1, 0) becomes (0, 1).
            const float tx = -ry * p.tangentialAccel, ty = rx * p.tangentialAccel;
            const float ax = rx * p.radialAccel + tx + d.gravityX;
            const float ay = ry * p.radialAccel + ty + d.gravityY;
            // Velocity is changed first and the new velocity then moves the particle; swapping the
            // two would alter every path.
            p.dirX += ax * dt;
            p.dirY += ay * dt;
            p.x += p.dirX * dt;
            p.y += p.dirY * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // The minus signs put the particle opposite its angle: angle 0 with radius 10 lands at
            // (-10, 0).
            p.x = -std::cos(p.angle) * p.radius;
            p.y = -std::sin(p.angle) * p.radius;
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
}

} // namespace ve
