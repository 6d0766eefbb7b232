/*
 * Steps the particle simulation by hand, without a node, a renderer or a clock, and inspects the
 * live particles directly. Each test varies one base description, or builds its own, and advances
 * an emitter through update(). Times are chosen to fall between births and deaths, so rounding in
 * the summed steps cannot change a count.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/ParticleEmitter.h"

namespace {

// Rate × life is 10, well under the limit of 50, so the limit plays no part unless a test lowers
// it.
ve::ParticleDescription steadyFountain() {
    ve::ParticleDescription d;
    d.maxParticles = 50;
    d.emissionRate = 10;   // one particle every 0.1 s
    d.life = 1.0f;
    d.duration = -1;
    d.angle = 90;
    d.speed = 100;
    return d;
}

// The small margin stops rounding in the sum from adding one more step.
void run(ve::ParticleEmitter& e, float seconds, float step = 1.0f / 60) {
    for (float t = 0; t < seconds - 1e-6f; t += step) e.update(step);
}

TEST(ParticleEmitter, EmitsAtItsRateAndKeepsLifeBounded) {
    ve::ParticleEmitter e(steadyFountain(), 7);
    // Half way between the births at 0.5 s and 0.6 s, so the count is 5 either way.
    run(e, 0.55f);
    EXPECT_EQ(e.particleCount(), 5);
    // After two seconds particles born in the first second are gone: the count settles at
    // rate × life.
    run(e, 2.0f);
    EXPECT_EQ(e.particleCount(), 10);
    EXPECT_TRUE(e.isActive());
    EXPECT_EQ(e.totalParticles(), 50);
}

TEST(ParticleEmitter, MaxParticlesCapsThePool) {
    auto d = steadyFountain();
    // Below the 10 that rate and life alone would allow.
    d.maxParticles = 3;
    ve::ParticleEmitter e(d);
    run(e, 1.0f);
    EXPECT_EQ(e.particleCount(), 3);
}

TEST(ParticleEmitter, StopLetsLiveParticlesFinish) {
    ve::ParticleEmitter e(steadyFountain());
    run(e, 0.55f);
    e.stop();
    EXPECT_FALSE(e.isActive());
    EXPECT_EQ(e.particleCount(), 5);
    run(e, 0.5f);
    EXPECT_GT(e.particleCount(), 0);   // the youngest still live
    // The last birth was at about 0.5 s, so by 1.65 s its life of 1 s is over.
    run(e, 0.6f);
    EXPECT_EQ(e.particleCount(), 0);
    e.reset();
    EXPECT_TRUE(e.isActive());
    EXPECT_EQ(e.particleCount(), 0);
}

TEST(ParticleEmitter, FiniteDurationEndsEmission) {
    auto d = steadyFountain();
    d.duration = 0.3f;
    ve::ParticleEmitter e(d);
    run(e, 0.25f);
    EXPECT_TRUE(e.isActive());
    run(e, 0.1f);
    EXPECT_FALSE(e.isActive());
    const int born = e.particleCount();
    // At 0.55 s in all, none has reached its life of 1 s, so an unchanged count means no births.
    run(e, 0.2f);
    EXPECT_EQ(e.particleCount(), born);   // no more births after the duration
}

TEST(ParticleEmitter, GravityModeMovesByVelocityAndGravity) {
    auto d = steadyFountain();
    d.emissionRate = 1000;
    // One particle at most, so index 0 is the same particle in both readings.
    d.maxParticles = 1;
    d.gravityX = 0;
    d.gravityY = -60;
    ve::ParticleEmitter e(d);
    e.update(0.01f);   // the first particle is born, then moves for this step
    ASSERT_EQ(e.particleCount(), 1);
    // A copy, because the next update changes the particle in place.
    const auto p0 = e.particles()[0];
    e.update(0.1f);
    const auto p1 = e.particles()[0];
    // Semi-implicit Euler: velocity first (100 - 6), then position.
    EXPECT_NEAR(p1.dirY, p0.dirY - 6.0f, 1e-3);
    EXPECT_NEAR(p1.y - p0.y, p1.dirY * 0.1f, 1e-3);
    EXPECT_NEAR(p1.x, p0.x, 1e-3);
}

TEST(ParticleEmitter, RadiusModeCirclesTheSource) {
    ve::ParticleDescription d;
    d.mode = ve::ParticleMode::Radius;
    d.maxParticles = 1;
    d.emissionRate = 1000;
    d.life = 10;
    // Equal radii keep the distance constant while the angle runs through about 90 degrees.
    d.startRadius = 50;
    d.endRadius = 50;
    d.rotatePerSecond = 90;
    ve::ParticleEmitter e(d);
    e.update(0.01f);
    for (int i = 0; i < 10; ++i) e.update(0.1f);
    const auto& p = e.particles()[0];
    EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y), 50.0f, 1e-3);
}

TEST(ParticleEmitter, SameSeedSameParticles) {
    auto d = steadyFountain();
    d.angleVariance = 45;
    d.speedVariance = 30;
    ve::ParticleEmitter a(d, 42), b(d, 42), c(d, 43);
    run(a, 0.5f);
    run(b, 0.5f);
    run(c, 0.5f);
    ASSERT_EQ(a.particleCount(), b.particleCount());
    for (int i = 0; i < a.particleCount(); ++i) EXPECT_FLOAT_EQ(a.particles()[i].x, b.particles()[i].x);
    EXPECT_NE(a.particles()[0].x, c.particles()[0].x);
}

} // namespace
