/*
 * Follows an emitter's particles from birth to death by stepping the engine in fixed frames, 60 to
 * the second, and inspecting the particle list. The fixture's emitter starts with neither speed
 * nor gravity, so a test switches on just the effects it measures. The repeatability test builds
 * engines of its own, and the near-fade test needs none.
 */
#include "engine/render/particle_emitter.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/detail/particle_pass.h"
#include "support/engine_fixture.h"

namespace dl {
namespace {

using test::EngineFixture;
using test::kFrame;

class ParticleEmitterTest : public EngineFixture {
 protected:
  // A rate of 0 leaves emit() as the only source of particles; a long lifetime keeps deaths out of
  // the counts.
  ParticleEmitter& makeEmitter(float rate, float lifetime) {
    GameObject& o = engine.createObject("Smoke");
    auto& e = o.addComponent<ParticleEmitter>();
    e.rate = rate;
    e.lifetime = lifetime;
    e.startSpeed = 0;
    e.gravity = Vec3(0);
    return e;
  }
};

TEST_F(ParticleEmitterTest, EmitsAtItsRateInGameTime) {
  ParticleEmitter& e = makeEmitter(30, 100);
  stepFrames(60);  // 1 s at 30 per second
  EXPECT_EQ(e.particles().size(), 30u);
  // Half speed adds 0.5 s × 30 = 15 particles to the first 30; a scale of 0 adds none.
  engine.time().setTimeScale(0.5f);
  stepFrames(60);  // 0.5 s of game time
  EXPECT_EQ(e.particles().size(), 45u);
  engine.time().setTimeScale(0);
  stepFrames(60);
  EXPECT_EQ(e.particles().size(), 45u);
}

TEST_F(ParticleEmitterTest, FractionalRatesCarryOverFrames) {
  ParticleEmitter& e = makeEmitter(5, 100);  // one particle every 12 frames
  stepFrames(11);
  EXPECT_EQ(e.particles().size(), 0u);
  // Checks at 11 and 13 frames avoid frame 12 itself, where float rounding could decide. The final
  // 133 frames hold 11 full intervals of 12.
  stepFrames(2);
  EXPECT_EQ(e.particles().size(), 1u);
  stepFrames(60 * 2);
  EXPECT_EQ(e.particles().size(), 11u);
}

TEST_F(ParticleEmitterTest, ParticlesAgeGrowFadeAndDie) {
  ParticleEmitter& e = makeEmitter(0, 1.0f);
  e.startSize = 0.2f;
  e.endSize = 1.0f;
  e.startColor = {1, 0.5f, 0, 0.8f};
  e.emit(20);
  ASSERT_EQ(e.particles().size(), 20u);
  stepFrames(30);  // half of the shortest life (lifetimes vary by ±15 %)
  ASSERT_EQ(e.particles().size(), 20u);
  for (const Particle& p : e.particles()) {
    EXPECT_GT(p.size, 0.2f);
    EXPECT_LT(p.size, 1.0f);
    EXPECT_GT(p.color.a, 0.0f);
    EXPECT_LE(p.color.a, 0.8f);
    // Compared exactly, since fading may change alpha but not the colour channels.
    EXPECT_EQ(p.color.g, 0.5f);
  }
  // 30 + 45 frames make 1.25 s, and a 1 s lifetime stretched by 15 % ends at 1.15 s.
  stepFrames(45);  // past the longest life
  EXPECT_TRUE(e.particles().empty());
}

TEST_F(ParticleEmitterTest, EmitWorksWithEmissionOffAndRespectsTheCap) {
  ParticleEmitter& e = makeEmitter(1000, 10);
  e.emissionEnabled = false;
  e.maxParticles = 50;
  // At 1000 per second these 10 frames would bring over 160 particles if emission were on.
  stepFrames(10);
  EXPECT_TRUE(e.particles().empty());
  e.emit(80);
  EXPECT_EQ(e.particles().size(), 50u);
  e.emissionEnabled = true;
  // No particle dies within these frames, as lifetimes are about 10 s, so the full list leaves no
  // room for new ones.
  stepFrames(10);
  EXPECT_EQ(e.particles().size(), 50u);
}

TEST_F(ParticleEmitterTest, MovesInWorldSpaceAlongForwardWithSpreadAndGravity) {
  ParticleEmitter& e = makeEmitter(0, 10);
  e.transform().setPosition({5, 0, 0});
  e.transform().setEulerAngles({0, 90, 0});  // forward is +x
  e.startSpeed = 2;
  e.spread = 0.2f;
  e.emit(50);
  // Set after the burst, so it has to act on particles already in flight.
  e.gravity = Vec3(0, 1, 0);
  e.transform().setPosition({-100, 0, 0});  // moving the emitter leaves its particles
  stepFrames(60);
  for (const Particle& p : e.particles()) {
    EXPECT_GT(p.position.x, 5 + 1.0f);  // along +x at 1.6..2.4 m/s for 1 s
    EXPECT_LT(p.position.x, 5 + 2.5f);
    EXPECT_NEAR(p.position.y, 0.5f, 0.5f);  // ½·g·t² from gravity plus a little spread
    EXPECT_LT(std::abs(p.position.z), 0.6f);
  }
}

TEST_F(ParticleEmitterTest, SameSceneGivesTheSameParticles) {
  // A new engine for each run means no state carries over, so the positions must match exactly,
  // not just closely.
  auto run = [] {
    Engine e;
    auto& em = e.createObject("Smoke").addComponent<ParticleEmitter>();
    em.rate = 40;
    for (int i = 0; i < 30; ++i)
      e.step(kFrame);
    return em.particles();
  };
  auto a = run(), b = run();
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i)
    EXPECT_EQ(a[i].position, b[i].position);
}

}  // namespace
TEST(ParticleNearFade, APuffThatWouldFillTheViewFadesOut) {
  struct Case {
    float size, depth, fade;
  };
  // The fade follows size divided by depth: full at 1/2 = 0.5, half at 1.5/2 = 0.75 and gone at
  // 2/2 = 1. A depth of zero or less gives 0 even for a tiny puff.
  for (const Case& c : {Case{0.5f, 10.0f, 1.0f}, Case{1.0f, 2.0f, 1.0f}, Case{1.5f, 2.0f, 0.5f},
                        Case{2.0f, 2.0f, 0.0f}, Case{3.0f, 2.0f, 0.0f}, Case{0.1f, 0.0f, 0.0f},
                        Case{0.1f, -1.0f, 0.0f}}) {
    SCOPED_TRACE(testing::Message() << c.size << " m at " << c.depth << " m");
    EXPECT_NEAR(particleNearFade(c.size, c.depth), c.fade, 1e-6f);
  }
}

}  // namespace dl
